/*
 * Builds the MDI frame and its child frames on the system's MDI client window. The frame makes the
 * client as its pane and passes arrangement, activation and menu requests to it as WM_MDI
 * messages. Its command route and key translation go first to the active child, which it gets by
 * asking the client. A child is made by the client through WM_MDICREATE; the framework's creation
 * hook binds the object, and the child reads its creation context back from the client's record.
 * An activated child puts its shared menu on the frame's menu bar and gives the keys to its view.
 * Closing or destroying a child also goes through the client.
 */
#include "MDIFrameWnd.h"
#include "ThreadState.h"
#include "WinApp.h"

namespace {

// The window commands are treated as one id range, from ID_WINDOW_NEW to ID_WINDOW_TILE_VERT. The
// message map handles only part of it, from ID_WINDOW_ARRANGE on.
bool IsWindowCommand(UINT id)
{
    return id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateWindowCommand)
END_MESSAGE_MAP()

HMENU CMDIFrameWnd::FindWindowMenu(HMENU hMenu)
{
    // A frame loaded without a menu has no window menu, so the client is made without one.
    if (!hMenu)
        return nullptr;
    const int count = ::GetMenuItemCount(hMenu);
    // The search runs from the last popup back, so the rightmost popup that holds any window
    // command is taken.
    for (int i = count - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(hMenu, i);
        // Plain commands at the top level are skipped, since only a popup can be the window menu.
        if (!popup)
            continue;
        const int items = ::GetMenuItemCount(popup);
        for (int j = 0; j < items; ++j)
            if (IsWindowCommand(::GetMenuItemID(popup, j)))
                return popup;
    }
    return nullptr;
}

// The pane of an MDI frame is the client, so the context's view class is not used here.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The menu is not on the window yet while it is being created: the template's is in lpcs.
    return CreateClient(lpcs, CMenu::FromHandle(FindWindowMenu(lpcs->hMenu)));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    // The client lists its children under the window menu, with command ids counting up from
    // AFX_IDM_FIRST_MDICHILD. A null window menu means no list.
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // The client takes the pane id, so the frame's layout places it like a view in the space the
    // bars leave. WS_CLIPCHILDREN keeps it from painting over its children. It starts at zero
    // size.
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL,
                                        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message the frame leaves unhandled goes through DefFrameProc with the client, so the
    // system's MDI handling happens, such as commands for the listed children.
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximized = FALSE;
    // WM_MDIGETACTIVE writes into its lParam whether the active child is maximized. Before the
    // client exists there is no active child.
    HWND active = m_hWndMDIClient
                      ? reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)))
                      : nullptr;
    if (pbMaximized)
        *pbMaximized = active ? maximized : FALSE;
    // Only a window bound to a CMDIChildWnd object is returned. A child the framework did not
    // make, or one of another class, gives null.
    return DYNAMIC_DOWNCAST(CMDIChildWnd, FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (pWndActivate && m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

// A zero lParam steps to the next child; a nonzero one steps to the previous child.
void CMDIFrameWnd::MDIPrev()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    // The client swaps both the menu bar and the window menu and answers with the menu bar that
    // was there before. DrawMenuBar makes the change visible.
    HMENU old = reinterpret_cast<HMENU>(::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
                                                       reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
    ::DrawMenuBar(m_hWnd);
    // The previous menu is handed back and left alive, so its fate is up to the caller.
    return CMenu::FromHandle(old);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    // With no active child, or one not bound to an object, the frame itself is where the user
    // works.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child routes the command through its own view first. Only what it leaves
    // unhandled reaches the frame's route, so a child's handler takes precedence over the frame's
    // for the same id.
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are translated here; this returns FALSE for every other message.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The child's keys come to the frame as commands, so that they take the whole route.
    CMDIChildWnd* child = MDIGetActive();
    // A child's accelerator is translated against the frame's window, so the WM_COMMAND goes to
    // the frame. The frame's OnCmdMsg then hands it to the child first. A child without a table
    // falls through to the MDI keys.
    if (child && child->m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, child->m_hAccelTable, pMsg))
        return TRUE;
    // TranslateMDISysAccel turns the MDI keys into system commands for the active child.
    if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnWindowCommand(UINT nID)
{
    // Ids in the mapped range that have no case here do nothing.
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        // ID_WINDOW_ARRANGE lines up the icons of minimized children.
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        break;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        break;
    }
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* pCmdUI)
{
    // Without an active child there is nothing to arrange, so every mapped window command goes
    // grey.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel)
{
    // Only classes derived from CMDIChildWnd can be made here. Any other class, or none, gives
    // null before any object exists.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CMDIChildWnd)))
        return nullptr;
    CMDIChildWnd* child = static_cast<CMDIChildWnd*>(pClass->CreateObject());
    if (!child)
        return nullptr;
    // These are set before LoadFrame: a table given here stops LoadFrame from loading the
    // resource's table. A null menu makes OnMDIActivate use the frame's default menu.
    child->m_hMenuShared = hMenu;
    child->m_hAccelTable = hAccel;
    CCreateContext context;
    // The context names this frame but no view class.
    context.m_pCurrentFrame = this;
    // A frame that fails to load has deleted itself.
    if (!child->LoadFrame(nResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, &context))
        return nullptr;
    // No document is passed; the child's views get their first update, and the child is shown and
    // made active.
    child->InitialUpdateFrame(nullptr, TRUE);
    return child;
}

// ---------------------------------------------------------------------------------------------
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CMDIFrameWnd* pParentWnd,
                          CCreateContext* pContext)
{
    // An object already bound to a window is refused and left alive.
    if (m_hWnd)
        return FALSE;
    if (!pParentWnd)
        pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    // Without an MDI client there is nowhere to put the child. PostNcDestroy ends the object, so
    // it must not be used after this FALSE.
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    static unsigned s_made = 0;
    // The first child made gets 1, so 0 marks an object that was never created here. The counter
    // is shared by all children.
    m_nCreationSerial = ++s_made;
    // The FWS_ bits stay with the object and are removed from the window style below.
    m_dwFrameStyle = dwStyle & FWS_FRAME_STYLES;
    if (lpszWindowName)
        m_strTitle = lpszWindowName;

    CREATESTRUCTW cs = {};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    // Children overlap (cascaded, or a tab shown over its hidden ones): each clips the others.
    cs.style = (dwStyle & ~FWS_FRAME_STYLES) | WS_CHILD | WS_CLIPSIBLINGS;
    cs.x = rect.left;
    cs.y = rect.top;
    // Sizes follow the rectangle, so {10, 20, 310, 220} gives 300 by 200. When the left edge is
    // CW_USEDEFAULT, the size is left to the client as well.
    cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    // A PreCreateWindow override can change cs or refuse the child. A refusal ends the object, as
    // above.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // A new child comes where its frame lays it out, else maximized when the active one is.
    BOOL maximized = FALSE;
    RECT place = {};
    DWORD placedStyle = cs.style;
    const bool placed = pParentWnd->PlaceNewChild(place, placedStyle);
    if (placed) {
        // A placed child takes the frame's style but never WS_MAXIMIZE, which would override the
        // place.
        cs.style = placedStyle & ~WS_MAXIMIZE;
        cs.x = place.left;
        cs.y = place.top;
        cs.cx = place.right - place.left;
        cs.cy = place.bottom - place.top;
    } else {
        // An unplaced child copies whether the active child is maximized, so it does not come up
        // restored among maximized ones.
        pParentWnd->MDIGetActive(&maximized);
    }
    MDICREATESTRUCTW mcs = {};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // A client that keeps its children's styles makes a hidden child hidden and inactive; one
    // placed by its frame comes shown and active at its place, as every other child does.
    mcs.style = (cs.style & ~(WS_MAXIMIZE | WS_VISIBLE)) | (maximized ? WS_MAXIMIZE : 0) | (placed ? WS_VISIBLE : 0);
    // The creation context travels in the record's lParam; CreationContext reads it back during
    // creation.
    mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
    // The creation hook binds the object as the MDI client makes the window.
    appframe::BeginCreation(this, cs.lpszClass);
    HWND hwnd = reinterpret_cast<HWND>(::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // Still pending: the window never came, so no PostNcDestroy ended the object either.
    const bool neverAttached = appframe::CurrentThread().pending.wnd == this;
    appframe::EndCreation();
    if (!hwnd) {
        // The object is ended here only in that case. A window that was made and then destroyed
        // during creation has already run PostNcDestroy.
        if (neverAttached)
            PostNcDestroy();
        return FALSE;
    }
    // A window bound to some other object is not this child's, so this returns FALSE and leaves
    // the object alive.
    if (m_hWnd != hwnd)
        return FALSE;
    // Example: with the active child maximized and no placement, a visible request reached the
    // client as WS_MAXIMIZE without WS_VISIBLE. The child is shown here with SW_SHOWMAXIMIZED and
    // then laid out.
    if (cs.style & WS_VISIBLE) {
        ShowWindow(maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
        RecalcLayout();
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // One resource id serves as the help id and names the title string, the icon and the
    // accelerators.
    m_nIDHelp = nIDResource;
    CString text;
    text.LoadString(nIDResource);
    CString title = appframe::ExtractSubString(text, 0);
    // The icon is taken from whichever module holds a group icon with that id. If none does, the
    // class has no icon.
    HINSTANCE module = appframe::FindResourceModule(MAKEINTRESOURCEW(nIDResource), RT_GROUP_ICON);
    HICON icon = module ? ::LoadIconW(module, MAKEINTRESOURCEW(nIDResource)) : nullptr;
    LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                              reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    // A parent that is not an MDI frame becomes null here, and Create then falls back to the main
    // window.
    CMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd);
    if (!Create(windowClass, title, dwDefaultStyle | WS_CHILD, rectDefault, frame, pContext))
        return FALSE;
    // Accelerators set before this call are kept. Otherwise the resource's table is loaded, if
    // some module has one.
    if (!m_hAccelTable) {
        HINSTANCE accelModule = appframe::FindResourceModule(MAKEINTRESOURCEW(nIDResource), RT_ACCELERATOR);
        m_hAccelTable = accelModule ? ::LoadAcceleratorsW(accelModule, MAKEINTRESOURCEW(nIDResource)) : nullptr;
    }
    return TRUE;
}

CCreateContext* CMDIChildWnd::CreationContext(LPCREATESTRUCT lpcs) const
{
    // An MDI child's creation parameters are the MDI client's record, which carries ours.
    auto* mcs = lpcs ? static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams) : nullptr;
    // A null lpcs or a null record gives no context.
    return mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // A child's parent is the MDI client, and the client's parent is the frame. A child with no
    // window, or a frame not bound to a CMDIFrameWnd, gives null.
    HWND client = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unhandled child messages must go to DefMDIChildProc so that the client's maximize,
    // activation and system-menu handling keeps working.
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    // The client destroys the window. Nothing is sent when the child has no window.
    if (m_hWnd)
        ::SendMessageW(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    if (m_hWnd)
        ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    if (m_hWnd)
        ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The MDI client must hear of it, to activate another child and mend the window menu.
    MDIDestroy();
    // Returns TRUE once the request has been sent, whatever the client did with it.
    return TRUE;
}

void CMDIChildWnd::OnClose()
{
    // Closing asks the client to destroy the child instead of running the frame's own close
    // handling.
    MDIDestroy();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*)
{
    // The MDI frame translates the active child's keys.
    return FALSE;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    Default();
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return;
    // The active child's menu is the menu bar; with none active the frame's comes back.
    HMENU menu = nullptr;
    // On activation the bar gets the child's shared menu, or the frame's menu when the child has
    // none. On deactivation the frame's menu returns only when no child is active or this child
    // still is. When another child is taking over, its own activation sets the menu.
    if (bActivate)
        menu = m_hMenuShared ? m_hMenuShared : frame->m_hMenuDefault;
    else if (!frame->MDIGetActive() || frame->MDIGetActive() == this)
        menu = frame->m_hMenuDefault;
    // The menu bar is swapped only when it changes, each time together with the window menu found
    // in the new menu, so the child list moves with it.
    if (menu && ::GetMenu(frame->m_hWnd) != menu)
        frame->MDISetMenu(CMenu::FromHandle(menu), CMenu::FromHandle(CMDIFrameWnd::FindWindowMenu(menu)));
    // The view gets the keys only when the child has one that has a window.
    if (bActivate && m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    // This also runs on deactivation, so the frame's title drops or swaps the child's title.
    frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // A child keeps the title it was given; its frame shows it.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(bAddToTitle);
}
