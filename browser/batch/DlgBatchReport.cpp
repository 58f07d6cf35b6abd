/*
 * Shows the outcome of a batch run from a BatchSummary copied at construction: a one-line title
 * counting each kind of problem, a two-column list of path and reason, and a Copy button.
 * OnInitDialog fills the title and the list, then, if there are rows, sizes the columns to their
 * text and calls WidenToColumns to grow the window to match. The list and the clipboard text take
 * the same three lists in the same order: failures, then the pictures left as they were, then the
 * remarks.
 */
#include "DlgBatchReport.h"
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>
#include "BatchDialogIds.h"
#include "OptimizeReport.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CDlgBatchReport, CKQDialog)
    ON_BN_CLICKED(IDC_BR_COPY, OnCopy)
END_MESSAGE_MAP()

CDlgBatchReport::CDlgBatchReport(const BatchSummary& summary, CWnd* parent)
    : CKQDialog(IDD_BATCH_REPORT, parent), m_summary(summary)
{
}

std::wstring CDlgBatchReport::CopyText() const
{
    // Each list is formatted on its own and the three results are joined with nothing added
    // between them.
    return FormatBatchFailures(m_summary.failures) + FormatBatchFailures(m_summary.kept) +
           FormatBatchFailures(m_summary.remarks);
}

BOOL CDlgBatchReport::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Batch Report"));
    SetDlgItemText(IDOK, TranslateString(L"OK"));
    SetDlgItemText(IDC_BR_COPY, TranslateString(L"Copy"));
    wchar_t title[256] = {};
    // Each non-empty list adds one sentence, joined to any earlier one with " ; "; a summary with
    // all three lists empty leaves the title blank.
    if (!m_summary.failures.empty())
        _snwprintf(title, 255, TranslateString(L"%d of %d pictures failed"), int(m_summary.failures.size()), m_summary.total);
    if (!m_summary.kept.empty()) {
        wchar_t kept[128] = {};
        _snwprintf(kept, 127, TranslateString(L"%d of %d pictures were left as they were"), int(m_summary.kept.size()),
                   m_summary.total);
        if (title[0])
            wcsncat(title, L" ; ", 255 - wcslen(title));
        wcsncat(title, kept, 255 - wcslen(title));
    }
    if (!m_summary.remarks.empty()) {
        wchar_t remarks[128] = {};
        _snwprintf(remarks, 127, TranslateString(L"%d of %d pictures took another name than asked"),
                   int(m_summary.remarks.size()), m_summary.total);
        if (title[0])
            wcsncat(title, L" ; ", 255 - wcslen(title));
        wcsncat(title, remarks, 255 - wcslen(title));
    }
    SetDlgItemText(IDC_BR_TITLE, title);

    const HWND list = GetDlgItem(IDC_BR_LIST)->GetSafeHwnd();
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    RECT client = {};
    ::GetClientRect(list, &client);
    // The scroll bar's width is held back so both columns still fit once a vertical bar appears.
    // With a 517-pixel client and a 17-pixel bar, width is 500: File gets 300 and Reason 200.
    // Reason takes the remainder, so a width of 501 splits as 300 and 201.
    const int width = client.right - client.left - ::GetSystemMetrics(SM_CXVSCROLL);
    const struct {
        const wchar_t* title;
        int width;
    } columns[] = {{L"File", width * 3 / 5}, {L"Reason", width - width * 3 / 5}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(TranslateString(columns[i].title));
        column.cx = columns[i].width;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&column));
    }
    int row = 0;
    // The rows are gathered in the same order CopyText uses, so the list and the copied text
    // agree.
    std::vector<BatchFailure> rows = m_summary.failures;
    rows.insert(rows.end(), m_summary.kept.begin(), m_summary.kept.end());
    rows.insert(rows.end(), m_summary.remarks.begin(), m_summary.remarks.end());
    for (const BatchFailure& failure : rows) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        // The path is inserted as the item itself, in column 0; the translated reason is then set
        // as subitem 1 of the same row.
        item.pszText = const_cast<wchar_t*>(failure.path.c_str());
        ::SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<wchar_t*>(TranslateString(failure.reason.c_str()));
        ::SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&item));
        ++row;
    }
    // Whole paths and reasons, scrolled sideways when wider than the list, rather than cut.
    if (row > 0) {
        for (int i = 0; i < 2; ++i) {
            // Autosize fits the column to its widest text; a column that would come out narrower
            // than its starting share is put back, so short text never shrinks the list below the
            // initial split.
            const int before = int(::SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
            ::SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(i), LVSCW_AUTOSIZE);
            const int after = int(::SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
            if (after < before)
                ::SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(i), before);
        }
        WidenToColumns(list);
    }
    return TRUE;
}

void CDlgBatchReport::WidenToColumns(HWND list)
{
    RECT client = {};
    ::GetClientRect(list, &client);
    const int columns = int(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0)) + int(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    // Room for the vertical bar a long report brings, so that no sideways bar comes with it.
    int grow = columns + ::GetSystemMetrics(SM_CXVSCROLL) - int(client.right - client.left);
    if (grow <= 0)
        return;
    CRect window;
    GetWindowRect(&window);
    MONITORINFO monitor = {sizeof(monitor)};
    if (!::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const CRect work(monitor.rcWork);
    // The growth is capped by the room the monitor's work area leaves: a 520-wide window on a
    // 1920-wide work area keeps 217, since min(217, 1400) is 217.
    grow = std::min(grow, work.Width() - window.Width());
    if (grow <= 0)
        return;
    // Widened about its middle, kept on the screen.
    int left = window.left - grow / 2;
    // The new right edge may not pass work.right and the left edge may not pass work.left, with
    // the left bound applied last. Example: left 1500 and grow 217 give 1392; the new width is
    // 737, so 1920 - 737 = 1183 becomes the left edge.
    left = std::max(int(work.left), std::min(left, int(work.right) - (window.Width() + grow)));
    SetWindowPos(nullptr, left, window.top, window.Width() + grow, window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (const int id : {IDC_BR_TITLE, IDC_BR_LIST, IDOK}) {
        CWnd* control = GetDlgItem(id);
        if (!control)
            continue;
        CRect place;
        // Each control's rectangle is read in screen coordinates and converted to the dialog's
        // client coordinates before it is moved; a control missing from the template is skipped.
        control->GetWindowRect(&place);
        ScreenToClient(&place);
        if (id == IDOK)
            place.OffsetRect(grow, 0);
        else
            place.right += grow;
        control->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDlgBatchReport::OnCopy()
{
    const std::wstring text = CopyText();
    if (!::OpenClipboard(m_hWnd))
        return;
    ::EmptyClipboard();
    // The size includes the terminating null, which CF_UNICODETEXT text must carry.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* data = ::GlobalLock(memory)) {
            memcpy(data, text.c_str(), bytes);
            ::GlobalUnlock(memory);
            // Once SetClipboardData succeeds, the clipboard owns the memory; it is freed here only
            // when that call or the lock fails.
            if (!::SetClipboardData(CF_UNICODETEXT, memory))
                ::GlobalFree(memory);
        } else {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}
