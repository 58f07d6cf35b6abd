// CMainFramePage: creation, texts, activation, the pictures and layouts that come in, and closing.
#include "MainFramePage.h"
#include <algorithm>
#include <iterator>
#include "CanvasDialogRules.h"
#include "DlgPageLayerRotate.h"
#include "DlgPosition.h"
#include "EffectStudioIds.h"
#include "EditorRules.h"
#include "KQSrcListView.h"
#include "SplitListBar.h"
#include "KQPPopupWindow.h"
#include "ModeApp.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "OpenerCodes.h"
#include "OpenTimes.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

namespace {

const UINT kPageRibbonId = 59398;
const UINT kSourceBarId = 33002;
const UINT kMethodBarId = 33001;
const UINT kImageBarId = 32808;
const UINT kMaterialBarId = 32774;
// The Frame bar shares its id with the hand-over to the effect mode; the bar is never toggled by
// its id.
const UINT kFrameBarId = 32775;
const int kFrameBarWidth = 350;
const DWORD kPageViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
const wchar_t kPageSettingsSection[] = L"Page Settings";

// The caption's buttons: the frame's menu, back to the editor, the skins.
const CaptionButtonDef kPageCaptionButtons[] = {
    {ID_CAPTION_EFFECT_MENU, 0, L"Menu"},
    {33003, 3, L"Editor"},
    {ID_CAPTION_EFFECT_SKIN, 2, L"Skin"},
};

const StatusPaneDef kPageStatusButtons[] = {
    {ID_STATUS_CLIPBOARD, L"Copy to clipboard", IDI_STATUS_CLIPBOARD, nullptr, L"Copy to clipboard"},
    {ID_STATUS_EMAIL, L"Email", IDI_STATUS_EMAIL, nullptr, L"Email"},
    {ID_STATUS_PRINT, L"Print", IDI_STATUS_PRINT, nullptr, L"Print Preview"},
};

} // namespace

IMPLEMENT_DYNAMIC(CMainFramePage, CModeFrame)

BEGIN_MESSAGE_MAP(CMainFramePage, CModeFrame)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_CAPTION_EFFECT_SKIN, OnSkinButton)
END_MESSAGE_MAP()

CMainFramePage::CMainFramePage() : CModeFrame(ModeKind::Page, kStartPageToPage)
{
    view.SetHost(this);
    pages.SetOwner(this);
    methodBar.setPageKind = [this](int32_t kind) { pageKind = kind; };
}

CMainFramePage::~CMainFramePage()
{
    pages.SetOwner(nullptr);
}

// ---- creation ----

