#include "ModeFrame.h"
#include <cstring>
#include <iterator>
#include "ClipboardPicture.h"
#include "EditorDialogs.h"
#include "EditorUtils.h"
#include "EditorToolTable.h"
#include "EffectStudioIds.h"
#include "KQPPopupWindow.h"
#include "KQRibbonBar.h"
#include "FrameCommandMath.h"
#include "CanvasViewMath.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "MessageBox.h"
#include "ModeApp.h"
#include "PicEditView.h"
#include "Win32Owners.h"
#include "ZVUILibApp.h"

IModeApp* GetModeApp()
{
    return dynamic_cast<IModeApp*>(AfxGetApp());
}

namespace {

// The status bar's buttons that act on the picture.
bool IsStatusPictureButton(UINT id)
{
    return id == ID_STATUS_HISTOGRAM || id == ID_STATUS_CLIPBOARD || id == ID_STATUS_EMAIL || id == ID_STATUS_PRINT;
}

// The zoom controls before a picture opens.
const wchar_t* const kNoPictureZoomText = L"100%";
const int kNoPictureSliderPosition = 10;

const StatusPaneDef kTextPanes[] = {
    {ID_STATUS_READY, L"Ready", 0, L"Select Tool: Round Rect", L"Readly"},
    {ID_STATUS_INFO, L"", 0, L"", L"Info"},
    {ID_STATUS_POSITION, L"", 0, L"X:Y=0000:0000", L"X:Y"},
    {ID_STATUS_RECT, L"", 0, L"0000:0000===>0000:0000(W=0000,H=0000,W/H=0.000)", L"Other"},
};
// A mode frame's buttons, the histogram only where asked for; the editor adds its grid before them.
const StatusPaneDef kModeButtonPanesWithHistogram[] = {
    {ID_STATUS_HISTOGRAM, L"Histogram", IDI_STATUS_HISTOGRAM, nullptr, L"Histogram"},
    {ID_STATUS_CLIPBOARD, L"Copy to clipboard", IDI_STATUS_CLIPBOARD, nullptr, L"Copy to clipboard"},
    {ID_STATUS_EMAIL, L"Email", IDI_STATUS_EMAIL, nullptr, L"Email"},
    {ID_STATUS_PRINT, L"Print", IDI_STATUS_PRINT, nullptr, L"Print Preview"},
};

const modeframe::ToolTip kToolTips[] = {
    {31006, L"Redo"},           {31007, L"Undo"},         {31008, L"Cut"},
    {31009, L"Copy"},           {31010, L"Paste"},        {31011, L"Zoom in"},
    {31012, L"Zoom out"},       {31013, L"Flip vertical"}, {31014, L"Flip horizontal"},
    {31015, L"Rotate"},         {32857, L"Delete"},       {32901, L"Save"},
    {32923, L"Save the active image with a new name"},    {32925, L"Add picture"},
    {32980, L"Add text"},       {33218, L"Email"},        {33219, L"Print"},
};

CString Translated(const wchar_t* text)
{
    return *text ? CString(TranslateString(text)) : CString();
}

HICON LoadPaneIcon(UINT id, std::vector<HICON>& icons)
{
    // The small icon size follows the display's scale.
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    auto icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (icon)
        icons.push_back(icon);
    return icon;
}

} // namespace

// ---- zoom ----

bool ZoomControls::IsZoomCommand(UINT id)
{
    return id == ID_ZOOM_IN_STEP || id == ID_ZOOM_OUT_STEP || id == ID_STATUS_ZOOM_SLIDER || id == ID_ZOOM_FIT ||
           FindZoomPreset(id) != nullptr;
}

void ZoomControls::Apply(CLayeredViewWnd& view, float zoom)
{
    view.recentrePending = 1;
    view.doc.zoom = zoom;
    view.SendMessage(WM_SIZE, 0, 0);
    view.Invalidate(FALSE);
}

void ZoomControls::FromSlider(CLayeredViewWnd& view)
{
    float zoom = 0.0f;
    if (!slider || !ZoomOfSliderPosition(slider->GetPos(), zoom))
        return;
    Apply(view, zoom);
    Sync(&view);
}

