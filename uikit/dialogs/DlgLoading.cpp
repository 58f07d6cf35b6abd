/*
 * Shows a modal loading dialog on the UI thread while another thread reports progress. ShowDialog
 * runs the dialog, and OnInitDialog posts a ready message whose handler sets an auto-reset event
 * that WaitDlgLoadingEnvet waits on. SetRange, SetPos, SetPerText and TextOutW store their values,
 * with texts guarded by m_textLock, then post an update to the handle in m_hWndShown.
 * OnWorkerUpdate applies the update on the UI thread. A close asked for before the window exists
 * is kept in m_bCloseRequested, and a cancel stops later progress updates.
 */
#include "DlgLoading.h"
#include <cwchar>
#include "DialogIds.h"
#include "DialogRules.h"
#include "ModuleState.h"
#include "ZVUILibApp.h"

namespace {
const UINT WM_KQ_LOADING_UPDATE = WM_APP + 0x503;
// The update kind travels in WPARAM, and a position in LPARAM.
enum Update : WPARAM { UPDATE_RANGE, UPDATE_POS, UPDATE_PERCENT, UPDATE_TEXT, UPDATE_CLOSE };
const UINT_PTR kCountdownTimer = 1;
// Each tick takes 300 from the countdown. A countdown of 1000 goes 700, 400, 100, -200, so the
// dialog ends on the fourth tick.
const int kCountdownStep = 300;
const wchar_t kDefaultMessage[] = L"Loading....Please wait";
} // namespace

BEGIN_MESSAGE_MAP(CDlgLoading, CBCGPDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_KQ_LOADING_READY, OnDlgLoadingEvent)
    ON_MESSAGE(WM_KQ_LOADING_UPDATE, OnWorkerUpdate)
END_MESSAGE_MAP()

CDlgLoading::CDlgLoading(CWnd* pParent)
    : CBCGPDialog(IDD_KQ_LOADING, pParent), m_hEvent(::CreateEventW(nullptr, FALSE, FALSE, nullptr)), m_strMessage(kDefaultMessage)
{
}

CDlgLoading::~CDlgLoading()
{
    if (m_hEvent)
        ::CloseHandle(m_hEvent);
}

void CDlgLoading::DoDataExchange(CDataExchange* pDX)
{
    CBCGPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KQ_PROGRESS, m_wndProgress);
}

INT_PTR CDlgLoading::ShowDialog(const wchar_t* text, int autoCloseMs, bool hideCancel)
{
    if (text) {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strMessage = text;
    }
    // Zero keeps the countdown already set.
    if (autoCloseMs)
        m_nCountdown = autoCloseMs;
    m_bHideCancel = hideCancel;
    m_bEnded = false;
    INT_PTR result;
    {
        // The template is the library's, whoever shows the dialog.
        appframe::ModuleScope scope(GetZVUILibModule());
        result = DoModal();
    }
    // A dialog that could not be made must not keep its worker waiting.
    m_bEnded = true;
    m_hWndShown = nullptr;
    ::SetEvent(m_hEvent);
    return result;
}

BOOL CDlgLoading::OnInitDialog()
{
    m_bCancelled = false;
    m_nTicks = 0;
    CBCGPDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    CString message;
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        message = m_strMessage;
    }
    SetWindowText(TranslateString(L"Loading"));
    SetDlgItemText(IDC_KQ_LOADING_TEXT, TranslateString(message));
    if (m_bHideCancel)
        GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
    else
        SetDlgItemText(IDCANCEL, TranslateString(L"Cancel"));
    SetTimer(kCountdownTimer, m_nTickMs, nullptr);
    // Posted, so the event is set only once the modal loop runs after initialisation.
    PostMessage(WM_KQ_LOADING_READY);
    m_bShown = true;
    // Set only here, so Post sends nothing before the window is ready.
    m_hWndShown = m_hWnd;
    // A close asked for before the window existed.
    if (m_bCloseRequested.exchange(false))
        PostMessage(WM_KQ_LOADING_UPDATE, UPDATE_CLOSE);
    return TRUE;
}

LRESULT CDlgLoading::OnDlgLoadingEvent(WPARAM, LPARAM)
{
    ::SetEvent(m_hEvent);
    return 0;
}

bool CDlgLoading::WaitDlgLoadingEnvet()
{
    return WaitDlgLoadingEnvet(INFINITE);
}

bool CDlgLoading::WaitDlgLoadingEnvet(DWORD timeoutMs)
{
    // The event is also set when the dialog ends, so a wake-up alone does not mean the window is
    // up.
    if (::WaitForSingleObject(m_hEvent, timeoutMs) != WAIT_OBJECT_0)
        return false;
    return !m_bEnded && m_hWndShown.load() != nullptr;
}