int CMainFramePage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CModeFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (IModeApp* app = GetModeApp(); app && app->AppIcon())
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app->AppIcon()));
    ShowPageTitle();
    ToolHostHooks hooks;
    hooks.pageHost = [](CWnd* frame) -> IPageToolHost* { return &static_cast<CMainFramePage*>(frame)->view; };
    hooks.canvas = [](CWnd* frame) -> CLayeredViewWnd* { return &static_cast<CMainFramePage*>(frame)->view; };
    RegisterToolHostFrame(RUNTIME_CLASS(CMainFramePage), ToolHostKind::PageMaker,
                          [](CWnd*) -> CPicEditView* { return nullptr; }, hooks);
    if (!modeframe::CreateCaptionButtons(ribbon, this, kPageRibbonId, kPageCaptionButtons, std::size(kPageCaptionButtons), m_icons))
        return -1;
    if (!CreateToolBars())
        return -1;
    if (!view.CreateEx(0, nullptr, L"", kPageViewStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return -1;
    if (!CreateBars())
        return -1;
    if (!modeframe::CreateStatusBar(statusBar, this, kPageStatusButtons, std::size(kPageStatusButtons), m_icons, zoom,
                                    L"00000xxx00000"))
        return -1;
    UpdateTexts();
    RecalcLayout();
    return 0;
}

BOOL CMainFramePage::CreateBars()
{
    const CRect work = [] {
        CRect area(0, 0, 1024, 768);
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return area;
    }();
    const int side = std::max(work.Width() / 6, 320);
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_FLOAT_MULTI;
    if (!sourceBar.Create(L"Image List View", this, CRect(0, 0, side, 200), TRUE, kSourceBarId, barStyle | CBRS_BOTTOM))
        return FALSE;
    methodBar.SetRandomStart(randomStart);
    if (!methodBar.Create(L"", this, CRect(0, 0, side, 500), kMethodBarId, barStyle | CBRS_LEFT))
        return FALSE;
    // The Material and Frame bars have no item of the Window menu to bring them back: they
    // cannot be closed, only docked, floated and hidden at the side.
    const DWORD kept = CBRS_BCGP_FLOAT | CBRS_BCGP_AUTOHIDE | CBRS_BCGP_RESIZE;
    if (!imageBar.Create(L"Image", this, CRect(0, 0, side, side * 3 / 4), TRUE, kImageBarId, barStyle | CBRS_RIGHT) ||
        !materialBar.Create(L"Material", this, CRect(0, 0, side, side), TRUE, kMaterialBarId, barStyle | CBRS_RIGHT,
                            CBRS_BCGP_REGULAR_TABS, kept) ||
        !frameBar.Create(L"Frame", this, CRect(0, 0, kFrameBarWidth, side), TRUE, kFrameBarId, barStyle | CBRS_RIGHT,
                         CBRS_BCGP_REGULAR_TABS, kept))
        return FALSE;
    // The list's icon: the first of the 16 x 16 pane strip, scaled with the display.
    CBCGPToolBarImages paneIcons;
    paneIcons.SetImageSize(CSize(16, 16));
    paneIcons.SetTransparentColor(RGB(255, 0, 255));
    if (paneIcons.Load(IDB_PANE_ICONS))
        paneIcons.SmoothResize(globalData.GetRibbonImageScale());
    if (HICON icon = paneIcons.ExtractIcon(0)) {
        m_icons.push_back(icon);
        sourceBar.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    methodBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    for (CKQDockingControlBar* bar : {static_cast<CKQDockingControlBar*>(&imageBar), static_cast<CKQDockingControlBar*>(&sourceBar),
                                      static_cast<CKQDockingControlBar*>(&materialBar), static_cast<CKQDockingControlBar*>(&frameBar)})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY, FALSE);
    DockControlBar(&methodBar, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&sourceBar, AFX_IDW_DOCKBAR_BOTTOM);
    // Undocked, the Image bar and the Material bar float centred.
    // On the right the Image bar over the Material bar, which has the Frame bar as its tab.
    DockControlBar(&imageBar, AFX_IDW_DOCKBAR_RIGHT);
    imageBar.FloatCenter(0.5f);
    materialBar.DockToWindow(&imageBar, CBRS_ALIGN_BOTTOM);
    materialBar.FloatCenter(0.8f);
    frameBar.AttachToTabWnd(&materialBar, BCGP_DM_STANDARD, FALSE);
    return TRUE;
}

void CMainFramePage::StartPage()
{
    if (randomStart)
        methodBar.SelectRandomScene();
}

void CMainFramePage::UpdateTexts()
{
    methodBar.UpdateTexts();
    modeframe::UpdateCaptionTexts(ribbon, kPageCaptionButtons, std::size(kPageCaptionButtons));
    modeframe::UpdateStatusTips(statusBar, kPageStatusButtons, std::size(kPageStatusButtons));
    const struct {
        CWnd* bar;
        const wchar_t* title;
    } titles[] = {{&sourceBar, L"Image List View"}, {&imageBar, L"Image"}, {&materialBar, L"Material"},
                  {&frameBar, L"Frame"}, {&toolBar, L"Toolbar"}};
    for (const auto& t : titles)
        if (t.bar->m_hWnd)
            t.bar->SetWindowText(TranslateString(t.title));
    if (sourceBar.m_wndList.m_hWnd)
        sourceBar.m_wndList.UpdateTexts();
    materialBar.view.UpdateTexts();
    UpdateCommandTexts();
    ShowPageTitle();
    if (m_hWnd)
        RecalcLayout();
}

void CMainFramePage::ShowPageTitle()
{
    std::wstring title = TranslateString(L"Page");
    if (!documentPath.empty())
        title += L" - " + documentPath.substr(documentPath.find_last_of(L"\\/") + 1);
    SetModeCaption(title.c_str());
    if (ribbon.m_hWnd)
        ribbon.RedrawWindow();
}

void CMainFramePage::ApplySkin()
{
    const COLORREF colour = SkinListColor(globalData.clrBarFace);
    methodBar.ApplySkin(colour);
    for (CKQPicListView* list : {static_cast<CKQPicListView*>(&sourceBar.m_wndList), static_cast<CKQPicListView*>(&materialBar.view.list),
                                 static_cast<CKQPicListView*>(&frameBar.list)}) {
        list->m_clrBackground = colour;
        if (list->m_hWnd)
            list->Invalidate();
    }
    if (view.m_hWnd)
        view.RequestRefresh();
}

void CMainFramePage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CModeFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        ActivateMode(kPageSettingsSection);
}

