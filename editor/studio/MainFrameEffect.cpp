// CMainFrameEffect: creation, opening and saving, undo and the flips, and what it takes from the
// other modes.
#include "MainFrameEffect.h"
#include "EditorUtils.h"
#include "LumivoToolsApp.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "OpenerCodes.h"
#include "ZVUILibApp.h"

namespace {
const UINT kFrameViewId = AFX_IDW_PANE_FIRST;   // 59648
const DWORD kFrameViewStyle = 0x50800000;       // child, visible, border
} // namespace

IMPLEMENT_DYNAMIC(CMainFrameEffect, CModeFrame)

BEGIN_MESSAGE_MAP(CMainFrameEffect, CModeFrame)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_FILE_OPEN_PICTURE, OnOpen)
    ON_COMMAND(ID_FILE_SAVE_PICTURE, OnSave)
    ON_COMMAND(ID_EDIT_UNDO_STEP, OnUndo)
    ON_COMMAND(ID_EDIT_REDO_STEP, OnRedo)
    ON_COMMAND(ID_IMAGE_FLIP_HORIZONTAL, OnMirror)
    ON_COMMAND(ID_IMAGE_FLIP_VERTICAL, OnFlip)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PICTURE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_STEP, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_STEP, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_HORIZONTAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_VERTICAL, OnUpdateNeedsPicture)
END_MESSAGE_MAP()

CMainFrameEffect::CMainFrameEffect() : CModeFrame(ModeKind::Effect, kStartPageToEffect)
{
    SetView(&view);
}

int CMainFrameEffect::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CModeFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (CWinApp* app = AfxGetApp())
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(app->LoadIcon(IDR_MAINFRAME)));
    if (!view.CreateEx(0, nullptr, nullptr, kFrameViewStyle, CRect(0, 0, 0, 0), this, kFrameViewId))
        return -1;
    if (!CreateStatusBar())
        return -1;
    UpdateTexts();
    RecalcLayout();
    return 0;
}

void CMainFrameEffect::UpdateTexts()
{
    SetWindowText(TranslateString(L"Effect"));
}

void CMainFrameEffect::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CModeFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        ActivateMode(L"Frame Settings");
}

void CMainFrameEffect::OnModeClosed()
{
    if (CLumivoToolsApp* app = GetLumivoToolsApp())
        if (app->m_pEffectFrame == this)
            app->m_pEffectFrame = nullptr;
}

bool CMainFrameEffect::OpenPicture(const wchar_t* path)
{
    // The studio keeps its base copy and path when the file cannot be read.
    if (!modeframe::OpenPictureFile(view, path))
        return false;
    view.sourcePath = path;
    view.TakeBaseCopy();
    mirrored = 0;
    flipped = 0;
    SelectDefaultTool();
    documentPath = path;
    zoom.Sync(&view);
    return true;
}

void CMainFrameEffect::TakeAsOriginal()
{
    view.sourcePath.Empty();
    view.TakeBaseCopy();
    mirrored = 0;
    flipped = 0;
    SelectDefaultTool();
}

void CMainFrameEffect::TakeHandedOver(const CZVImage* picture)
{
    CModeFrame::TakeHandedOver(picture);
    if (picture)
        TakeAsOriginal();
}

void CMainFrameEffect::TakeHandedBack(const CZVImage& picture)
{
    CModeFrame::TakeHandedBack(picture);
    TakeAsOriginal();
}

void CMainFrameEffect::OnOpen()
{
    const CString path = modeframe::AskPictureToOpen(this);
    if (path.IsEmpty())
        return;
    view.askBeforeOverwrite = 1;
    OpenPicture(path);
}

void CMainFrameEffect::OnSave()
{
    if (!HasPicture())
        return;
    // The view's save writes first and moves path and saved position only once the file is written.
    const BOOL saved = view.filePath.IsEmpty() ? view.SaveAs(L"Save") : view.Save();
    if (saved)
        documentPath = view.filePath.GetString();
}

void CMainFrameEffect::OnUndo()
{
    if (HasPicture() && GetLumivoToolsApp() && GetLumivoToolsApp()->m_pMainWnd == this)
        view.Undo();
}

void CMainFrameEffect::OnRedo()
{
    if (HasPicture() && GetLumivoToolsApp() && GetLumivoToolsApp()->m_pMainWnd == this)
        view.Redo();
}

void CMainFrameEffect::OnMirror()
{
    if (!HasPicture())
        return;
    view.FlipLayerHorizontal();
    mirrored = mirrored ? 0 : 1;
}

void CMainFrameEffect::OnFlip()
{
    if (!HasPicture())
        return;
    view.FlipLayerVertical();
    flipped = flipped ? 0 : 1;
}

void CMainFrameEffect::OnUpdateNeedsPicture(CCmdUI* cmdUI)
{
    cmdUI->Enable(HasPicture());
}

void CMainFrameEffect::OnUpdateSave(CCmdUI* cmdUI)
{
    cmdUI->Enable(HasPicture() && view.IsModified());
}

void CMainFrameEffect::OnUpdateUndo(CCmdUI* cmdUI)
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    const bool main = app && app->m_pMainWnd == this;
    cmdUI->Enable(main && ApplyEditorRule(EditorRule::U, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameEffect::OnUpdateRedo(CCmdUI* cmdUI)
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    const bool main = app && app->m_pMainWnd == this;
    cmdUI->Enable(main && ApplyEditorRule(EditorRule::R, modeframe::ViewStateOf(&view), false).enabled);
}
