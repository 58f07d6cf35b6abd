// CMainFrameCombine: the message map, the enable rules and the commands of the caption, the tool
// bar, the status bar and the menus. The work on the view and the model is CombineCommands'.
#include "MainFrameCombine.h"
#include "ClipboardPicture.h"
#include "CombineCommandRules.h"
#include "CombineCommands.h"
#include "CombineFrameIds.h"
#include "DlgEditorInsertNewBG.h"
#include "EditorAppState.h"
#include "MessageBox.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "ZVUILibApp.h"

// Each entry sent to OnUpdateByRule is greyed by the rule for its id. Most command handlers below
// check the same rule again through CommandEnabled before acting, so a command that arrives while
// its rule says no does nothing.
BEGIN_MESSAGE_MAP(CMainFrameCombine, CModeFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(CMainFrameCombine::WM_COMBINE_FIRST_LAYOUT, OnFirstLayout)
    ON_WM_TIMER()
    ON_COMMAND(ID_COMBINE_ADD_PICTURE, OnAddPictureCommand)
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
    ON_COMMAND(ID_COMBINE_CAPTION_MENU, OnCaptionMenu)
    ON_COMMAND(ID_COMBINE_CAPTION_SKIN, OnCaptionSkin)
    ON_COMMAND(ID_COMBINE_TO_EDITOR, OnToEditor)
    ON_COMMAND(ID_COMBINE_TO_COSMET, OnToCosmet)
    ON_COMMAND(ID_COMBINE_TO_EFFECT, OnToEffect)
    ON_COMMAND(ID_COMBINE_SAVE, OnSaveCommand)
    ON_COMMAND(ID_COMBINE_SAVE_AS, OnSaveAsCommand)
    ON_COMMAND(ID_FILE_EMAIL, OnCombineEmail)
    ON_COMMAND(ID_STATUS_EMAIL, OnCombineEmail)
    ON_COMMAND(ID_STATUS_CLIPBOARD, OnCopyComposition)
    ON_COMMAND(ID_EDIT_CUT_SELECTION, OnCut)
    ON_COMMAND(ID_EDIT_COPY_SELECTION, OnCopy)
    ON_COMMAND(ID_EDIT_PASTE_LAYER, OnPaste)
    ON_COMMAND(ID_COMBINE_DELETE, OnDeleteKey)
    ON_COMMAND(ID_IMAGE_FLIP_HORIZONTAL, OnFlipHorizontal)
    ON_COMMAND(ID_IMAGE_FLIP_VERTICAL, OnFlipVertical)
    ON_COMMAND(ID_IMAGE_ROTATE, OnRotate)
    ON_COMMAND_RANGE(ID_COMBINE_SHOW_LIST, ID_COMBINE_SHOW_IMAGE, OnTogglePane)
    ON_COMMAND(ID_COMBINE_BACKGROUND, OnBackgroundMenu)
    ON_COMMAND(ID_COMBINE_BACKGROUND_OPEN, OnBackgroundOpen)
    ON_COMMAND(ID_COMBINE_BACKGROUND_COLOR, OnBackgroundColour)
    ON_COMMAND(ID_COMBINE_BACKGROUND_TRANSPARENT, OnBackgroundTransparent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COMBINE_SHOW_LIST, ID_COMBINE_SHOW_IMAGE, OnUpdateTogglePane)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_TO_EDITOR, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_TO_COSMET, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_TO_EFFECT, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_SAVE, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_SAVE_AS, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PICTURE, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_FILE_EMAIL, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT_SELECTION, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_SELECTION, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_LAYER, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_HORIZONTAL, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_VERTICAL, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_BACKGROUND, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_BACKGROUND_OPEN, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_BACKGROUND_COLOR, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_COMBINE_BACKGROUND_TRANSPARENT, OnUpdateByRule)
END_MESSAGE_MAP()

