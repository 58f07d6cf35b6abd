#include "KQSrcListView.h"
#include <algorithm>
#include "EditorRules.h"
#include "ModeApp.h"
#include "PageModeHost.h"
#include "PathFunc.h"
#include "PagePanelsIds.h"
#include "ZVShotsCtrl.h"
#include "ZVUILibApp.h"

namespace {

// The tool bar, in its order: text, command, picture (a library name or one of ours).
const struct {
    const wchar_t* text;
    unsigned id;
    const char* libraryImage;
    UINT image;
    bool enabled;
} kButtons[] = {
    {L"Add", SRCLV_CMD_ADD, "Add", 0, true},
    {L"Clear all", SRCLV_CMD_CLEAR_ALL, "Clear", 0, false},
    {L"Random permutation", SRCLV_CMD_RANDOM, nullptr, IDB_SRC_RANDOM, true},
    {L"Add shadow", SRCLV_CMD_SHADOW, nullptr, IDB_SRC_SHADOW, false},
    {L"Add outline", SRCLV_CMD_OUTLINE, nullptr, IDB_SRC_OUTLINE, false},
    // The picture's crop frame, where the effect studio's "Clear frame" takes off a photo frame:
    // words of its own under the same English text.
    {L"Page|Clear frame", SRCLV_CMD_CLEAR_FRAME, nullptr, IDB_SRC_CLEAR_FRAME, false},
};

// A text, or a key that names its place ("Page|...") with the words after the bar shown when
// the language has none of its own there.
CString Translated(const wchar_t* key)
{
    const wchar_t* own = LookupLangString(key);
    if (own != key)
        return own;
    const wchar_t* bar = wcschr(key, L'|');
    return TranslateString(bar ? bar + 1 : key);
}

// Page layer kinds the list selects.
const int kFreePictureLayer = 1;
const int kSlotPictureLayer = 4;

} // namespace

IMPLEMENT_DYNAMIC(CKQSrcListView, CKQPicListView)

BEGIN_MESSAGE_MAP(CKQSrcListView, CKQPicListView)
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(KQLV_MSG_UPDATE_VIEW, OnRefresh)
END_MESSAGE_MAP()

CKQSrcListView::CKQSrcListView()
{
    m_bFolderPreview = false;
    m_bThumbnailCache = false;
    EnableExchange(true);
}

CKQSrcListView::~CKQSrcListView()
{
    if (GetSafeHwnd())
        DestroyWindow();
    StopAll();
}

int CKQSrcListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQPicListView::OnCreate(cs) == -1)
        return -1;
    m_clrBackground = SkinListColor(globalData.clrBarFace);
    m_bShowSize = m_bShowDate = false;
    ChangeIconSize(KQ_LS_ICON_SMALL, false);
    const IModeApp* app = GetModeApp();
    const int fontHeight = app ? app->UiFontHeight() : std::max(int(m_szLine.cy), 12);
    // Six buttons share a side pane's width.
    m_nSpace = 12;
    EnableToolBar(KQ_TOOLBAR_BOTTOM, std::max(fontHeight, 12) * 5 / 3, KQ_BT_ALIGN_CENTER, false);
    const HINSTANCE library = reinterpret_cast<HINSTANCE>(-1);
    for (const auto& button : kButtons) {
        const bool fromLibrary = button.libraryImage != nullptr;
        AddButton(Translated(button.text), button.id, fromLibrary ? GetZVUILibRes(button.libraryImage) : button.image,
                  fromLibrary ? library : AfxGetResourceHandle());
        EnableButton(button.id, button.enabled);
    }
    ReadModel();
    return 0;
}

void CKQSrcListView::UpdateTexts()
{
    for (const auto& button : kButtons)
        ChangeButtonText(button.id, Translated(button.text));
    if (GetSafeHwnd())
        PostUpdateView();
}

