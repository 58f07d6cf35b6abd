/*
 * Exchanges numbers and texts between dialog members and edit boxes, and reads a number only when
 * the whole text is one that fits the member's type. Each KQ_DDX_Text overload passes its type's
 * limits to one of three templates. These write formatted text when the dialog loads and parse
 * strictly when it saves. A failed read records the dialog and box in a per-thread slot before
 * Fail aborts the exchange. KQ_UpdateDataOrSay clears that slot, runs UpdateData(TRUE), and on
 * failure names the recorded box by the label before it.
 */
#include "KQDataExchange.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include "KQNumEdit.h"
#include "ZVUILibApp.h"

namespace {

// The box the last failed exchange of the thread could not read.
struct FailedBox {
    HWND dialog = nullptr;
    int id = 0;
    bool whole = false;
};
// Kept per thread, so dialogs on different threads never see each other's failures;
// KQ_UpdateDataOrSay clears it before and after each exchange.
thread_local FailedBox t_failed;

// Fail does not return, so the box is recorded first; whole says whether the member is an integer,
// which picks the wording of the message.
[[noreturn]] void FailOn(CDataExchange* pDX, int nIDC, bool whole)
{
    t_failed.dialog = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetSafeHwnd() : nullptr;
    t_failed.id = nIDC;
    t_failed.whole = whole;
    pDX->Fail();
}

// A number must be the whole text, blanks around it aside: "12abc" is no 12, and a value
// outside the member's type (-1 for an unsigned one, 70000 for a short) is no value of it.
const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (std::iswspace(*p))
        ++p;
    return p;
}

bool ReadSigned(const wchar_t* text, long long low, long long high, long long& out)
{
    const wchar_t* begin = SkipBlanks(text);
    wchar_t* end = nullptr;
    errno = 0;
    out = std::wcstoll(begin, &end, 10);
    // For " 42 " the blanks on both sides are skipped and 42 is read; for "12abc" end stops at
    // 'a', and the rest fails the read. ERANGE covers texts beyond long long, and low and high
    // narrow that to the member's type.
    return end != begin && errno != ERANGE && out >= low && out <= high && !*SkipBlanks(end);
}

bool ReadUnsigned(const wchar_t* text, unsigned long long high, unsigned long long& out)
{
    const wchar_t* begin = SkipBlanks(text);
    // wcstoull would take "-1" and negate it into a huge unsigned value, so a minus is refused
    // before the conversion.
    if (*begin == L'-')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    out = std::wcstoull(begin, &end, 10);
    return end != begin && errno != ERANGE && out <= high && !*SkipBlanks(end);
}

bool ReadReal(const wchar_t* text, double high, double& out)
{
    const wchar_t* begin = SkipBlanks(text);
    wchar_t* end = nullptr;
    out = std::wcstod(begin, &end);
    // isfinite rejects the "inf" and "nan" that wcstod reads, and high keeps a value such as 1e39
    // out of a float.
    return end != begin && std::isfinite(out) && std::fabs(out) <= high && !*SkipBlanks(end);
}

// The label of a box: the text of the nearest static before it among the dialog's controls,
// without its keyboard letter and its closing colon.
CString LabelOf(HWND box)
{
    // Walks the box's siblings backwards in z-order; a static whose text is empty after trimming
    // is passed over.
    for (HWND control = ::GetWindow(box, GW_HWNDPREV); control; control = ::GetWindow(control, GW_HWNDPREV)) {
        wchar_t kind[32] = {};
        ::GetClassNameW(control, kind, 32);
        if (_wcsicmp(kind, L"Static") != 0)
            continue;
        CString text;
        CWnd::FromHandle(control)->GetWindowText(text);
        text.Remove(L'&');
        text.Trim();
        // Both the ASCII and the full-width colon are trimmed, so "&Width:" becomes "Width".
        text.TrimRight(L":\uff1a");
        if (!text.IsEmpty())
            return text;
    }
    return CString();
}

CString ControlText(HWND control)
{
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// Rewriting an unchanged text would move the caret and send a needless change notification.
void PutText(HWND control, const CString& text)
{
    if (ControlText(control) != text)
        ::SetWindowTextW(control, text);
}

template <class T>
void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value, long long low, long long high)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long read = 0;
        if (!ReadSigned(ControlText(control), low, high, read))
            FailOn(pDX, nIDC, true);
        // The read was already checked against the type's range, so the cast keeps the value.
        value = static_cast<T>(read);
    } else {
        CString text;
        // Widened to 64 bits so that one format serves every integer type.
        text.Format(L"%I64d", static_cast<long long>(value));
        PutText(control, text);
    }
}

