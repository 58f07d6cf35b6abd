/*
 * Produces the texts that the [date] and [month] tags stand for, from the local clock, and
 * substitutes them into a string. The month name is looked up in the user's language.
 */
#include "TextTag.h"
#include "ZVUILibApp.h"

namespace {

const wchar_t* const kMonths[12] = {L"Jan.", L"Feb.", L"Mar.", L"Apr.", L"May.", L"June.",
                                    L"July.", L"Aug.", L"Sept.", L"Oct.", L"Nov.", L"Dec."};

SYSTEMTIME Today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

} // namespace

CString CTextTag::GetDate()
{
    return FormatDateTag(Today());
}

CString CTextTag::GetMonth()
{
    return MonthTag(Today().wMonth);
}

CString FormatDateTag(const SYSTEMTIME& day)
{
    CString text;
    // Year, month and day are zero-padded to four, two and two digits.
    text.Format(L"%04d-%02d-%02d", day.wYear, day.wMonth, day.wDay);
    return text;
}

CString MonthTag(int month)
{
    if (month < 1 || month > 12)
        return CString();
    // In the user's language: the tag goes into the picture as the user reads it.
    return CString(LookupLangString(kMonths[month - 1]));
}

CString ExpandTextTags(const CString& text, const CString& date, const CString& month)
{
    CString expanded = text;
    // The date is replaced first, so a [month] inside the date text would be expanded too.
    expanded.Replace(L"[date]", date);
    expanded.Replace(L"[month]", month);
    return expanded;
}
