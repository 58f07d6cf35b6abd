/*
 * Draws the details of one picture into an off-screen 32-bit bitmap (memDC) and copies that to the
 * window. Init picks the icon font, measures a character, loads and scales the placeholder and
 * sizes the bitmap through OnSize. SetInfo, SetDetails and ShowText change the state and repaint
 * at once. Paint draws the text lines when there is a file name or no placeholder was loaded, and
 * otherwise the centred placeholder. OnPaint only copies the bitmap, and OnEraseBkgnd does no
 * erasing because that copy covers the whole client area.
 */
#include "PicDetailWnd.h"
#include <algorithm>
#include "KQListFile.h"
#include "PicListLayout.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CPicDetailWnd, CStatic)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPicDetailWnd::Init(UINT placeholderId)
{
    // cbSize must be set before SystemParametersInfo fills the structure; lfFont is the shell's
    // icon title font.
    ICONMETRICSW metrics = {sizeof(metrics)};
    ::SystemParametersInfoW(SPI_GETICONMETRICS, sizeof(metrics), &metrics, 0);
    textFont.DeleteObject();
    textFont.CreateFontIndirect(&metrics.lfFont);
    // The size of "O" serves as the character cell: its height is the line height and its width
    // the narrowest room the name is wrapped in.
    MeasureChar();
    // Reset first, so that a missing or failed PNG leaves the width 0 and Paint shows text instead
    // of a picture.
    placeholderWidth = placeholderHeight = 0;
    if (placeholderId && placeholder.LoadPNG(placeholderId, AfxGetResourceHandle())) {
        // The picture is drawn for a 1920-pixel wide work area; other screens scale it, also up.
        RECT work = {};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // A 1280-pixel work area gives f = 0.667, so a 200 by 100 picture becomes 133 by 66 after
        // truncation; f stays 0 when the work area is not read, and then no resampling happens.
        const double f = (work.right - work.left) / 1920.0;
        if (f > 0 && f != 1.0)
            placeholder.Resample(long(placeholder.GetWidth() * f), long(placeholder.GetHeight() * f));
        placeholderWidth = int(placeholder.GetWidth());
        placeholderHeight = int(placeholder.GetHeight());
    }
    details = PicDetails();
    CRect client;
    GetClientRect(&client);
    // Called directly so that the bitmap matches the current client size and the blank panel is
    // painted even if no WM_SIZE arrives.
    OnSize(0, client.Width(), client.Height());
}

void CPicDetailWnd::SetInfo(const CKQListFile* item)
{
    PicDetails d;
    if (item) {
        // A null name buffer becomes an empty name, which Paint treats as no picture.
        d.fileName = item->m_strName.GetBuffer() ? item->m_strName.GetBuffer() : L"";
        d.width = int(item->m_info.nWidth);
        d.height = int(item->m_info.nHeight);
        d.bitsPerPixel = item->m_info.nBpp;
        d.fileSize = item->m_info.nFileSize;
        d.createTime = item->m_info.tCreate;
        d.modifyTime = item->m_info.tLastWrite;
        d.photoTime = item->m_info.tTaken;
    }
    // A null item gives all-zero details with an empty name, so the placeholder shows when one was
    // loaded.
    SetDetails(d);
}

// The list hovers over picture after picture: the same details again are not drawn again.
void CPicDetailWnd::SetDetails(const PicDetails& d)
{
    // The comparison covers every field, so a change in any one of them repaints.
    if (d == details)
        return;
    details = d;
    Paint();
}

void CPicDetailWnd::ShowText(bool show)
{
    showText = show;
    Paint();
}

void CPicDetailWnd::MeasureChar()
{
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, textFont.m_hObject);
    SIZE o = {};
    ::GetTextExtentPoint32W(dc.m_hDC, L"O", 1, &o);
    ::SelectObject(dc.m_hDC, old);
    charWidth = o.cx;
    charHeight = o.cy;
}

