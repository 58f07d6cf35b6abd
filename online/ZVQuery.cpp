/*
 * Checks a remote version file for a newer release and opens statistics pages at most once a day.
 * CheckUpdateStartup uses the registry timestamp and the query period to decide whether a check is
 * due, reads the language, records the time and starts one worker thread that runs
 * IsNewVersionExist. That worker fetches the INI text through ReadURLFile from each update base in
 * turn, compares versions, stores its findings under m_lock, saves the settings, and posts
 * WM_ZVQUERY_NEWVERSION when an installer is named. StopUpdateThread raises m_bStop and cancels
 * the download reached through m_pDownload before joining, and the destructor calls it. Statistics
 * and ActiveStatistics open hidden CStatHtmlView pages that delete themselves.
 */
#include "ZVQuery.h"
#include <cstdint>
#include <ctime>
#include "HttpDownload.h"
#include "INIFile.h"
#include "RegPath.h"
#include "ShellService.h"
#include "StatHtmlView.h"
#include "WStr.h"
#include "ZVUILibApp.h"

namespace {

// At most 4095 bytes are asked of DownloadToBuffer, so one element is always left for the
// terminator.
const int kVersionFileCapacity = 4096;

// A fetch of the update check; its progress reports are where a stop request reaches a
// download that had not yet begun when the request came.
class QueryDownload : public CHttpDownload {
public:
    // Holds a reference to the owner's stop flag, so the flag must outlive the download. Each one
    // lives inside a single ReadURLFile call, and the CZVQuery owns the flag.
    explicit QueryDownload(const std::atomic<bool>& stop) : m_stop(stop) { SetCallback(&Progress); }

private:
    static bool Progress(CHttpDownload* download, long, long)
    {
        // Covers a stop raised while StopUpdateThread still found m_pDownload null: the next
        // progress report of the new download cancels it.
        if (static_cast<QueryDownload*>(download)->m_stop.load())
            download->Cancel();
        return true;
    }
    const std::atomic<bool>& m_stop;
};

// One dotted part: a non-empty run of digits, read without overflow (leading zeros skipped).
bool ReadVersionPart(const wchar_t*& p, const wchar_t*& digits, int& length)
{
    // On success p is left on the dot or terminator, and digits skips leading zeros but keeps one.
    // For "007.2", digits points at "7" with length 1 and p at "."; for "000" it keeps the last
    // zero with length 1.
    const wchar_t* start = p;
    while (*p >= L'0' && *p <= L'9')
        ++p;
    // Fails on an empty part such as "1..2" and on a part followed by anything but a dot or the
    // end, such as "1a".
    if (p == start || (*p && *p != L'.'))
        return false;
    digits = start;
    while (digits < p - 1 && *digits == L'0')
        ++digits;
    length = int(p - digits);
    return true;
}

} // namespace

// True only when latest is strictly newer, part by part. Null reads as empty, and empty or
// malformed text gives false. When one text runs out while all parts so far are equal, the answer
// is false, so "1.2" against "1.2.1" is false.
bool CompareVersionText(const wchar_t* current, const wchar_t* latest)
{
    const wchar_t* a = current ? current : L"";
    const wchar_t* b = latest ? latest : L"";
    for (;;) {
        if (!*a || !*b)
            return false;
        const wchar_t *da, *db;
        int la, lb;
        if (!ReadVersionPart(a, da, la) || !ReadVersionPart(b, db, lb))
            return false;
        // Numbers of any length: the longer is larger, equal lengths compare digit by digit.
        int order = la - lb;
        for (int i = 0; order == 0 && i < la; ++i)
            order = int(da[i]) - int(db[i]);
        if (order != 0)
            return order < 0;
        // Steps over the dot; at the end of a text it stays on the terminator, so the next loop
        // returns false.
        if (*a)
            ++a;
        if (*b)
            ++b;
    }
}

