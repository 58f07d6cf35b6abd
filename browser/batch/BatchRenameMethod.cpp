/*
 * Builds new file names from the tag pattern and renames a run's files inside their own folders.
 * StartRenameRun comes first: it resets the number and reads the clock once for the fallback date
 * and time. PlanRun, or RenameFiles for a file not yet planned, builds each target through
 * BuildNewName in the run's order, so each file takes the next number. RenameFiles then calls
 * Place, which first moves any run file not yet renamed that sits at the target, recursing down
 * such chains. Names produced go into m_names so that a later call does not rename them a second
 * time.
 */
#include "BatchRenameMethod.h"
#include <windows.h>
#include "BatchEngine.h"
#include "BatchSettings.h"
#include "ZVUILibApp.h"
#include "LocalFileIO.h"
#include "PhotoDate.h"

const wchar_t kRenameSampleName[] = L"MyPicture.jpg";

namespace {

const wchar_t kRenameSection[] = L"BatchRename";
// Indexed by m_numberFormat, which LoadSetting clamps to 0..3 and BuildNewName checks again before
// use.
const wchar_t* const kNumberFormats[] = {L"%d", L"%02d", L"%03d", L"%04d"};
// In RENAME_TAG order. These are both the starting tag words and the forms BuildNewName maps to
// whatever words are set.
const wchar_t* const kEnglishTags[RENAME_TAG_COUNT] = {L"File Name", L"Number", L"Date", L"Time", L"MD5 Unique ID"};

wchar_t FoldAscii(wchar_t c)
{
    // Only ASCII letters fold; every other character compares exactly as it is.
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

// Every occurrence, letters A to Z in either case, never searching what it put in.
void ReplaceNoCase(std::wstring& text, const std::wstring& find, const std::wstring& with)
{
    if (find.empty() || find == with)
        return;
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        // A match cannot start so near the end that find would run past the text.
        bool hit = i + find.size() <= text.size();
        for (size_t k = 0; hit && k < find.size(); ++k)
            hit = FoldAscii(text[i + k]) == FoldAscii(find[k]);
        if (hit) {
            // Skips past the match, so the inserted text is never searched: replacing "a" with
            // "aa" in "aa" gives "aaaa" after two steps, not an endless loop.
            out += with;
            i += find.size();
        } else {
            out += text[i++];
        }
    }
    text.swap(out);
}

bool ContainsNoCase(const std::wstring& text, const std::wstring& find)
{
    // Deletes the matches from a copy; a shorter copy means at least one match. An empty find
    // leaves the copy whole, so it gives false.
    std::wstring probe = text;
    ReplaceNoCase(probe, find, std::wstring());
    return probe.size() != text.size();
}

std::wstring TrimDateTimeChars(const std::wstring& title)
{
    static const wchar_t kSet[] = L"0123456789-_ .";
    // Example: "2021-05-03 beach_01" has first=11 and last=15, which gives "beach".
    const size_t first = title.find_first_not_of(kSet);
    if (first == std::wstring::npos)
        return title; // a title made only of them, a date say, stays whole
    const size_t last = title.find_last_not_of(kSet);
    return title.substr(first, last - first + 1);
}

std::wstring FormatTime(const CTime& time, const std::wstring& format)
{
    const CString text = time.Format(format.c_str());
    return std::wstring(static_cast<const wchar_t*>(text));
}

} // namespace

void MakeSafeFileName(std::wstring& name)
{
    for (wchar_t& c : name)
        if (c < 32 || wcschr(L"<>:\"/\\|?*", c))
            c = L'_';
    // Walks back from the end and stops at the first other character, so only the trailing run
    // changes: "a.b. " becomes "a.b__".
    for (size_t i = name.size(); i > 0 && (name[i - 1] == L'.' || name[i - 1] == L' '); --i)
        name[i - 1] = L'_';
}

CBatchRenameMethod::CBatchRenameMethod() : m_clock([] { return CTime::GetCurrentTime(); }), m_pFileIO(&GetLocalFileIO())
{
    for (int tag = 0; tag < RENAME_TAG_COUNT; ++tag)
        SetTagWord(RENAME_TAG(tag), kEnglishTags[tag]);
    // The default pattern is the old title followed by the number.
    m_pattern = m_tags[RENAME_TAG_FILE_NAME] + m_tags[RENAME_TAG_NUMBER];
}

const wchar_t* CBatchRenameMethod::EnglishTagWord(RENAME_TAG tag)
{
    return tag >= 0 && tag < RENAME_TAG_COUNT ? kEnglishTags[tag] : L"";
}