bool ZoomControls::OnCommand(UINT id, CLayeredViewWnd* view)
{
    if (!IsZoomCommand(id) || !view || !view->m_hWnd)
        return false;
    switch (id) {
    case ID_ZOOM_IN_STEP: Apply(*view, NextZoom(view->doc.zoom, true)); break;
    case ID_ZOOM_OUT_STEP: Apply(*view, NextZoom(view->doc.zoom, false)); break;
    case ID_STATUS_ZOOM_SLIDER: FromSlider(*view); break;
    case ID_ZOOM_FIT:
        Apply(*view, view->FitZoom());
        view->InvalidateRect(nullptr, TRUE);
        Sync(view);
        break;
    default:
        // A preset puts the slider where it gives the zoom, then zooms as the slider does.
        if (slider) {
            slider->SetPos(FindZoomPreset(id)->sliderPosition, TRUE);
            FromSlider(*view);
        }
        break;
    }
    return true;
}

bool ZoomControls::UpdateState(CCmdUI* cmdUI, CLayeredViewWnd* view, bool picture) const
{
    const bool hasView = picture && view && view->m_hWnd;
    if (cmdUI->m_nID == ID_STATUS_ZOOM || cmdUI->m_nID == ID_STATUS_ZOOM_SLIDER) {
        cmdUI->Enable(hasView);
        return true;
    }
    if (cmdUI->m_nID == ID_ZOOM_FIT) {
        cmdUI->Enable(hasView);
        // The fit is computed afresh: the document's own follows the canvas's layout zoom.
        cmdUI->SetCheck(hasView && view->doc.zoom == view->FitZoom() ? 1 : 0);
        return true;
    }
    const ZoomPreset* preset = FindZoomPreset(cmdUI->m_nID);
    if (!preset)
        return false;
    cmdUI->Enable(hasView);
    cmdUI->SetCheck(hasView && ZoomPresetChecked(view->doc.zoom, preset->percent) ? 1 : 0);
    return true;
}

void ZoomControls::ShowNoPicture()
{
    if (slider) {
        slider->SetPos(kNoPictureSliderPosition, FALSE);
        slider->Redraw();
    }
    if (pane) {
        pane->SetText(kNoPictureZoomText);
        pane->Redraw();
    }
    // The next picture's zoom is written whatever it is.
    m_shownPosition = -1;
    m_shownText.clear();
}

void ZoomControls::Sync(CLayeredViewWnd* view)
{
    if (!view)
        return;
    const int position = ZoomSliderPosition(view->doc.zoom);
    if (slider && position != m_shownPosition) {
        // The slider already stands where the user put it; setting it again would only flicker.
        if (slider->GetPos() != position) {
            slider->SetPos(position, FALSE);
            slider->Redraw();
        }
        m_shownPosition = position;
    }
    const std::wstring text = ZoomPaneText(view->doc.zoom);
    if (pane && text != m_shownText) {
        pane->SetText(text.c_str());
        pane->Redraw();
        m_shownText = text;
    }
}

// ---- the routines every frame with a picture shares ----

