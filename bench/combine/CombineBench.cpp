// The combiner's engine headless, for run-bench:
//   combine_bench draw FOLDER            draws the 25 photo-like 640 x 480 pictures as PNG files
//   combine_bench compose FOLDER OUT.png [styled]   the 5 x 5 combination of 320 x 240 cells,
//       margin 20, plain or with rounded white outlines (radius 20, outline 4)
//   combine_bench cells FOLDER OUTFOLDER the styled cells as PNG files, for the peer's GIF
//   combine_bench gif CELLFOLDER OUT.gif [phases]   the animated GIF of the 25 styled cells
//       written by "cells", 1 s each; with phases, the time of each step
//   combine_bench view FOLDER            20 x 20 cells laid into a view that is never shown: its
//       time and whether its picture is the composer's
//   combine_bench composer FOLDER        the same grid composed without a view: its time
//   combine_bench idle                   nothing (Wine's start-up)
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>
#include "CellStyle.h"
#include "CombineAnimation.h"
#include "CombineComposer.h"
#include "CombineView.h"
#include "PagesManage.h"
#include "SlotClip.h"
#include "ZVGraphics.h"
#include "ZVImage.h"

namespace {

const int kPictures = 25;

std::wstring PicturePath(const std::wstring& folder, int i)
{
    wchar_t name[32];
    swprintf(name, 32, L"\\photo%02d.png", i);
    return folder + name;
}

// A sky, a sun and hills in a colour of their own per picture.
bool Draw(const std::wstring& folder)
{
    for (int i = 0; i < kPictures; ++i) {
        CZVImage photo;
        photo.Create(640, 480, 24);
        const double hue = i * 0.7;
        for (long y = 0; y < 480; ++y) {
            const double t = y / 480.0;
            const RGBQUAD sky = {BYTE(200 + 55 * t), BYTE(120 + 100 * t + 30 * std::sin(hue)), BYTE(90 + 120 * t + 40 * std::cos(hue)), 255};
            photo.SetRectColor(RECT{0, y, 640, y + 1}, sky);
        }
        photo.Flip(false, true);
        {
            CZVGraphics g(&photo);
            g.FillEllipse(CZVBrushSolid(0xFFFFE9A0), float(80 + (i * 97) % 440), 60, 90, 90);
            g.FillEllipse(CZVBrushSolid(0xFF000000 | (0x30 + i * 5) << 16 | 0x9040), -200, 300, 700, 400);
            g.FillEllipse(CZVBrushSolid(0xFF000000 | 0x2060u << 8 | (0x40 + i * 6)), 250, 340, 600, 360);
        }
        photo.Flip(false, true);
        if (!photo.Save(PicturePath(folder, i).c_str(), CXIMAGE_FORMAT_PNG))
            return false;
    }
    return true;
}

CombineSettings Grid()
{
    CombineSettings s;
    s.rows = s.columns = 5;
    s.cellWidth = 320;
    s.cellHeight = 240;
    s.margin = 20;
    return s;
}

CellStyle Styled()
{
    CellStyle style;
    style.radius = 20;
    style.thickness = 4;
    return style;
}

// Each picture cut to cover its cell, as the page model's worker renders a cell.
bool Cells(const std::wstring& folder, std::vector<CZVImage>& cells)
{
    cells.resize(kPictures);
    for (int i = 0; i < kPictures; ++i)
        if (!cells[size_t(i)].LoadFile(PicturePath(folder, i).c_str()) || !CoverAndCut(cells[size_t(i)], 320, 240))
            return false;
    return true;
}

bool StyledCells(const std::wstring& folder, std::vector<CZVImage>& styled)
{
    std::vector<CZVImage> cells;
    if (!Cells(folder, cells))
        return false;
    styled.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        if (!StyleCellPicture(cells[i], Styled(), styled[i]))
            return false;
    return true;
}

int Compose(const std::wstring& folder, const wchar_t* out, bool styled)
{
    std::vector<CZVImage> cells;
    if (!Cells(folder, cells))
        return 2;
    std::vector<const CxImage*> list;
    for (const CZVImage& cell : cells)
        list.push_back(&cell);
    CZVImage page;
    const CellStyle style = styled ? Styled() : CellStyle();
    if (!ComposeCombination(Grid(), style, RGBQUAD{255, 255, 255, 255}, list, page))
        return 3;
    page.AlphaDelete();
    return page.Save(out, CXIMAGE_FORMAT_PNG) ? 0 : 4;
}

int WriteCells(const std::wstring& folder, const std::wstring& outFolder)
{
    std::vector<CZVImage> styled;
    if (!StyledCells(folder, styled))
        return 2;
    for (size_t i = 0; i < styled.size(); ++i)
        if (!styled[i].Save(PicturePath(outFolder, int(i)).c_str(), CXIMAGE_FORMAT_PNG))
            return 3;
    return 0;
}

double Seconds(LARGE_INTEGER from)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// From the finished styled cells, as the peer starts; with "phases", the time of each step on
// standard error.
int Gif(const std::wstring& cellFolder, const wchar_t* out, bool phases)
{
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    std::vector<CZVImage> styled(kPictures);
    for (int i = 0; i < kPictures; ++i)
        if (!styled[size_t(i)].LoadFile(PicturePath(cellFolder, i).c_str()))
            return 2;
    const double read = Seconds(start);
    std::vector<AnimationCell> cells;
    for (const CZVImage& cell : styled)
        cells.push_back(AnimationCell{&cell, true, 100});
    double prepare = 0;
    if (phases) {
        LARGE_INTEGER from;
        QueryPerformanceCounter(&from);
        std::vector<CxImage> frames;
        if (!PrepareAnimationFrames(cells, RGBQUAD{255, 255, 255, 255}, frames))
            return 3;
        prepare = Seconds(from);
    }
    LARGE_INTEGER from;
    QueryPerformanceCounter(&from);
    if (!ExportAnimatedGif(out, cells, RGBQUAD{255, 255, 255, 255}))
        return 3;
    if (phases)
        fprintf(stderr, "read %.3f s, frames and table %.3f s, whole export %.3f s\n", read, prepare, Seconds(from));
    return 0;
}

// The frame a view laid into without a window needs: the model with the grid.
class GridOnlyHost : public ICombineViewHost {
public:
    CPagesManage& Model() override { return model; }
    void SetModified() override {}
    void RefreshSourceList() override {}
    void DropSourceThumbnail(int) override {}
    void EnableSourceButton(UINT) override {}
    void ShowInImageBar(int) override {}
    void ReplaceCurrentPicture() override {}
    void DeleteCurrentPicture() override {}
    void LoadCellDelay(DWORD) override {}
    void ShowNote(const wchar_t*) override {}
    CPagesManage model;
};

// 400 cells (the 25 pictures over and over), styled, on the same cells: the view's layers from
// the canvas to the composite, or the composer, timed each in a process of its own. The view's
// run then composes the grid without a view, untimed, to tell whether the pictures agree.
int ViewJob(const std::wstring& folder, bool view)
{
    std::vector<CZVImage> cells;
    if (!Cells(folder, cells))
        return 2;
    CombineSettings grid = Grid();
    grid.rows = grid.columns = 20;
    std::vector<const CxImage*> list;
    for (int i = 0; i < grid.rows * grid.columns; ++i)
        list.push_back(&cells[size_t(i) % cells.size()]);
    const RGBQUAD white = {255, 255, 255, 255};
    LARGE_INTEGER start;
    CZVImage page;
    if (!view) {
        QueryPerformanceCounter(&start);
        if (!ComposeCombination(grid, Styled(), white, list, page))
            return 3;
        printf("composer %.3f\n", Seconds(start));
        return 0;
    }
    GridOnlyHost host;
    for (int i = 0; i < grid.rows * grid.columns; ++i)
        host.model.AddGridCell(grid.cellWidth, grid.cellHeight, grid.margin, grid.columns, i);
    const CombineCanvas size = CanvasOf(grid);
    CCombineView combine;
    combine.SetHost(&host);
    combine.doc.viewRect = RECT{0, 0, 1280, 960};
    combine.SetCellStyle(Styled());
    // The rendered cells as the model hands them over, each the view's to keep.
    std::vector<CZVImage> results(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        results[i].Copy(*list[i]);
    QueryPerformanceCounter(&start);
    combine.NewCanvas(long(size.width), long(size.height));
    for (size_t i = 0; i < results.size(); ++i)
        if (!combine.LayInCell(std::move(results[i]), int(i), false))
            return 4;
    const CZVImage& composite = combine.Composite();
    const double seconds = Seconds(start);
    if (!ComposeCombination(grid, Styled(), white, list, page))
        return 3;
    bool same = composite.GetWidth() == page.GetWidth() && composite.GetHeight() == page.GetHeight();
    for (DWORD y = 0; same && y < page.GetHeight(); ++y)
        same = memcmp(composite.GetBits(y), page.GetBits(y), size_t(page.GetWidth()) * 3) == 0;
    printf("view %.3f same %d\n", seconds, same ? 1 : 0);
    return same ? 0 : 5;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"draw" && argc == 3)
        return Draw(argv[2]) ? 0 : 2;
    if (command == L"compose" && argc >= 4)
        return Compose(argv[2], argv[3], argc > 4 && wcscmp(argv[4], L"styled") == 0);
    if (command == L"cells" && argc == 4)
        return WriteCells(argv[2], argv[3]);
    if (command == L"gif" && argc >= 4)
        return Gif(argv[2], argv[3], argc > 4 && wcscmp(argv[4], L"phases") == 0);
    if ((command == L"view" || command == L"composer") && argc == 3)
        return ViewJob(argv[2], command == L"view");
    if (command == L"idle")
        return 0;
    fprintf(stderr, "usage: combine_bench draw|compose|cells|gif|view|composer|idle ...\n");
    return 1;
}
