#include "KQEffectListView.h"
#include "PreviewSample.h"
#include <memory>
#include <optional>
#include <thread>
#include "KQLayerListView.h"
#include "LayerInfo.h"
#include "ModeApp.h"
#include "PaneFrames.h"
#include "PicEditView.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CKQEffectListView, CKQImageListView)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CKQEffectListView::~CKQEffectListView()
{
    StopAll();
}

bool CKQEffectListView::LoadPresets(const wchar_t* path)
{
    // The worker reads the table: it is never replaced under it.
    StopAll();
    ++m_presetsMark;
    return LoadEffectPresets(path, m_presets);
}

void CKQEffectListView::StartPreviewThread()
{
    StopAll();
    StartPreviewThreadFrom(PreviewPicture());
}

void CKQEffectListView::FollowPreviewSource()
{
    const CZVImage* picture = PreviewPicture();
    if (picture && picture->IsValid() && PictureFingerprint(*picture) != m_sourceMark)
        StartPreviewThread();
}

const CZVImage* CKQEffectListView::PreviewPicture()
{
    // The studio's picture as shown (layer 0), or the editor's active picture: its current
    // layer, or the sample picture while its window has none; nothing without a picture window.
    const CZVImage* picture = nullptr;
    if (IOnePictureFrame* studio = OnePictureFrameOf(this)) {
        if (CPicEditView& view = studio->OnePicture(); view.m_hWnd) {
            CLayerInfo* background = view.doc.layers.GetLayer(0);
            picture = background && background->displayed.IsValid() ? &background->displayed : &m_defaultImage;
        }
    } else if (CPicEditView* view = MainWindowEditView()) {
        picture = view->doc.GetCurrentLayerImage();
        if (!picture || !picture->IsValid())
            picture = &m_defaultImage;
    }
    return picture;
}

void CKQEffectListView::ShowSamplePreviews()
{
    StopAll();
    m_previewSource.Destroy();
    m_sourceMark = 0;
    StartPreviewThreadFrom(&m_defaultImage);
}

void CKQEffectListView::StartPreviewThreadFrom(const CZVImage* picture)
{
    StopAll();
    // Scaled straight from the picture to the thumbnail's width; an empty one keeps the source.
    if (picture && picture->IsValid() && picture->GetWidth() > 0) {
        m_sourceMark = PictureFingerprint(*picture);
        const long width = std::max(m_nThumbWidth, 1);
        const long height = std::max(long(int64_t(picture->GetHeight()) * width / picture->GetWidth()), 1L);
        CZVImage reduced;
        // A fixed number of samples per thumbnail pixel: the previews follow every step, and a
        // pass over a whole photo here would hold up each stroke and each Undo.
        if (SampleDown(*picture, width, height, reduced))
            m_previewSource.Transfer(reduced);
    }
    m_bPreviewStop = false;
    m_pPreviewThread = std::make_unique<std::thread>(&CKQEffectListView::PreviewThreadProc, this);
}

// Timers belong to the window's thread: this thread asks for them by message, and only locks,
// appends and raises the repaint flag, so that StopAll's join never waits on the window.
void CKQEffectListView::PreviewThreadProc()
{
    m_bPreviewRunning = true;
    if (m_bWindowAlive)
        PostMessage(KQLV_MSG_PREVIEW_TIMER, 1, 0);
    // The same presets come again, with new previews: the list stays where the user scrolled
    // it. Other presets start from the top.
    if (m_shownPresets == m_presetsMark)
        RemoveAllItemKeepingPlace();
    else
        RemoveAllItem();
    m_shownPresets = m_presetsMark;
    const size_t count = m_presets.size();
    for (size_t i = 0; i < count && !m_bPreviewStop; ++i) {
        auto thumbnail = std::make_unique<CKQImageFile>();
        if (m_previewSource.IsValid())
            thumbnail->Copy(m_previewSource);
        const EffectPreset preset = m_presets[i];
        RunPresetPreview(preset, *thumbnail);
        AppendItem(TranslateString(preset.name.c_str()), std::move(thumbnail));
        m_bRepaintNeeded = true;
    }
    if (m_bWindowAlive) {
        PostMessage(KQLV_MSG_PREVIEW_TIMER, 0, 0);
        PostUpdateView();
    }
    m_bPreviewRunning = false;
}

bool CKQEffectListView::OnItemClicked(int index)
{
    ShowAsSelected(index);
    OnItemSingleSelected(index);
    return true;
}

void CKQEffectListView::OnItemSelStateChanged(int index, bool selected)
{
    m_nLastSingleSelected = selected ? index : -1;
}

void CKQEffectListView::ShowAsSelected(int index)
{
    for (int s = GetNextSelectItem(-1); s >= 0; s = GetNextSelectItem(s))
        if (s != index)
            SetItemState(s, 0, KQLS_SELECTED);
    SetItemState(index, KQLS_SELECTED, 0);
    PostUpdateView();
}

void CKQEffectListView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN && m_nHover >= 0 && m_nHover < GetItemCount()) {
        OnItemClicked(m_nHover);
        return;
    }
    CKQImageListView::OnKeyDown(key, repeat, flags);
}

bool CKQEffectListView::OnItemSingleSelected(int index)
{
    IOnePictureFrame* studio = OnePictureFrameOf(this);
    CPicEditView* view = studio ? (studio->OnePicture().m_hWnd ? &studio->OnePicture() : nullptr) : MainWindowEditView();
    if (!view || view->doc.layers.layers.empty()) {
        QuietTipForNote();
        if (IModeApp* app = GetModeApp())
            app->ShowNotifyAtCursor(TranslateString(L"Please add a picture file to be processed"));
        return false;
    }
    if (index < 0 || index >= int(m_presets.size()))
        return false;
    std::optional<CLayerInfo> converted;   // a text or shape put back when the dialog is cancelled
    if (studio) {
        // The studio's effects work on its one picture, layer 0, as shown.
        view->doc.layers.currentId = 0;
        view->doc.layers.currentType = LAYER_BACKGROUND;
    } else {
        if (!view->EnsureImageLayer(&converted))
            return false;
        view->ApplySelection();
    }
    CLayerDocument& doc = view->doc;
    const int width = doc.docWidth, height = doc.docHeight;
    const EffectPreset preset = m_presets[size_t(index)];
    EffectRecord record;
    bool kept = false;
    if (PresetDialogRecord(preset, width, height, record)) {
        // The selective focus keeps the middle sharp unless the user chose a part already; the
        // ellipse made for it goes again whatever the dialog's answer.
        CZVImage* displayed = doc.GetCurrentLayerImage();
        bool madeSelection = false;
        if (record.kind == EditorDialog::EffectSelectiveFocus && displayed && !displayed->SelectionIsValid()) {
            displayed->SelectionClear();
            displayed->SelectionAddEllipse(RECT{width / 8, height / 8, 7 * (width / 8), 7 * (height / 8)}, 255);
            madeSelection = true;
        }
        // The studio keeps its picture unturned: nothing to bake there.
        kept = Dialogs().Effect(*view, record) == DialogResult::Ok;
        if (kept)
            doc.CommitCurrentLayer(studio ? FALSE : TRUE);
        if (madeSelection) {
            if (CZVImage* shown = doc.GetCurrentLayerImage())
                shown->SelectionDelete();
            CZVImage* source = doc.GetCurrentLayerSourceImage();
            if (source && source->SelectionIsValid())
                source->SelectionDelete();
        }
    }
    if (!kept)
        view->PutBackConvertedLayer(converted);
    view->redrawPending.exchange(1);
    if (studio)
        studio->EffectApplied();
    view->SetFocus();
    return true;
}