namespace modeframe {

BOOL CreateStatusBar(CBCGPRibbonStatusBar& bar, CWnd* frame, const StatusPaneDef* buttons, size_t buttonCount,
                     std::vector<HICON>& icons, ZoomControls& zoom, const wchar_t* infoWidth)
{
    if (!bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return FALSE;
    bool first = true;
    for (const StatusPaneDef& def : kTextPanes) {
        if (!first)
            bar.AddSeparator();
        first = false;
        const CString width = def.id == ID_STATUS_INFO && infoWidth ? CString(infoWidth) : Translated(def.widthText);
        bar.AddElement(new CBCGPRibbonStatusBarPane(def.id, Translated(def.text), TRUE, nullptr, width), def.label);
    }
    for (size_t i = 0; i < buttonCount; ++i) {
        const StatusPaneDef& def = buttons[i];
        const CString text = Translated(def.text);
        bar.AddExtendedElement(new CBCGPRibbonStatusBarPane(def.id, text, FALSE, LoadPaneIcon(def.icon, icons), text), def.label);
    }
    bar.AddExtendedElement(new CBCGPRibbonStatusBarPane(ID_STATUS_ZOOM, kNoPictureZoomText, FALSE, LoadPaneIcon(IDI_STATUS_ZOOM, icons), L"1000%"),
                           L"Zoom");
    auto* slider = new CBCGPRibbonSlider(ID_STATUS_ZOOM_SLIDER, 100);
    slider->SetZoomButtons();
    slider->SetPageSize(1);
    slider->SetRange(0, 320);
    slider->SetPos(kNoPictureSliderPosition);
    bar.AddExtendedElement(slider, L"Zoom Slider");
    zoom.slider = slider;
    zoom.pane = DYNAMIC_DOWNCAST(CBCGPRibbonStatusBarPane, bar.FindElement(ID_STATUS_ZOOM));
    UpdateStatusTips(bar, buttons, buttonCount);
    return TRUE;
}

void UpdateStatusTips(CBCGPRibbonStatusBar& bar, const StatusPaneDef* buttons, size_t buttonCount)
{
    // A button's tip is its label; the bar would show the label itself, in English.
    for (size_t i = 0; i < buttonCount; ++i)
        if (CBCGPBaseRibbonElement* button = bar.FindElement(buttons[i].id)) {
            button->SetText(Translated(buttons[i].text));
            button->SetToolTipText(Translated(buttons[i].label));
        }
    if (CBCGPBaseRibbonElement* ready = bar.FindElement(ID_STATUS_READY))
        ready->SetText(Translated(kTextPanes[0].text));
    if (CBCGPBaseRibbonElement* pane = bar.FindElement(ID_STATUS_ZOOM))
        pane->SetToolTipText(Translated(L"Zoom"));
    if (CBCGPBaseRibbonElement* slider = bar.FindElement(ID_STATUS_ZOOM_SLIDER))
        slider->SetToolTipText(Translated(L"Zoom Slider"));
    if (bar.GetSafeHwnd())
        bar.RecalcLayout();
}

BOOL CreateCaptionButtons(CKQRibbonBar& ribbon, CWnd* frame, UINT ribbonId, const CaptionButtonDef* buttons,
                          size_t count, std::vector<HICON>& icons, UINT images)
{
    if (!ribbon.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, ribbonId))
        return FALSE;
    CBCGPToolBarImages strip;
    strip.SetImageSize(CSize(24, 24));
    if (!strip.Load(images ? images : IDB_EFFECT_CAPTION))
        return FALSE;
    for (size_t i = 0; i < count; ++i) {
        const CaptionButtonDef& b = buttons[i];
        HICON icon = strip.ExtractIcon(b.image);
        if (icon)
            icons.push_back(icon);
        const CString text = TranslateString(b.text);
        if (!ribbon.AddCaptionButton(text, text, b.id, icon))
            return FALSE;
    }
    return TRUE;
}

void UpdateCaptionTexts(CKQRibbonBar& ribbon, const CaptionButtonDef* buttons, size_t count)
{
    if (!ribbon.m_hWnd)
        return;
    for (size_t i = 0; i < count; ++i)
        if (CBCGPBaseRibbonElement* button = ribbon.FindByID(buttons[i].id)) {
            button->SetText(TranslateString(buttons[i].text));
            button->SetToolTipText(TranslateString(buttons[i].text));
        }
    ribbon.RecalcLayout();
}

void ShowCaptionMenu(CKQRibbonBar& ribbon, UINT buttonId, HMENU menu, CWnd* owner)
{
    CBCGPBaseRibbonElement* button = ribbon.m_hWnd ? ribbon.FindByID(buttonId) : nullptr;
    CBCGPContextMenuManager* menus = g_pContextMenuManager;
    if (!button || !menus || !menu)
        return;
    CRect r = button->GetRect();
    ribbon.ClientToScreen(&r);
    menus->ShowPopupMenu(::GetSubMenu(menu, 0), r.left, r.bottom + 2, owner, FALSE, FALSE);
    owner->SendMessage(WM_NCPAINT);
}

void TellNotLoaded(const std::vector<std::wstring>& paths)
{
    TellPicturesNotLoaded(paths);
}

bool AskToSave(const std::function<bool()>& save)
{
    return AskToSaveChanges(save);
}

void ShowSkinMenu(CKQRibbonBar& ribbon, UINT buttonId, CWnd* owner)
{
    const win32::Menu skins(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MENU_SKIN)));
    ShowCaptionMenu(ribbon, buttonId, skins.Get(), owner);
}

void SetStatusText(CBCGPRibbonStatusBar& bar, UINT element, const wchar_t* text)
{
    if (!bar.m_hWnd)
        return;
    if (CBCGPBaseRibbonElement* pane = bar.FindElement(element))
        pane->SetText(text);
    bar.Invalidate();
    bar.UpdateWindow();
}

void ShowZoomMenu(CBCGPRibbonStatusBar& bar, const ZoomControls& zoom, HMENU zoomMenu, CWnd* owner)
{
    if (!zoom.pane || !zoomMenu || !bar.m_hWnd)
        return;
    CPoint corner = zoom.pane->GetRect().TopLeft();
    bar.ClientToScreen(&corner);
    if (CBCGPContextMenuManager* menus = g_pContextMenuManager)
        menus->ShowPopupMenu(::GetSubMenu(zoomMenu, 0), corner.x, corner.y, owner, FALSE, FALSE);
}

