#include "MessageBox.h"
#include "ModalOwner.h"
#include <algorithm>
#include <memory>
#include "Button.h"
#include "GlobalData.h"
#include "Win32Owners.h"

namespace {
// Control ID of the check box. It differs from every ID in kButtonTexts, so OnCommand never treats
// a click on the box as a button that ends the dialog.
const int kCheckId = 100;

struct ButtonText {
    int id;
    LPCWSTR text;
};
// English captions keyed by the result ID each button returns. '&' marks the mnemonic letter; OK
// and Cancel carry none.
const ButtonText kButtonTexts[] = {
    {IDOK, L"OK"},          {IDCANCEL, L"Cancel"}, {IDABORT, L"&Abort"},        {IDRETRY, L"&Retry"},
    {IDIGNORE, L"&Ignore"}, {IDYES, L"&Yes"},      {IDNO, L"&No"},             {IDTRYAGAIN, L"&Try Again"},
    {IDCONTINUE, L"&Continue"},
};

// Null until SetMessageBoxTranslator is called; while it is null, button captions stay English and
// untitled boxes show the program's name.
skinui::TextTranslator g_translator = nullptr;
// The program's name as its language files spell it, for the title of a box without one.
CString g_titleKey;

// Linear search of kButtonTexts; an ID that is not listed yields an empty caption.
LPCWSTR TextOf(int id)
{
    for (const ButtonText& b : kButtonTexts)
        if (b.id == id)
            return b.text;
    return L"";
}

// Maps the icon bits to a system icon name for LoadIcon; the MB_ICONERROR, MB_ICONWARNING and
// MB_ICONINFORMATION aliases share these values. Null means no icon, and OnInitDialog then leaves
// out the icon column.
LPCWSTR IconOf(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}
} // namespace

// Only the MB_TYPEMASK bits count, so icon, default-button and modality flags never change the
// set. For example, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 gives {IDYES, IDNO,
// IDCANCEL}. MB_OK and any unknown value give a lone OK, so the list is never empty.
std::vector<int> skinui::MessageBoxButtons(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

// MB_OKCANCEL gives IDCANCEL and MB_OK gives IDOK. MB_YESNO has no Cancel and is not a lone OK, so
// it gives 0, and Escape leaves that box open.
int skinui::MessageBoxEscapeResult(UINT nType)
{
    const std::vector<int> buttons = MessageBoxButtons(nType);
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end())
        return IDCANCEL;
    return buttons.size() == 1 && buttons[0] == IDOK ? IDOK : 0;
}

void skinui::SetMessageBoxTranslator(TextTranslator translator)
{
    g_translator = translator;
}

// The translator gets the caption with '&' removed, so "&Retry" is looked up as "Retry". A null
// result, or "Retry" returned unchanged, gives back "&Retry" with its mnemonic. Any other text is
// used exactly as returned.
CString skinui::MessageBoxButtonText(int id)
{
    const CString caption = TextOf(id);
    if (!g_translator)
        return caption;
    CString plain = caption;
    plain.Remove(L'&');
    const wchar_t* translated = g_translator(plain);
    // Untranslated captions keep their mnemonic.
    return translated && plain != translated ? CString(translated) : caption;
}

void skinui::SetMessageBoxTitle(LPCTSTR key)
{
    // A null key is stored as empty, which MessageBoxCaption reads as "no key set".
    g_titleKey = key ? key : L"";
}

// A non-empty caller caption is used unchanged. Otherwise the name is the application's
// m_pszAppName, or "Message" when there is none, and the lookup key is the title key or that name.
// The translation is used only when it is non-null, non-empty and differs from the key. Example:
// with no title key, app name "Editor" and a translator that returns "Editor", the title is
// "Editor".
CString skinui::MessageBoxCaption(LPCTSTR caption)
{
    if (caption && *caption)
        return caption;
    CWinApp* app = AfxGetApp();
    const CString name = app && app->m_pszAppName ? app->m_pszAppName : L"Message";
    const CString key = g_titleKey.IsEmpty() ? name : g_titleKey;
    const wchar_t* translated = g_translator ? g_translator(key) : nullptr;
    // A language without its own name for the program keeps the program's.
    return translated && *translated && key != translated ? CString(translated) : name;
}

IMPLEMENT_DYNAMIC(CBCGPMessageBox, CBCGPDialog)