void CMainFramePage::OnSkinButton()
{
    modeframe::ShowSkinMenu(ribbon, ID_CAPTION_EFFECT_SKIN, this);
}

void CMainFramePage::FocusView()
{
    if (view.m_hWnd)
        view.SetFocus();
}

void CMainFramePage::DisableSourceShadowAndOutline()
{
    if (CKQSrcListView* sources = GetSourceList()) {
        sources->EnableButton(SRCLV_CMD_SHADOW, false);
        sources->EnableButton(SRCLV_CMD_OUTLINE, false);
    }
}

void CMainFramePage::PostSourceListUpdate()
{
    if (CKQSrcListView* sources = GetSourceList())
        sources->PostUpdateView();
}

// ---- pictures and layouts in ----

std::vector<std::shared_ptr<const CKQImageFile>> CMainFramePage::BeginAdding()
{
    // A pass in hand ends after its job; what it left is rendered again with the new pictures.
    pages.CancelRendering();
    view.LayInResults();
    std::vector<std::shared_ptr<const CKQImageFile>> images;
    for (int i = 0; i < pages.GetPictureCount(); ++i) {
        PagePicture picture;
        images.push_back(pages.GetPicture(i, picture) ? picture.image : nullptr);
    }
    return images;
}

void CMainFramePage::QueueAdded(const std::vector<std::shared_ptr<const CKQImageFile>>& before)
{
    // The pictures up to the first one that changed keep their layers, crops and places.
    int first = 0;
    for (int count = pages.GetPictureCount(); first < count && size_t(first) < before.size(); ++first) {
        PagePicture picture;
        if (!pages.GetPicture(first, picture) || picture.image != before[size_t(first)])
            break;
    }
    const std::vector<RenderJob> dropped = pages.TakeDroppedJobs();
    const int changed = first;
    for (const RenderJob& job : dropped)
        if (const int index = pages.FindPictureById(job.pictureId); index >= 0)
            first = std::min(first, index);
    if (view.GetLayerCount() == 0) {
        // No layout shown yet: the page is built whole.
        SizeFreeGrid(false);
        view.ReloadTemplate();
        pages.QueueAllPictures();
    } else if (view.HasNoTemplate()) {
        // What the pass left for the pictures before the new ones runs again as it was, and
        // first: a picture laid in anew takes the layer its place gives, which a new picture
        // laid in before it would hold. The new pictures go on the pictures' top, below the
        // texts; their buttons are live.
        std::vector<RenderJob> again;
        for (const RenderJob& job : dropped)
            if (const int index = pages.FindPictureById(job.pictureId); index >= 0 && index < changed)
                again.push_back(job);
        pages.LeaveForNextPass(again);
        view.QueueNewFreePictures(changed);
        const bool pictures = pages.HasAnyPicture();
        for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_FREE_LAST; ++id)
            EnableSourceButton(id, pictures);
    } else {
        pages.QueueFrom(first);
    }
    // A picture added may have become the current one; the picture selected on the page stays
    // the one the Image bar shows and crops.
    ShowSelectedPicture();
}

void CMainFramePage::ShowSelectedPicture()
{
    // The page's selection is the current picture already, none included.
    RefreshImageBar();
}

// On every page, with slots or without, the current picture is the page's selection, kept by the
// view alone: a selected slot's picture, a free layer's, or one chosen in the list before it has
// a layer (or beyond the slots).
bool CMainFramePage::SelectedPicture(uint32_t& id)
{
    id = view.SelectedPictureId();
    return true;
}

bool CMainFramePage::SelectPicture(uint32_t id)
{
    view.SelectPicture(id);
    return true;
}

void CMainFramePage::SizeFreeGrid(bool always)
{
    // A free page spreads its pictures over a grid of about the page's proportions. The page
    // shown decides, not the tab clicked for the next layout.
    if (view.GetViewPageKind() == PAGE_FREE_SCENE || view.HasNoTemplate())
        view.SizeFreeGrid(pages.GetPictureCount(), always);
}