void CBatchRenameMethod::SetTagWord(RENAME_TAG tag, const std::wstring& word)
{
    m_tags[tag] = L"[" + word + L"]";
}

void CBatchRenameMethod::LoadSetting(ProfileStore& profile)
{
    m_dateType = profile.GetInt(kRenameSection, L"DateType", 0);
    // A stored value outside the three date types falls back to the photo date.
    if (m_dateType < RENAME_DATE_PHOTO || m_dateType > RENAME_DATE_NOW)
        m_dateType = RENAME_DATE_PHOTO;
    // These key names must match those SaveSetting writes.
    m_patternIndex = profile.GetInt(kRenameSection, L"FilnameIndex", 0);
    m_delimiterIndex = profile.GetInt(kRenameSection, L"DelimiterIndex", 0);
    m_dateFormatIndex = profile.GetInt(kRenameSection, L"DateIndex", 0);
    m_timeFormatIndex = profile.GetInt(kRenameSection, L"TimeIndex", 0);
    m_startNumber = profile.GetInt(kRenameSection, L"NumberIndex", 1);
    if (m_startNumber < 0)
        m_startNumber = 0;
    m_numberFormat = profile.GetInt(kRenameSection, L"NumberFormat", 0);
    // Clamped to the nearest end: 7 becomes 3 ("%04d"), and -2 becomes 0.
    if (m_numberFormat < 0 || m_numberFormat > 3)
        m_numberFormat = m_numberFormat < 0 ? 0 : 3;
    m_ignoreDateTimeChars = profile.GetInt(kRenameSection, L"IgnoreDateTimeChar", 0) != 0;
}

void CBatchRenameMethod::SaveSetting(ProfileStore& profile)
{
    // A negative value is stored as 0.
    auto write = [&profile](const wchar_t* name, int value) { profile.WriteInt(kRenameSection, name, value < 0 ? 0 : value); };
    write(L"DateType", m_dateType);
    write(L"FilnameIndex", m_patternIndex);
    write(L"DelimiterIndex", m_delimiterIndex);
    write(L"DateIndex", m_dateFormatIndex);
    write(L"TimeIndex", m_timeFormatIndex);
    write(L"NumberIndex", m_startNumber);
    write(L"NumberFormat", m_numberFormat);
    write(L"IgnoreDateTimeChar", m_ignoreDateTimeChars ? 1 : 0);
}

void CBatchRenameMethod::StartRenameRun()
{
    // A single clock reading gives both texts, so the date and the time of the fallback come from
    // the same moment.
    m_nextNumber = m_startNumber;
    const CTime now = m_clock();
    m_dateText = FormatTime(now, m_dateFormat);
    m_timeText = FormatTime(now, m_timeFormat);
}

bool CBatchRenameMethod::DateAndTimeOf(const wchar_t* source, std::wstring& date, std::wstring& time) const
{
    CTime when;
    if (m_dateType == RENAME_DATE_FILE) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(source, GetFileExInfoStandard, &data))
            return false;
        when = CTime(data.ftLastWriteTime);
    } else if (m_dateType == RENAME_DATE_PHOTO) {
        if (!GetPhotoDateEx(source, when))
            return false;
    } else {
        // RENAME_DATE_NOW also lands here, so the caller falls back to the run's texts from
        // StartRenameRun.
        return false;
    }
    struct tm check;
    // A time at or before the epoch, or one with no local form, counts as no date.
    if (when.GetTime() <= 0 || !when.GetLocalTm(&check))
        return false;
    date = FormatTime(when, m_dateFormat);
    time = FormatTime(when, m_timeFormat);
    return true;
}