namespace {

// The edit box that has the keyboard, where the editing keys keep their usual meaning.
HWND FocusedEdit()
{
    HWND focus = ::GetFocus();
    // Sixteen characters hold "Edit" and its terminator; a longer class name is cut to fifteen
    // characters and then can never compare equal.
    wchar_t cls[16] = {};
    if (!focus || !::GetClassNameW(focus, cls, 16))
        return nullptr;
    // The comparison ignores case, so "EDIT" and "edit" also count as an edit box.
    return _wcsicmp(cls, L"Edit") == 0 ? focus : nullptr;
}

bool ClipboardHasPicture()
{
    // Any one of the three formats is enough: the private image format, a device-independent
    // bitmap or an enhanced metafile.
    return ::IsClipboardFormatAvailable(PrivateImageClipboardFormat()) || ::IsClipboardFormatAvailable(CF_DIB) ||
           ::IsClipboardFormatAvailable(CF_ENHMETAFILE);
}

} // namespace

CLayeredViewWnd* CMainFrameCombine::CanvasView() const
{
    // The const method hands out a mutable pointer to the frame's own view, so callers can change
    // the view through it.
    return const_cast<CCombineView*>(&view);
}

// ---- enable rules ----

CombineCommandState CMainFrameCombine::CommandState(UINT id)
{
    // Builds a snapshot of the view, the model and the frame flags for CombineCommandRule; it is
    // rebuilt on every call, for every id.
    CombineCommandState s;
    s.hasView = view.m_hWnd != nullptr;
    s.layerCount = int(view.doc.layers.layers.size());
    s.currentLayer = view.doc.layers.currentId;
    s.currentIndex = model.GetCurrentIndex();
    s.pictureCount = model.GetPictureCount();
    PagePicture current;
    // If GetPicture fails, for example for an index with no picture, currentReal and
    // paneHoldsCurrent both stay false.
    const bool hasCurrent = model.GetPicture(s.currentIndex, current);
    s.currentReal = hasCurrent && current.hasPicture;
    // The pane holds the current picture only when its shots window exists and shows a valid
    // picture, besides the model having an image.
    s.paneHoldsCurrent = hasCurrent && current.image && imageBar.m_wndShots.m_hWnd &&
                         imageBar.m_wndShots.GetPicture().IsValid();
    s.opener = openerCode;
    s.zoom = view.doc.zoom;
    // The fit zoom is worked out only for ID_ZOOM_FIT. For any other id it equals the zoom, so a
    // rule comparing the two sees no difference.
    s.fitZoom = id == ID_ZOOM_FIT ? view.doc.GetFitZoom() : view.doc.zoom;
    // What came in can be saved as it is.
    s.modified = modified != 0 || arrived != 0;
    // The clipboard is queried only for the paste id; for every other id the flag is false.
    s.clipboardHasPicture = id == ID_EDIT_PASTE_LAYER && ClipboardHasPicture();
    return s;
}

bool CMainFrameCombine::CommandEnabled(UINT id)
{
    CombineRule rule;
    // An id that CombineCommandRule knows no rule for counts as enabled. An id with a rule is
    // enabled only when the rule says so.
    return !CombineCommandRule(id, CommandState(id), rule) || rule.enabled;
}

void CMainFrameCombine::OnUpdateByRule(CCmdUI* cmdUI)
{
    CombineRule rule;
    // Without a rule the item's state is left as the framework set it.
    if (!CombineCommandRule(cmdUI->m_nID, CommandState(cmdUI->m_nID), rule))
        return;
    cmdUI->Enable(rule.enabled);
}

// ---- caption ----

void CMainFrameCombine::OnCaptionMenu()
{
    modeframe::ShowCaptionMenu(ribbon, ID_COMBINE_CAPTION_MENU, mainMenu, this);
}

void CMainFrameCombine::OnCaptionSkin()
{
    modeframe::ShowSkinMenu(ribbon, ID_COMBINE_CAPTION_SKIN, this);
}

// ---- hand-offs ----

