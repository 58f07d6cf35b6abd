// Feeds one reader damaged variants of a corpus of valid inputs, from a fixed seed:
//   fuzz_driver.exe READER --corpus FILE... [--seed N] [--first N] [--count N] [--seconds N] [--keep DIR]
// Variants are numbered from --first (0 unless set), so that several processes sweeping one
// reader with seeds of their own number theirs apart. With --as-is the corpus files are fed once
// each, unchanged: a kept input replayed.
// Readers: picture, exif, xml, ini, packed, project, language, list (see kReaders), and model,
// online, clipboard, drop, registry, thumbnail (FuzzReaders.cpp). Before each
// variant the input is written to KEEP\current.bin, so that a crash or a hang (which the caller's
// time bound ends) leaves the input that caused it. A variant that breaks a reader's promise without crashing is
// kept as KEEP\failure-N.bin, and so is one that takes more memory than the cap (--memory, 256 MB
// unless set) or changes a file or folder outside the driver's working folder (see OutsideFolders).
// The last line reports runs, failures and the slowest input.
#include <windows.h>
#include <lzo/lzo1x.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "CxMemFile.h"
#include "ExifReader.h"
#include "FuzzDriver.h"
#include "INIFile.h"
#include "ImageFile.h"
#include "KQCmdUI.h"
#include "LangTable.h"
#include "LayerDocument.h"
#include "ShapeSettings.h"
#include "WordArtInfo.h"
#include "LocalFileIO.h"
#include "MemoryWatch.h"
#include "Mutator.h"
#include "Win32Owners.h"
#include "XmlDocument.h"
#include "ZVImage.h"
#include "ZipArchive.h"

using namespace fuzz;

namespace {

// Pictures: loaded whole or not at all, and a loaded picture saves again.
std::string ReadPicture(const std::string& bytes, size_t variant)
{
    CZVImage image;
    if (variant % 3 == 1)
        image.SetRetreiveAllFrames(true);
    if (variant % 3 == 2)
        image.SetShrinkOnLoad(16, 16);
    if (!image.Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()), 0))
        return image.IsValid() ? "a failed load left a picture" : "";
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return "a successful load made no picture";
    volatile BYTE last = image.GetBits(image.GetHeight() - 1)[image.GetEffWidth() - 1];
    (void)last;
    CxMemFile out;
    if (!image.Encode(out, CXIMAGE_FORMAT_PNG))
        return "a loaded picture does not save again";
    return "";
}

std::string ReadExif(const std::string& bytes, size_t)
{
    CX_IMAGE_EXIFINFO info = {};
    zvimage::ParseExif(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), info);
    std::vector<BYTE> block(bytes.begin(), bytes.end());
    zvimage::RewriteExif(block, 1 + int(bytes.size() % 8));
    return "";
}

// Every string of the tree lies inside the text buffer and ends there.
std::string ReadXml(const std::string& bytes, size_t)
{
    XmlDocument document;
    if (!XmlParseBuffer(&document, bytes.data(), bytes.size()))
        return document.children.empty() ? "" : "a failed parse left a tree";
    const wchar_t* begin = document.buffer.get();
    const wchar_t* end = begin + bytes.size() + 1;
    std::string broken;
    auto check = [&](const wchar_t* p) {
        if (p >= begin && p < end ? wcsnlen(p, size_t(end - p)) == size_t(end - p) : *p != 0)
            broken = "a string of the tree runs outside the text";
    };
    std::vector<const XmlNode*> stack = {&document};
    while (!stack.empty() && broken.empty()) {
        const XmlNode* node = stack.back();
        stack.pop_back();
        check(node->name);
        check(node->value);
        for (const XmlAttribute& attribute : node->attributes) {
            check(attribute.name);
            check(attribute.value);
        }
        for (const XmlNode& child : node->children) {
            if (child.parent != node)
                broken = "a node has the wrong parent";
            stack.push_back(&child);
        }
    }
    return broken;
}

