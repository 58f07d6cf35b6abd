#pragma once
// CKQEffectListView: the ready-made effects of a preset file, each shown as a small preview of
// the current picture. A worker thread makes the previews from one reduced copy of the picture;
// a click (or Enter) on a preset opens its effect dialog over the active picture, started from
// the preset's values. The arrow keys only move the focus.
#include <vector>
#include "EffectPresets.h"
#include "KQImageListView.h"

class CKQEffectListView : public CKQImageListView {
public:
    ~CKQEffectListView() override;

    // Replaces the presets with those of the file (none for an unreadable one), after the
    // preview thread has stopped.
    bool LoadPresets(const wchar_t* path);
    // Rebuilds the previews from the active picture of the editor; without one the previews
    // keep the picture they were made from.
    void StartPreviewThread();
    // The same from the given picture (null or empty: the one before).
    void StartPreviewThreadFrom(const CZVImage* picture);
    // The previews on the sample picture, as before any picture opened; blank without one,
    // never on a picture that has gone.
    void ShowSamplePreviews();
    // StartPreviewThread when the picture the previews are made from shows other pixels than
    // when they were made (another current layer, or a step that changed it).
    void FollowPreviewSource();
    void PreviewThreadProc();
    // Applies preset `index` to the active picture: false without a picture to work on or when
    // the user keeps a text or shape layer as it is.
    bool OnItemSingleSelected(int index) override;

    std::vector<EffectPreset> m_presets;
    // Counts the preset tables loaded; the previews shown are of table m_shownPresets (0: none).
    uint32_t m_presetsMark = 0;
    uint32_t m_shownPresets = 0;
    // The reduced copy of the picture that every preview starts from.
    CZVImage m_previewSource;

protected:
    bool OnItemClicked(int index) override;
    // Selecting shows which preset was applied last; it applies nothing itself.
    void OnItemSelStateChanged(int index, bool selected) override;
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    void ShowAsSelected(int index);
    // The picture StartPreviewThread makes the previews from; null without a picture window.
    const CZVImage* PreviewPicture();

    uint64_t m_sourceMark = 0;   // the fingerprint of the picture the previews were made from
};