void CMainFrameCombine::OnToEditor()
{
    // Each hand-off first checks its own id's rule, then passes the mode to HandPictureTo.
    if (CommandEnabled(ID_COMBINE_TO_EDITOR))
        HandPictureTo(ModeKind::Editor);
}

void CMainFrameCombine::OnToCosmet()
{
    if (CommandEnabled(ID_COMBINE_TO_COSMET))
        HandPictureTo(ModeKind::Cosmet);
}

void CMainFrameCombine::OnToEffect()
{
    if (CommandEnabled(ID_COMBINE_TO_EFFECT))
        HandPictureTo(ModeKind::Effect);
}

// ---- saving, mail ----

bool CMainFrameCombine::SaveCombination(bool saveAs)
{
    // There is nothing to save without a view window or with no layers; the flags and the title
    // then stay as they were.
    if (!view.m_hWnd || view.doc.layers.layers.empty())
        return false;
    // The flag goes only with a written file: a failed or cancelled save keeps it.
    if (!combine::Save(this, view, animationBar.IsAnimationMode(), saveAs, documentPath))
        return false;
    // Both flags are cleared, so CommandState reports the combination as unmodified until
    // something changes it again.
    modified = 0;
    arrived = 0;
    // The title follows the mode at the time of saving: "Animation" in animation mode, "Combine"
    // otherwise.
    SetFrameTitle(TranslateString(animationBar.IsAnimationMode() ? L"Animation" : L"Combine"));
    return true;
}

bool CMainFrameCombine::OnFileSave()
{
    return SaveCombination(false);
}

bool CMainFrameCombine::OnFileSaveAs()
{
    return SaveCombination(true);
}

void CMainFrameCombine::OnSaveCommand()
{
    // A disabled Save does nothing, and its result is dropped here; OnFileSave returns it for
    // callers that need it.
    if (CommandEnabled(ID_COMBINE_SAVE))
        OnFileSave();
}

void CMainFrameCombine::OnSaveAsCommand()
{
    if (CommandEnabled(ID_COMBINE_SAVE_AS))
        OnFileSaveAs();
}

void CMainFrameCombine::OnCombineEmail()
{
    // The mail carries the file as saved now: after a failed or cancelled save nothing goes.
    if (!SaveCombination(false))
        return;
    // The view mails the file named by documentPath, copied to it right after the save succeeds.
    view.filePath = documentPath.c_str();
    view.SendByMail();
}

// ---- the clipboard ----

void CMainFrameCombine::OnCopyComposition()
{
    // The status bar's clipboard button is gated by HasPicture, not by a command rule.
    if (HasPicture())
        combine::CopyComposition(view, m_hWnd);
}

void CMainFrameCombine::OnCut()
{
    // While an edit box has the keyboard, Cut goes to it as WM_CUT and the layers are left alone;
    // Copy, Paste and Delete below do the same with their own messages.
    if (HWND edit = FocusedEdit()) {
        ::SendMessageW(edit, WM_CUT, 0, 0);
        return;
    }
    if (CommandEnabled(ID_EDIT_CUT_SELECTION))
        combine::CutCurrent(view, m_hWnd);
}

void CMainFrameCombine::OnCopy()
{
    if (HWND edit = FocusedEdit()) {
        ::SendMessageW(edit, WM_COPY, 0, 0);
        return;
    }
    if (CommandEnabled(ID_EDIT_COPY_SELECTION))
        combine::CopyCurrent(view, m_hWnd);
}

void CMainFrameCombine::OnPaste()
{
    if (HWND edit = FocusedEdit()) {
        ::SendMessageW(edit, WM_PASTE, 0, 0);
        return;
    }
    if (CommandEnabled(ID_EDIT_PASTE_LAYER))
        combine::PasteIntoCurrent(view, m_hWnd);
}

void CMainFrameCombine::OnDeleteKey()
{
    if (HWND edit = FocusedEdit()) {
        ::SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
        return;
    }
    // Only a current layer id above zero is deleted; with zero or below, the key does nothing.
    if (view.m_hWnd && view.doc.layers.currentId > 0)
        view.OnDeleteLayerRequest();
}