void CKQSrcListView::ReadModel()
{
    std::vector<Shown> shown;
    int current = -1;
    if (IPageModeHost* host = FindPageModeHost()) {
        const int count = host->GetPictureCount();
        for (int i = 0; i < count; ++i) {
            PagePicture picture;
            if (!host->GetPicture(i, picture))
                break;
            shown.push_back(Shown{picture.image, picture.path});
        }
        current = host->GetCurrentIndex();
    }
    const bool any = !shown.empty();
    {
        std::lock_guard<std::mutex> hold(m_shownLock);
        m_shown.swap(shown);
        m_nShownCurrent = current;
    }
    // The cells on the screen take the new pictures before the old ones (in `shown` now) go.
    if (GetSafeHwnd())
        RecalclayoutIcon(true);
    // "Clear all" has something to clear exactly while the model has pictures.
    EnableButton(SRCLV_CMD_CLEAR_ALL, any);
}

void CKQSrcListView::HoldRefresh(bool hold)
{
    m_refreshHeld = hold;
    if (!hold && m_refreshDue) {
        m_refreshDue = false;
        PostUpdateView();
    }
}

LRESULT CKQSrcListView::OnRefresh(WPARAM wParam, LPARAM lParam)
{
    if (m_refreshHeld) {
        m_refreshDue = true;
        return 0;
    }
    ReadModel();
    return CKQPicListView::OnUpdateView(wParam, lParam);
}

int CKQSrcListView::GetItemCount()
{
    std::lock_guard<std::mutex> hold(m_shownLock);
    return int(m_shown.size());
}

bool CKQSrcListView::GetItem(int index, KQ_PIC_LIST_ITEM* item)
{
    if (!item)
        return false;
    std::lock_guard<std::mutex> hold(m_shownLock);
    if (index < 0 || index >= int(m_shown.size()))
        return false;
    const Shown& shown = m_shown[size_t(index)];
    // The list only draws the thumbnail (its scaled copy is made under the image's own guard).
    item->pImage = shown.image ? const_cast<CKQImageFile*>(shown.image.get()) : GetLoadingImage();
    item->pInfo = nullptr;
    if (shown.path.empty()) {
        wchar_t text[64] = {};
        swprintf(text, 64, TranslateString(L"Image %d"), index + 1);
        item->strText = text;
    } else {
        item->strText = shown.path.c_str();
    }
    item->nState = KQLS_CLOSE_BUTTON | (index == m_nShownCurrent ? KQLS_SELECTED : 0u);
    return true;
}

void CKQSrcListView::DrawItemText(const CRect& picture, const CRect& text, KQ_PIC_LIST_VISIBLE* cell)
{
    KQ_PIC_LIST_VISIBLE shown = *cell;
    shown.item.strText = GetFileNamePart(cell->item.strText.GetString());
    CKQPicListView::DrawItemText(picture, text, &shown);
}

unsigned int CKQSrcListView::GetItemState(int index)
{
    std::lock_guard<std::mutex> hold(m_shownLock);
    if (index < 0 || index >= int(m_shown.size()))
        return 0;
    return KQLS_CLOSE_BUTTON | (index == m_nShownCurrent ? KQLS_SELECTED : 0u);
}

bool CKQSrcListView::SetItemState(int, unsigned int, unsigned int)
{
    // The selection is the model's current picture.
    return false;
}

bool CKQSrcListView::OnItemClicked(int index)
{
    IPageModeHost* host = FindPageModeHost();
    if (!host || index < 0 || index >= host->GetPictureCount())
        return false;
    PageTemplate& layout = host->GetTemplate();
    const bool pages = host->GetPageMode() == PageMode::Pages;
    if (pages) {
        // The page's selection is the picture chosen, by its identity: the page selects its layer
        // as a click there would (a locked one is not taken, and nothing is selected).
        host->SetCurrentIndex(index);
        if (layout.m_noTemplate) {
            const bool chosen = host->GetCurrentIndex() == index;
            EnableButton(SRCLV_CMD_SHADOW, chosen);
            EnableButton(SRCLV_CMD_OUTLINE, chosen);
            EnableButton(SRCLV_CMD_CLEAR_FRAME, chosen);
        }
        host->RequestRefresh();
        host->RefreshImageBar();
        PostUpdateView();
        return true;
    }
    if (layout.m_noTemplate) {
        host->SetCurrentLayerKind(kFreePictureLayer);
        host->SetSelectedLayer(std::max(host->LayerOfPicture(index), 0));
    } else {
        const int slots = int(layout.Lock().GetSlotCount());
        if (index < slots) {
            host->SetCurrentLayerKind(kSlotPictureLayer);
            host->SetSelectedLayer(index + 1);
        } else {
            host->SetSelectedLayer(0);
        }
    }
    host->RequestRefresh();
    if (!pages) {
        if (CWnd* bar = host->GetImageBar())
            if (bar->GetSafeHwnd())
                bar->PostMessage(KQLV_MSG_UPDATE_VIEW);
    }
    host->SetCurrentIndex(index);
    host->RefreshImageBar();
    PostUpdateView();
    return true;
}

