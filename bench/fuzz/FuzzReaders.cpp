// The damaged-input driver's readers of descriptions (page layouts, scenes, frames, presets,
// word art, shapes), online answers, clipboard blocks, drops, registry values and
// thumbnail-cache files. Each hands the variant to the program's own reader the way the
// program receives it: a file in a folder, an answer of a server on a loopback address, a
// memory block, a registry value.
#include <windows.h>
#include <memory>
#include <set>
#include "ClipboardPicture.h"
#include "DragDataSource.h"
#include "EditorUtils.h"
#include "EffectPresets.h"
#include "FavoriteFolder.h"
#include "FavoriteRecord.h"
#include "FrameFileList.h"
#include "FuzzDriver.h"
#include "KQPicListView.h"
#include "LocalFileIO.h"
#include "LoopbackHttpServer.h"
#include "LumivoShowsClient.h"
#include "PageTemplate.h"
#include "RegPath.h"
#include "ShapeLibrary.h"
#include "ThumbnailCache.h"
#include "WordArtPresets.h"
#include "ZVImage.h"
#include "ZVQuery.h"

namespace fuzz {
namespace {

// A picture that a reader accepted saves again.
std::string SavesAgain(CxImage& picture)
{
    if (!picture.IsValid() || picture.GetWidth() == 0 || picture.GetHeight() == 0)
        return "an accepted block made no picture";
    CxMemFile out;
    return picture.Encode(out, CXIMAGE_FORMAT_PNG) ? "" : "an accepted picture does not save again";
}

// Descriptions: every reader of the program's description files reads the variant. One that
// refuses the file keeps nothing of it.
std::string ReadModel(const std::string& bytes, size_t)
{
    const std::wstring description = WorkFolder() + L"\\model.xml";
    WriteAll(description, bytes);
    std::string broken;
    PageTemplate page;
    {
        PageTemplate::LockedSlots slots = page.Lock();
        if (!slots.ParseTemplate(description.c_str()) && slots.GetSlotCount() != 0)
            broken = "a refused page layout left slots";
        for (const TemplateSlot& slot : slots)
            if (slot.box.right < slot.box.left || slot.box.bottom < slot.box.top)
                broken = "a slot's box is turned inside out";
    }
    // A scene's slots are counted from the description beside its picture.
    if (CountSceneSlots((WorkFolder() + L"\\model.png").c_str()) < 0)
        broken = "a scene has fewer than no slots";
    CFrameFileList frame;
    frame.Load(description.c_str());
    for (int i = 0; i < frame.GetCount(); ++i)
        FrameThumbnailType(frame.GetAt(i)->type);
    std::vector<EffectPreset> presets;
    if (!LoadEffectPresets(description.c_str(), presets) && !presets.empty())
        broken = "a refused preset list left presets";
    LoadWordArtPresets(description.c_str());
    ShapeLibrary shapes;
    if (!LoadShapeLibrary(shapes, description.c_str()) && !shapes.empty())
        broken = "a refused shape library left shapes";
    ::DeleteFileW(description.c_str());
    return broken;
}

// The loopback server of the online readers, made again now and then: it keeps every request
// and connection thread until it stops.
testsupport::LoopbackHttpServer& Server(size_t variant)
{
    static std::unique_ptr<testsupport::LoopbackHttpServer> server;
    static size_t served = 0;
    if (!server || ++served % 200 == 0) {
        server.reset();
        server = std::make_unique<testsupport::LoopbackHttpServer>();
        server->Start();
    }
    (void)variant;
    return *server;
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

void Serve(testsupport::LoopbackHttpServer& server, const std::string& target, const std::string& body)
{
    testsupport::HttpFile file;
    file.body = std::make_shared<const std::string>(body);
    server.ServeFile(target, file);
}

// A whole answer of a server (status line, header, body): downloaded into a buffer and into a
// file. A failed download leaves no file (only the part received, to resume from), and no more
// bytes than the buffer holds are told.
std::string ReadAnswer(testsupport::LoopbackHttpServer& server, const std::string& bytes)
{
    server.ServeRaw("/answer", bytes);
    CHttpDownload http;
    http.m_nTimeout = 2;
    http.m_nExtraWaits = 0;
    http.m_nAttempts = 2;
    std::vector<char> buffer(4096);
    unsigned received = 0;
    if (http.DownloadToBuffer(server.Url("/answer").c_str(), buffer.data(), unsigned(buffer.size()), &received) == 0 &&
        received > buffer.size())
        return "a download told more bytes than its buffer holds";
    const std::wstring file = WorkFolder() + L"\\answer.bin";
    std::string broken;
    if (http.Download(Wide(server.Url("/answer")).c_str(), file.c_str()) < 0 && Exists(file))
        broken = "a failed download left its file";
    ::DeleteFileW(file.c_str());
    // What a broken transfer received is kept beside the file for the next attempt to resume.
    ::DeleteFileW((file + L".tmp").c_str());
    return broken;
}

// The version file of the update check, served by the first update site.
std::string ReadVersionFile(testsupport::LoopbackHttpServer& server, const std::string& bytes)
{
    Serve(server, "/update/LTVerInfo.txt", bytes);
    CZVQuery query;
    query.SetUpdateBases(server.Url("/update/").c_str(), server.Url("/none/").c_str());
    query.SetRegistryRoot((L"HKCU\\Software\\LumivoFuzz" + std::to_wstring(::GetCurrentProcessId()) + L"\\").c_str());
    query.SetLanguageName(L"English");
    query.IsNewVersionExist();
    return query.GetQueryPeriod() < 0 ? "the update period is negative" : "";
}

// The directory (PicDir.xml) and a folder's file-list pages, fetched into a fresh cache. Every
// picture filed has a path that stays inside the cache; its name is only the caption shown.
std::string ReadDirectory(testsupport::LoopbackHttpServer& server, const std::string& bytes, bool pages)
{
    const std::wstring cache = WorkFolder() + L"\\online";
    if (pages) {
        Serve(server, "/PicDir.xml", "<Root><F Name=\"A\" FLC=\"2\"/></Root>");
        Serve(server, "/A/FileList.xml", bytes);
        Serve(server, "/A/FileList1.xml", bytes);
    } else {
        Serve(server, "/PicDir.xml", bytes);
    }
    std::string broken;
    {
        CLumivoShowsClient client;
        client.SetServerUrl(Wide(server.Url("/")).c_str());
        client.SetLocalFolder(cache.c_str());
        for (int channel = 0; channel < ONLINE_CHANNELS; ++channel) {
            client.GetHttp(OnlineChannel(channel)).m_nTimeout = 2;
            client.GetHttp(OnlineChannel(channel)).m_nExtraWaits = 0;
        }
        if (pages) {
            client.LoadFileList((cache + L"\\Dir\\A").c_str(), kOnlineOpenAll, ONLINE_FORCE_FETCH);
            std::lock_guard<std::recursive_mutex> lock(client.Lock());
            if (PicDirFolder* folder = client.FindFolder(L"A"))
                for (const PicDirFile& file : folder->vecFiles)
                    if (!IsSafeServerName(file.strPath.GetString()))
                        broken = "a picture of the list has a path that leaves the cache";
        } else {
            client.UpdateDirectory(ONLINE_FORCE_FETCH);
        }
    }
    GetLocalFileIO().DeleteTree(cache.c_str(), false);
    return broken;
}

// The server's answers: a variant that starts as an answer does ("HTTP/") is one whole answer;
// one with an "[Update]" section is the version file; others are the directory or a folder's
// pages in turn.
std::string ReadOnline(const std::string& bytes, size_t variant)
{
    testsupport::LoopbackHttpServer& server = Server(variant);
    if (bytes.compare(0, 5, "HTTP/") == 0)
        return ReadAnswer(server, bytes);
    if (bytes.find("[Update]") != std::string::npos)
        return ReadVersionFile(server, bytes);
    return ReadDirectory(server, bytes, variant % 2 == 1);
}

// Clipboard blocks: the first byte picks the format (the editor's private block, a DIB, an
// enhanced metafile), the rest is the block as another program would have put it there.
std::string ReadClipboardBlock(const std::string& bytes, size_t)
{
    if (bytes.empty())
        return "";
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data()) + 1;
    const size_t size = bytes.size() - 1;
    switch (uint8_t(bytes[0]) % 3) {
    case 0: {
        CxImage picture;
        if (!picture.UnDump(data, DWORD(size)))
            return picture.IsValid() ? "a refused private block left a picture" : "";
        return SavesAgain(picture);
    }
    case 1: {
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
        if (!block)
            return "";
        if (void* at = ::GlobalLock(block)) {
            memcpy(at, data, size);
            ::GlobalUnlock(block);
        }
        CxImage picture;
        const bool read = picture.CreateFromHANDLE(block);
        ::GlobalFree(block);
        if (!read)
            return picture.IsValid() ? "a refused DIB left a picture" : "";
        return SavesAgain(picture);
    }
    default: {
        HENHMETAFILE metafile = ::SetEnhMetaFileBits(UINT(size), data);
        if (!metafile)
            return "";
        BYTE header[sizeof(ENHMETAHEADER)] = {};
        const UINT read = ::GetEnhMetaFileHeader(metafile, sizeof header, reinterpret_cast<ENHMETAHEADER*>(header));
        int width = 0, height = 0;
        MetafileHeaderSize(header, read, width, height);
        ::DeleteEnhMetaFile(metafile);
        return "";
    }
    }
}

// A picture of the corpus as a clipboard block behind the byte that picks its format: the
// corpus's pictures give the private block, the DIB and a drawn metafile in turn.
std::string ClipboardBlocks(const std::string& picture)
{
    static int made = 0;
    const int format = made++ % 3;
    CxImage image;
    if (format == 2) {
        HDC dc = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        ::Rectangle(dc, 10, 10, 200, 120);
        ::Ellipse(dc, 30, 20, 90, 100);
        ::TextOutW(dc, 40, 40, L"Ab", 2);
        HENHMETAFILE metafile = ::CloseEnhMetaFile(dc);
        std::string bytes(::GetEnhMetaFileBits(metafile, 0, nullptr), '\0');
        ::GetEnhMetaFileBits(metafile, UINT(bytes.size()), reinterpret_cast<BYTE*>(&bytes[0]));
        ::DeleteEnhMetaFile(metafile);
        return std::string(1, '\2') + bytes;
    }
    if (!image.Decode(reinterpret_cast<const BYTE*>(picture.data()), DWORD(picture.size()), 0))
        return "";
    image.Resample(std::min<DWORD>(image.GetWidth(), 48), std::min<DWORD>(image.GetHeight(), 48));
    if (format == 0) {
        std::string dump(image.DumpSize(), '\0');
        image.Dump(reinterpret_cast<BYTE*>(&dump[0]));
        return std::string(1, '\0') + dump;
    }
    std::string dib;
    if (HANDLE block = image.CopyToHandle()) {
        if (const char* at = static_cast<const char*>(::GlobalLock(block))) {
            dib.assign(at, ::GlobalSize(block));
            ::GlobalUnlock(block);
        }
        ::GlobalFree(block);
    }
    return dib.empty() ? "" : std::string(1, '\1') + dib;
}

// A file-drop block as another program (or the system, for a drop) hands it over. Every path
// read is one whole path of the block.
std::string ReadDrop(const std::string& bytes, size_t)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!block)
        return "";
    if (void* at = ::GlobalLock(block)) {
        memcpy(at, bytes.data(), bytes.size());
        ::GlobalUnlock(block);
    }
    const std::vector<std::wstring> paths = dragdrop::ReadDropFilesBlock(block);
    ::GlobalFree(block);
    for (const std::wstring& path : paths)
        if (path.empty() || path.find(L'\0') != std::wstring::npos || path.size() > dragdrop::kMaxDropPath ||
            path.size() * sizeof(wchar_t) > bytes.size() * sizeof(wchar_t))
            return "a dropped path is not one whole path of the block";
    return "";
}