bool CopyFlattened(CLayeredViewWnd& view, HWND owner)
{
    CZVImage flat;
    if (!FlattenedPicture(view, flat))
        return false;
    // A clipboard another program holds open is as much a failure as one that refuses the picture.
    const ClipboardWrite written = WriteClipboardPicture(owner, flat, false);
    if (written.opened && written.failedSets == 0)
        return true;
    BCGPMessageBox(TranslateString(L"Unable to set clipboard data"));
    return false;
}

void Email(CPicEditView& view)
{
    // The mail carries the file as it is on disk: a change not saved, or a save that was
    // cancelled or failed, would send an older picture or none, so nothing goes then. A picture
    // with no file (one handed over by another frame, unchanged) has nothing to send until it is
    // saved: its name is asked for as for a changed one.
    if (view.filePath.IsEmpty() || (view.doc.layers.currentId >= 0 && view.IsModified())) {
        const BOOL saved = view.filePath.IsEmpty() ? view.SaveAs(L"Save") : view.Save();
        if (!saved)
            return;
    }
    view.SendByMail();
}

EditorViewState ViewStateOf(CPicEditView* view)
{
    EditorViewState s;
    if (!view)
        return s;
    CLayerDocument& doc = view->doc;
    s.hasView = true;
    s.currentLayerId = doc.layers.currentId;
    CLayerInfo* current = doc.layers.GetCurrentLayer();
    s.currentLocked = current && current->locked;
    s.modified = view->IsModified();
    s.layerCount = static_cast<int>(doc.layers.layers.size());
    s.outlinePoints = static_cast<int>(doc.pathPoints.size());
    s.historyCount = doc.history.GetCount();
    s.historyPosition = doc.history.position;
    s.zoom = doc.zoom;
    s.gridOn = doc.gridOn != 0;
    return s;
}

void HandBack(ModeKind self, int32_t code, const CZVImage* picture, CWnd* closing)
{
    IModeApp* app = GetModeApp();
    if (!app)
        return;
    const HandBackStep step = HandBackOf(self, code);
    CBCGPFrameWnd* page = app->StartPage() && app->StartPage()->m_hWnd ? app->StartPage() : nullptr;
    if (step.action == HandBack::Quit) {
        ::PostQuitMessage(0);
        if (page)
            page->SendMessage(WM_CLOSE);
        return;
    }
    // The program goes on without the closing frame: the start page holds the main window until
    // another frame is activated.
    if (AfxGetApp()->m_pMainWnd == closing)
        AfxGetApp()->m_pMainWnd = app->StartPage();
    if (step.action == HandBack::StartPage && page) {
        app->BringBackStartPage();
    } else if (step.action == HandBack::Target) {
        if (IModeTarget* target = app->GetModeTarget(step.target)) {
            if (picture && step.givesPicture)
                target->TakeHandedBack(*picture);
            target->ComeToFront();
        }
    }
}

void HandBackToGiver(ModeKind self, int32_t opener, int32_t back, const CZVImage* picture, CWnd* closing)
{
    // The notes the closing mode put up tell of its work, and would stay on top of the frame the
    // user comes back to: one put at the pointer keeps itself open while the pointer rests on
    // it and takes the first click there. They go with the mode.
    CloseAllPopupWnd();
    if (back == opener) {
        HandBack(self, opener, picture, closing);
        return;
    }
    // The frame's own opener acts first (the start page, or the frame that opened it, comes
    // back); then the picture goes to the frame that handed it over, which ends in front.
    const HWND window = closing ? closing->m_hWnd : nullptr;
    HandBack(self, opener, nullptr, closing);
    if (!closing || ::IsWindow(window))
        HandBack(self, back, picture, closing);
}

std::wstring PictureTitle(const wchar_t* mode, const wchar_t* path, bool modified)
{
    std::wstring title = mode ? mode : L"";
    const std::wstring file = path ? path : L"";
    if (!file.empty())
        title += L" - " + file.substr(file.find_last_of(L"\\/") + 1);
    if (modified)
        title += L" *";
    return title;
}

bool PictureGoesBack(ModeKind self, int32_t code)
{
    const HandBackStep step = HandBackOf(self, code);
    IModeApp* app = GetModeApp();
    return step.action == HandBack::Target && step.givesPicture && app && app->GetModeTarget(step.target);
}

bool SameLook(const CZVImage& a, const CZVImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    if (SamePicture(a, b))
        return true;
    const long width = long(a.GetWidth()), height = long(a.GetHeight());
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            const int pa = a.AlphaIsValid() ? a.AlphaGet(x, y) : 255, qa = b.AlphaIsValid() ? b.AlphaGet(x, y) : 255;
            if (pa != qa || (pa != 0 && (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue)))
                return false;
        }
    return true;
}

