/*
 * Lays out the picture details panel without drawing anything. DetailLines gives each shown line
 * its top, label and value, and DetailsPanelShrink says how much of the panel's height goes back
 * to the tree.
 */
#include "PicDetailLayout.h"
#include <algorithm>
#include "BrowserUtil.h"
#include "PhotoDate.h"

namespace {

std::wstring TimeText(int64_t time)
{
    ALT::TString<wchar_t, 0, 8> text;
    TimeToStr(time, text);
    // A null buffer from the conversion gives an empty string instead of a null-pointer wstring.
    return text.GetBuffer() ? std::wstring(text.GetBuffer()) : std::wstring();
}

} // namespace

// The times are optional lines; those left out take no room, so the ones below close up.
std::vector<DetailLine> DetailLines(const PicDetails& d, int lineHeight, int margin, int nameRows)
{
    wchar_t size[256] = {};
    FormatSizeText64(true, size, d.fileSize);
    std::vector<DetailLine> lines;
    const int nameExtra = std::max(0, nameRows - 1) * lineHeight;
    auto add = [&](const wchar_t* label, std::wstring value) {
        // Each line sits lineHeight plus margin below the one before, and every line after the
        // first also drops by the name's extra rows; e.g. lineHeight 16, margin 10 and nameRows 3
        // put the second line at 10 + 26 + 32 = 68.
        const int top = margin + static_cast<int>(lines.size()) * (lineHeight + margin) + (lines.empty() ? 0 : nameExtra);
        lines.push_back({top, label, std::move(value)});
    };
    add(L"File Name", d.fileName);
    add(L"File Size", size);
    add(L"Width", std::to_wstring(d.width));
    lines.back().label2 = L"Height";
    lines.back().value2 = std::to_wstring(d.height);
    add(L"Bits Per Pixel", std::to_wstring(d.bitsPerPixel));
    if (d.photoTime)
        add(L"Photo Time", TimeText(d.photoTime));
    if (d.createTime)
        add(L"Create Time", TimeText(d.createTime));
    if (d.modifyTime)
        add(L"Last Modified Time", TimeText(d.modifyTime));
    return lines;
}

int DetailsPanelShrink(int pageHeight, int detailsHeight)
{
    // The excess over a third of the page, never negative: a page of 600 with details of 250 gives
    // 50, and details of 150 give 0.
    return std::max(0, detailsHeight - std::max(0, pageHeight) / 3);
}