bool CMainFramePage::AddImageFromFrame(const CZVImage& image)
{
    if (!JoinPicture(image))
        return false;
    SetModified();
    return true;
}

bool CMainFramePage::JoinPicture(const CZVImage& image)
{
    const std::vector<std::shared_ptr<const CKQImageFile>> before = BeginAdding();
    const bool added = pages.AddImage(image, false, nullptr);
    pages.SyncWithTemplate();
    QueueAdded(before);
    return added;
}

void CMainFramePage::SetTemplate(const wchar_t* name, int32_t kind)
{
    // A layout that does not open changes nothing: the page, its layout's name, its kind and the
    // pass laying it in stay as they were (the view has told the user).
    const std::wstring path = name ? name : L"";
    if (!view.LayOut(path.c_str(), kind))
        return;
    modified = 1;
    // The tab shown is the kind laid out: the next layout chosen there is of the same kind.
    methodBar.ShowTab(kind);
    pageKind = kind;
}

bool CMainFramePage::TakeHandedOver(const CZVImage* picture)
{
    if (!picture)
        return true;
    if (!picture->IsValid() || !JoinPicture(*picture))
        return false;
    arrived = 1;
    return true;
}

bool CMainFramePage::TakePieces(std::vector<CZVImage>& pieces, int, int, SIZE)
{
    // The pieces join as any added pictures do: what the user arranged stays, only they are laid out.
    const std::vector<std::shared_ptr<const CKQImageFile>> before = BeginAdding();
    bool took = false;
    for (const CZVImage& piece : pieces)
        took = pages.AddImage(piece, false, nullptr) || took;
    pages.SyncWithTemplate();
    QueueAdded(before);
    // Pieces handed over are an arrival, as pictures from the command line are: Save takes them,
    // closing asks only by the opener's rule.
    if (took)
        arrived = 1;
    return took;
}

bool CMainFramePage::HandPictureTo(ModeKind kind)
{
    // The editor gets the whole picture, whose crop the page keeps; cosmetics and the effect
    // studio get the part its slot shows (its crop frame's, at the picture's own resolution and
    // without the slot's bands), so that a frame they draw lies around what the slot shows. The
    // picture is kept, so that what comes back goes to it.
    const std::shared_ptr<const CKQImageFile> image = pages.GetCurrentImage();
    if (!image || !image->IsValid() || !pages.CurrentHasPicture())
        return false;
    const bool asShown = kind != ModeKind::Editor;
    CZVImage picture;
    RECT part = {0, 0, 0, 0};
    if (asShown ? !pages.CutShownPart(pages.FindPictureByImage(image.get()), picture, part) : !picture.Copy(*image))
        return false;
    if (!picture.IsValid())
        return false;
    m_handedImage = image;
    m_handedPart = part;
    m_handedShown.Destroy();
    if (asShown && !m_handedShown.Copy(picture)) {
        m_handedImage.reset();
        return false;
    }
    if (!HandOverTo(kind, &picture)) {
        m_handedImage.reset();
        m_handedShown.Destroy();
        return false;
    }
    return true;
}

void CMainFramePage::TakeHandedBack(const CZVImage& picture)
{
    const std::shared_ptr<const CKQImageFile> handed = std::move(m_handedImage);
    CZVImage shown;
    shown.Transfer(m_handedShown);
    if (!picture.IsValid())
        return;
    const int index = pages.FindPictureByImage(handed.get());
    if (index < 0) {
        // Nothing of the page's went out, or the user took it away meanwhile: the picture joins
        // the page as a picture of its own.
        if (handed || (!pages.CurrentHasPicture() && pages.GetCurrentIndex() < 0))
            AddImageFromFrame(picture);
        return;
    }
    // A picture the mode left as it was changes nothing: the page keeps its picture and crop.
    if (shown.IsValid() ? modeframe::SameLook(shown, picture) : modeframe::SameLook(*handed, picture))
        return;
    // It goes to its own picture; the selection, moved meanwhile or not, stays where it is.
    modified = 1;
    if (shown.IsValid()) {
        // The part the slot showed went out: the change goes back there, the rest of the
        // picture and its crop kept. One of another shape (turned, or framed wider) does not lie
        // there without being bent: it joins the page as a picture of its own, and the picture
        // it came from stays whole.
        if (!CPagesManage::FitsShownPart(SIZE{long(picture.GetWidth()), long(picture.GetHeight())}, m_handedPart)) {
            if (AddImageFromFrame(picture))
                ShowNote(TranslateString(L"The picture came back in another shape: it was added as a picture of its own."));
            return;
        }
        if (!pages.PutShownPart(index, picture, m_handedPart))
            return;
        pages.QueuePicture(index);
        RefreshImageBar();
        DropSourceThumbnail(index);
        return;
    }
    const bool sameSize = picture.GetWidth() == handed->GetWidth() && picture.GetHeight() == handed->GetHeight();
    if (!pages.SetPictureImage(index, picture, false))
        return;
    if (!sameSize) {
        PictureChanged(index);
        return;
    }
    // Of the same size it keeps the crop the user gave it.
    pages.QueuePicture(index);
    RefreshImageBar();
    DropSourceThumbnail(index);
}