bool SamePicture(const CZVImage& a, const CZVImage& b)
{
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid();
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp() ||
        a.AlphaIsValid() != b.AlphaIsValid())
        return false;
    const size_t rowBytes = (size_t(a.GetWidth()) * a.GetBpp() + 7) / 8;
    for (DWORD y = 0; y < a.GetHeight(); ++y)
        if (memcmp(a.GetBits(y), b.GetBits(y), rowBytes) != 0)
            return false;
    if (a.AlphaIsValid())
        for (DWORD y = 0; y < a.GetHeight(); ++y)
            if (memcmp(a.AlphaGetPointer(0, y), b.AlphaGetPointer(0, y), a.GetWidth()) != 0)
                return false;
    return true;
}

bool FlattenedPicture(CLayeredViewWnd& view, CZVImage& picture)
{
    if (view.doc.layers.layers.empty())
        return false;
    CDocumentLockScope hold(view.doc.lock);
    return view.doc.RenderPreview(picture) != FALSE && picture.IsValid();
}

bool OpenPictureFile(CPicEditView& view, const wchar_t* path)
{
    if (!path || !*path || !view.m_hWnd)
        return false;
    // The view keeps its document when the file cannot be read; the user hears which file, as
    // the editor tells it.
    if (!view.WhileLoadingShown([&] { return view.OpenFile(path); })) {
        TellNotLoaded({path});
        return false;
    }
    PictureCameIn();
    return true;
}

void PictureCameIn()
{
    ClosePopupWnd(TranslateString(L"Please add a picture file to be processed"));
}

CString AskPictureToOpen(CWnd* owner)
{
    const CString filter(GetOpenFileFilter().GetString());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, owner);
    const CString title = TranslateString(L"Open");
    dialog.m_ofn.lpstrTitle = title;
    IModeApp* app = GetModeApp();
    const CString folder = app ? app->PictureFolder() : CString();
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<const wchar_t*>(folder);
    if (dialog.DoModal() != IDOK)
        return CString();
    const CString path = dialog.GetPathName();
    if (app) {
        const int slash = path.ReverseFind(L'\\');
        if (slash > 0)
            app->PictureFolder() = path.Left(slash);
    }
    return path;
}

const wchar_t* ToolTipText(UINT id)
{
    for (const modeframe::ToolTip& tip : kToolTips)
        if (tip.id == id)
            return tip.text;
    return nullptr;
}

} // namespace modeframe

// ---- CModeFrame ----

IMPLEMENT_DYNAMIC(CModeFrame, CBCGPFrameWnd)

BEGIN_MESSAGE_MAP(CModeFrame, CBCGPFrameWnd)
    ON_WM_CLOSE()
    ON_COMMAND(ID_STATUS_CLIPBOARD, OnCopyFlattened)
    ON_COMMAND(ID_STATUS_EMAIL, OnEmail)
    ON_COMMAND(ID_FILE_EMAIL, OnEmail)
    ON_COMMAND(ID_STATUS_PRINT, OnPrint)
    ON_COMMAND(ID_FILE_PRINT_PICTURE, OnPrint)
    ON_COMMAND(ID_STATUS_ZOOM, OnZoomPane)
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
END_MESSAGE_MAP()

CModeFrame::CModeFrame(ModeKind kind, int32_t opener) : openerCode(opener), m_kind(kind)
{
    zoomMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MENU_ZOOM));
    if (zoomMenu)
        ::ModifyMenuW(zoomMenu, ID_ZOOM_FIT, MF_BYCOMMAND | MF_STRING, ID_ZOOM_FIT, TranslateString(L"Automatic"));
}

CModeFrame::~CModeFrame()
{
    if (m_view && m_view->host == this)
        m_view->host = nullptr;
    if (zoomMenu)
        ::DestroyMenu(zoomMenu);
    for (HICON icon : m_icons)
        if (icon)
            ::DestroyIcon(icon);
}

void CModeFrame::SetView(CPicEditView* view)
{
    m_view = view;
    if (view)
        view->host = this;
}

CLayeredViewWnd* CModeFrame::CanvasView() const
{
    return m_view;
}

bool CModeFrame::HasPicture() const
{
    const CLayeredViewWnd* canvas = CanvasView();
    return canvas && canvas->m_hWnd && !canvas->doc.layers.layers.empty();
}

BOOL CModeFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CBCGPFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return TRUE;
}

