/*
 * Keeps the batch dialogs' settings in the application profile. AppProfile returns one store that
 * reads and writes through the MFC application object, and uses the fallbacks when there is none.
 * BatchConvertSettings loads its values under a section, replacing out-of-range ones, and saves
 * them back. Also holds the output picture types, the slider steps, and the checking and making of
 * an output folder.
 */
#include "BatchSettings.h"
#include "AppFrame.h"
#include "LocalFileIO.h"

namespace {

class AppProfileStore : public ProfileStore {
public:
    int GetInt(const wchar_t* section, const wchar_t* name, int fallback) override
    {
        CWinApp* app = AfxGetApp();
        // Without an application object, reads return the fallback and writes are dropped.
        return app ? int(app->GetProfileInt(section, name, fallback)) : fallback;
    }
    void WriteInt(const wchar_t* section, const wchar_t* name, int value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(section, name, value);
    }
    std::wstring GetString(const wchar_t* section, const wchar_t* name, const wchar_t* fallback) override
    {
        CWinApp* app = AfxGetApp();
        if (!app)
            return fallback;
        const CString value = app->GetProfileString(section, name, fallback);
        return std::wstring(static_cast<const wchar_t*>(value));
    }
    void WriteString(const wchar_t* section, const wchar_t* name, const wchar_t* value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(section, name, value);
    }
};

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

ProfileStore& AppProfile()
{
    static AppProfileStore store;
    return store;
}

// FileType stores an index into this table.
const BatchImageType kBatchImageTypes[kBatchImageTypeCount] = {
    {L"JPG", L"jpg", 3},
    {L"WebP", L"webp", 21},
    {L"PNG", L"png", 4},
    {L"BMP", L"bmp", 1},
    {L"GIF", L"gif", 2},
};

const BatchImageType& BatchImageTypeAt(int index)
{
    // An index out of range gives the first row, JPG.
    return kBatchImageTypes[index >= 0 && index < kBatchImageTypeCount ? index : 0];
}

bool BatchImageTypeHasQuality(int index)
{
    // Indexes 2 to 4 (PNG, BMP, GIF) have no quality. 0, 1 and any out-of-range index count as
    // having one.
    return !(index >= 2 && index < kBatchImageTypeCount);
}

const int kResolutionSteps[kResolutionStepCount] = {640, 800, 1024, 1200, 1600, 1920, 2400};
const int kQualitySteps[kQualityStepCount] = {0, 40, 50, 60, 70, 80, 90, 100};

// Gives the first step at or above value, else the last. Example with kResolutionSteps: 1000 gives
// 2 (1024), and 3000 gives 6.
int StepPosition(const int* steps, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (steps[i] >= value)
            return i;
    return count - 1;
}

const wchar_t kConvertSection[] = L"BatchConvert";
const wchar_t kOptimizeSection[] = L"BatchOptimize";

void BatchConvertSettings::Load(ProfileStore& profile, const wchar_t* section, int typeCount)
{
    *this = BatchConvertSettings();
    // Load first resets every field to its default, so a missing key keeps the default.
    quality = Clamp(profile.GetInt(section, L"Quality", quality), 0, 100);
    // A limit of 0 would make every picture empty; keep the defaults then.
    const int width = profile.GetInt(section, L"MaxWidth", maxWidth);
    const int height = profile.GetInt(section, L"MaxHeight", maxHeight);
    if (width > 0)
        maxWidth = width;
    if (height > 0)
        maxHeight = height;
    limitSize = profile.GetInt(section, L"MaxLimit", 1) != 0;
    // Only a stored 1 means overwrite; any other value reads as 0.
    overwriteOriginal = profile.GetInt(section, L"OutputType", 0) == 1 ? 1 : 0;
    const int type = profile.GetInt(section, L"FileType", 0);
    fileType = type >= 0 && type < typeCount ? type : 0;
    removeExif = profile.GetInt(section, L"RemoveEXIF", 0) != 0;
}

void BatchConvertSettings::Save(ProfileStore& profile, const wchar_t* section) const
{
    profile.WriteInt(section, L"Quality", quality);
    profile.WriteInt(section, L"MaxWidth", maxWidth);
    profile.WriteInt(section, L"MaxHeight", maxHeight);
    profile.WriteInt(section, L"MaxLimit", limitSize ? 1 : 0);
    profile.WriteInt(section, L"OutputType", overwriteOriginal);
    profile.WriteInt(section, L"FileType", fileType);
    // Compares the text of the section, so RemoveEXIF is written only under the optimize section.
    if (section == std::wstring(kOptimizeSection))
        profile.WriteInt(section, L"RemoveEXIF", removeExif ? 1 : 0);
}

const wchar_t* CheckOutputFolder(const std::wstring& folder)
{
    // A full path: a drive and its backslash, or a share.
    const bool drive = folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/') &&
                       ((folder[0] >= L'A' && folder[0] <= L'Z') || (folder[0] >= L'a' && folder[0] <= L'z'));
    // A relative path is refused: "C:\x" and "C:/x" pass as drives, "\\server\share" as a share.
    const bool share = folder.size() > 2 && folder[0] == L'\\' && folder[1] == L'\\';
    if (!drive && !share)
        return L"Fail to create folder";
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // An existing folder is fine unless its read-only attribute is set.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return (attributes & FILE_ATTRIBUTE_READONLY) ? L"Folder is readonly" : nullptr;
    // To be made: what is there of the path must be folders.
    std::wstring part = folder;
    // Climbs parent by parent; the first one that exists must be a folder. Example "C:\a\b":
    // "C:\a" is checked, then the next slash is at 2, which is below 3, and the walk ends with
    // success.
    for (;;) {
        const size_t slash = part.find_last_of(L"\\/");
        if (slash == std::wstring::npos || slash < 3)
            return nullptr;
        part.resize(slash);
        const DWORD above = GetFileAttributesW(part.c_str());
        if (above != INVALID_FILE_ATTRIBUTES)
            return (above & FILE_ATTRIBUTE_DIRECTORY) ? nullptr : L"Fail to create folder";
    }
}

const wchar_t* PrepareOutputFolder(const std::wstring& folder)
{
    if (const wchar_t* problem = CheckOutputFolder(folder))
        return problem;
    // The tree is made only when the folder is not there yet.
    return GetLocalFileIO().IsDir(folder.c_str()) || GetLocalFileIO().MakeDirTree(folder.c_str())
               ? nullptr
               : L"Fail to create folder";
}