bool IsUpdateCheckDue(int64_t lastCheck, int64_t now, int periodHours)
{
    // Not due only when the last check is recorded (positive), not in the future, and within the
    // period. With 24 hours, a check made 86400 seconds ago is not due and one made 86401 seconds
    // ago is. A clock set back makes it due.
    return !(lastCheck > 0 && lastCheck <= now && now - lastCheck <= int64_t(periodHours) * 3600);
}

// Appends "ver=" and the version as given: "a/b" becomes "a/b?ver=…", "a?x=1" becomes
// "a?x=1&ver=…", and "a?" or "a?x=1&" get no extra separator.
ALT::TString<wchar_t, 0, 8> MakeStatisticsUrl(const wchar_t* address, const wchar_t* version)
{
    ALT::TString<wchar_t, 0, 8> url(address);
    const int length = url.GetLength();
    const wchar_t last = length > 0 ? url.GetString()[length - 1] : 0;
    if (!WStrFindChar(url.GetString(), L'?'))
        url += L"?";
    else if (last != L'&' && last != L'?')
        url += L"&";
    url += L"ver=";
    url += version;
    return url;
}

CZVQuery::CZVQuery()
    : m_strVerFile("LTVerInfo.txt"), m_strVerFileCN("LTVerInfoCN.txt"), m_strRegRoot(L"HKCU\\Software\\Lumivo\\LumivoTools\\"),
      m_pfnOnline(&IsInternetConnected)
{
    // The thread is not started here; only CheckUpdateStartup starts it.
    m_strUpdateBase[0] = ZVQUERY_UPDATE_BASE1;
    m_strUpdateBase[1] = ZVQUERY_UPDATE_BASE2;
}

CZVQuery::CZVQuery(const CZVQuery& other)
{
    // Copies settings and findings only; the copy's thread, stop flag and m_pDownload keep their
    // defaults.
    CopyFrom(other);
}

CZVQuery& CZVQuery::operator=(const CZVQuery& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CZVQuery::~CZVQuery()
{
    // Joining here keeps the worker, whose lambda captured this, from outliving the object.
    StopUpdateThread();
}

// The settings and findings, not the thread: a copy starts its own checks.
void CZVQuery::CopyFrom(const CZVQuery& other)
{
    std::unique_lock<std::mutex> theirs(other.m_lock, std::defer_lock);
    std::unique_lock<std::mutex> mine(m_lock, std::defer_lock);
    // std::lock takes both mutexes without deadlock, even when two objects are copied into each
    // other at once on different threads.
    std::lock(theirs, mine);
    m_hMainWnd = other.m_hMainWnd;
    m_nQueryPeriod = other.m_nQueryPeriod;
    m_strVerFile = other.m_strVerFile;
    m_strVerFileCN = other.m_strVerFileCN;
    m_strRegRoot = other.m_strRegRoot;
    m_strDailyUseStat = other.m_strDailyUseStat;
    m_strFirstUseStat = other.m_strFirstUseStat;
    WStrCopyN(m_szLatestVersion, other.m_szLatestVersion, 256);
    WStrCopyN(m_szLatestURL, other.m_szLatestURL, 256);
    WStrCopyN(m_szLatestEXE, other.m_szLatestEXE, 256);
    WStrCopyN(m_szLatestInfo, other.m_szLatestInfo, 256);
    m_strUpdateBase[0] = other.m_strUpdateBase[0];
    m_strUpdateBase[1] = other.m_strUpdateBase[1];
    m_strLanguage = other.m_strLanguage;
    m_bLanguageFixed = other.m_bLanguageFixed;
    m_pfnOnline = other.m_pfnOnline;
}

void CZVQuery::StopUpdateThread()
{
    // Raised before the cancel, so a download that begins after the lock is released still sees
    // it, through ReadURLFile's check or QueryDownload's progress reports.
    m_bStop = true;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_pDownload)
            m_pDownload->Cancel();
    }
    if (m_thread.joinable())
        m_thread.join();
    // Lowered after the join so that a later CheckUpdateStartup can run a new worker.
    m_bStop = false;
}