bool CKQSrcListView::ItemCloseBTClicked(int index)
{
    // A locked picture is refused before the question, the selection left as it is.
    if (IPageModeHost* host = FindPageModeHost(); host && host->RefuseLockedPicture(index))
        return false;
    // The combiner's picture asked about is known by what it is: a pass or a removal under the
    // question moves places, not the picture to close.
    IPageModeHost* asked = FindPageModeHost();
    const uint32_t closed =
        asked && asked->GetPageMode() == PageMode::Combiner ? asked->GetPages().GetPictureId(index) : 0;
    if (BCGPMessageBox(TranslateString(L"Are you sure to delete the layer ?"), MB_YESNO) != IDYES)
        return false;
    // The model as it is after the question: the picture may have gone meanwhile.
    IPageModeHost* host = FindPageModeHost();
    if (host && host->GetPageMode() == PageMode::Combiner && closed)
        index = host->GetPages().FindPictureById(closed);
    if (!host || index < 0 || index >= host->GetPictureCount())
        return false;
    // The picture's own layer is selected, if it has one: without slots the layer showing it,
    // wherever moving layers put it (as clicking it does); with slots its slot's layer. A picture beyond the slots has none, and the layer above the slots
    // (an overlay, a text, a sticker) is not its: nothing is selected and it goes by its index.
    if (host->GetPageMode() == PageMode::Combiner) {
        // The combiner's cells are its own: the picture closed goes by what it is, and the
        // choice, the canvas's cell with the list and the image pane, stays where it was (none
        // when it was the picture that went).
        CPagesManage& pages = host->GetPages();
        const uint32_t kept = pages.GetCurrentId();
        pages.SetCurrentId(closed);
        host->DeleteCurrentPicture();
        if (kept != closed) {
            pages.SetCurrentId(pages.FindPictureById(kept) >= 0 ? kept : 0);
            host->RefreshImageBar();
        }
        ReadModel();
        if (GetSafeHwnd()) {
            Recalclayout();
            Invalidate(FALSE);
        }
        return true;
    }
    int layer = index + 1;
    if (host->GetTemplate().m_noTemplate)
        layer = std::max(host->LayerOfPicture(index), 0);
    else if (host->GetPageMode() == PageMode::Pages && index >= int(host->GetTemplate().Lock().GetSlotCount()))
        layer = 0;
    host->SetSelectedLayer(layer);
    host->SetCurrentIndex(index);
    // A new picture on a page without slots has no layer until its image is laid in.
    if (layer == 0 && host->GetTemplate().m_noTemplate)
        host->DeletePictureWithoutLayer(index);
    else
        host->DeleteCurrentPicture();
    ReadModel();
    if (GetSafeHwnd()) {
        Recalclayout();
        Invalidate(FALSE);
    }
    return true;
}

bool CKQSrcListView::ItemExchange(int a, int b)
{
    IPageModeHost* host = FindPageModeHost();
    if (!host)
        return false;
    const int count = host->GetPictureCount();
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return false;
    // A locked picture stays in its layer: refused before anything changes.
    if (host->RefuseLockedExchange(a, b))
        return false;
    host->SetModified();
    host->ExchangePictures(a, b);
    host->RequestRefresh();
    PostUpdateView();
    return true;
}