// ---- the current picture ----

void CMainFrameCombine::OnFlipHorizontal()
{
    // The flag passed to FlipCurrent is true for horizontal and false for vertical.
    if (CommandEnabled(ID_IMAGE_FLIP_HORIZONTAL))
        combine::FlipCurrent(view, true);
}

void CMainFrameCombine::OnFlipVertical()
{
    if (CommandEnabled(ID_IMAGE_FLIP_VERTICAL))
        combine::FlipCurrent(view, false);
}

void CMainFrameCombine::OnRotate()
{
    if (!CommandEnabled(ID_IMAGE_ROTATE))
        return;
    CZVShotsCtrl& shots = imageBar.m_wndShots;
    // RotateCurrent gets the picture the Image bar shows, along with a callback that refreshes
    // that bar.
    combine::RotateCurrent(view, shots.GetPicture(),
                           [&shots] {
                               // The layout is recalculated even without a window, but the control
                               // is repainted without erasing only when its window exists.
                               shots.CalcLayout();
                               if (shots.m_hWnd)
                                   shots.Invalidate(FALSE);
                           },
                           this);
}

// ---- panes ----

CBCGPDockingControlBar* CMainFrameCombine::PaneOfCommand(UINT id)
{
    // Only the two ids of the pane range map to a bar; any other id gives nullptr.
    if (id == ID_COMBINE_SHOW_LIST)
        return &listBar;
    if (id == ID_COMBINE_SHOW_IMAGE)
        return &imageBar;
    return nullptr;
}

// ---- the background ----

void CMainFrameCombine::OnBackgroundMenu()
{
    CBCGPContextMenuManager* menus = g_pContextMenuManager;
    // The menu needs its handle, the context menu manager, a tool bar window and the background
    // rule.
    if (!backgroundMenu || !menus || !toolBar.m_hWnd || !CommandEnabled(ID_COMBINE_BACKGROUND))
        return;
    // Under the button wherever the tool bar puts it.
    const int index = toolBar.CommandToIndex(ID_COMBINE_BACKGROUND);
    // CommandToIndex gives a negative index when the button is not on the tool bar; no menu is
    // shown then.
    if (index < 0)
        return;
    CRect r;
    toolBar.GetItemRect(index, &r);
    toolBar.ClientToScreen(&r);
    // The menu opens at the button's left edge, two pixels below its bottom, in screen
    // coordinates.
    menus->ShowPopupMenu(backgroundMenu, r.left, r.bottom + 2, this, FALSE, FALSE);
}

void CMainFrameCombine::OnBackgroundOpen()
{
    std::vector<std::wstring> paths;
    // When the rule refuses, ChoosePictures is never called, so no file box opens.
    if (!CommandEnabled(ID_COMBINE_BACKGROUND_OPEN) || !ChoosePictures(paths, false))
        return;
    // Only the first path chosen is used, and its folder becomes the editor's current folder.
    GetEditorAppState().currentFolder = LastFolderOf(paths.front()).c_str();
    combine::SetBackgroundPicture(view, paths.front().c_str());
}

void CMainFrameCombine::OnBackgroundColour()
{
    if (!CommandEnabled(ID_COMBINE_BACKGROUND_COLOR))
        return;
    // White is the starting colour. A set chooseBackgroundColour callback replaces the dialog, and
    // its false return cancels the change just as a dialog closed without IDOK does.
    COLORREF colour = RGB(255, 255, 255);
    if (chooseBackgroundColour) {
        if (!chooseBackgroundColour(colour))
            return;
    } else {
        CDlgEditorInsertNewBG dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        colour = dialog.m_color;
    }
    combine::SetBackgroundColour(view, colour);
}

void CMainFrameCombine::OnBackgroundTransparent()
{
    // Clearing the background is checked against the same rule as the other background commands.
    if (CommandEnabled(ID_COMBINE_BACKGROUND_TRANSPARENT))
        combine::SetBackgroundTransparent(view);
}