void CMainFramePage::AddPictureFiles(const std::vector<std::wstring>& paths)
{
    if (!paths.empty())
        arrived = 1;
    AddFiles(paths, false);
}

void CMainFramePage::AddFiles(const std::vector<std::wstring>& paths, bool sizeGrid)
{
    if (paths.empty())
        return;
    const std::vector<std::shared_ptr<const CKQImageFile>> before = BeginAdding();
    for (int i = pages.GetPictureCount() - 1; i >= 0; --i) {
        PagePicture picture;
        if (pages.GetPicture(i, picture) && !picture.hasPicture)
            pages.RemovePicture(i);
    }
    std::vector<std::wstring> files;
    for (const std::wstring& path : paths) {
        // Relative names (the command line's) are kept whole, so that the list shows the file.
        wchar_t full[MAX_PATH] = {};
        const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
        files.push_back(length > 0 && length < MAX_PATH ? std::wstring(full) : path);
    }
    // Decoded on a few threads at once, added in their order.
    std::vector<bool> added;
    {
        open_times::Scope timed("page-decode", int(files.size()));
        pages.AddImageFiles(files, added);
    }
    std::vector<std::wstring> failed;
    for (size_t i = 0; i < files.size(); ++i) {
        if (added[i])
            lastFile = files[i];
        else
            failed.push_back(paths[i]);
    }
    pages.SyncWithTemplate();
    if (sizeGrid)
        SizeFreeGrid(true);
    QueueAdded(before);
    // The files that could not be read are named together, in a box that waits for the user.
    modeframe::TellNotLoaded(failed);
}

bool CMainFramePage::LayOut(const wchar_t* path)
{
    return view.LayOut(path, pageKind);
}

void CMainFramePage::ReloadTemplate()
{
    // A layout that no longer opens leaves the page, and the pass laying it in, as they are. The
    // locked pictures stay as they are.
    view.LayOutAgain();
}

void CMainFramePage::RefreshImageBar()
{
    if (!imageBar.m_hWnd)
        return;
    PagePicture picture;
    if (pages.GetPicture(pages.GetCurrentIndex(), picture) && picture.image && picture.image->IsValid()) {
        imageBar.ShowPicture(pages.GetCurrentIndex());
        return;
    }
    imageBar.ClearPicture();
    RefreshSourceList();
}

void CMainFramePage::ExchangePictures(int a, int b)
{
    // Each slot is rendered with the picture it holds now; the selected slot's new picture is
    // what the image bar shows and crops at once, before its render comes in.
    pages.SwapPictures(a, b);
    RefreshImageBar();
}

