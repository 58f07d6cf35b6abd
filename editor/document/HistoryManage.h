#pragma once
// CHistoryManage: the undo and redo history of one layered picture. Each CHistoryData record
// holds the state of one layer after a change (found again by the layer's serial, its id kept as
// the place it had), the two ids of a swap, its own copy of the whole list taken before a
// flatten or a merge with the background as the step left it, or the whole list before and
// after a change of the whole canvas (crop, canvas size, turn, resize). Pixels live in tiles
// shared between states (HistoryStore.h); the oldest records are dropped past the step limit and
// past a byte budget.
#include <windows.h>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include "HistoryStore.h"
#include "LayerInfo.h"
#include "LayeredManage.h"

// Values of CHistoryData::kind.
enum HistoryKind : int32_t {
    HISTORY_LAYER = 2,
    HISTORY_FLATTEN = 3,
    HISTORY_MERGE = 4,
    // The whole canvas changed: every layer's place went with it, so the step holds them all.
    HISTORY_CANVAS = 5,
};

// Values of CHistoryData::action.
enum HistoryAction : int32_t {
    HISTORY_ADD = 1,   // also the first background of an opened picture
    HISTORY_DELETE = 2,
    HISTORY_MODIFY = 3,
    HISTORY_SWAP = 4,
    HISTORY_FLATTEN_ALL = 5,
    HISTORY_MERGE_VISIBLE = 6,
    HISTORY_NEW_DOCUMENT = 7,
    HISTORY_CANVAS_CHANGE = 8,
};

// Values of CHistoryData::turn.
enum HistoryTurn : int32_t {
    HISTORY_TURN_NONE = 0,
    HISTORY_TURN_MIRROR = 1,   // left-right
    HISTORY_TURN_FLIP = 2,     // top-bottom
};

class CHistoryData {
public:
    CHistoryData();
    virtual ~CHistoryData();

    // The snapshot as a whole layer, pictures rebuilt; a default layer with id -1 without one.
    CLayerInfo GetLayer() const;
    // The same written into layer, whose pictures' buffers are reused where the sizes match.
    void GetLayerInto(CLayerInfo& layer) const;
    // The snapshot's fields without its pictures; null without a snapshot.
    const CLayerInfo* GetLayerFields() const;
    // The place the layer had in the list when recorded; -1 without a snapshot.
    int32_t GetLayerId() const;
    uint32_t GetLayerSerial() const;
    int32_t GetLayerType() const;
    // FALSE when the record keeps fields only (a history without undo, or over its budget).
    bool HasPixels() const;
    // The list as it was before a flatten or a merge; FALSE for other records or without pixels.
    BOOL GetLayerList(CLayeredManage& list) const;
    // A flatten or a merge that kept the background it made, with its pixels.
    bool HasMergeResult() const;
    // The list as a canvas change left it; FALSE for other records or without pixels.
    BOOL GetLayerListAfter(CLayeredManage& list) const;

    int32_t swapIdA = 0;
    int32_t swapIdB = 0;
    // The copy's place among the copies held when recorded; nothing looks a copy up by it.
    int32_t listIndex = 0;
    int32_t kind = 0;   // HistoryKind
    int32_t action = 0;   // HistoryAction
    // The step turned its layer whole (HistoryTurn): undoing or redoing it turns the layer once
    // more, and whoever keeps copies of the layer's picture turns them along.
    int32_t turn = HISTORY_TURN_NONE;

private:
    friend class CHistoryManage;
    StoredLayerPtr m_layer;
    std::shared_ptr<StoredList> m_list;
    std::shared_ptr<StoredList> m_after;   // a canvas change's list after the step
};

// A new layout of the canvas: the picture of size moves from oldCanvas to newCanvas; a picture
// of another size (the states on the other side of a crop or a turn) would be placed as a refit
// places it, at oldZoom in oldView before and at newZoom in newView after.
struct CanvasRemap {
    SIZE size;
    RECT oldCanvas;
    RECT newCanvas;
    float oldZoom;
    float newZoom;
    RECT oldView;
    RECT newView;
};

class CHistoryManage {
public:
    // Tiles of tileSize x tileSize pixels.
    static constexpr uint32_t kDefaultTileSize = 256;
    explicit CHistoryManage(uint32_t tileSize = kDefaultTileSize);
    virtual ~CHistoryManage();