void CZVQuery::WaitUpdateThread()
{
    // Does not raise the stop flag, so it can block for the whole download.
    if (m_thread.joinable())
        m_thread.join();
}

void CZVQuery::SetMainWnd(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hMainWnd = hwnd;
}

void CZVQuery::SetUpdateBases(const char* first, const char* second)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_strUpdateBase[0] = first ? first : "";
    m_strUpdateBase[1] = second ? second : "";
}

void CZVQuery::SetRegistryRoot(const wchar_t* root)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_strRegRoot = root;
}

void CZVQuery::SetLanguageName(const wchar_t* name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A null name lets CheckUpdateStartup read the interface's language again at the next start.
    m_bLanguageFixed = name != nullptr;
    m_strLanguage = name;
}

void CZVQuery::SetOnlineTest(OnlineTest test)
{
    // No lock: only CheckUpdateStartup and Statistics read the test, on the caller's thread, never
    // the worker.
    m_pfnOnline = test ? test : &IsInternetConnected;
}

CZVQuery::StringW CZVQuery::RegPath(const wchar_t* value) const
{
    // Joins the root and a value name; the default root ends in a backslash for this.
    return m_strRegRoot + value;
}

void CZVQuery::LoadSetting()
{
    std::lock_guard<std::mutex> guard(m_lock);
    DWORD period = DWORD(m_nQueryPeriod);
    // The period in force is both the starting value and the default when the registry holds none.
    RegQueryDWord(RegPath(L"QueryPeriod").GetString(), period, period);
    // A value edited past the range of a period keeps the one in force.
    if (period <= DWORD(INT32_MAX))
        m_nQueryPeriod = int32_t(period);
    // A missing value leaves the string as it was, since the current text is passed as the
    // default.
    RegQueryString(RegPath(L"DailyUseStat").GetString(), m_strDailyUseStat, m_strDailyUseStat.GetString());
    RegQueryString(RegPath(L"FirstUseStat").GetString(), m_strFirstUseStat, m_strFirstUseStat.GetString());
}

void CZVQuery::SaveSetting()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const DWORD period = DWORD(m_nQueryPeriod);
    // Called by the worker after each successful read of the version file. The REG_SZ sizes are in
    // bytes and include the terminator.
    RegSetPath(RegPath(L"QueryPeriod").GetString(), &period, REG_DWORD, sizeof(period));
    RegSetPath(RegPath(L"DailyUseStat").GetString(), m_strDailyUseStat.GetString(), REG_SZ,
               DWORD(m_strDailyUseStat.GetLength() + 1) * sizeof(wchar_t));
    RegSetPath(RegPath(L"FirstUseStat").GetString(), m_strFirstUseStat.GetString(), REG_SZ,
               DWORD(m_strFirstUseStat.GetLength() + 1) * sizeof(wchar_t));
}

void CZVQuery::CheckUpdateStartup()
{
    int64_t lastCheck = 0;
    // A missing value or one of the wrong size counts as never checked, which makes a check due.
    if (RegQueryPath(RegPath(L"LastCheckUpdate").GetString(), &lastCheck, sizeof(lastCheck)) != sizeof(lastCheck))
        lastCheck = 0;
    const int64_t now = int64_t(_time64(nullptr));
    int period;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Read under the lock because the worker may write it.
        period = m_nQueryPeriod;
    }
    if (!IsUpdateCheckDue(lastCheck, now, period))
        return;
    {
        // Taken here, on the interface's thread, which is the one that changes the language.
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bLanguageFixed)
            m_strLanguage = GetLanguageName(false);
    }
    // Offline nothing is recorded, so the check runs at the next start.
    if (!m_pfnOnline())
        return;
    // Recorded before the worker starts, so even a failed download waits a full period before the
    // next try.
    RegSetPath(RegPath(L"LastCheckUpdate").GetString(), &now, REG_QWORD, sizeof(now));
    // An earlier worker is stopped and joined before m_thread is reassigned, because assigning
    // over a joinable std::thread calls std::terminate.
    StopUpdateThread();
    m_thread = std::thread([this] { CheckUpdateThread(); });
}