void CMainFramePage::DeleteCurrentPicture()
{
    const int kind = view.doc.layers.currentType;
    const int selected = view.doc.layers.currentId;
    // Without slots (a free page, or a layout whose slots file is missing) a picture goes with
    // its own layer. The page shown decides, not the tab clicked for the next layout.
    const int32_t shownKind = view.GetViewPageKind();
    const bool byLayer = shownKind == PAGE_FREE_SCENE || view.HasNoTemplate();
    // With the background selected no layer is bound: a picture chosen in the list before its
    // layer went in goes by its index.
    if (selected < 1 && byLayer) {
        if (const int chosen = ChosenPictureWithoutLayer(); chosen >= 0)
            DeletePictureWithoutLayer(chosen);
        return;
    }
    if (selected < 1 && (kind == 2 || kind == 6))
        return;
    // A locked layer stays whole, its picture with it.
    if (view.RefuseLocked())
        return;
    // A text or a material image is a layer only.
    if (kind == 2 || kind == 6) {
        if (!view.DeleteLayerKeepSlots())
            return;
        modified = 1;
        ShowSelectedPicture();
        RefreshSourceList();
        return;
    }
    if (shownKind != PAGE_FREE_SCENE && view.IsSlotLayerSelected()) {
        // A slot keeps its place: it shows its placeholder again, rendered as Cut renders it. The
        // other slots keep their crops.
        modified = 1;
        if (pages.ResetCurrentToPlaceholder())
            CurrentPictureChanged();
        RefreshSourceList();
        return;
    }
    const int current = pages.GetCurrentIndex();
    // With nothing selected on the page, a picture in a slot is not the one shown chosen: only a
    // picture beyond the slots, chosen in the list, goes by its index.
    if (!byLayer && selected < 1 && current < view.GetSlotCount())
        return;
    if (!byLayer) {
        // A layout holding more pictures than slots: the picture leaves, the later ones move up.
        modified = 1;
        RemoveFromLayout(current);
        ShowSelectedPicture();
        RefreshSourceList();
        return;
    }
    const int picture = view.SelectedPictureIndex();
    // The layer and the picture it shows go together.
    if (!view.DeleteLayerKeepSlots())
        return;
    modified = 1;
    DisableSourceButtonsWhenEmpty();
    DropSourceThumbnail(picture >= 0 ? picture : current);
    ShowSelectedPicture();
    RefreshSourceList();
}

void CMainFramePage::RemoveFromLayout(int index)
{
    // The pictures after it move up a slot each and are laid in again, a picture that came into
    // a slot of other sides fitted to it; the pictures before it keep their slots and crops.
    pages.RemovePicture(index);
    DisableSourceButtonsWhenEmpty();
    view.DeleteLayerKeepSlots();
    DropSourceThumbnail(index);
    pages.FitMovedPictures();
    if (index >= 0 && size_t(index) < pages.m_template.Lock().GetSlotCount())
        pages.QueueFrom(index);
}

void CMainFramePage::DeletePictureWithoutLayer(int index)
{
    // Only a picture that has no layer: one that has goes with its layer.
    if (index < 0 || index >= pages.GetPictureCount() || view.LayerOfPicture(index) >= 0) {
        DeleteCurrentPicture();
        return;
    }
    modified = 1;
    pages.RemovePicture(index);
    DisableSourceButtonsWhenEmpty();
    DropSourceThumbnail(index);
    ShowSelectedPicture();
    RefreshSourceList();
}

void CMainFramePage::DisableSourceButtonsWhenEmpty()
{
    if (pages.GetPictureCount() == 0 && view.HasNoTemplate())
        for (UINT id : {SRCLV_CMD_CLEAR_ALL, SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME})
            EnableSourceButton(id, false);
}

void CMainFramePage::ReplaceCurrentPicture()
{
    // A locked layer keeps its picture: the user is told before any file is asked for.
    if (view.SelectedPictureIndex() >= 0 && view.RefuseLocked())
        return;
    std::vector<std::wstring> paths;
    if (!ChoosePictureFiles(this, L"Add Picture", paths))
        return;
    ReplaceCurrentWith(paths.front());
}

bool CMainFramePage::ReplaceCurrentWith(const std::wstring& path)
{
    // The picture the selected layer shows (a free picture's own, or the slot's), or the one
    // chosen in the list with no layer (beyond the slots, or not laid in yet).
    const int shown = view.SelectedPictureIndex();
    const int index = shown >= 0 ? shown : ChosenPictureWithoutLayer();
    if (index < 0 || index >= pages.GetPictureCount())
        return false;
    pages.SetCurrentIndex(index);
    if (!pages.ReplaceCurrentFromFile(path.c_str())) {
        // Named as Add names the files it could not read; the picture stays as it was.
        modeframe::TellNotLoaded({path});
        return false;
    }
    EnableSourceButton(SRCLV_CMD_CLEAR_ALL, true);
    modified = 1;
    lastFile = path;
    CurrentPictureChanged();
    return true;
}