// Settings read, written and read again give the same text.
std::string ReadIni(const std::string& bytes, size_t)
{
    CINIFile first;
    first.AppendText(bytes.data(), uint32_t(bytes.size()));
    first.GetUpdatePeriod();
    ALT::TString<char, 0, 4096> once;
    first.WriteText(once);
    CINIFile second;
    second.AppendText(once.GetString(), uint32_t(once.GetLength()));
    ALT::TString<char, 0, 4096> twice;
    second.WriteText(twice);
    return strcmp(once.GetString(), twice.GetString()) == 0 ? "" : "written settings read back differently";
}

// Packed blocks (the thumbnail cache's pictures): whole at the size asked, or nothing.
std::string ReadPacked(const std::string& bytes, size_t variant)
{
    // The first four bytes of a corpus block carry the unpacked size the caller would ask for.
    if (bytes.size() < 4)
        return "";
    uint32_t size = 0;
    memcpy(&size, bytes.data(), 4);
    size %= 1u << 24;
    if (variant % 5 == 0)
        size += uint32_t(variant % 9) - 4;
    std::vector<uint8_t> exact(bytes.begin() + 4, bytes.end());
    CImageFile image;
    if (image.LoadMemory(size, exact.data(), true, uint32_t(exact.size())))
        return image.GetSize() == size ? "" : "a loaded block has the wrong size";
    return image.GetMemory() == nullptr ? "" : "a failed load kept memory";
}

// Projects (.kqd), opened as the editor opens them: read straight from the archive. A project
// loads whole or not at all, and a loaded project saves again.
std::string ReadProject(const std::string& bytes, size_t)
{
    const std::wstring archive = WorkFolder() + L"\\in.kqd", saved = WorkFolder() + L"\\out.kqd";
    WriteAll(archive, bytes);
    UnzipLimits limits;
    limits.maxEntryBytes = 64u << 20;
    limits.maxTotalBytes = 256u << 20;
    std::string broken;
    CLayerDocument doc;
    doc.viewRect = RECT{0, 0, 800, 600};
    if (!doc.LoadProjectArchive(archive.c_str(), limits)) {
        if (!doc.layers.layers.empty())
            broken = "a failed load left layers";
    } else if (doc.layers.layers.empty()) {
        broken = "a loaded project has no layers";
    } else if (!doc.SaveProject(saved.c_str())) {
        broken = "a loaded project does not save again";
    }
    ::DeleteFileW(saved.c_str());
    ::DeleteFileW(archive.c_str());
    return broken;
}

// A picture of the corpus made into a project: every other one of one layer, the others with
// a picture, a text and a shape layer above it as well.
std::string PictureProject(const std::string& picture)
{
    static int made = 0;
    CZVImage image;
    if (!image.Decode(reinterpret_cast<const BYTE*>(picture.data()), DWORD(picture.size()), 0))
        return "";
    const std::wstring path = WorkFolder() + L"\\seed.kqd";
    CLayerDocument doc;
    doc.viewRect = RECT{0, 0, 800, 600};
    if (!doc.OpenImage(image))
        return "";
    if (made++ % 2 == 1) {
        CZVImage small(image);
        small.Resample(std::max<DWORD>(image.GetWidth() / 2, 1), std::max<DWORD>(image.GetHeight() / 2, 1));
        CWordArtInfo text;
        text.m_strText = L"Ab";
        ShapeSettings shape;
        shape.width = 30;
        shape.height = 20;
        if (!doc.AddImageLayer(small, FALSE) || !doc.AddTextLayer(text) || !doc.AddShapeLayer(shape))
            return "";
    }
    if (!doc.SaveProject(path.c_str()))
        return "";
    std::string bytes = ReadAll(path);
    ::DeleteFileW(path.c_str());
    return bytes;
}