void CZVQuery::CheckUpdateThread()
{
    try {
        // Exceptions are swallowed because one escaping a std::thread's function calls
        // std::terminate.
        IsNewVersionExist();
    } catch (...) {
    }
}

bool CZVQuery::IsNewVersionExist()
{
    // Returns true only when the latest version is newer and names a non-empty installer. The
    // period, the statistics URLs and the latest version are stored whenever the file reads, newer
    // or not.
    StringA fileName;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The Chinese release notes are published in the file named for them.
        const bool chinese = WStrFind(m_strLanguage.GetString(), L"Chinese") != nullptr;
        fileName = chinese ? m_strVerFileCN : m_strVerFile;
    }
    char buffer[kVersionFileCapacity] = {};
    // A nonzero result (both bases failed, none tried, or a stop) ends the check with nothing
    // changed.
    if (ReadURLFile(buffer, fileName.GetString(), kVersionFileCapacity) != 0)
        return false;
    CINIFile ini;
    ini.AppendText(buffer, uint32_t(AStrLen(buffer)));
    wchar_t latest[256];
    if (!ini.GetString(latest, L"Update", L"LatestVersion", 256))
        return false;

    // Everything is read into locals first, so the lock is held only while storing.
    const int period = ini.GetUpdatePeriod();
    wchar_t daily[1024], first[1024];
    const bool hasDaily = ini.GetString(daily, L"URL", L"DailyUseStat", 1024);
    const bool hasFirst = ini.GetString(first, L"URL", L"FirstUseStat", 1024);
    wchar_t url[256], exe[256], info[256];
    const bool newer = CompareVersionText(ZVQUERY_CURRENT_VERSION_W, latest);
    // The installer counts only for a newer release with a non-empty entry, and only then is its
    // info read.
    const bool hasExe = newer && ini.GetString(exe, L"URL", L"LatestEXE", 256) && exe[0];
    if (newer) {
        ini.GetString(url, L"URL", L"LatestURL", 256);
        if (hasExe)
            ini.GetString(info, L"URL", L"LatestInfo", 256);
    }
    HWND target = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A period below zero would make every start check again: the one in force stays.
        if (period >= 0)
            m_nQueryPeriod = period;
        if (hasDaily)
            m_strDailyUseStat = daily;
        if (hasFirst)
            m_strFirstUseStat = first;
        WStrCopyN(m_szLatestVersion, latest, 256);
        if (newer)
            WStrCopyN(m_szLatestURL, url, 256);
        if (hasExe) {
            WStrCopyN(m_szLatestEXE, exe, 256);
            WStrCopyN(m_szLatestInfo, info, 256);
        }
        // Copied under the lock and used after it, so the post does not hold the mutex.
        target = m_hMainWnd;
    }
    // Called outside the scope above because SaveSetting takes m_lock itself and std::mutex is not
    // recursive.
    SaveSetting();
    if (!hasExe)
        return false;
    // Posted rather than sent, so the worker never waits for the interface thread; IsWindow skips
    // a window that has closed.
    if (target && IsWindow(target))
        PostMessageW(target, WM_ZVQUERY_NEWVERSION, 0, 0);
    return true;
}