void CPicDetailWnd::Paint()
{
    // Before the window exists or the bitmap has been sized, nothing is drawn.
    if (!GetSafeHwnd() || !memDC.GetBits())
        return;
    HDC dc = memDC.m_hDC;
    RECT all = {0, 0, clientWidth, clientHeight};
    HBRUSH back = ::CreateSolidBrush(backColour);
    ::FillRect(dc, &all, back);
    ::DeleteObject(back);

    if (!details.fileName.empty() || placeholderWidth == 0) {
        if (showText) {
            MeasureChar();
            HGDIOBJ old = ::SelectObject(dc, textFont.m_hObject);
            ::SetBkMode(dc, TRANSPARENT);
            // Returns the x where the value ends, so the Width line can place its Height pair one
            // margin further right.
            auto pair = [&](int x, int y, const wchar_t* label, const std::wstring& value) {
                std::wstring text = TranslateString(label);
                text += L": ";
                SIZE extent = {};
                ::GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
                ::SetTextColor(dc, labelColour);
                ::TextOutW(dc, x, y, text.c_str(), int(text.size()));
                ::SetTextColor(dc, valueColour);
                ::TextOutW(dc, x + extent.cx, y, value.c_str(), int(value.size()));
                SIZE valueExtent = {};
                ::GetTextExtentPoint32W(dc, value.c_str(), int(value.size()), &valueExtent);
                return x + extent.cx + valueExtent.cx;
            };
            // A long file name wraps beside its label, so that the whole name can be read.
            const std::vector<std::wstring> nameRows = NameRows(dc);
            // The first line is always drawn, even in a panel too short for it; only the later
            // lines are cut.
            for (const DetailLine& line : DetailLines(details, charHeight, margin, int(nameRows.size()))) {
                // A panel made short for the tree above shows whole lines only.
                if (line.top + charHeight > clientHeight && line.top > margin)
                    break;
                // Only the name line has top equal to margin. The value's left edge is pair's end
                // minus the first row's width, and later rows go at that x, one charHeight apart,
                // matching the room DetailLines left.
                if (line.top == margin && !nameRows.empty()) {
                    const int x = pair(margin, line.top, line.label, nameRows.front()) -
                                  TextWidth(dc, nameRows.front());
                    ::SetTextColor(dc, valueColour);
                    for (size_t row = 1; row < nameRows.size(); ++row)
                        ::TextOutW(dc, x, line.top + int(row) * charHeight, nameRows[row].c_str(), int(nameRows[row].size()));
                    continue;
                }
                const int end = pair(margin, line.top, line.label, line.value);
                if (line.label2)
                    pair(end + margin, line.top, line.label2, line.value2);
            }
            ::SelectObject(dc, old);
        }
    } else {
        // A panel smaller than the picture gives negative offsets, which crop both sides evenly.
        placeholder.Draw(dc, (clientWidth - placeholderWidth) / 2, (clientHeight - placeholderHeight) / 2,
                         placeholderWidth, placeholderHeight);
    }
    // Copied to the screen at once, so a change shows without waiting for WM_PAINT.
    CClientDC screen(this);
    ::BitBlt(screen.m_hDC, 0, 0, clientWidth, clientHeight, dc, 0, 0, SRCCOPY);
}

int CPicDetailWnd::TextWidth(HDC dc, const std::wstring& text)
{
    SIZE extent = {};
    ::GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    return extent.cx;
}

// The file name in the rows it takes beside its label in the panel's width, broken between its
// words (or inside a word that has to), a few rows at most, the last ending with an ellipsis
// when even those do not hold it.
std::vector<std::wstring> CPicDetailWnd::NameRows(HDC dc) const
{
    const std::wstring& name = details.fileName;
    // An empty name still gives one row, so nameRows is 1 and the lines below do not move.
    if (name.empty())
        return {std::wstring()};
    // The width beside the translated label; std::max below keeps at least one character's width
    // when the label fills the panel.
    const int room = clientWidth - 2 * margin - TextWidth(dc, std::wstring(TranslateString(L"File Name")) + L": ");
    // With no limit and no fit count, GetTextExtentExPointW stores in extents[i] the width of the
    // first i+1 characters.
    std::vector<int> extents(name.size(), 0);
    SIZE whole = {};
    ::GetTextExtentExPointW(dc, name.c_str(), int(name.size()), 0, nullptr, extents.data(), &whole);
    std::vector<std::wstring> rows;
    for (const KQCaptionLine& line :
         BreakCaption(name.c_str(), int(name.size()), extents.data(), TextWidth(dc, L"..."), std::max(room, charWidth), kNameRows)) {
        std::wstring row = name.substr(size_t(line.begin), size_t(line.end - line.begin));
        if (line.leadingEllipsis)
            row.insert(0, L"...");
        if (line.ellipsis)
            row += L"...";
        rows.push_back(row);
    }
    // Falls back to the whole name on one row if the break yields nothing.
    if (rows.empty())
        rows.push_back(name);
    return rows;
}

void CPicDetailWnd::OnSize(UINT, int cx, int cy)
{
    clientWidth = cx;
    clientHeight = cy;
    // A zero size keeps the old bitmap; Paint then copies nothing visible.
    if (cx > 0 && cy > 0)
        memDC.AdjustGDIBitmap(cx, cy, 32);
    Paint();
}

void CPicDetailWnd::OnPaint()
{
    CPaintDC dc(this);
    if (memDC.GetBits())
        ::BitBlt(dc.m_hDC, 0, 0, clientWidth, clientHeight, memDC.m_hDC, 0, 0, SRCCOPY);
}

BOOL CPicDetailWnd::OnEraseBkgnd(CDC*)
{
    // FALSE skips the background erase: the bitmap copy paints every pixel anyway.
    return FALSE;
}
