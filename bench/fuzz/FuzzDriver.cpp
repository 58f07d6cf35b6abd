// Feeds one reader damaged variants of a corpus of valid inputs, from a fixed seed:
//   fuzz_driver.exe READER --corpus FILE... [--seed N] [--count N] [--seconds N] [--keep DIR]
// Readers: picture, exif, xml, ini, packed, project, language, list (see kReaders), and model,
// online, clipboard, drop, registry, thumbnail (FuzzReaders.cpp). Before each
// variant the input is written to KEEP\current.bin, so that a crash or a hang (which the caller's
// time bound ends) leaves the input that caused it. A variant that breaks a reader's promise without crashing is
// kept as KEEP\failure-N.bin, and so is one that takes more memory than the cap (--memory, 256 MB
// unless set) or changes a file or folder outside the driver's working folder (see OutsideState).
// The last line reports runs, failures and the slowest input.
#include <windows.h>
#include <lzo/lzo1x.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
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

// Projects (.kqd), opened as the editor opens them: unpacked into a fresh folder, then read.
// A project loads whole or not at all, a failed unpack leaves no folder, and a loaded project
// saves again.
std::string ReadProject(const std::string& bytes, size_t)
{
    const std::wstring archive = WorkFolder() + L"\\in.kqd", folder = WorkFolder() + L"\\open",
                       saved = WorkFolder() + L"\\out.kqd";
    WriteAll(archive, bytes);
    UnzipLimits limits;
    limits.maxEntryBytes = 64u << 20;
    limits.maxTotalBytes = 256u << 20;
    std::string broken;
    if (!UnzipToFolder(archive.c_str(), folder.c_str(), limits)) {
        if (Exists(folder))
            broken = "a failed unpack left its folder";
    } else {
        CLayerDocument doc;
        doc.viewRect = RECT{0, 0, 800, 600};
        if (!doc.LoadProject((folder + L"\\main.xml").c_str())) {
            if (!doc.layers.layers.empty())
                broken = "a failed load left layers";
        } else if (doc.layers.layers.empty()) {
            broken = "a loaded project has no layers";
        } else if (!doc.SaveProject(saved.c_str())) {
            broken = "a loaded project does not save again";
        }
    }
    GetLocalFileIO().DeleteTree(folder.c_str(), false);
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

void AddEntries(FolderState& state, const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::wstring entry = folder + L"\\" + name;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            entry += L" " + std::to_wstring(found.nFileSizeLow) + L" " + std::to_wstring(found.ftLastWriteTime.dwLowDateTime);
        state.insert(entry);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

FolderState OutsideState(const std::wstring& keep)
{
    wchar_t current[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    FolderState state;
    for (const std::wstring& folder : {DriverFolder(), WorkFolder(), std::wstring(L"C:"), std::wstring(current), keep})
        AddEntries(state, folder);
    return state;
}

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
        fprintf(stderr, "usage: fuzz_driver READER --corpus FILE... [--seed N] [--count N] [--seconds N] [--keep DIR] "
                        "[--memory MB] [--prepared DIR]\n");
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
    size_t count = 100000;
    double seconds = 600;
    std::wstring keep = L".";
    uint64_t memoryCap = uint64_t(256) << 20;
    std::wstring prepared;
    std::vector<std::string> corpus;
    for (int i = 2; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--seed" && i + 1 < argc)
            seed = unsigned(wcstoul(argv[++i], nullptr, 10));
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
        else if (arg == L"--corpus")
            continue;
        else {
            std::string bytes = ReadAll(arg);
            if (reader->prepare)
                bytes = reader->prepare(bytes);
            if (!bytes.empty())
                corpus.push_back(bytes);
        }
    }
    if (corpus.empty()) {
        fprintf(stderr, "no corpus\n");
        return 2;
    }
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
    MemoryWatch memory;
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    size_t runs = 0, failures = 0, slowestRun = 0;
    double slowest = 0;
    for (; runs < count; ++runs) {
        const std::string bytes = mutation::MutateAny(corpus, runs, random);
        WriteAll(keep + L"\\current.bin", bytes);
        const FolderState before = OutsideState(keep);
        memory.Begin();
        const auto t0 = std::chrono::steady_clock::now();
        std::string broken = reader->read(bytes, runs);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const uint64_t grown = memory.Growth();
        if (broken.empty() && grown > memoryCap)
            broken = "took " + std::to_string(grown >> 20) + " MB, more than the cap";
        const std::wstring changed = FirstChange(before, OutsideState(keep));
        if (broken.empty() && !changed.empty())
            broken = "wrote outside its folder: " + Narrow(changed);
        if (took > slowest) {
            slowest = took;
            slowestRun = runs;
            WriteAll(keep + L"\\slowest.bin", bytes);
        }
        if (!broken.empty()) {
            ++failures;
            WriteAll(keep + L"\\failure-" + std::to_wstring(runs) + L".bin", bytes);
            printf("variant %zu: %s\n", runs, broken.c_str());
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) {
            ++runs;
            break;
        }
    }
    DeleteFileW((keep + L"\\current.bin").c_str());
    CleanUpMoreReaders();
    GetLocalFileIO().DeleteTree(DriverFolder().c_str(), false);
    printf("reader %s runs %zu failures %zu slowest %.4f s (variant %zu)\n", reader->name, runs, failures,
           slowest, slowestRun);
    fflush(stdout);
    return failures ? 1 : 0;
}