CBCGPMessageBox::CBCGPMessageBox(CWnd* pParent, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, LPCTSTR lpszCheckText, BOOL* pbChecked)
    : m_strText(lpszText ? lpszText : L""), m_strCaption(skinui::MessageBoxCaption(lpszCaption)),
      m_strCheck(lpszCheckText ? lpszCheckText : L""), m_nType(nType), m_pbChecked(pbChecked),
      m_buttons(skinui::MessageBoxButtons(nType))
{
    // The title was already resolved in the initializer list. A translator or title key set after
    // construction does not change this box's title, only its button captions.
    m_pParentWnd = pParent;
    EnableVisualManagerStyle(TRUE, TRUE);
}

// Creates the dialog modelessly and runs RunModalLoop, disabling the owner itself instead of going
// through CDialog::DoModal.
INT_PTR CBCGPMessageBox::DoModal()
{
    // An empty template; the controls are made in OnInitDialog, sized to the text.
    struct {
        DLGTEMPLATE dlg;
        // The zero menu, class and title words that must follow a DLGTEMPLATE. cdit stays 0, so
        // the template holds no controls.
        WORD menu, windowClass, title;
    } tmpl = {};
    tmpl.dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    // System-modal and topmost boxes are made topmost windows.
    if (m_nType & (MB_SYSTEMMODAL | MB_TOPMOST))
        tmpl.dlg.dwExtendedStyle = WS_EX_TOPMOST;
    // Placeholder size in dialog units; OnInitDialog resizes the window to fit its content.
    tmpl.dlg.cx = 200;
    tmpl.dlg.cy = 80;

    HWND owner = ModalOwner();
    // The owner is disabled only if it was enabled. enableOwner is passed to ReleaseModalOwner, so
    // an owner that was already disabled is not treated as one this box disabled.
    const bool enableOwner = owner && ::IsWindowEnabled(owner);
    if (enableOwner)
        ::EnableWindow(owner, FALSE);
    // -1 is what the caller gets if CreateFromTemplate fails.
    m_nModalResult = -1;
    m_nFlags = (m_nFlags & ~kModalEnded) | kModalDialog;
    if (CreateFromTemplate(&tmpl.dlg, owner, AfxGetInstanceHandle())) {
        RunModalLoop();
        // The check state must be read before DestroyWindow, while the control still exists.
        if (m_pbChecked && m_wndCheck.GetSafeHwnd())
            *m_pbChecked = m_wndCheck.GetCheck() == BST_CHECKED;
    }
    appframe::ReleaseModalOwner(m_hWnd, owner, enableOwner);
    DestroyWindow();
    m_nFlags &= ~(kModalDialog | kModalEnded);
    return m_nModalResult;
}

