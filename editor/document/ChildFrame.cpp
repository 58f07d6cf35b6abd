#include "ChildFrame.h"
#include <cwchar>
#include "EditorHost.h"
#include "MessageBox.h"
#include "ZVUILibApp.h"

int BrushKindForTool(EditTool tool)
{
    static const struct {
        EditTool tool;
        int kind;
    } kinds[] = {{EditTool::Brush, 1},    {EditTool::Pen, 2},      {EditTool::Eraser, 3},
                 {EditTool::Mosaic, 4},   {EditTool::Stamp, 16},   {EditTool::History, 15},
                 {EditTool::RedEye, 5},   {EditTool::Lighten, 9},  {EditTool::Darken, 10},
                 {EditTool::Sharpen, 11}, {EditTool::Blur, 12},    {EditTool::GreyScale, 13},
                 {EditTool::BlurBrush, 14}};
    for (const auto& k : kinds)
        if (k.tool == tool)
            return k.kind;
    return 0;
}

int BrushCursorRadius(int size, float zoom)
{
    if (size * zoom < 16)
        return 8;
    return static_cast<int>((size / 2) * zoom);
}

IMPLEMENT_DYNCREATE(CChildFrame, CBCGPMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CBCGPMDIChildWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_WM_MDIACTIVATE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CBCGPMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    // Made under its own name: no placeholder title reaches the tab or the frame's caption.
    if (!titleAtCreation.IsEmpty()) {
        m_strTitle = titleAtCreation;
        cs.lpszName = m_strTitle;
    }
    return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGPMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                       AFX_IDW_PANE_FIRST))
        return -1;
    SetActiveView(&view, FALSE);
    OnChangeVisualManager();
    return 0;
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Any routed command, an idle update included, notices an edit made since the last one, or
    // an undo or redo back to the saved state.
    if (view.m_hWnd)
        RefreshTitleMark();
    if (view.m_hWnd && view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CBCGPMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::RefreshTitleMark()
{
    const bool modified = view.IsModified();
    if (modified && !titleMarked)
        MarkTitle();
    else if (!modified && titleMarked)
        ClearTitleMark();
}

void CChildFrame::MarkTitle()
{
    if (!m_hWnd)
        return;
    CString text;
    GetWindowText(text);
    SetWindowText(text + L" *");
    titleMarked = 1;
    OnChangeVisualManager();
}

void CChildFrame::ClearTitleMark()
{
    titleMarked = 0;
    if (!m_hWnd)
        return;
    CString text;
    GetWindowText(text);
    if (text.GetLength() >= 2 && wcscmp(text.Right(2), L" *") == 0) {
        SetWindowText(text.Left(text.GetLength() - 2));
        OnChangeVisualManager();
    }
}

void CChildFrame::SetDocumentTitle(const wchar_t* title)
{
    m_strTitle = title;
    titleMarked = 0;
    if (m_hWnd) {
        SetWindowText(title);
        OnChangeVisualManager();
    }
}

void CChildFrame::OnFileClose()
{
    SendMessage(WM_CLOSE);
}

bool CChildFrame::SaveChangesFirst()
{
    // A stroke whose button is still down (Ctrl+F4, Alt+F4, the end of the session) ends first:
    // it is a change of its own and is asked about.
    view.EndPress();
    // The view's own test, not the mark: a change not yet noticed by a routed command counts, and
    // an undo back to the saved state not yet noticed asks nothing.
    if (!view.IsModified())
        return true;
    // A cancelled save dialog or a failed write keeps the picture and its changes.
    return AskToSaveChanges([this] { return (view.filePath.IsEmpty() ? view.SaveAs(L"Save") : view.Save()) != FALSE; });
}

void CChildFrame::OnClose()
{
    if (SaveChangesFirst())
        CBCGPMDIChildWnd::OnClose();
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CBCGPMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    (void)pActivateWnd;
    if (bActivate) {
        HandOverTools();
        if (IEditorHost* host = view.Host())
            host->OnPictureActivated();
    }
}

void CChildFrame::HandOverTools()
{
    IEditorHost* host = view.Host();
    EditorToolState state;
    if (host && host->GetToolState(state)) {
        view.SetTool(state.tool);
        view.selectionTracker.SetAspect(state.cropAspect);
        // Before the brush is made: it takes the colour.
        if (state.paintColour != CLR_INVALID)
            view.paintColour = CxImage::RGBtoRGBQUAD(state.paintColour);
        if (state.secondColour != CLR_INVALID)
            view.secondColour = CxImage::RGBtoRGBQUAD(state.secondColour);
        const int kind = BrushKindForTool(state.tool);
        if (state.brushType != 0) {
            // The brush, the pen and the eraser take the frame's records, as choosing the tool
            // gives them.
            view.SetBrushOptions(state.brushType, state.brushSize, state.stampIndex, state.opacity, state.autoStep,
                                 state.step, 0);
            view.brushHotSpot = BrushCursorRadius(view.brushSize, view.doc.zoom);
            view.PrepareBrushImage();
        } else if (kind != 0 && kind != view.brushType) {
            // The paint tools paint with their tool's brush type; its brush picture is made again.
            view.brushType = kind;
            view.brushStale = 1;
        }
        // The other paint tools draw at the pen option dialog's size; without the frame's
        // records the brush and the pen keep their own.
        if (kind != 0 && state.brushType == 0 && state.tool != EditTool::Brush && state.tool != EditTool::Pen) {
            view.brushSize = state.penSize;
            view.paintColour.rgbReserved = 255;
            view.brushHotSpot = BrushCursorRadius(state.penSize, view.doc.zoom);
            view.brushStep = state.penSize / 4;
        }
        if (view.m_hWnd)
            view.SetToolCursor();
    }
    view.NotifyLayersChanged();
}
