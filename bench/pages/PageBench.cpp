// The page model headless, timed by stage for run-bench:
//   page_bench page LAYOUT.xml OUT.jpg WIDTH HEIGHT PICTURE...   adds the pictures to a model on
//       the layout, matches them to its slots, renders every slot on the worker, lays the slot
//       images on a white page of that size and saves it; then re-renders one slot. Prints one line
//       "stage milliseconds" per stage.
//   page_bench full PICTURE...   decodes each picture whole, turns it upright and zooms it to the
//       model's 600-pixel width: what loading would cost without the shrink on load.
//   page_bench idle   does nothing (Wine's start-up).
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <vector>
#include "../BenchClock.h"
#include "PagesManage.h"

namespace {

struct Stage {
    explicit Stage(const char* name) : m_name(name), m_start(benchclock::Milliseconds()) {}
    ~Stage() { printf("%s %.1f\n", m_name, benchclock::Milliseconds() - m_start); }
    const char* m_name;
    double m_start;
};

int Page(const wchar_t* layout, const wchar_t* out, long width, long height, wchar_t** pictures, int count)
{
    CPagesManage model;
    if (!model.ReadTemplate(layout)) {
        fprintf(stderr, "cannot read %ls\n", layout);
        return 2;
    }
    {
        Stage stage("add");
        for (int i = 0; i < count; ++i)
            if (!model.AddImageFile(pictures[i])) {
                fprintf(stderr, "cannot load %ls\n", pictures[i]);
                return 2;
            }
    }
    {
        Stage stage("sync");
        model.SyncWithTemplate();
    }
    {
        Stage stage("queue");
        model.QueueAllPictures();
    }
    {
        Stage stage("wait");
        model.StopSlotThreads();
    }
    std::vector<RenderResult> results = model.TakeResults();
    CZVImage page;
    {
        Stage stage("lay");
        page.Create(DWORD(width), DWORD(height), 24);
        page.Clear(255);
        for (const RenderResult& result : results) {
            RECT box;
            {
                auto slots = model.m_template.Lock();
                box = slots[size_t(result.slot)].box;
            }
            page.CombineImage(result.image, box.left, box.top);
        }
    }
    {
        Stage stage("save");
        page.SetJpegQuality(90);
        if (!page.Save(out, CXIMAGE_FORMAT_JPG))
            return 3;
    }
    {
        Stage stage("slot");
        model.QueuePicture(0);
        model.StopSlotThreads();
    }
    return results.size() == size_t(count) ? 0 : 4;
}

int Full(wchar_t** pictures, int count)
{
    Stage stage("full");
    for (int i = 0; i < count; ++i) {
        CZVImage image;
        if (!image.LoadFile(pictures[i]) || !image.RotateExif(0))
            return 2;
        image.Zoom(600, long(image.GetHeight()) * 600 / long(image.GetWidth()));
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 6 && wcscmp(argv[1], L"page") == 0)
        return Page(argv[2], argv[3], _wtol(argv[4]), _wtol(argv[5]), argv + 6, argc - 6);
    if (argc >= 2 && wcscmp(argv[1], L"full") == 0)
        return Full(argv + 2, argc - 2);
    if (argc >= 2 && wcscmp(argv[1], L"idle") == 0)
        return 0;
    fprintf(stderr, "usage: page_bench page LAYOUT.xml OUT.jpg WIDTH HEIGHT PICTURE... | full PICTURE... | idle\n");
    return 1;
}