void CDlgLoading::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCountdownTimer)
        return;
    ++m_nTicks;
    if (m_nCountdown > 0) {
        m_nCountdown -= kCountdownStep;
        if (m_nCountdown < 1)
            EndDialog(IDCANCEL);
    }
}

void CDlgLoading::Post(UINT kind, WPARAM wParam)
{
    // The handle is read once, so the check and the post use the same value.
    if (HWND wnd = m_hWndShown)
        ::PostMessageW(wnd, WM_KQ_LOADING_UPDATE, kind, LPARAM(wParam));
}

void CDlgLoading::SetRange(int min, int max)
{
    if (m_bCancelled)
        return;
    m_nMin = min;
    m_nMax = max;
    Post(UPDATE_RANGE);
}

void CDlgLoading::SetPos(int pos)
{
    // The exchange drops a position equal to the last one.
    if (m_bCancelled || m_nLastPos.exchange(pos) == pos)
        return;
    Post(UPDATE_POS, WPARAM(pos));
}

void CDlgLoading::SetPerText(const wchar_t* format)
{
    if (m_bCancelled || !format)
        return;
    wchar_t text[256] = {};
    // Writes at most 255 characters into the zeroed buffer, so the last character stays a
    // terminator.
    _snwprintf(text, 255, format, ProgressPercent(m_nLastPos, m_nMin, m_nMax));
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strPendingPercent = text;
    }
    Post(UPDATE_PERCENT);
}

void CDlgLoading::TextOutW(const wchar_t* text)
{
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strPendingText = text ? text : L"";
    }
    Post(UPDATE_TEXT);
}

LRESULT CDlgLoading::OnWorkerUpdate(WPARAM kind, LPARAM value)
{
    // A close and a text still apply after a cancel; range, position and percent do not.
    if (kind == UPDATE_CLOSE) {
        EndDialog(IDCANCEL);
        return 0;
    }
    if (kind == UPDATE_TEXT) {
        CString text;
        {
            std::lock_guard<std::mutex> lock(m_textLock);
            text = m_strPendingText;
        }
        SetDlgItemText(IDC_KQ_LOADING_TEXT, text);
        return 0;
    }
    if (m_bCancelled)
        return 0;
    switch (kind) {
    case UPDATE_RANGE:
        m_wndProgress.SetRange32(m_nMin, m_nMax);
        m_wndProgress.ShowWindow(SW_SHOW);
        GetDlgItem(IDC_KQ_PERCENT)->ShowWindow(SW_SHOW);
        break;
    case UPDATE_POS:
        m_wndProgress.SetPos(int(value));
        break;
    case UPDATE_PERCENT: {
        CString text;
        {
            std::lock_guard<std::mutex> lock(m_textLock);
            text = m_strPendingPercent;
        }
        SetDlgItemText(IDC_KQ_PERCENT, text);
        break;
    }
    }
    return 0;
}

void CDlgLoading::ResetState()
{
    m_nMin = 0;
    m_nMax = 0;
    m_nLastPos = -1;
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strMessage = kDefaultMessage;
    }
    m_nCountdown = 0;
    m_bHideCancel = false;
    m_bCancelled = false;
    m_bShown = false;
}

void CDlgLoading::Reset()
{
    ResetState();
}

void CDlgLoading::CloseDialog()
{
    // Read first, since ResetState clears the flag.
    const bool cancelled = m_bCancelled;
    ResetState();
    if (cancelled)
        return;
    if (m_hWndShown.load())
        Post(UPDATE_CLOSE);
    else if (!m_bEnded) {
        m_bCloseRequested = true;
        // The window may have come up between the two looks.
        if (m_hWndShown.load() && m_bCloseRequested.exchange(false))
            Post(UPDATE_CLOSE);
    }
}

bool CDlgLoading::OnUserCancel()
{
    return true;
}

void CDlgLoading::OnCancel()
{
    if (!OnUserCancel())
        return;
    m_bCancelled = true;
    EndDialog(IDCANCEL);
    const bool cancelled = true;
    // ResetState clears m_bCancelled; restoring it keeps later worker calls ignored.
    ResetState();
    m_bCancelled = cancelled;
}

BOOL CDlgLoading::DestroyWindow()
{
    // Ends the dialog's shown state and wakes any waiting worker before the window goes.
    m_bShown = false;
    m_nCountdown = 0;
    m_hWndShown = nullptr;
    m_bEnded = true;
    ::SetEvent(m_hEvent);
    return CBCGPDialog::DestroyWindow();
}