INT_PTR CMainFramePage::RunPlacementDialog(PlacementDialogValues& values)
{
    CDlgPosition dialog(this);
    const RandomPlacement& settings = values.settings;
    dialog.m_reference = values.reference;
    dialog.m_sizeMin = settings.sizeMin;
    dialog.m_sizeMax = settings.sizeMax;
    dialog.m_angleMin = settings.angleMin;
    dialog.m_angleMax = settings.angleMax;
    dialog.m_unit = settings.unit;
    dialog.m_rows = settings.rows;
    dialog.m_columns = settings.columns;
    dialog.m_unordered = settings.unordered;
    dialog.m_outline = settings.outline;
    dialog.m_onPermutation = [this](const RandomPlacement& chosen) { view.ApplyRandomPlacement(chosen); };
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        values.settings = dialog.Settings();
        values.minRatio = dialog.m_minRatio;
        values.maxRatio = dialog.m_maxRatio;
        values.applied = dialog.m_applied != 0;
    }
    return result;
}

// ---- rotate ----

void CMainFramePage::OnRotate()
{
    CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    if (!layer)
        return;
    CDlgPageLayerRotate dialog(this);
    dialog.m_pageView = &view;
    dialog.m_angle = AngleToDegrees(layer->angle);
    // A slot's picture turns in the crop control, laid out anew for the turned picture's shape.
    CZVShotsCtrl& shots = imageBar.m_wndShots;
    CZVImage turned;
    if (shots.m_hWnd && shots.GetPicture().IsValid() && turned.Copy(shots.GetPicture())) {
        dialog.m_cropPicture = &turned;
        dialog.m_onCropChanged = [&shots, &turned] { shots.SetPicture(turned); };
    }
    const bool slot = view.doc.layers.currentType == LAYER_SLOT_PICTURE;
    // The picture turned is the one shown when the dialog opened, whatever comes meanwhile.
    const uint32_t shown = pages.GetCurrentId();
    if (dialog.DoModal() != IDOK) {
        // The control shows the picture and the frame it had.
        if (slot)
            RefreshImageBar();
        return;
    }
    SetModified();
    if (slot && turned.IsValid()) {
        // The turned picture becomes the slot's picture, its frame fitted to the slot on it.
        const int index = pages.FindPictureById(shown);
        if (index >= 0 && pages.SetPictureImage(index, turned, false))
            PictureChanged(index);
        return;
    }
    view.RequestRefresh();
}

// ---- the source list and the status bar ----

void CMainFramePage::ShowSourceButton(UINT id, bool show)
{
    if (id >= ID_SOURCE_FREE_FIRST && id <= ID_SOURCE_FREE_LAST)
        pictureButtonsLive = show;
    if (sourceBar.m_wndList.m_hWnd)
        sourceBar.m_wndList.ShowButton(id, show);
}

void CMainFramePage::EnableSourceButton(UINT id, bool enable)
{
    if (sourceBar.m_wndList.m_hWnd)
        sourceBar.m_wndList.EnableButton(id, enable);
}

void CMainFramePage::RefreshSourceList()
{
    if (sourceBar.m_wndList.m_hWnd)
        sourceBar.m_wndList.PostMessage(KQLV_MSG_UPDATE_VIEW);
}

void CMainFramePage::DropSourceThumbnail(int)
{
    RefreshSourceList();
}

void CMainFramePage::SetStatusText(UINT element, const wchar_t* text)
{
    modeframe::SetStatusText(statusBar, element, text);
}

void CMainFramePage::ShowNote(const wchar_t* text)
{
    // A refusal is told where the user acted, and waits for a note shown just before it rather
    // than being dropped.
    // Below the pointer, not under it: the next click where the user is lands on the page.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    cursor.y += ::GetSystemMetrics(SM_CYCURSOR);
    PopupNotifyWndQueued(text, 2, nullptr, &cursor);
}

void CMainFramePage::TellNotLoaded(const std::vector<std::wstring>& paths)
{
    // As Add names them: one box that waits for the user.
    modeframe::TellNotLoaded(paths);
}

void CMainFramePage::RenderDone()
{
    if (view.m_hWnd)
        view.PostMessage(WM_PAGE_RENDER_DONE);
    RefreshSourceList();
}

// ---- closing ----

void CMainFramePage::OnModeClosed()
{
    // Nothing waits for the pictures of a page going away.
    pages.CancelRendering();
    pages.Clear();
    methodBar.StopLists();
    if (IModeApp* app = GetModeApp())
        app->FrameClosed(ModeKind::Page, this);
}