BOOL CModeFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view first: its own commands win over the frame's.
    CLayeredViewWnd* canvas = CanvasView();
    if (canvas && canvas->m_hWnd && canvas->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (ZoomControls::IsZoomCommand(nID)) {
        if (nCode == CN_COMMAND) {
            // Without a picture there is nothing to zoom: the controls are off then.
            if (!pHandlerInfo && HasPicture())
                zoom.OnCommand(nID, canvas);
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            auto* cmdUI = static_cast<CCmdUI*>(pExtra);
            if (nID == ID_ZOOM_IN_STEP || nID == ID_ZOOM_OUT_STEP) {
                const EditorRule rule = nID == ID_ZOOM_IN_STEP ? EditorRule::ZoomIn : EditorRule::ZoomOut;
                EditorViewState state;
                state.hasView = HasPicture();
                state.currentLayerId = 0;
                state.zoom = state.hasView ? canvas->doc.zoom : 1.0f;
                cmdUI->Enable(state.hasView && ApplyEditorRule(rule, state, false).enabled);
                // The idle update keeps slider and pane on the zoom whoever changed it.
                if (nID == ID_ZOOM_IN_STEP && HasPicture())
                    zoom.Sync(canvas);
                return TRUE;
            }
            if (zoom.UpdateState(cmdUI, canvas, HasPicture()))
                return TRUE;
        }
    }
    // The zoom pane opens the zoom menu on a picture only.
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra && nID == ID_STATUS_ZOOM)
        return zoom.UpdateState(static_cast<CCmdUI*>(pExtra), canvas, HasPicture());
    // The status bar's picture buttons: a mode's own rule wins, else they need a picture; while
    // the frame is busy with its picture they are off and do nothing.
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra && IsStatusPictureButton(nID)) {
        if (IsBusy())
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        else if (!CBCGPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            static_cast<CCmdUI*>(pExtra)->Enable(HasPicture());
        return TRUE;
    }
    if (nCode == CN_COMMAND && !pHandlerInfo && IsStatusPictureButton(nID) && IsBusy())
        return TRUE;
    return CBCGPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CModeFrame::OnShowPopupMenu(CBCGPPopupMenu* menu)
{
    IModeApp* app = GetModeApp();
    if (app && app->StartPage() && app->StartPage()->m_hWnd)
        return app->StartPage()->OnShowPopupMenu(menu);
    return CBCGPFrameWnd::OnShowPopupMenu(menu);
}

BOOL CModeFrame::OnDrawMenuLogo(CDC* dc, CBCGPPopupMenu* menu, const CRect& rect)
{
    IModeApp* app = GetModeApp();
    if (app && app->StartPage() && app->StartPage()->m_hWnd)
        return app->StartPage()->OnDrawMenuLogo(dc, menu, rect);
    return CBCGPFrameWnd::OnDrawMenuLogo(dc, menu, rect);
}

BOOL CModeFrame::GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text)
{
    if (button)
        if (const wchar_t* tip = modeframe::ToolTipText(button->m_nID))
            text = TranslateString(tip);
    return TRUE;
}

BOOL CModeFrame::OwnToolTip(const modeframe::ToolTip* own, size_t count, CBCGPToolbarButton* button, CString& text)
{
    for (size_t i = 0; button && i < count; ++i)
        if (own[i].id == button->m_nID) {
            text = TranslateString(own[i].text);
            return TRUE;
        }
    return CModeFrame::GetToolbarButtonToolTipText(button, text);
}

void CModeFrame::OnTogglePane(UINT id)
{
    CBCGPDockingControlBar* pane = PaneOfCommand(id);
    if (!pane || !pane->m_hWnd)
        return;
    ShowControlBar(pane, !pane->IsVisible(), FALSE, TRUE);
    RecalcLayout();
}

void CModeFrame::OnUpdateTogglePane(CCmdUI* cmdUI)
{
    CBCGPDockingControlBar* pane = PaneOfCommand(cmdUI->m_nID);
    cmdUI->SetCheck(pane && pane->m_hWnd && pane->IsVisible() ? 1 : 0);
}

void CModeFrame::SetModeCaption(const wchar_t* title)
{
    SetTitle(title);
    SetWindowText(title);
    if (titleNamesPicture)
        OnUpdateFrameTitle(TRUE);
}

void CModeFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!titleNamesPicture || !m_view) {
        CBCGPFrameWnd::OnUpdateFrameTitle(bAddToTitle);
        return;
    }
    if (!m_hWnd || m_strTitle.IsEmpty())
        return;
    const bool picture = m_view->m_hWnd && !m_view->doc.layers.layers.empty();
    const std::wstring title = modeframe::PictureTitle(m_strTitle, picture ? static_cast<const wchar_t*>(m_view->filePath) : L"",
                                                       picture && m_view->IsModified());
    CString shown;
    GetWindowText(shown);
    if (shown == title.c_str())
        return;
    SetWindowText(title.c_str());
    // A caption drawn by a ribbon reads the title when it paints.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* bar = CWnd::FromHandlePermanent(child); bar && bar->IsKindOf(RUNTIME_CLASS(CBCGPRibbonBar)))
            bar->RedrawWindow();
}

void CModeFrame::ActivateMode(const wchar_t* section)
{
    // A frame that handed its picture on is hidden: an activation that still reaches it must not
    // take the main window from the frame the user works in.
    if (!IsWindowVisible())
        return;
    if (GetModeApp()) {
        if (auto* app = dynamic_cast<CBCGPWinApp*>(AfxGetApp()))
            app->SetRegistryBase(section);
        AfxGetApp()->m_pMainWnd = this;
    }
}

BOOL CModeFrame::CreateStatusBar(bool withHistogram)
{
    // The histogram comes first when it is there.
    const size_t skipped = withHistogram ? 0 : 1;
    return modeframe::CreateStatusBar(statusBar, this, kModeButtonPanesWithHistogram + skipped,
                                      std::size(kModeButtonPanesWithHistogram) - skipped, m_icons, zoom);
}

void CModeFrame::UpdateStatusTips()
{
    // Panes the frame's bar lacks (the histogram) are passed over.
    modeframe::UpdateStatusTips(statusBar, kModeButtonPanesWithHistogram, std::size(kModeButtonPanesWithHistogram));
}

bool CModeFrame::AskSaveBeforeClose()
{
    return m_closing || AskSaveChanges();
}

bool CModeFrame::AskSaveChanges()
{
    // A stroke whose button is still down ends before the question, as the editor's do.
    if (m_view && m_view->m_hWnd)
        m_view->EndPress();
    if (!m_view || !m_view->m_hWnd || m_view->doc.layers.layers.empty() || !m_view->IsModified())
        return true;
    // The frame's own close gives the picture back to the frame that handed it over, which keeps
    // it as unsaved work: nothing is lost, so nothing is asked. The program's end asks.
    if (m_asking && HoldsPictureToGiveBack() && modeframe::PictureGoesBack(m_kind, HandBackCode()))
        return true;
    // The view names a failed write; a failed or cancelled save keeps the frame and its picture.
    return modeframe::AskToSave(
        [this] { return (m_view->filePath.IsEmpty() ? m_view->SaveAs(L"Save") : m_view->Save()) != FALSE; });
}

bool CModeFrame::AsksAboutWork(bool changed, bool arrived) const
{
    return changed || (arrived && HandBackOf(m_kind, openerCode).action == HandBack::StartPage);
}

bool CModeFrame::RunTextSheet(bool newText)
{
    if (!HasPicture() || !m_view)
        return false;
    // A cancelled sheet takes back the layer it added for its preview, or the text it changed.
    TextSheetRecord record;
    record.newText = newText;
    const bool accepted = Dialogs().TextSheet(*m_view, record) == DialogResult::Ok;
    m_view->RequestRedraw();
    RefreshLayerList();
    SelectDefaultTool();
    return accepted;
}

bool CModeFrame::HandOverTo(ModeKind kind, const CZVImage* picture)
{
    IModeApp* app = GetModeApp();
    if (!app)
        return false;
    return app->HandOver(m_kind, kind, this, picture);
}

int32_t CModeFrame::HandBackCode() const
{
    // A program that ends with this frame takes nothing back.
    const bool quits = HandBackOf(m_kind, openerCode).action == HandBack::Quit;
    return m_giverCode >= 0 && !quits ? m_giverCode : openerCode;
}

void CModeFrame::HandBackByOpener(const CZVImage* picture)
{
    modeframe::HandBackToGiver(m_kind, openerCode, HandBackCode(), picture, this);
}

void CModeFrame::OnClose()
{
    if (!StartClose())
        return;
    CZVImage picture;
    // Only the picture handed in goes back: one the frame opened since stays out of the giver.
    const bool flattened = m_view && m_view->m_hWnd && HoldsPictureToGiveBack() &&
                           modeframe::FlattenedPicture(*m_view, picture);
    FinishClose(flattened ? &picture : nullptr);
}