BOOL CBCGPMessageBox::OnInitDialog()
{
    CBCGPDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    // The scale is never below 1. At 1.5, margin is 24, gap 12 and each button 129 x 39 pixels.
    // The icon size comes from system metrics and is not scaled.
    const double scale = std::max(1.0, globalData.GetRibbonImageScale());
    auto px = [scale](int v) { return static_cast<int>(v * scale); };
    const int margin = px(16), gap = px(8), iconSize = ::GetSystemMetrics(SM_CXICON);
    const CSize button(px(86), px(26));

    // The text's size at a readable line length.
    CRect textRect(0, 0, px(420), 0);
    CSize checkSize(0, 0);
    {
        CClientDC dc(this);
        const win32::ScopedSelect font(dc.m_hDC, globalData.fontRegular.GetSafeHandle());
        // With DT_CALCRECT the scaled 420-pixel width is the wrap width. DrawText sets the bottom
        // to the wrapped height and may narrow the rectangle to the widest line.
        dc.DrawText(m_strText, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        if (!m_strCheck.IsEmpty()) {
            checkSize = dc.GetTextExtent(m_strCheck);
            // Room for the box glyph beside the text; the height is at least 18 scaled pixels.
            checkSize.cx += px(24);
            checkSize.cy = std::max<int>(checkSize.cy, px(18));
        }
    }

    LPCWSTR iconName = IconOf(m_nType);
    const int textLeft = margin + (iconName ? iconSize + px(12) : 0);
    // Text shorter than the icon is centred on the icon vertically; taller text starts at the
    // margin.
    const int textTop = margin + (iconName ? std::max(0, (iconSize - textRect.Height()) / 2) : 0);
    int bottom = std::max(textTop + textRect.Height(), iconName ? margin + iconSize : 0);
    // Three unscaled buttons: 3 * (86 + 8) - 8 = 274 pixels.
    const int buttonsWidth = static_cast<int>(m_buttons.size()) * (button.cx + gap) - gap;
    // Example at scale 1 with a 32-pixel icon and 200-pixel text: textLeft = 16 + 32 + 12 = 60,
    // the text needs 60 + 200 + 16 = 276, and three buttons need 274 + 32 = 306. The box is 306
    // wide, and never narrower than 260 scaled pixels.
    const int width = std::max({textLeft + textRect.Width() + margin, buttonsWidth + 2 * margin, textLeft + static_cast<int>(checkSize.cx) + margin, px(260)});

    if (iconName) {
        m_wndIcon.Create(L"", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(margin, margin, margin + iconSize, margin + iconSize), this, 0xFFFF);
        m_wndIcon.SetIcon(::LoadIconW(nullptr, iconName));
    }
    m_wndText.Create(m_strText, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                     CRect(textLeft, textTop, textLeft + textRect.Width() + 2, textTop + textRect.Height()), this, 0xFFFF);
    m_wndText.SetFont(&globalData.fontRegular);
    if (!m_strCheck.IsEmpty()) {
        bottom += gap;
        m_wndCheck.Create(m_strCheck, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                          CRect(textLeft, bottom, textLeft + checkSize.cx, bottom + checkSize.cy), this, kCheckId);
        m_wndCheck.SetFont(&globalData.fontRegular);
        m_wndCheck.SetCheck(m_pbChecked && *m_pbChecked ? BST_CHECKED : BST_UNCHECKED);
        bottom += checkSize.cy;
    }
    bottom += margin;

    // Buttons right-aligned in one row, the default one (MB_DEFBUTTONn) focused.
    const size_t defIndex = std::min<size_t>((m_nType & MB_DEFMASK) >> 8, m_buttons.size() - 1);
    int x = width - margin - buttonsWidth;
    CWnd* focus = nullptr;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto wnd = std::make_unique<CBCGPButton>();
        // Each button's control ID is its result code, so its BN_CLICKED carries the value DoModal
        // returns.
        wnd->Create(skinui::MessageBoxButtonText(m_buttons[i]), WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                    CRect(x, bottom, x + button.cx, bottom + button.cy), this, static_cast<UINT>(m_buttons[i]));
        wnd->SetFont(&globalData.fontRegular);
        if (i == defIndex)
            focus = wnd.get();
        x += button.cx + gap;
        // The vector takes ownership of the button objects, keeping them alive after this loop
        // ends.
        m_subclassedControls.push_back(std::move(wnd));
    }
    bottom += button.cy + margin;

    CRect window(0, 0, width, bottom);
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window is centred again because DS_CENTER centred it at the placeholder size.
    CenterWindow();
    if (focus) {
        SetDefID(static_cast<UINT>(focus->GetDlgCtrlID()));
        GotoDlgCtrl(focus);
    }
    ::MessageBeep(m_nType & MB_ICONMASK);
    // FALSE because focus was set explicitly. TRUE would make the dialog manager move focus to the
    // first control.
    return FALSE;
}

// Enter with IDOK, or IDOK sent any other way, ends the box only when OK is one of its buttons.
void CBCGPMessageBox::OnOK()
{
    if (std::find(m_buttons.begin(), m_buttons.end(), IDOK) != m_buttons.end())
        EndDialog(IDOK);
}

void CBCGPMessageBox::OnCancel()
{
    // Escape and the close box: only when the box offers a way out.
    if (const int result = skinui::MessageBoxEscapeResult(m_nType))
        EndDialog(result);
}

// IDOK and IDCANCEL are left to the base class, which routes them to OnOK and OnCancel. Any other
// button of this box ends it with its own ID. Other IDs, such as the check box's, go to the base
// class.
BOOL CBCGPMessageBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id != IDOK && id != IDCANCEL &&
        std::find(m_buttons.begin(), m_buttons.end(), id) != m_buttons.end()) {
        EndDialog(id);
        return TRUE;
    }
    return CBCGPDialog::OnCommand(wParam, lParam);
}

int BCGPMessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT uType, LPCTSTR lpszCheckText, BOOL* pbChecked)
{
    // A null hWnd gives the box no parent window.
    CBCGPMessageBox box(hWnd ? CWnd::FromHandle(hWnd) : nullptr, lpszText, lpszCaption, uType, lpszCheckText, pbChecked);
    return static_cast<int>(box.DoModal());
}

int BCGPMessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT uType)
{
    return BCGPMessageBox(hWnd, lpszText, lpszCaption, uType, nullptr, nullptr);
}

// nIDHelp is ignored. The main window is the parent, and the title comes from MessageBoxCaption.
int BCGPMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    CWnd* main = AfxGetMainWnd();
    return BCGPMessageBox(main ? main->GetSafeHwnd() : nullptr, lpszText, nullptr, nType, nullptr, nullptr);
}