void CKQSrcListView::OnLButtonDblClk(UINT flags, CPoint point)
{
    const int index = GetItemOnPoint(point, nullptr);
    IPageModeHost* host = index >= 0 ? FindPageModeHost() : nullptr;
    if (host && index < host->GetPictureCount() && index < int(host->GetTemplate().Lock().GetSlotCount())) {
        // The frame marks its work changed once a picture was taken: a cancelled dialog changes nothing.
        host->ReplaceCurrentPicture();
        host->RequestRefresh();
        // The replaced picture's thumbnail is made afresh at the next paint.
        ReadModel();
        std::lock_guard<std::mutex> hold(m_shownLock);
        if (index < int(m_shown.size()) && m_shown[size_t(index)].image)
            const_cast<CKQImageFile*>(m_shown[size_t(index)].image.get())->ClearSmallImage();
    }
    CKQPicListView::OnLButtonDblClk(flags, point);
}

bool CKQSrcListView::OnToolBarItemClicked(unsigned int id)
{
    IPageModeHost* host = FindPageModeHost();
    if (!host)
        return false;
    const bool pages = host->GetPageMode() == PageMode::Pages;
    switch (id) {
    case SRCLV_CMD_ADD:
        host->OnAddPicture();
        return true;
    case SRCLV_CMD_CLEAR_ALL:
        ClearAll(*host);
        return true;
    // The dialogs mark the page once confirmed; a cancelled one leaves it as it was.
    case SRCLV_CMD_SHADOW:
        if (pages)
            host->OnAddShadow();
        return true;
    case SRCLV_CMD_OUTLINE:
        if (pages)
            host->OnAddOutline();
        return true;
    case SRCLV_CMD_CLEAR_FRAME:
        if (pages)
            if (CZVShotsCtrl* crop = host->GetShotsCtrl())
                crop->ApplyFrame();
        return true;
    case SRCLV_CMD_RANDOM:
        if (pages && host->GetLayerCount() > 0)
            RunRandomPlacement(*host);
        return true;
    default:
        return false;
    }
}

void CKQSrcListView::ClearAll(IPageModeHost& host)
{
    EnableButton(SRCLV_CMD_CLEAR_ALL, false);
    host.SetModified();
    if (host.GetPageMode() == PageMode::Combiner) {
        host.ClearPages();
        host.ApplyLayout();
    } else if (host.GetViewPageKind() == 0 || host.GetTemplate().m_noTemplate) {
        // The page shown decides, not the tab clicked for the next layout: pictures without
        // slots go with their layers.
        EnableButton(SRCLV_CMD_SHADOW, false);
        EnableButton(SRCLV_CMD_OUTLINE, false);
        EnableButton(SRCLV_CMD_CLEAR_FRAME, false);
        host.StopRendering();
        host.RemoveSlotLayers();
        host.ClearPages();
    } else {
        // A layout keeps its slots: they get their placeholders again.
        host.StopRendering();
        host.ClearResults();
        host.ReloadTemplate();
        host.RemoveAllPictures();
        host.SyncWithTemplate();
        host.QueueAllPictures();
    }
    ReadModel();
    PostUpdateView();
}

void CKQSrcListView::RunRandomPlacement(IPageModeHost& host)
{
    std::vector<CLayerInfo> layers;
    host.CopyUpperLayers(layers);
    const RandomPlacement before = host.GetRandomPlacement();
    const SIZE canvas = host.GetCanvasSize();
    PlacementDialogValues values;
    values.reference = std::max(canvas.cx, canvas.cy);
    values.settings = before;
    if (host.RunPlacementDialog(values) != IDOK) {
        // Whatever the dialog placed while it was open goes: the page as it was comes back.
        host.RestoreUpperLayers(layers);
        host.RequestRefresh();
        host.SetRandomPlacement(before);
        return;
    }
    RandomPlacement settings = values.settings;
    const int32_t a = int32_t(values.reference * values.minRatio);
    const int32_t b = int32_t(values.reference * values.maxRatio);
    settings.sizeMin = std::min(a, b);
    settings.sizeMax = std::max(a, b);
    settings.angleMin = std::min(values.settings.angleMin, values.settings.angleMax);
    settings.angleMax = std::max(values.settings.angleMin, values.settings.angleMax);
    host.SetRandomPlacement(settings);
    if (!values.applied)
        host.ReloadTemplate();
    // The pictures were laid out anew, here or by the dialog's Permutation: the page changed.
    host.SetModified();
}
