#include "HistoryManage.h"
#include "LayerGeometry.h"
#include <algorithm>
#include <cmath>

namespace {

// 32-bit processes run out of address space long before the machine runs out of memory.
const uint64_t kDefaultBudget = sizeof(void*) == 4 ? (uint64_t(512) << 20) : (uint64_t(2) << 30);

bool IsMergeStep(const CHistoryData& record)
{
    return record.kind == HISTORY_FLATTEN || record.kind == HISTORY_MERGE;
}

bool IsCanvasStep(const CHistoryData& record)
{
    return record.kind == HISTORY_CANVAS;
}

bool HoldsLayerState(const CHistoryData& record)
{
    return record.kind == HISTORY_LAYER && record.action != HISTORY_SWAP;
}

// A layer of the copy that the flatten or merge left as it was: a hidden upper layer survives a
// merge of the visible ones untouched; the background and every merged layer changed or went.
bool UnchangedByMerge(int32_t kind, const CLayerInfo& layer)
{
    return kind == HISTORY_MERGE && layer.id != 0 && !layer.visible;
}

// A saved position whose record went (a step after an undo dropped it): no position is the
// saved one again. Far enough below zero that dropping the oldest records never reaches it.
const int32_t kSavedRecordGone = INT32_MIN / 2;

// Copies of a record's stored states that later in-place changes (ids shifted, places
// remapped) leave alone; the pictures stay shared.
StoredLayerPtr CloneLayer(const StoredLayerPtr& layer)
{
    return layer ? std::make_shared<StoredLayer>(*layer) : nullptr;
}

std::shared_ptr<StoredList> CloneList(const std::shared_ptr<StoredList>& list)
{
    if (!list)
        return nullptr;
    auto copy = std::make_shared<StoredList>(*list);
    for (StoredLayerPtr& layer : copy->layers)
        layer = CloneLayer(layer);
    return copy;
}

// A copy without pixels: the record still counts as a step.
StoredLayerPtr WithoutPixels(const StoredLayerPtr& layer)
{
    auto stripped = std::make_shared<StoredLayer>();
    stripped->fields = layer->fields;
    stripped->canvas = layer->canvas;
    return stripped;
}

} // namespace

CHistoryData::CHistoryData() = default;

CHistoryData::~CHistoryData() = default;

CLayerInfo CHistoryData::GetLayer() const
{
    if (m_layer)
        return m_layer->Restore();
    CLayerInfo none;
    none.id = -1;
    return none;
}

void CHistoryData::GetLayerInto(CLayerInfo& layer) const
{
    if (m_layer) {
        m_layer->RestoreInto(layer);
        return;
    }
    layer = CLayerInfo();
    layer.id = -1;
}

const CLayerInfo* CHistoryData::GetLayerFields() const
{
    return m_layer ? &m_layer->fields : nullptr;
}

int32_t CHistoryData::GetLayerId() const
{
    return m_layer ? m_layer->fields.id : -1;
}

uint32_t CHistoryData::GetLayerSerial() const
{
    return m_layer ? m_layer->fields.serial : 0;
}

int32_t CHistoryData::GetLayerType() const
{
    return m_layer ? m_layer->fields.type : LAYER_IMAGE;
}

bool CHistoryData::HasPixels() const
{
    const auto listHasPixels = [](const std::shared_ptr<StoredList>& list) {
        return !list || std::all_of(list->layers.begin(), list->layers.end(),
                                    [](const StoredLayerPtr& layer) { return layer->HasPixels(); });
    };
    if (m_list)
        return listHasPixels(m_list) && listHasPixels(m_after) && (!m_layer || m_layer->HasPixels());
    return m_layer && m_layer->HasPixels();
}

bool CHistoryData::HasMergeResult() const
{
    return IsMergeStep(*this) && m_layer && m_layer->HasPixels();
}

BOOL CHistoryData::GetLayerList(CLayeredManage& list) const
{
    if (!m_list || !HasPixels())
        return FALSE;
    list = m_list->Restore();
    return TRUE;
}

BOOL CHistoryData::GetLayerListAfter(CLayeredManage& list) const
{
    if (!m_after || !HasPixels())
        return FALSE;
    list = m_after->Restore();
    return TRUE;
}