// A language file and the language list: every translation read is found again by its text,
// and the list's entries have names.
std::string ReadLanguage(const std::string& bytes, size_t)
{
    CLangTable table;
    if (table.ParseLanguageFile(bytes.data(), bytes.size())) {
        for (auto it = table.m_translations.Begin(); !it.IsEnd(); it.Next())
            if (!table.Lookup(it.GetKey().GetString()))
                return "a translation is not found by its text";
    }
    const std::wstring list = WorkFolder() + L"\\Language.lst";
    WriteAll(list, bytes);
    if (table.LoadLanguageList(list.c_str())) {
        for (auto it = table.m_languages.Begin(); !it.IsEnd(); it.Next())
            if (!table.FindLanguage(it.GetValue().name.GetString()) && !it.GetValue().name.IsEmpty())
                return "a listed language is not found by its name";
        table.ResolveAuto(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
        table.ResolveAuto(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    }
    ::DeleteFileW(list.c_str());
    return "";
}

// The editor's list file ("-il"): a UTF-16 text with its byte-order mark gives its lines, none
// of them empty, and is removed once read from the temporary folder; another file leaves no list.
std::string ReadList(const std::string& bytes, size_t)
{
    const std::wstring list = WorkFolder() + L"\\pictures.txt";
    WriteAll(list, bytes);
    CKQCmdUI cmd;
    if (!cmd.ReadListFile(list.c_str())) {
        ::DeleteFileW(list.c_str());
        return cmd.m_fileList.GetCount() == 0 ? "" : "a refused list file left names";
    }
    for (auto it = cmd.m_fileList.Begin(); it != cmd.m_fileList.End(); it.Next())
        if (it.Get().IsEmpty())
            return "the list has an empty line";
    return Exists(list) ? "a read list was left in the temporary folder" : "";
}

// The EXIF block of a JPEG: the bytes after "Exif\0\0" of its APP1 segment.
std::string ExifBlock(const std::string& jpeg)
{
    const size_t at = jpeg.find(std::string("Exif\0\0", 6));
    if (at == std::string::npos || at < 4)
        return "";
    const size_t length = (uint8_t(jpeg[at - 2]) << 8) | uint8_t(jpeg[at - 1]);
    return length > 8 ? jpeg.substr(at + 6, std::min(length - 8, jpeg.size() - at - 6)) : "";
}

// A plain text made into a packed block behind its unpacked size.
std::string PackedBlock(const std::string& plain)
{
    std::string block(4 + plain.size() + plain.size() / 16 + 67, '\0');
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint packed = 0;
    lzo1x_1_compress(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                     reinterpret_cast<uint8_t*>(&block[4]), &packed, work.data());
    const uint32_t size = uint32_t(plain.size());
    memcpy(&block[0], &size, 4);
    block.resize(4 + packed);
    return block;
}

const ReaderEntry kReaders[] = {
    {"picture", ReadPicture, nullptr},
    {"exif", ReadExif, ExifBlock},
    {"xml", ReadXml, nullptr},
    {"ini", ReadIni, nullptr},
    {"packed", ReadPacked, PackedBlock},
    {"project", ReadProject, PictureProject},
    {"language", ReadLanguage, nullptr},
    {"list", ReadList, nullptr},
};

// What a reader may not change: the entries of the driver's folder and of the working folder,
// where every reader removes what it made, of the drive's root, of the current folder and of the
// folder where inputs are kept. Files with their size and time, so that a file written over
// shows too.
using FolderState = std::set<std::wstring>;

// The folders stay open and are listed again from their start at each look: opening a folder by
// its path costs Wine far more than listing it, and the look runs twice a variant. Wine lists an
// open folder's names as they were at its first listing (only sizes and times are read again),
// so a folder whose own time moved (an entry came or went) is opened afresh.
class OutsideFolders {
public:
    // OWN: the driver's own file among them, which it writes at every variant.
    OutsideFolders(const std::wstring& keep, const std::wstring& own) : m_own(own)
    {
        wchar_t current[MAX_PATH + 1] = {};
        ::GetCurrentDirectoryW(MAX_PATH, current);
        for (const std::wstring& folder : {DriverFolder(), WorkFolder(), std::wstring(L"C:"), std::wstring(current), keep})
            m_folders.push_back({folder, win32::FileHandle(), -1});
    }

    // The state now. Now and then Wine leaves entries of the drive's root out of listings for a
    // while (a handful of times in a million looks, on a busy machine, even from handles opened
    // afresh), so a look that differs from the last is taken again, with the folders opened
    // afresh, for about a second: a change is one that no look in that time undoes.
    FolderState State(const FolderState& last)
    {
        FolderState now = Look(false);
        for (DWORD pause : {0, 10, 50, 100, 200, 300, 400}) {
            if (now == last)
                break;
            ::Sleep(pause);
            now = Look(true);
        }
        return now;
    }
    // The state once two looks agree, after the driver itself changed the folders.
    FolderState Settled()
    {
        FolderState now = Look(true);
        for (int again = 0; again < 5; ++again) {
            FolderState next = Look(true);
            if (next == now)
                break;
            now = std::move(next);
        }
        return now;
    }

private:
    struct Folder {
        std::wstring path;
        win32::FileHandle handle;
        LONGLONG written;
    };

    FolderState Look(bool afresh)
    {
        FolderState state;
        for (Folder& folder : m_folders) {
            if (afresh)
                folder.handle.Reset();
            AddEntries(state, folder);
        }
        return state;
    }

    static LONGLONG WriteTime(const win32::FileHandle& handle)
    {
        FILE_BASIC_INFO info = {};
        if (!handle.IsValid() || !::GetFileInformationByHandleEx(handle.Get(), FileBasicInfo, &info, sizeof info))
            return -1;
        return info.LastWriteTime.QuadPart;
    }

    void AddEntries(FolderState& state, Folder& folder) const
    {
        const LONGLONG written = WriteTime(folder.handle);
        if (written < 0 || written != folder.written) {
            folder.handle.Reset(::CreateFileW((folder.path + L"\\").c_str(), FILE_LIST_DIRECTORY,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            folder.written = WriteTime(folder.handle);
        }
        if (!folder.handle.IsValid())
            return;
        alignas(8) BYTE buffer[64 * 1024];
        for (auto kind = FileFullDirectoryRestartInfo;
             ::GetFileInformationByHandleEx(folder.handle.Get(), kind, buffer, sizeof buffer);
             kind = FileFullDirectoryInfo) {
            for (const BYTE* at = buffer;;) {
                const auto* found = reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
                const std::wstring name(found->FileName, found->FileNameLength / sizeof(wchar_t));
                std::wstring entry = folder.path + L"\\" + name;
                if (name != L"." && name != L".." && entry != m_own) {
                    if (!(found->FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                        entry += L" " + std::to_wstring(found->EndOfFile.QuadPart) + L" " +
                                 std::to_wstring(found->LastWriteTime.QuadPart);
                    state.insert(entry);
                }
                if (!found->NextEntryOffset)
                    break;
                at += found->NextEntryOffset;
            }
        }
    }

    std::wstring m_own;
    std::vector<Folder> m_folders;
};

// The input of the running variant, in KEEP\current.bin, so that a crash or a hang leaves it:
// written in place through a handle kept open, as creating the file again costs Wine a few
// milliseconds; removed when the sweep ends.
class CurrentInput {
public:
    explicit CurrentInput(const std::wstring& keep)
        : m_path(keep + L"\\current.bin"),
          m_file(::CreateFileW(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~CurrentInput()
    {
        m_file.Reset();
        ::DeleteFileW(m_path.c_str());
    }

    const std::wstring& Path() const { return m_path; }
    void Put(const std::string& bytes)
    {
        OVERLAPPED start = {};
        DWORD written = 0;
        ::WriteFile(m_file.Get(), bytes.data(), DWORD(bytes.size()), &written, &start);
        LARGE_INTEGER end;
        end.QuadPart = LONGLONG(bytes.size());
        ::SetFilePointerEx(m_file.Get(), end, nullptr, FILE_BEGIN);
        ::SetEndOfFile(m_file.Get());
    }

private:
    std::wstring m_path;
    win32::FileHandle m_file;
};

// The first entry that one state has and the other has not.
std::wstring FirstChange(const FolderState& before, const FolderState& after)
{
    for (const std::wstring& entry : after)
        if (!before.count(entry))
            return entry;
    for (const std::wstring& entry : before)
        if (!after.count(entry))
            return entry + L" (gone)";
    return L"";
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

namespace fuzz {

// The driver's own folder under the temporary folder, and in it the working folder, which the
// process takes as its temporary folder: whatever a reader puts there stays in the driver's
// folder, beside no other program's files.
const std::wstring& DriverFolder()
{
    static const std::wstring folder = [] {
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH, temp);
        std::wstring path = std::wstring(temp) + L"fuzz-" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }();
    return folder;
}

const std::wstring& WorkFolder()
{
    static const std::wstring folder = [] {
        std::wstring path = DriverFolder() + L"\\work";
        ::CreateDirectoryW(path.c_str(), nullptr);
        ::SetEnvironmentVariableW(L"TMP", path.c_str());
        ::SetEnvironmentVariableW(L"TEMP", path.c_str());
        return path;
    }();
    return folder;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char chunk[65536];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, n);
        fclose(file);
    }
    return bytes;
}

void WriteAll(const std::wstring& path, const std::string& bytes)
{
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}

} // namespace fuzz

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: fuzz_driver READER --corpus FILE... [--seed N] [--first N] [--count N] [--seconds N] "
                        "[--keep DIR] "
                        "[--memory MB] [--prepared DIR] [--as-is]\n");
        return 2;
    }
    std::vector<ReaderEntry> readers(std::begin(kReaders), std::end(kReaders));
    for (ReaderEntry& entry : MoreReaders())
        readers.push_back(entry);
    const ReaderEntry* reader = nullptr;
    for (const ReaderEntry& entry : readers)
        if (Narrow(argv[1]) == entry.name)
            reader = &entry;
    if (!reader) {
        fprintf(stderr, "unknown reader %ls\n", argv[1]);
        return 2;
    }
    unsigned seed = 1;
    size_t count = 100000, first = 0;
    double seconds = 600;
    std::wstring keep = L".";
    uint64_t memoryCap = uint64_t(256) << 20;
    std::wstring prepared;
    bool asIs = false;   // the corpus files are fed once each, as they are (kept inputs replayed)
    std::vector<std::string> corpus;
    for (int i = 2; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--seed" && i + 1 < argc)
            seed = unsigned(wcstoul(argv[++i], nullptr, 10));
        else if (arg == L"--first" && i + 1 < argc)
            first = size_t(wcstoull(argv[++i], nullptr, 10));
        else if (arg == L"--count" && i + 1 < argc)
            count = size_t(wcstoull(argv[++i], nullptr, 10));
        else if (arg == L"--seconds" && i + 1 < argc)
            seconds = _wtof(argv[++i]);
        else if (arg == L"--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (arg == L"--prepared" && i + 1 < argc)
            prepared = argv[++i];
        else if (arg == L"--memory" && i + 1 < argc)
            memoryCap = uint64_t(wcstoull(argv[++i], nullptr, 10)) << 20;
        else if (arg == L"--as-is")
            asIs = true;
        else if (arg == L"--corpus")
            continue;
        else {
            std::string bytes = ReadAll(arg);
            if (reader->prepare && !asIs)
                bytes = reader->prepare(bytes);
            if (!bytes.empty())
                corpus.push_back(bytes);
        }
    }
    if (corpus.empty()) {
        fprintf(stderr, "no corpus\n");
        return 2;
    }
    if (asIs)
        count = std::min(count, corpus.size());
    lzo_init();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // With --prepared the inputs made of the corpus are written there (projects as .kqd files,
    // for the whole-program runs) and nothing is fed.
    if (!prepared.empty()) {
        const std::wstring extension = std::string(reader->name) == "project" ? L".kqd" : L".bin";
        for (size_t i = 0; i < corpus.size(); ++i)
            WriteAll(prepared + L"\\seed-" + std::to_wstring(i) + extension, corpus[i]);
        GetLocalFileIO().DeleteTree(DriverFolder().c_str(), false);
        return 0;
    }

    // The working folder is made before the first variant, so that it is no change of one.
    WorkFolder();
    CurrentInput current(keep);
    OutsideFolders outside(keep, current.Path());
    MemoryWatch memory;
    // One variant through the reader, with its time and the memory cap.
    auto feed = [&](const std::string& bytes, size_t variant, double& took) {
        memory.Begin();
        const auto t0 = std::chrono::steady_clock::now();
        std::string broken = reader->read(bytes, variant);
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const uint64_t grown = memory.Growth();
        if (broken.empty() && grown > memoryCap)
            broken = "took " + std::to_string(grown >> 20) + " MB, more than the cap";
        return broken;
    };
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    size_t runs = 0, slowestRun = 0;
    double slowest = 0;
    std::string slowestBytes;
    std::map<size_t, std::string> broken;  // variant -> the promise it broke
    std::map<size_t, std::string> brokenBytes;
    // The outside folders are looked at once a batch of variants, as a look costs Wine far more
    // than most readers take; a batch that changed them is fed again one variant at a time,
    // with a look after each, to name the variant that did it.
    const size_t kBatch = 32;
    std::vector<std::pair<size_t, std::string>> batch;
    FolderState before = outside.Settled();
    bool timeUp = false;
    while (runs < count && !timeUp) {
        const size_t variant = first + runs++;
        std::string bytes = asIs ? corpus[variant % corpus.size()] : mutation::MutateAny(corpus, variant, random);
        current.Put(bytes);
        double took = 0;
        std::string promise = feed(bytes, variant, took);
        if (!promise.empty()) {
            broken[variant] = promise;
            brokenBytes[variant] = bytes;
            printf("variant %zu: %s\n", variant, promise.c_str());
        }
        if (took > slowest) {
            slowest = took;
            slowestRun = variant;
            slowestBytes = bytes;
        }
        batch.emplace_back(variant, std::move(bytes));
        timeUp = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds;
        if (batch.size() < kBatch && runs < count && !timeUp)
            continue;
        FolderState after = outside.State(before);
        bool wrote = false;
        if (after != before) {
            const std::wstring change = FirstChange(before, after);
            before = std::move(after);
            bool named = false;
            for (const auto& [again, input] : batch) {
                current.Put(input);
                double unused = 0;
                feed(input, again, unused);
                FolderState now = outside.State(before);
                const std::wstring changed = FirstChange(before, now);
                before = std::move(now);
                if (changed.empty())
                    continue;
                named = true;
                if (!broken.count(again)) {
                    broken[again] = "wrote outside its folder: " + Narrow(changed);
                    brokenBytes[again] = input;
                    printf("variant %zu: %s\n", again, broken[again].c_str());
                }
            }
            // A change that the batch does not make again counts once, on its last variant, and
            // every input of the batch is kept as batch-N.bin.
            if (!named) {
                const size_t last = batch.back().first;
                broken[last] = "variants " + std::to_string(batch.front().first) + " to " + std::to_string(last) +
                               " wrote outside their folder, and fed again did not: " + Narrow(change);
                printf("variant %zu: %s\n", last, broken[last].c_str());
                for (const auto& [again, input] : batch)
                    WriteAll(keep + L"\\batch-" + std::to_wstring(again) + L".bin", input);
                wrote = true;
            }
        }
        batch.clear();
        // What the batch leaves is written now, between two looks.
        wrote = wrote || !slowestBytes.empty() || !brokenBytes.empty();
        if (!slowestBytes.empty())
            WriteAll(keep + L"\\slowest.bin", slowestBytes);
        for (const auto& [variant, input] : brokenBytes)
            WriteAll(keep + L"\\failure-" + std::to_wstring(variant) + L".bin", input);
        slowestBytes.clear();
        brokenBytes.clear();
        if (wrote)
            before = outside.Settled();
    }
    const size_t failures = broken.size();
    CleanUpMoreReaders();
    GetLocalFileIO().DeleteTree(DriverFolder().c_str(), false);
    char summary[256];
    snprintf(summary, sizeof summary, "reader %s runs %zu failures %zu slowest %.4f s (variant %zu)\n", reader->name,
             runs, failures, slowest, slowestRun);
    printf("%s", summary);
    fflush(stdout);
    // Also in the keep folder: the console's last line may come out only after Wine's clean-up.
    WriteAll(keep + L"\\summary.txt", summary);
    return failures ? 1 : 0;
}
