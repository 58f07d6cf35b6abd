#pragma once
// The rename rules: a pattern of tags (old name, running number, date, time, MD5 digest) joined
// by a delimiter, and the batch task that gives each selected file its new name. One global
// object, loaded at program start and edited by the rename dialog.
#include <functional>
#include <string>
#include <vector>
#include "BatchResult.h"
#include "BrowserUtil.h"
#include "TimeValue.h"

class CFileIO;
class ProfileStore;
struct BatchListItem;

enum RENAME_TAG { RENAME_TAG_FILE_NAME, RENAME_TAG_NUMBER, RENAME_TAG_DATE, RENAME_TAG_TIME, RENAME_TAG_MD5, RENAME_TAG_COUNT };
enum RENAME_DATE_TYPE { RENAME_DATE_PHOTO, RENAME_DATE_FILE, RENAME_DATE_NOW };

// The preview's sample: it has no file, so its digest is shown as a placeholder.
extern const wchar_t kRenameSampleName[];

class CBatchRenameMethod {
public:
    typedef std::function<CTime()> Clock;

    CBatchRenameMethod();
    virtual ~CBatchRenameMethod() = default;
    virtual void LoadSetting(ProfileStore& profile);
    virtual void SaveSetting(ProfileStore& profile);

    // The tag words as the user reads them, "[File Name]" and so on; English until set. A pattern
    // may hold the English tags too, whatever the words.
    void SetTagWord(RENAME_TAG tag, const std::wstring& word);
    // A tag's English word, which the dialog translates.
    static const wchar_t* EnglishTagWord(RENAME_TAG tag);
    const std::wstring& TagText(RENAME_TAG tag) const { return m_tags[tag]; }

    // The next number back to the start number and the run's date and time texts from the clock.
    void StartRenameRun();
    // Why a new name could not be built.
    enum class NameFault { None, NoDigest, NoRoom };
    // The full path source would get; false when it cannot be built (no digest of the file, no
    // room for the name in MAX_PATH), with the fault in fault when given.
    bool BuildNewName(const wchar_t* source, std::wstring& target, NameFault* fault = nullptr);
    // Before the first picture of a run, every picture it will hand over, in order: the selected
    // files (item 0 or more) get their new names built here, together, so that a name one of them
    // gives up is free for another.
    void PlanRun(const std::vector<BatchListItem>& pictures);
    // The batch task: selected files only; newPath of the result holds the name given. A name
    // held by a file outside the run gives the next tilde name, and the result's reason says
    // which name was taken.
    BatchItemResult RenameFiles(int item, const wchar_t* path);

    PathSet m_names; // file names this run produced: never renamed twice
    std::wstring m_pattern;
    std::wstring m_delimiter = L"_";
    std::wstring m_dateText;
    std::wstring m_timeText;
    std::wstring m_removeString;
    std::wstring m_dateFormat = L"%Y-%m-%d";
    std::wstring m_timeFormat = L"%H-%M-%S";
    bool m_ignoreDateTimeChars = false; // trim digits, '-', '_', ' ' and '.' off both ends of the old title
    int m_dateType = RENAME_DATE_PHOTO;
    int m_patternIndex = 0;
    int m_delimiterIndex = 0;
    int m_dateFormatIndex = 0;
    int m_timeFormatIndex = 0;
    int m_startNumber = 1;
    int m_numberFormat = 0; // "%d", "%02d", "%03d", "%04d"
    int m_nextNumber = 1;
    Clock m_clock; // "now"; tests fix it
    // The file layer the renames go through: the local files; tests put their own in place.
    CFileIO* m_pFileIO;

private:
    bool DateAndTimeOf(const wchar_t* source, std::wstring& date, std::wstring& time) const;

    // One file of the run and the name it is to get.
    struct PlannedName {
        std::wstring source;  // the file as the list names it
        std::wstring current; // where it is now: beside, under a temporary name, while a ring of names turns
        std::wstring target;  // built; empty when it could not be
        bool handled = false;
        BatchItemResult result;
    };
    size_t AddPlanned(const std::wstring& source);
    // The planned file not yet renamed that sits at path; npos when none.
    size_t HolderOf(const std::wstring& path, size_t except) const;
    bool IsRunSource(const std::wstring& path) const;
    // Whether a file of the run that could not be renamed still holds path.
    bool FailedHolderOf(const std::wstring& path, size_t except) const;
    void Place(size_t index, std::vector<size_t>& placing);
    // Renames in the folder through the file layer: 0 on success, else the system's error.
    DWORD MoveInFolder(const std::wstring& source, const wchar_t* target) const;

    std::vector<PlannedName> m_plan;

    std::wstring m_tags[RENAME_TAG_COUNT];
};

// Makes a typed name safe as one file name in its folder: characters Windows refuses and
// control characters, trailing dots and blanks become '_', so "..\x" stays "..\x" no longer.
void MakeSafeFileName(std::wstring& name);

CBatchRenameMethod& BatchRenameMethod();