CHistoryManage::CHistoryManage(uint32_t tileSize) : m_store(tileSize), m_budget(kDefaultBudget) {}

CHistoryManage::~CHistoryManage() = default;

void CHistoryManage::AddHistory(const CLayerInfo* layer, int action)
{
    AddPreparedHistory(layer, nullptr, action);
}

void CHistoryManage::AddPreparedHistory(const CLayerInfo* layer, std::shared_ptr<PreparedPictures> prepared, int action)
{
    if (!layer)
        return;
    DropRedo();
    CHistoryData record;
    record.kind = HISTORY_LAYER;
    record.action = action;
    record.m_layer = m_store.AdoptLayer(*layer, std::move(prepared), KeepsPixels());
    Append(std::move(record));
}

void CHistoryManage::AddSwapHistory(int idA, int idB)
{
    DropRedo();
    CHistoryData record;
    record.kind = HISTORY_LAYER;
    record.action = HISTORY_SWAP;
    record.swapIdA = idA;
    record.swapIdB = idB;
    Append(std::move(record));
}

void CHistoryManage::AddLayersHistory(const CLayeredManage* list)
{
    DropRedo();
    if (!list)
        return;
    CHistoryData record;
    record.kind = HISTORY_FLATTEN;
    record.action = HISTORY_FLATTEN_ALL;
    record.m_list = m_store.StoreList(*list, KeepsPixels());
    Append(std::move(record));
}

void CHistoryManage::AddMergeHistory(const CLayeredManage* list)
{
    DropRedo();
    if (!list)
        return;
    CHistoryData record;
    record.kind = HISTORY_MERGE;
    record.action = HISTORY_MERGE_VISIBLE;
    record.m_list = m_store.StoreList(*list, KeepsPixels());
    Append(std::move(record));
}

void CHistoryManage::BeginCanvasHistory(const CLayeredManage& before)
{
    m_canvasBefore = m_store.StoreList(before, KeepsPixels());
}

void CHistoryManage::EndCanvasHistory(const CLayeredManage& after)
{
    if (!m_canvasBefore)
        return;
    DropRedo();
    CHistoryData record;
    record.kind = HISTORY_CANVAS;
    record.action = HISTORY_CANVAS_CHANGE;
    record.m_list = std::move(m_canvasBefore);
    record.m_after = m_store.StoreList(after, KeepsPixels());
    m_canvasBefore.reset();
    Append(std::move(record));
}

void CHistoryManage::CancelCanvasHistory()
{
    m_canvasBefore.reset();
}

BOOL CHistoryManage::KeepMergeResult(const CLayerInfo& background)
{
    if (m_records.empty() || !IsMergeStep(m_records.back()))
        return FALSE;
    m_records.back().m_layer = m_store.StoreLayer(background, KeepsPixels());
    KeepWithinBudget();
    return TRUE;
}

void CHistoryManage::KeepBaseState(const CLayerInfo& layer)
{
    if (layer.serial == 0 || !KeepsPixels())
        return;
    m_bases[layer.serial] = m_store.StoreLayer(layer, true);
    ReleaseUnusedBases();
    KeepWithinBudget();
}

void CHistoryManage::StepBack()
{
    --position;
    ++m_changes;
}

void CHistoryManage::StepForward()
{
    ++position;
    ++m_changes;
}

void CHistoryManage::MarkSaved()
{
    savedPosition = position;
    ++m_changes;
}

std::shared_ptr<const CHistoryManage::Checkpoint> CHistoryManage::TakeCheckpoint() const
{
    auto checkpoint = std::make_shared<Checkpoint>();
    checkpoint->records = m_records;
    checkpoint->bases = m_bases;
    DetachStates(checkpoint->records, checkpoint->bases);
    checkpoint->lost = m_lost;
    checkpoint->position = position;
    checkpoint->savedPosition = savedPosition;
    return checkpoint;
}

void CHistoryManage::RestoreCheckpoint(const Checkpoint& checkpoint)
{
    // Copied again, so that the checkpoint stays as taken if it is restored twice.
    m_records = checkpoint.records;
    m_bases = checkpoint.bases;
    DetachStates(m_records, m_bases);
    m_lost = checkpoint.lost;
    m_canvasBefore.reset();
    position = checkpoint.position;
    savedPosition = checkpoint.savedPosition;
    ++m_changes;
}