int CZVQuery::ReadURLFile(char* buffer, const char* fileName, int capacity)
{
    // Returns 0 with a terminated buffer on the first success, -1 when no base was tried, and
    // otherwise the last download's GetResult.
    if (!buffer || capacity < 1)
        return -1;
    buffer[0] = 0;
    StringA bases[2];
    {
        std::lock_guard<std::mutex> guard(m_lock);
        bases[0] = m_strUpdateBase[0];
        bases[1] = m_strUpdateBase[1];
    }
    int result = -1;
    for (const StringA& base : bases) {
        // An empty base is skipped, and so is every base once a stop is raised.
        if (base.IsEmpty() || m_bStop)
            continue;
        const StringA url = base + fileName;
        // A URL longer than 1023 characters is skipped, not shortened.
        if (url.GetLength() > 1023)
            continue;
        // Lives on this frame, and m_pDownload points at it only between the two locked blocks, so
        // StopUpdateThread's Cancel never reaches a download that has ended.
        QueryDownload download(m_bStop);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_pDownload = &download;
        }
        unsigned received = 0;
        // One byte is kept for the terminator that the INI reader relies on.
        const int code = download.DownloadToBuffer(url.GetString(), buffer, unsigned(capacity - 1), &received);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_pDownload = nullptr;
        }
        if (code == 0) {
            // Clamped in case received exceeds the buffer: with 4096, the index is at most 4095.
            buffer[received < unsigned(capacity) ? received : capacity - 1] = 0;
            return 0;
        }
        buffer[0] = 0;
        result = download.GetResult();
    }
    return result;
}

void CZVQuery::Statistics()
{
    // Runs once per local calendar day: the "YYYY-MM-DD" text is compared with LastUse and
    // recorded only when online. An empty LastUse marks the first use.
    wchar_t today[32] = {};
    const __time64_t now = _time64(nullptr);
    struct tm local;
    if (_localtime64_s(&local, &now) != 0)
        return;
    wcsftime(today, 32, L"%Y-%m-%d", &local);
    StringW lastUse;
    RegQueryString(RegPath(L"LastUse").GetString(), lastUse, L"");
    if (lastUse == today || !m_pfnOnline())
        return;
    // Recorded before the pages open, so a page that fails does not cause another try on the same
    // day.
    RegSetPath(RegPath(L"LastUse").GetString(), today, REG_SZ, DWORD(WStrLen(today) + 1) * sizeof(wchar_t));
    ActiveStatistics(lastUse.IsEmpty());
}

void CZVQuery::ActiveStatistics(bool firstUse)
{
    // Copies are taken through the locking getters, so no lock is held while views are made.
    const StringW first = GetFirstUseStat();
    const StringW daily = GetDailyUseStat();
    if (firstUse && !first.IsEmpty())
        InvokeStatisticsURL(first.GetString());
    if (!daily.IsEmpty())
        InvokeStatisticsURL(daily.GetString());
}

void CZVQuery::InvokeStatisticsURL(const wchar_t* address)
{
    HWND owner;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        owner = m_hMainWnd;
    }
    // A null owner makes Active delete the view and return false.
    const StringW url = MakeStatisticsUrl(address, ZVQUERY_CURRENT_VERSION_W);
    // The view deletes itself once its page is done, and at once when it cannot be made.
    (new CStatHtmlView(owner))->Active(url.GetString());
}

int CZVQuery::GetQueryPeriod() const
{
    // Each getter returns a copy made under m_lock, because the worker writes these fields.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nQueryPeriod;
}

CZVQuery::StringW CZVQuery::GetLatestVersion() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return StringW(m_szLatestVersion);
}

CZVQuery::StringW CZVQuery::GetLatestURL() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return StringW(m_szLatestURL);
}

CZVQuery::StringW CZVQuery::GetLatestEXE() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return StringW(m_szLatestEXE);
}

CZVQuery::StringW CZVQuery::GetLatestInfo() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return StringW(m_szLatestInfo);
}

CZVQuery::StringW CZVQuery::GetDailyUseStat() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strDailyUseStat;
}

CZVQuery::StringW CZVQuery::GetFirstUseStat() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strFirstUseStat;
}