bool CBatchRenameMethod::BuildNewName(const wchar_t* source, std::wstring& target, NameFault* fault)
{
    target.clear();
    NameFault unused;
    // The local lets every later line write the fault even when the caller passed null.
    NameFault& why = fault ? *fault : unused;
    why = NameFault::None;
    const std::wstring path = source ? source : L"";
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    const std::wstring fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // The search for a dot covers only the file name, so a dot in a folder does not count:
    // "a.b.jpg" gives title "a.b" and extension "jpg", and a name with no dot is all title.
    const size_t dot = fileName.rfind(L'.');
    std::wstring title = dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : fileName.substr(dot + 1);

    std::wstring name = m_pattern.substr(0, 1023);
    // English tags typed or kept from another language stand for the tags shown.
    for (int tag = 0; tag < RENAME_TAG_COUNT; ++tag)
        ReplaceNoCase(name, L"[" + std::wstring(kEnglishTags[tag]) + L"]", m_tags[tag]);
    // Each tag becomes its value plus the delimiter, and a delimiter left at the end is dropped
    // below. Example: title "IMG", delimiter "_" and number 1 with "%02d" give "IMG_" then
    // "IMG_01_", and finally "IMG_01".
    if (m_ignoreDateTimeChars && !title.empty())
        title = TrimDateTimeChars(title);
    ReplaceNoCase(name, m_tags[RENAME_TAG_FILE_NAME], title + m_delimiter);

    wchar_t number[32];
    // The number is used up on every call, including builds that fail further down, so the next
    // file takes the next number either way.
    swprintf(number, 32, kNumberFormats[m_numberFormat >= 0 && m_numberFormat <= 3 ? m_numberFormat : 0], m_nextNumber);
    ReplaceNoCase(name, m_tags[RENAME_TAG_NUMBER], number + m_delimiter);
    ++m_nextNumber;

    // The remove string is applied after the title and number are in, so it can cut text from
    // them, but not from the date, time or digest added later.
    if (!m_removeString.empty())
        ReplaceNoCase(name, m_removeString, std::wstring());

    // The file's own date is read only when the pattern asks for a date or a time. When there is
    // none, the run's texts are used.
    if (ContainsNoCase(name, m_tags[RENAME_TAG_DATE]) || ContainsNoCase(name, m_tags[RENAME_TAG_TIME])) {
        std::wstring date, time;
        if (!DateAndTimeOf(path.c_str(), date, time)) {
            date = m_dateText;
            time = m_timeText;
        }
        ReplaceNoCase(name, m_tags[RENAME_TAG_DATE], date + m_delimiter);
        ReplaceNoCase(name, m_tags[RENAME_TAG_TIME], time + m_delimiter);
    }

    if (ContainsNoCase(name, m_tags[RENAME_TAG_MD5])) {
        std::wstring digest;
        // The digest is computed only for a path that exists. The preview's sample has no file, so
        // it gets the placeholder below.
        if (!path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            const BrowserString text = GetLocalFileIO().GetFileMD5Str(path.c_str());
            digest.assign(text.GetString(), text.GetLength());
        }
        if (digest.empty() && fileName == kRenameSampleName)
            digest = L"XXXX_MD5_STRING_XXXX";
        if (digest.empty()) {
            why = NameFault::NoDigest;
            return false;
        }
        ReplaceNoCase(name, m_tags[RENAME_TAG_MD5], digest);
    }

    // Drops the last character when it equals the delimiter's first character, which removes a
    // one-character delimiter left by the last tag.
    if (!m_delimiter.empty() && !name.empty() && name.back() == m_delimiter[0])
        name.pop_back();
    // The pattern and the remove string are typed: the name must not leave its folder.
    MakeSafeFileName(name);

    // The full path stays below MAX_PATH with its terminator; a name cut to nothing fails.
    const size_t fixed = folder.size() + (folder.empty() ? 0 : 1) + (extension.empty() ? 0 : extension.size() + 1);
    // Example: folder "C:\Pics" (7) plus the backslash plus ".jpg" gives fixed = 12, which leaves
    // room = 260 - 1 - 12 = 247 characters for the name.
    if (fixed + 1 >= MAX_PATH) {
        why = NameFault::NoRoom;
        return false;
    }
    const size_t room = MAX_PATH - 1 - fixed;
    if (name.size() > room) {
        name.resize(room);
        // The cut can leave a dot or blank at the new end, so the name is made safe again.
        MakeSafeFileName(name);
    }
    if (name.empty()) {
        why = NameFault::NoRoom;
        return false;
    }

    // Joins with a backslash, whichever slash the source used.
    target = folder.empty() ? name : folder + L"\\" + name;
    if (!extension.empty())
        target += L"." + extension;
    return true;
}