    // Each drops the redo tail first, then appends and sets the position to the new record.
    // A null layer records nothing (and keeps the redo tail); a null list records nothing.
    void AddHistory(const CLayerInfo* layer, int action);
    // AddHistory with the layer's pictures stored before (CHistoryStore::PreparePictures).
    void AddPreparedHistory(const CLayerInfo* layer, std::shared_ptr<PreparedPictures> prepared, int action);
    void AddSwapHistory(int idA, int idB);
    void AddLayersHistory(const CLayeredManage* list);
    void AddMergeHistory(const CLayeredManage* list);
    // A change of the whole canvas in two halves: the list is kept as it is before the change,
    // then the step is recorded with the list as the change left it. A second begin replaces the
    // first; an end without a begin records nothing.
    void BeginCanvasHistory(const CLayeredManage& before);
    void EndCanvasHistory(const CLayeredManage& after);
    // The change under way did not happen.
    void CancelCanvasHistory();
    // The newest record, a flatten or a merge, keeps the background as the step left it: what a
    // later change of the background undoes to, and what a redo puts back. FALSE otherwise.
    BOOL KeepMergeResult(const CLayerInfo& background);
    void DropRedo();
    // The newest record is a turn of its layer (HistoryTurn); nothing without records.
    void MarkNewestTurn(int32_t turn);
    // No records, no kept states; the limit and the budget stay.
    void Clear();
    // The layer step at index holds this state instead, its action kept (a restyle folded into
    // the step that added the layer, a nudge into the nudges before it); the redo tail after it
    // goes. FALSE, with nothing changed, for a record of another kind, action or layer, and for
    // the record at the saved position, which must stay what the saved file holds.
    BOOL ReplaceSnapshot(int index, const CLayerInfo& layer, int action);
    // The state an upper layer had when the picture was opened: what its first step undoes to.
    void KeepBaseState(const CLayerInfo& layer);
    // Undo and redo move the position one record; a save takes the position as saved.
    void StepBack();
    void StepForward();
    void MarkSaved();
    // Counts every change of the records, the position or the saved position: a run of changes
    // folded into one step goes on only while the count is the one its last change left.
    uint64_t GetChangeCount() const { return m_changes; }
    // The whole history, records and kept states, to be put back as it was (a dialog cancelled
    // after its live changes recorded steps). Tiles stay shared.
    struct Checkpoint;
    std::shared_ptr<const Checkpoint> TakeCheckpoint() const;
    void RestoreCheckpoint(const Checkpoint& checkpoint);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    // Fewer records: the newest go, and the position stays on a kept record.
    void SetCount(int count);
    // Callers check 0 <= index < count.
    const CHistoryData& RecordAt(int index) const { return m_records[index]; }
    // The state the layer had before the record at position, by serial, from the records
    // before it or the kept base states, written into state's pictures where they have its
    // size. FALSE, with state untouched, when it is not known.
    BOOL FindPreviousLayerState(uint32_t serial, CLayerInfo& state) const;
    // The layer's fields as the step at the position left them (the step itself included), from
    // the records up to it or the kept base states; null when no state of it is kept.
    const CLayerInfo* FindRecordedLayerFields(uint32_t serial) const;
    // A layer step at index 1 or later holds the serial.
    BOOL LayerInLaterRecords(uint32_t serial) const;
    // Ids of the layer steps up to the position, when a background is put below every layer
    // or taken away again.
    void ShiftIdsUp();
    void ShiftIdsDown();
    // The picture's size now: the canvas the states stored from here on are laid over.
    void SetCanvasSize(SIZE size) { m_store.SetCanvasSize(size); }
    // Snapshots, base states and list copies follow the layers to a new zoom or client area,
    // each over the canvas of the picture size it was stored at.
    void RemapHistoryPositions(const CanvasRemap& remap);

    // The stored bytes never pass the budget: the oldest records go first, and the newest,
    // which always stays, keeps no pixels when it alone is over.
    void SetByteBudget(uint64_t bytes);
    uint64_t GetByteBudget() const { return m_budget; }
    uint64_t GetStoredBytes() const { return m_store.GetBytes(); }
    int GetBaseCount() const { return static_cast<int>(m_bases.size()); }

    int32_t limit = 20;
    int32_t savedPosition = 0;
    // Records ever appended: a new step after an undo shows as a change at the same position.
    uint32_t appended = 0;
    int32_t position = 0;

private:
    void Append(CHistoryData record);
    void DropOldest();
    void ReleaseUnusedBases();
    void KeepWithinBudget();
    // The records' and bases' stored states copied, so that in-place changes of one history
    // (ids shifted, places remapped) leave a checkpoint's alone; the pictures stay shared.
    static void DetachStates(std::deque<CHistoryData>& records, std::map<uint32_t, StoredLayerPtr>& bases);
    bool KeepsPixels() const { return limit > 0; }

    CHistoryStore m_store;
    std::deque<CHistoryData> m_records;
    // For each serial, the state before its oldest kept step once the records holding it went,
    // or its last state while no kept record holds it.
    std::map<uint32_t, StoredLayerPtr> m_bases;
    // Layers whose state before their next step was given up to the byte budget.
    std::set<uint32_t> m_lost;
    // The list before the canvas change under way (BeginCanvasHistory).
    std::shared_ptr<StoredList> m_canvasBefore;
    uint64_t m_budget;
    uint64_t m_changes = 0;
};

struct CHistoryManage::Checkpoint {
    std::deque<CHistoryData> records;
    std::map<uint32_t, StoredLayerPtr> bases;
    std::set<uint32_t> lost;
    int32_t position = 0;
    int32_t savedPosition = 0;
};