template <class T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long high)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long read = 0;
        if (!ReadUnsigned(ControlText(control), high, read))
            FailOn(pDX, nIDC, true);
        value = static_cast<T>(read);
    } else {
        CString text;
        text.Format(L"%I64u", static_cast<unsigned long long>(value));
        PutText(control, text);
    }
}

template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits, double high)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double read = 0;
        if (!ReadReal(ControlText(control), high, read))
            FailOn(pDX, nIDC, false);
        value = static_cast<T>(read);
    } else {
        CString text;
        // %g gives 6 significant digits for float and 15 for double, so 0.1f shows as "0.1"
        // instead of the digits of its binary value.
        text.Format(L"%.*g", digits, static_cast<double>(value));
        PutText(control, text);
    }
}

} // namespace

// Each overload hands its type's limits to a template; unsigned types need only an upper bound
// because a minus is refused outright.
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned char& value) { ExchangeUnsigned(pDX, nIDC, value, UCHAR_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeSigned(pDX, nIDC, value, INT_MIN, INT_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned int& value) { ExchangeUnsigned(pDX, nIDC, value, UINT_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) { ExchangeUnsigned(pDX, nIDC, value, ULONG_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, __int64& value) { ExchangeSigned(pDX, nIDC, value, LLONG_MIN, LLONG_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned __int64& value) { ExchangeUnsigned(pDX, nIDC, value, ULLONG_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, 6, FLT_MAX); }
void KQ_DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, 15, DBL_MAX); }

void KQ_DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(control);
    else
        PutText(control, value);
}

bool KQ_ReadsAsNumber(const wchar_t* text, bool whole)
{
    long long integer = 0;
    double real = 0;
    // A null text is read as empty, which is no number; a whole number is checked against the full
    // long long range, whatever member it is meant for.
    return whole ? ReadSigned(text ? text : L"", LLONG_MIN, LLONG_MAX, integer) : ReadReal(text ? text : L"", DBL_MAX, real);
}

void SayBoxHoldsNoNumber(CWnd* dialog, CWnd* box, const CString& label, bool whole, const wchar_t* caption)
{
    if (!dialog || !box)
        return;
    CString text, said;
    box->GetWindowText(text);
    said.Format(TranslateString(whole ? L"The box \"%s\" holds \"%s\", which is not a whole number."
                                      : L"The box \"%s\" holds \"%s\", which is not a number."),
                label.GetString(), text.GetString());
    // A numeric edit says what it takes.
    if (auto* edit = dynamic_cast<CKQNumEdit*>(CWnd::FromHandlePermanent(box->GetSafeHwnd()))) {
        // Only a CKQNumEdit attached for good, as found by FromHandlePermanent, adds its range,
        // and only when min is below max; both at 0 means it has no range.
        if (edit->GetMin() < edit->GetMax()) {
            said += L"\n";
            said += numedit::RangeNote(TranslateString(L"Please enter a number between %%.%df and %%.%df"),
                                       edit->GetDecimalPlaces(), edit->GetMin(), edit->GetMax());
        }
    }
    BCGPMessageBox(dialog->GetSafeHwnd(), said, caption, MB_OK | MB_ICONEXCLAMATION);
    // The caret goes back into the box with all its text selected, so the next key replaces the
    // bad text.
    box->SetFocus();
    ::SendMessageW(box->GetSafeHwnd(), EM_SETSEL, 0, -1);
}

bool KQ_UpdateDataOrSay(CWnd* dialog, const wchar_t* caption)
{
    if (!dialog)
        return false;
    // Cleared first so that a failure left from an earlier exchange is not taken for this one.
    t_failed = FailedBox();
    // UpdateData catches the exception that Fail throws and returns FALSE.
    if (dialog->UpdateData(TRUE))
        return true;
    const FailedBox failed = t_failed;
    t_failed = FailedBox();
    // A zero id means no KQ_DDX_Text read failed here, so no box is named; the window check keeps
    // a failure recorded by another dialog from naming a box in this one.
    CWnd* box = failed.id && failed.dialog == dialog->GetSafeHwnd() ? dialog->GetDlgItem(failed.id) : nullptr;
    // A box the user cannot see is nothing to point at.
    if (box && box->IsWindowVisible())
        SayBoxHoldsNoNumber(dialog, box, LabelOf(box->GetSafeHwnd()), failed.whole, caption);
    return false;
}