bool CModeFrame::StartClose()
{
    if (m_closing || m_asking)
        return false;
    m_asking = true;
    const HWND window = m_hWnd;
    bool go = AskSaveBeforeClose();
    // A close that ends the program asks about every other frame's unsaved pictures while the
    // program still runs: once the end is posted no question could be answered.
    if (go && HandBackOf(m_kind, openerCode).action == HandBack::Quit && ::IsWindow(window))
        if (IModeApp* app = GetModeApp())
            go = app->AskAboutUnsavedWork(this);
    if (!::IsWindow(window))
        return false;
    m_asking = false;
    return go;
}

void CModeFrame::FinishClose(const CZVImage* picture)
{
    // The program's own question at the main window's close was answered here already.
    m_closing = true;
    const HWND window = m_hWnd;
    // The frame that comes back takes the activation while this one still shows: hidden first,
    // this frame would pass it to the shell's task bar, which would keep the keys.
    HandBackByOpener(picture);
    if (!::IsWindow(window))
        return;
    ShowWindow(SW_HIDE);
    OnModeClosed();
    CBCGPFrameWnd::OnClose();
}

bool CModeFrame::AcceptHandOver()
{
    // A frame waiting for its own picture is refused before it is asked (OpenForHandOver).
    return AskSaveChanges();
}

bool CModeFrame::TakeHandedOver(const CZVImage* picture)
{
    if (!picture)
        return true;
    if (!m_view || !m_view->m_hWnd || !m_view->OpenImage(*picture))
        return false;
    // Another mode's picture has no file here: Save asks for one rather than writing it over
    // the file this frame opened before.
    m_view->filePath.Empty();
    m_holdsHanded = true;
    zoom.Sync(m_view);
    modeframe::PictureCameIn();
    return true;
}

bool CModeFrame::OpenPictureFile(const wchar_t* path)
{
    if (!m_view || !modeframe::OpenPictureFile(*m_view, path))
        return false;
    FileOpenedHere();
    zoom.Sync(m_view);
    return true;
}

void CModeFrame::TakeHandedBack(const CZVImage& picture)
{
    if (!m_view || !m_view->m_hWnd)
        return;
    // The history that counted the work goes with the picture it was done on; the picture that
    // comes back stays unsaved when it left so or comes back changed. It is this frame's own
    // picture, back from its trip: it keeps the file it was opened from (the title names it, Save
    // offers to write over it or under a new name beside it). One that came in from elsewhere
    // had no file here, and still has none.
    CZVImage before;
    const bool had = modeframe::FlattenedPicture(*m_view, before);
    const bool unsaved = m_view->IsModified() || !had || !modeframe::SamePicture(before, picture);
    m_view->OpenImage(picture);
    if (unsaved)
        m_view->modified = 1;
    zoom.Sync(m_view);
    modeframe::PictureCameIn();
}

void CModeFrame::ComeToFront()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The frame the user works in is the main window at once: idle updates reach only that one.
    if (GetModeApp())
        AfxGetApp()->m_pMainWnd = this;
    ActivateFrame();
}

void CModeFrame::AwaitHandedPicture()
{
    if (!m_view)
        return;
    m_awaitingPicture = true;
    m_view->ShowWaitingForPicture(true);
}

void CModeFrame::HandedPictureIn()
{
    if (!m_awaitingPicture)
        return;
    m_awaitingPicture = false;
    if (m_view)
        m_view->ShowWaitingForPicture(false);
}

void CModeFrame::SetStatusText(UINT element, const wchar_t* text)
{
    modeframe::SetStatusText(statusBar, element, text);
}

void CModeFrame::SetShapeSize(int width, int height)
{
    m_shape.width = width;
    m_shape.height = height;
}

void CModeFrame::SelectDefaultTool()
{
    if (!m_view)
        return;
    m_view->SetTool(EditTool::Pointer);
    if (m_view->m_hWnd)
        m_view->SetToolCursor();
}

void CModeFrame::OnCopyFlattened()
{
    if (HasPicture())
        modeframe::CopyFlattened(*CanvasView(), m_hWnd);
}

void CModeFrame::OnEmail()
{
    if (HasPicture() && m_view)
        modeframe::Email(*m_view);
}

void CModeFrame::OnPrint()
{
    if (HasPicture())
        CanvasView()->PrintImage();
}

void CModeFrame::OnZoomPane()
{
    if (HasPicture())
        modeframe::ShowZoomMenu(statusBar, zoom, zoomMenu, this);
}

LRESULT CModeFrame::OnQueryEndSession(WPARAM, LPARAM)
{
    // The program's end-of-session routine asks about every unsaved picture once, run by one
    // frame for all.
    IModeApp* app = GetModeApp();
    if (!app || app->SessionAsker() != this)
        return TRUE;
    return AfxGetApp()->SaveAllModified();
}