// A text file of the corpus (one path a line) as the block that a drag of those files makes.
std::string DropBlock(const std::string& list)
{
    KQPathSet files;
    size_t from = 0;
    while (from < list.size()) {
        size_t end = list.find('\n', from);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(from, end - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            files.Insert(ALT::TString<wchar_t, 0, 8>(std::wstring(line.begin(), line.end()).c_str()));
        from = end + 1;
    }
    HGLOBAL block = dragdrop::MakeDropFilesBlock(files);
    if (!block)
        return "";
    std::string bytes(static_cast<const char*>(::GlobalLock(block)), ::GlobalSize(block));
    ::GlobalUnlock(block);
    ::GlobalFree(block);
    return bytes;
}

const std::wstring& RegistryKey()
{
    static const std::wstring key = L"Software\\LumivoFuzz" + std::to_wstring(::GetCurrentProcessId());
    return key;
}

// Registry values a user can edit: the first byte picks the type, the rest is the data, stored
// under every value name the readers below read. A favourite list read, added to and saved
// reads back with what it had and what was added.
std::string ReadRegistry(const std::string& bytes, size_t)
{
    if (bytes.empty())
        return "";
    static const DWORD kTypes[] = {REG_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY, REG_EXPAND_SZ, REG_QWORD, REG_NONE};
    const DWORD type = kTypes[uint8_t(bytes[0]) % (sizeof kTypes / sizeof *kTypes)];
    const std::string data = bytes.substr(1);
    const std::wstring root = L"HKCU\\" + RegistryKey() + L"\\";
    const std::wstring folder = root + L"Folders\\0123456789abcdef0123456789abcdef\\";
    for (const std::wstring& value : {root + L"Favorites\\Frame", folder, folder + L"Name", folder + L"Icon",
                                      root + L"QueryPeriod", root + L"DailyUseStat", root + L"FirstUseStat",
                                      root + L"LastCheckUpdate"})
        RegSetPath(value.c_str(), data.data(), type, DWORD(data.size()));

    std::string broken;
    CFavoriteRecord first;
    first.SetRootRegPath((root + L"Favorites\\").c_str());
    first.Load(L"Frame");
    std::vector<std::wstring> had;
    for (auto category = first.GetCategories().Begin(); !category.IsEnd(); category.Next())
        for (auto item = category.GetValue().items.Begin(); !item.IsEnd(); item.Next())
            had.push_back(item.GetKey().GetString());
    first.AddFavorite(L"Added.png", L"Frame");
    first.Save();
    CFavoriteRecord second;
    second.SetRootRegPath((root + L"Favorites\\").c_str());
    second.Load(L"Frame");
    if (!second.IsFavorite(L"Added.png", L"Frame"))
        broken = "a favourite added to a read list is not read back";
    for (const std::wstring& item : had)
        if (!second.IsFavorite(item.c_str(), L"Frame"))
            broken = "a favourite read is lost when its list is saved";

    CFavoriteFolder folders;
    folders.SetRootRegPath((RegistryKey() + L"\\Folders").c_str());
    folders.LoadSetting();
    // The update check that the stored times may start asks a loopback port where nothing
    // listens.
    CZVQuery query;
    query.SetRegistryRoot(root.c_str());
    query.SetUpdateBases("http://127.0.0.1:9/", "http://127.0.0.1:9/");
    query.SetOnlineTest([] { return true; });
    query.LoadSetting();
    query.CheckUpdateStartup();
    query.WaitUpdateThread();
    ALT::TString<wchar_t, 0, 8> text;
    RegQueryString((root + L"DailyUseStat").c_str(), text, L"");
    DWORD number = 0;
    RegQueryDWord((root + L"QueryPeriod").c_str(), number, 0);
    return broken;
}

// A thumbnail-cache file: a small picture and its trailer. A cache file that loads gives a
// picture no larger than the cache makes them and a trailer's facts only when it is one.
std::string ReadThumbnail(const std::string& bytes, size_t)
{
    static CKQPicListView* view = new CKQPicListView;
    const std::wstring path = WorkFolder() + L"\\0123456789abcdef0123456789abcdef..webp";
    WriteAll(path, bytes);
    CZVImage picture;
    CKQListFile entry(L"source.jpg");
    std::string broken;
    if (view->LoadCachedThumbnail(path.c_str(), &picture, &entry)) {
        if (!picture.IsValid())
            broken = "a loaded cache file made no picture";
        else if (picture.GetWidth() > 256 || picture.GetHeight() > 256)
            broken = "a loaded cache file is larger than a thumbnail";
    }
    CKQListFile other(L"source.jpg");
    view->LoadThumbnailHeader(path.c_str(), &other);
    ::DeleteFileW(path.c_str());
    return broken;
}

// A picture of the corpus made into a cache file, as the list makes them.
std::string ThumbnailFile(const std::string& picture)
{
    CZVImage image;
    if (!image.Decode(reinterpret_cast<const BYTE*>(picture.data()), DWORD(picture.size()), 0))
        return "";
    IMAGR_FILE_INFO info = {};
    info.nWidth = image.GetWidth();
    info.nHeight = image.GetHeight();
    info.nBpp = image.GetBpp();
    info.tTaken = 1700000000;
    image.Resample(std::min<DWORD>(image.GetWidth(), 64), std::min<DWORD>(image.GetHeight(), 64));
    CxMemFile out;
    if (!image.Encode(out, CXIMAGE_FORMAT_WEBP))
        return "";
    std::string bytes(reinterpret_cast<const char*>(out.GetBuffer()), size_t(out.Size()));
    uint8_t trailer[thumbcache::kTrailerSize];
    thumbcache::MakeTrailer(info, trailer);
    return bytes + std::string(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

} // namespace

std::vector<ReaderEntry> MoreReaders()
{
    return {
        {"model", ReadModel, nullptr},
        {"online", ReadOnline, nullptr},
        {"clipboard", ReadClipboardBlock, ClipboardBlocks},
        {"drop", ReadDrop, DropBlock},
        {"registry", ReadRegistry, nullptr},
        {"thumbnail", ReadThumbnail, ThumbnailFile},
    };
}

void CleanUpMoreReaders()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, RegistryKey().c_str());
}

} // namespace fuzz
