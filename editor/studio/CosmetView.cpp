/*
 * Works out the state of each layer menu item from the layer list, where position 0 is the
 * background. The same rule serves both the popup menu this view loads and the command routing.
 * Commands for greyed items are swallowed. Visibility and renaming are disabled and consumed
 * outright. A Delete from the menu is carried out here without the question the Delete key asks. A
 * dropped file counts only once the picture view has opened it.
 */
#include "CosmetView.h"
#include "BCGPFrameWnd.h"
#include "PopupMenu.h"
#include "CosmetIds.h"
#include "ModeFrame.h"
#include "MessageBox.h"
#include "ZVUILibApp.h"

CCosmetView::LayerItemState CCosmetView::LayerMenuState(UINT id, const CLayeredManage& layers)
{
    const int current = layers.currentId;
    const int count = static_cast<int>(layers.layers.size());
    // Position 0 is the background: while it is current, every item this view handles is off.
    const bool aboveBackground = current != 0;
    switch (id) {
    case ID_LAYER_DUPLICATE:
    case ID_LAYER_DELETE:
    case ID_LAYER_OPTIONS: return {aboveBackground, false};
    // Front is off on the top layer and Back on the lowest layer above the background. With layers
    // 0, 1 and 2 and layer 2 current, Front is off and Back is on.
    case ID_LAYER_FRONT: return {aboveBackground && current != count - 1, false};
    case ID_LAYER_BACK: return {aboveBackground && current != 1, false};
    case ID_LAYER_LOCKED: {
        // The bounds check keeps the index inside the list before the lock flag is read.
        const bool inList = current >= 1 && current < count;
        return {aboveBackground, inList && layers.layers[static_cast<size_t>(current)].locked != 0};
    }
    // Any other id, visibility and renaming among them, is off and unchecked.
    default: return {false, false};
    }
}

void CCosmetView::SetLayerMenuStates(HMENU menu, const CLayeredManage& layers)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        // Separators give 0 and sub-menus -1, so both are skipped. Items are set by position
        // because the loop walks positions.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        const LayerItemState state = LayerMenuState(id, layers);
        ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        ::CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (state.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

bool CCosmetView::OpenDropped(const wchar_t* path)
{
    if (!CPicEditView::OpenDropped(path))
        return false;
    modeframe::PictureCameIn();
    // The callback is optional; a failed open above returns before it.
    if (fileOpened)
        fileOpened();
    return true;
}

void CCosmetView::OnDeleteLayerRequest()
{
    // A refused delete ends the request before the question is asked.
    if (RefuseLockedDelete())
        return;
    if (BCGPMessageBox(TranslateString(L"Are you sure to delete the layer ?"), MB_YESNO) != IDYES)
        return;
    DeleteSelectionOrLayer();
    // The layer list is told after the deletion whatever DeleteSelectionOrLayer reports.
    NotifyLayersChanged();
}

void CCosmetView::OnLayerMenuRequest()
{
    // The popup is shown only under a main frame of the BCG frame class.
    auto* main = DYNAMIC_DOWNCAST(CBCGPFrameWnd, AfxGetMainWnd());
    if (!main)
        return;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_COSMET_LAYER_MENU));
    if (!menu)
        return;
    // Items are translated and set to the current layers before the popup opens.
    TranslateLayerMenu(menu);
    HMENU items = ::GetSubMenu(menu, 0);
    SetLayerMenuStates(items, doc.layers);
    CPoint at;
    ::GetCursorPos(&at);
    // The chosen item comes back to this view as WM_COMMAND; the menu window deletes itself.
    auto* popup = new CBCGPPopupMenu;
    // The loaded menu is destroyed after this, whether or not the popup was created.
    if (popup->Create(this, at.x, at.y, items, FALSE, TRUE))
        UpdateDialogControls(this, FALSE);
    ::DestroyMenu(menu);
}

BOOL CCosmetView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    switch (nID) {
    case ID_LAYER_VISIBLE:
    case ID_LAYER_RENAME:
        // Not offered here: taken and left alone, so the picture view's own handlers never run.
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra)
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    case ID_LAYER_DUPLICATE:
    case ID_LAYER_DELETE:
    case ID_LAYER_FRONT:
    case ID_LAYER_BACK:
    case ID_LAYER_LOCKED:
    case ID_LAYER_OPTIONS:
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            auto* cmdUI = static_cast<CCmdUI*>(pExtra);
            const LayerItemState state = LayerMenuState(nID, doc.layers);
            cmdUI->Enable(state.enabled);
            if (nID == ID_LAYER_LOCKED)
                cmdUI->SetCheck(state.checked ? 1 : 0);
            return TRUE;
        }
        // A null pHandlerInfo marks a real command rather than a probe for a handler. The command
        // of a disabled item is taken and dropped.
        if (nCode == CN_COMMAND && !pHandlerInfo) {
            if (!LayerMenuState(nID, doc.layers).enabled)
                return TRUE;
            // The menu's Delete removes at once: only the Delete key asks first.
            if (nID == ID_LAYER_DELETE) {
                // Only a deletion that happened redraws, but the layer list is told either way.
                if (DeleteSelectionOrLayer())
                    RequestRedraw();
                NotifyLayersChanged();
                return TRUE;
            }
        }
        // Other enabled commands, and probes, go on to the picture view's handlers.
        break;
    default: break;
    }
    return CPicEditView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