namespace {

bool PathsMatch(const std::wstring& a, const std::wstring& b)
{
    // Compares ordinally, ignoring case, over the full lengths.
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

const wchar_t* NameInPath(const std::wstring& path)
{
    // Splits at the last backslash, the separator BuildNewName joins with.
    const size_t slash = path.find_last_of(L'\\');
    return path.c_str() + (slash == std::wstring::npos ? 0 : slash + 1);
}

} // namespace

void CBatchRenameMethod::PlanRun(const std::vector<BatchListItem>& pictures)
{
    // Call after StartRenameRun, so the numbers begin at the start number. A path listed twice is
    // planned once, and items below 0 are not planned.
    m_plan.clear();
    for (const BatchListItem& picture : pictures)
        if (picture.item >= 0 && !IsRunSource(picture.path))
            AddPlanned(picture.path);
}

size_t CBatchRenameMethod::AddPlanned(const std::wstring& source)
{
    PlannedName planned;
    planned.source = planned.current = source;
    // Built in the run's order, so that the numbers follow it.
    NameFault fault = NameFault::None;
    // A failed build leaves an empty target and a failure result. Place later marks such an entry
    // as handled without touching the file.
    if (!BuildNewName(source.c_str(), planned.target, &fault)) {
        planned.target.clear();
        planned.result = BatchItemResult::Failed(fault == NameFault::NoDigest
                                                     ? L"The MD5 of the file could not be computed: the file cannot be read"
                                                     : L"The new name does not fit");
    }
    m_plan.push_back(std::move(planned));
    return m_plan.size() - 1;
}

bool CBatchRenameMethod::IsRunSource(const std::wstring& path) const
{
    for (const PlannedName& planned : m_plan)
        if (PathsMatch(planned.source, path))
            return true;
    return false;
}

bool CBatchRenameMethod::FailedHolderOf(const std::wstring& path, size_t except) const
{
    // Matches only entries already tried whose result is not done, that is, files the run tried to
    // move and which still sit at path.
    for (size_t i = 0; i < m_plan.size(); ++i)
        if (i != except && m_plan[i].handled && PathsMatch(m_plan[i].current, path) &&
            m_plan[i].result.result != BATCH_ITEM_DONE)
            return true;
    return false;
}

size_t CBatchRenameMethod::HolderOf(const std::wstring& path, size_t except) const
{
    // Only entries not yet handled can still give up the name they hold.
    for (size_t i = 0; i < m_plan.size(); ++i)
        if (i != except && !m_plan[i].handled && PathsMatch(m_plan[i].current, path))
            return i;
    return std::wstring::npos;
}

// Renames one planned file. A file of the run that holds the name asked is renamed first, so
// that it gives the name up; in a ring of names (a to b, b to a) the first file steps aside under
// a temporary name until the others have moved.
void CBatchRenameMethod::Place(size_t index, std::vector<size_t>& placing)
{
    // Already renamed, for instance earlier as another file's holder; its result stands.
    if (m_plan[index].handled)
        return;
    if (m_plan[index].target.empty()) {
        m_plan[index].handled = true;
        return;
    }
    // placing holds the chain of files waiting for their holders, and meeting index in it means
    // the chain closed into a ring. Example a→b, b→a: Place(a) pushes a and calls Place(b), which
    // pushes b and calls Place(a). That call moves a to a temporary name and returns. b then takes
    // a's old name, and the first Place(a) moves a from the temporary name to b.
    for (size_t at : placing)
        if (at == index) {
            PlannedName& aside = m_plan[index];
            const std::wstring temp = m_pFileIO->TempNameBeside(aside.current.c_str()).GetString();
            if (MoveInFolder(aside.current, temp.c_str()) == ERROR_SUCCESS)
                aside.current = temp;
            return;
        }
    const std::wstring asked = m_plan[index].target;
    // A file whose target is its own current name has no holder to move.
    if (!PathsMatch(asked, m_plan[index].current)) {
        const size_t holder = HolderOf(asked, index);
        if (holder != std::wstring::npos) {
            placing.push_back(index);
            Place(holder, placing);
            placing.pop_back();
        }
    }

    PlannedName& planned = m_plan[index];
    const DWORD attributes = GetFileAttributesW(planned.current.c_str());
    // Folders get a unique folder name below, files a unique file name.
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A name taken by a file the run does not rename (nor wrote itself), or by one of the run that
    // could not give it up, is the user's to know.
    std::wstring remark;
    // No remark when the name's holder is a file this run produced, since m_names lists it.
    if (GetFileAttributesW(asked.c_str()) != INVALID_FILE_ATTRIBUTES && !PathsMatch(asked, planned.current) &&
        (!IsRunSource(asked) || FailedHolderOf(asked, index)) && m_names.Find(BrowserString(NameInPath(asked))).IsEnd()) {
        wchar_t text[MAX_PATH + 128] = {};
        _snwprintf(text, MAX_PATH + 127,
                   TranslateString(IsRunSource(asked) ? L"The name %s is taken by a file that could not be renamed"
                                                      : L"The name %s is taken by a file outside the selection"),
                   NameInPath(asked));
        remark = text;
    }
    // Marked handled before the move, so HolderOf no longer offers this entry, and FailedHolderOf
    // can see it once its result is set.
    planned.handled = true;
    // Filled by moveTo, it keeps the last name tried; both the failure branch and the success path
    // read it.
    wchar_t target[MAX_PATH] = {};
    // A name already taken, by the source itself too, gets the next tilde number.
    const auto moveTo = [&](const std::wstring& name) -> DWORD {
        wcsncpy(target, name.c_str(), MAX_PATH - 1);
        target[MAX_PATH - 1] = 0;
        if ((folder ? MakeUniqueDirName(target) : MakeUniqueFileName(target)) == UNIQUE_NAME_NO_ROOM)
            return ERROR_FILENAME_EXCED_RANGE;
        return ClaimUniqueName(target, folder, [this, &planned](const wchar_t* free) { return MoveInFolder(planned.current, free); });
    };
    const DWORD error = moveTo(asked);
    if (error != ERROR_SUCCESS) {
        // ERROR_CANT_ACCESS_FILE is worded as a link, as that text says.
        const wchar_t* why = error == ERROR_FILENAME_EXCED_RANGE ? L"No free name fits the folder"
                             : error == ERROR_CANT_ACCESS_FILE  ? L"It is a link: renaming it here would rename what it leads to."
                                                                : L"The file could not be renamed";
        // One that stepped aside goes back to its own name, or, when another file of the run took
        // that meanwhile, beside it under a tilde name; never left under the temporary name.
        if (!PathsMatch(planned.current, planned.source)) {
            if (MoveInFolder(planned.current, planned.source.c_str()) == ERROR_SUCCESS)
                planned.current = planned.source;
            else if (moveTo(planned.source) == ERROR_SUCCESS || moveTo(asked) == ERROR_SUCCESS)
                planned.current = target;
        }
        planned.result = BatchItemResult::Failed(why);
        // The reason says where the file now is, and newPath points there.
        if (!PathsMatch(planned.current, planned.source)) {
            wchar_t text[MAX_PATH + 256] = {};
            _snwprintf(text, MAX_PATH + 255, TranslateString(L"%s; the file is now %s"), TranslateString(why),
                       NameInPath(planned.current));
            planned.result = BatchItemResult::Failed(text);
            planned.result.newPath = planned.current;
        }
        return;
    }
    planned.current = target;
    // Recorded so that RenameFiles skips this name if it is handed over later.
    m_names.Insert(BrowserString(NameInPath(planned.current)));
    planned.result = BatchItemResult::Done();
    planned.result.newPath = target;
    // The report names the file by its old path: the remark names the name it was given.
    if (!remark.empty() && !PathsMatch(target, asked)) {
        wchar_t text[MAX_PATH * 2 + 256] = {};
        _snwprintf(text, MAX_PATH * 2 + 255, TranslateString(L"%s; the file is now %s"), remark.c_str(), NameInPath(target));
        remark = text;
    }
    // An empty remark leaves the reason empty for a plain success.
    planned.result.reason = remark;
}

DWORD CBatchRenameMethod::MoveInFolder(const std::wstring& source, const wchar_t* target) const
{
    ::SetLastError(ERROR_SUCCESS);
    // The last error is cleared before the move, so a failed Move that sets none reports
    // ERROR_GEN_FAILURE rather than an older code.
    if (m_pFileIO->Move(source.c_str(), target))
        return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

BatchItemResult CBatchRenameMethod::RenameFiles(int item, const wchar_t* path)
{
    // Pictures found inside a selected folder keep their names; only selected files change.
    if (!path || item < 0)
        return BatchItemResult::Skipped();
    size_t index = std::wstring::npos;
    for (size_t i = 0; i < m_plan.size() && index == std::wstring::npos; ++i)
        if (PathsMatch(m_plan[i].source, path))
            index = i;
    // Not found among the plan entries, which are matched by the full path.
    if (index == std::wstring::npos) {
        // Not planned: a name this run produced is not renamed again; another file is planned
        // as it comes.
        if (!m_names.Find(BrowserString(NameInPath(path))).IsEnd())
            return BatchItemResult::Skipped();
        // Planned now, so it takes the next number in the order the files arrive.
        index = AddPlanned(path);
    }
    // Each call starts a fresh chain.
    std::vector<size_t> placing;
    Place(index, placing);
    return m_plan[index].result;
}

CBatchRenameMethod& BatchRenameMethod()
{
    // A function-local static: one object for the program, built on the first call.
    static CBatchRenameMethod method;
    return method;
}