void CHistoryManage::DetachStates(std::deque<CHistoryData>& records, std::map<uint32_t, StoredLayerPtr>& bases)
{
    for (CHistoryData& record : records) {
        record.m_layer = CloneLayer(record.m_layer);
        record.m_list = CloneList(record.m_list);
        record.m_after = CloneList(record.m_after);
    }
    for (auto& base : bases)
        base.second = CloneLayer(base.second);
}

void CHistoryManage::MarkNewestTurn(int32_t turn)
{
    if (!m_records.empty())
        m_records.back().turn = turn;
}

void CHistoryManage::DropRedo()
{
    if (position >= 0 && m_records.size() >= 2)
        SetCount(position + 1);
}

void CHistoryManage::Clear()
{
    m_records.clear();
    m_bases.clear();
    m_lost.clear();
    m_canvasBefore.reset();
    position = 0;
    savedPosition = 0;
    ++m_changes;
}

BOOL CHistoryManage::ReplaceSnapshot(int index, const CLayerInfo& layer, int action)
{
    if (index < 0 || index >= GetCount() || index == savedPosition)
        return FALSE;
    const CHistoryData& record = m_records[index];
    if (record.kind != HISTORY_LAYER || record.action != action || !record.m_layer || layer.serial == 0 ||
        record.GetLayerSerial() != layer.serial)
        return FALSE;
    SetCount(index + 1);
    m_records[index].m_layer = m_store.StoreLayer(layer, KeepsPixels());
    ++m_changes;
    KeepWithinBudget();
    return TRUE;
}

void CHistoryManage::SetCount(int count)
{
    count = std::max(count, 0);
    if (count >= GetCount())
        return;
    // A dropped copy goes with its record, so no other record's copy moves.
    while (GetCount() > count)
        m_records.pop_back();
    position = std::min(position, std::max(GetCount() - 1, 0));
    if (savedPosition >= GetCount())
        savedPosition = kSavedRecordGone;
    ++m_changes;
    ReleaseUnusedBases();
}

void CHistoryManage::Append(CHistoryData record)
{
    if (record.m_list)
        record.listIndex = static_cast<int32_t>(
            std::count_if(m_records.begin(), m_records.end(), [](const CHistoryData& r) { return r.m_list != nullptr; }));
    while (GetCount() > std::max(limit, 0) && GetCount() > 0)
        DropOldest();
    m_records.push_back(std::move(record));
    position = GetCount() - 1;
    ++m_changes;
    ++appended;
    // A modify step of a layer whose earlier state was given up cannot be undone: the steps
    // before it are out of reach and go, so that no undo lands on a state never recorded.
    const CHistoryData& added = m_records.back();
    if (added.action == HISTORY_MODIFY && m_lost.erase(added.GetLayerSerial()))
        while (GetCount() > 1)
            DropOldest();
    KeepWithinBudget();
}

void CHistoryManage::DropOldest()
{
    CHistoryData& oldest = m_records.front();
    // The dropped state is what the next kept step of its layer undoes to, so it always
    // replaces the base of its serial. A deleted layer needs none; a state given up to the
    // budget leaves its layer without a known earlier state.
    const auto admit = [this](const StoredLayerPtr& layer, bool alive) {
        const uint32_t serial = layer->fields.serial;
        if (serial == 0)
            return;
        m_bases.erase(serial);
        if (!alive)
            m_lost.erase(serial);
        else if (layer->HasPixels())
            m_bases[serial] = layer;
        else if (KeepsPixels())
            m_lost.insert(serial);
    };
    if (HoldsLayerState(oldest) && oldest.m_layer)
        admit(oldest.m_layer, oldest.action != HISTORY_DELETE);
    if (IsMergeStep(oldest) && oldest.m_list)
        for (const StoredLayerPtr& layer : oldest.m_list->layers)
            admit(layer, UnchangedByMerge(oldest.kind, layer->fields));
    // The background the step made, after the copy's background that it replaces.
    if (IsMergeStep(oldest) && oldest.m_layer)
        admit(oldest.m_layer, true);
    // A canvas change leaves every layer as its list after the step holds it.
    if (IsCanvasStep(oldest) && oldest.m_after)
        for (const StoredLayerPtr& layer : oldest.m_after->layers)
            admit(layer, true);
    m_records.pop_front();
    --position;
    --savedPosition;
    ++m_changes;
    ReleaseUnusedBases();
}

void CHistoryManage::ReleaseUnusedBases()
{
    // A base serves the undo of its layer's oldest kept step when that is a modify step at
    // index 1 or later, and any later modify step while no kept record holds the layer.
    const auto needed = [this](uint32_t serial) {
        for (size_t i = 0; i < m_records.size(); ++i) {
            const CHistoryData& record = m_records[i];
            if (HoldsLayerState(record) && record.GetLayerSerial() == serial)
                return i >= 1 && record.action == HISTORY_MODIFY;
            if ((IsMergeStep(record) || IsCanvasStep(record)) && record.m_list)
                for (const StoredLayerPtr& layer : record.m_list->layers)
                    if (layer->fields.serial == serial)
                        return false;
        }
        return true;
    };
    for (auto it = m_bases.begin(); it != m_bases.end();)
        it = needed(it->first) ? std::next(it) : m_bases.erase(it);
}

void CHistoryManage::KeepWithinBudget()
{
    while (GetStoredBytes() > m_budget && GetCount() > 1)
        DropOldest();
    // A step whose state was given up cannot be undone to, so the step after it cannot be
    // undone either: it goes, and that step becomes the oldest.
    while (GetCount() > 1 && !m_records.front().HasPixels() && (m_records.front().m_layer || m_records.front().m_list))
        DropOldest();
    if (GetStoredBytes() <= m_budget || m_records.empty())
        return;
    // The newest record alone is over: it keeps its fields, and the layers whose earlier
    // states go with it or with the bases are marked as having none.
    CHistoryData& newest = m_records.back();
    const auto strip = [this](StoredLayerPtr& layer) {
        if (layer->fields.serial != 0)
            m_lost.insert(layer->fields.serial);
        layer = WithoutPixels(layer);
    };
    if (newest.m_layer)
        strip(newest.m_layer);
    if (newest.m_list)
        for (StoredLayerPtr& layer : newest.m_list->layers)
            strip(layer);
    if (newest.m_after)
        for (StoredLayerPtr& layer : newest.m_after->layers)
            strip(layer);
    for (const auto& base : m_bases)
        m_lost.insert(base.first);
    m_bases.clear();
}

void CHistoryManage::SetByteBudget(uint64_t bytes)
{
    m_budget = bytes;
    KeepWithinBudget();
}

BOOL CHistoryManage::FindPreviousLayerState(uint32_t serial, CLayerInfo& state) const
{
    if (serial == 0)
        return FALSE;
    // A serial moves with its content in a swap, so swaps need no following.
    for (int i = std::min(position, GetCount()) - 1; i >= 0; --i) {
        const CHistoryData& record = m_records[i];
        if (HoldsLayerState(record) && record.m_layer && record.m_layer->fields.serial == serial) {
            if (!record.m_layer->HasPixels())
                return FALSE;
            record.m_layer->RestoreInto(state);
            return TRUE;
        }
        if (IsMergeStep(record) && record.m_layer && record.m_layer->fields.serial == serial) {
            if (!record.m_layer->HasPixels())
                return FALSE;
            record.m_layer->RestoreInto(state);
            return TRUE;
        }
        if (IsCanvasStep(record) && record.m_after)
            for (const StoredLayerPtr& layer : record.m_after->layers)
                if (layer->fields.serial == serial) {
                    if (!layer->HasPixels())
                        return FALSE;
                    layer->RestoreInto(state);
                    return TRUE;
                }
        if (IsMergeStep(record) && record.m_list)
            for (const StoredLayerPtr& layer : record.m_list->layers)
                if (layer->fields.serial == serial) {
                    // The copy was taken before the step; a layer the step changed has no
                    // state kept from after it.
                    if (!UnchangedByMerge(record.kind, layer->fields) || !layer->HasPixels())
                        return FALSE;
                    layer->RestoreInto(state);
                    return TRUE;
                }
    }
    const auto base = m_bases.find(serial);
    if (base == m_bases.end())
        return FALSE;
    base->second->RestoreInto(state);
    return TRUE;
}

const CLayerInfo* CHistoryManage::FindRecordedLayerFields(uint32_t serial) const
{
    if (serial == 0)
        return nullptr;
    for (int i = std::min(position, GetCount() - 1); i >= 0; --i) {
        const CHistoryData& record = m_records[i];
        const bool ownStep = HoldsLayerState(record) || IsMergeStep(record);
        if (ownStep && record.m_layer && record.m_layer->fields.serial == serial)
            return record.action == HISTORY_DELETE ? nullptr : &record.m_layer->fields;
        if (IsCanvasStep(record) && record.m_after)
            for (const StoredLayerPtr& layer : record.m_after->layers)
                if (layer->fields.serial == serial)
                    return &layer->fields;
        if (IsMergeStep(record) && record.m_list)
            for (const StoredLayerPtr& layer : record.m_list->layers)
                if (layer->fields.serial == serial)
                    return UnchangedByMerge(record.kind, layer->fields) ? &layer->fields : nullptr;
    }
    const auto base = m_bases.find(serial);
    return base == m_bases.end() ? nullptr : &base->second->fields;
}

BOOL CHistoryManage::LayerInLaterRecords(uint32_t serial) const
{
    for (size_t i = 1; i < m_records.size(); ++i)
        if (HoldsLayerState(m_records[i]) && m_records[i].GetLayerSerial() == serial)
            return TRUE;
    return FALSE;
}

void CHistoryManage::ShiftIdsUp()
{
    for (int i = 0; i <= position && i < GetCount(); ++i) {
        CHistoryData& record = m_records[i];
        if (record.kind != HISTORY_LAYER)
            continue;
        if (record.m_layer) {
            ++record.m_layer->fields.id;
            ++record.m_layer->fields.order;
        }
        ++record.swapIdA;
        ++record.swapIdB;
    }
}

void CHistoryManage::ShiftIdsDown()
{
    for (int i = 0; i <= position && i < GetCount(); ++i) {
        CHistoryData& record = m_records[i];
        if (record.kind != HISTORY_LAYER)
            continue;
        if (record.m_layer) {
            --record.m_layer->fields.id;
            --record.m_layer->fields.order;
        }
        --record.swapIdA;
        --record.swapIdB;
    }
}

void CHistoryManage::RemapHistoryPositions(const CanvasRemap& m)
{
    if (!(m.oldZoom > 0.0f) || !(m.newZoom > 0.0f))
        return;
    const auto place = [](SIZE size, float zoom, const RECT& view) {
        const CanvasAxis x = PlaceCanvasAxis(size.cx, zoom, view.left, view.right);
        const CanvasAxis y = PlaceCanvasAxis(size.cy, zoom, view.top, view.bottom);
        return RECT{x.start, y.start, x.end, y.end};
    };
    // Every copy moves as the live list does, through the same routine, over the canvas it
    // was laid over: restored after zoom changes, it lands where the others are.
    const auto remap = [&](StoredLayer& layer) {
        const SIZE size = layer.canvas;
        if ((size.cx == 0 && size.cy == 0) || (size.cx == m.size.cx && size.cy == m.size.cy))
            CLayeredManage::RelayLayerPlace(layer.fields, m.oldCanvas, m.oldZoom, m.newCanvas, m.newZoom);
        else
            CLayeredManage::RelayLayerPlace(layer.fields, place(size, m.oldZoom, m.oldView), m.oldZoom,
                                            place(size, m.newZoom, m.newView), m.newZoom);
    };
    const auto remapList = [&](StoredList* list) {
        if (list)
            for (const StoredLayerPtr& layer : list->layers)
                remap(*layer);
    };
    for (CHistoryData& record : m_records) {
        if (record.m_layer)
            remap(*record.m_layer);
        remapList(record.m_list.get());
        remapList(record.m_after.get());
    }
    remapList(m_canvasBefore.get());
    for (auto& base : m_bases)
        remap(*base.second);
}
