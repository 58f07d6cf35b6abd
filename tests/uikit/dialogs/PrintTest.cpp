// Printing one picture through a printer that prints into memory.
#include "DialogIds.h"
#include "DialogRules.h"
#include "DialogsTest.h"
#include "KQNumEdit.h"
#include "KQPrintWnd.h"
#include "TestSupport.h"
#include <algorithm>

namespace {

// A picture of one colour.
CZVImage Picture(int width, int height, RGBQUAD color = RGBQUAD{40, 80, 200, 0})
{
    CZVImage image;
    image.Create(DWORD(width), DWORD(height), 24);
    image.SetRectColor(RECT{0, 0, width, height}, color);
    return image;
}

class PrintTest : public testing::Test {
protected:
    void SetUp() override { m_before = appframe::SetPrinterService(&m_printer); }
    void TearDown() override
    {
        DisarmDialogAct();
        appframe::SetPrinterService(m_before);
    }
    // Prints the picture; steps run in the print dialog, which then closes with the button.
    void Print(const CZVImage& image, std::function<void(HWND)> steps, int button = IDOK)
    {
        ActOnDialog([steps, button](HWND dialog) {
            if (steps)
                steps(dialog);
            Click(dialog, button);
        });
        m_wnd.Print(image);
        EXPECT_TRUE(DialogActDone());
    }
    // The printed page's pixel (top-down rows).
    COLORREF PageAt(int x, int y) const
    {
        const BYTE* p = m_printer.PageBits() + size_t(y) * size_t(m_printer.PageStride()) + size_t(x) * 3;
        return RGB(p[2], p[1], p[0]);
    }

    appframe::MemoryPrinterService m_printer;   // A4 at 600 dpi
    appframe::PrinterService* m_before = nullptr;
    CKQPrintWnd m_wnd;
};

TEST_F(PrintTest, OneDocumentOfOnePageWithThePhotosWhereTheLayoutPutsThem)
{
    // Wider than the page's share: the picture would have asked for several pages before.
    Print(Picture(6000, 9000), [](HWND dialog) {
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 13);   // 4 x 6 inches, two a page
        ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
    });
    EXPECT_EQ(m_printer.calls, L"DeleteDC StartDoc(ZVUILib) StartPage EndPage EndDoc DeleteDC");
    EXPECT_EQ(m_printer.liveDCs, 0);
    ASSERT_NE(m_printer.PageBits(), nullptr);
    EXPECT_EQ(m_wnd.m_nCount, 2);

    // 4 x 6 inches at 600 dpi, a 0.1-inch gap, from the top left corner.
    const printlayout::Layout layout = printlayout::LayOutPhotos({4960, 7016}, {2400, 3600}, 60, 2, false, {0, 0});
    ASSERT_EQ(layout.photos.size(), 2u);
    const COLORREF photo = RGB(200, 80, 40), paper = RGB(255, 255, 255);
    for (const RECT& r : layout.photos) {
        EXPECT_EQ(PageAt(r.left + 5, r.top + 5), photo);
        EXPECT_EQ(PageAt(r.right - 5, r.bottom - 5), photo);
        EXPECT_EQ(PageAt(r.left + 5, r.bottom + 20), paper);
    }
    EXPECT_EQ(PageAt(2400 + 30, 1000), paper);   // the gap
    EXPECT_EQ(PageAt(4960 - 10, 1000), paper);
}

TEST_F(PrintTest, CentredBlockOnThePage)
{
    Print(Picture(2000, 3000), [](HWND dialog) {
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 14);   // 5 x 7 inches, one a page
        ::CheckDlgButton(dialog, IDC_KQ_CENTER, BST_CHECKED);
        Click(dialog, IDC_KQ_CENTER);
    });
    // 3000 x 4200 printer pixels centred on 4960 x 7016.
    EXPECT_EQ(PageAt(980 - 3, 1408 + 10), RGB(255, 255, 255));
    EXPECT_EQ(PageAt(980 + 3, 1408 + 10), RGB(200, 80, 40));
    EXPECT_EQ(PageAt(980 + 3000 - 3, 1408 + 4200 - 3), RGB(200, 80, 40));
    EXPECT_EQ(PageAt(980 + 3000 + 3, 1408 + 10), RGB(255, 255, 255));
}

TEST_F(PrintTest, AFailedPageAbortsTheDocument)
{
    m_printer.endPageResult = -1;
    Print(Picture(300, 400), nullptr);
    EXPECT_EQ(m_printer.calls, L"DeleteDC StartDoc(ZVUILib) StartPage EndPage AbortDoc DeleteDC");
}

TEST_F(PrintTest, NoPrinterNoJobAndOneMessage)
{
    m_printer.installed = false;
    std::wstring paper;
    Print(Picture(300, 400), [&](HWND dialog) { paper = ItemText(dialog, IDC_KQ_PAPER); });
    EXPECT_EQ(paper, L"No printer");
    EXPECT_EQ(m_printer.calls, L"");
    EXPECT_EQ(m_printer.noPrinterReports, 1);
}

TEST_F(PrintTest, CancelPrintsNothing)
{
    Print(Picture(300, 400), nullptr, IDCANCEL);
    EXPECT_EQ(m_printer.calls, L"DeleteDC");
    EXPECT_EQ(m_printer.noPrinterReports, 0);
}

// A photo stored on its side with its orientation tag prints upright, as it is shown: stored
// 300 x 200 with a red left half and tag 6, it is a portrait whose top half is red.
TEST_F(PrintTest, APhotoStoredOnItsSidePrintsUpright)
{
    testsupport::TempFolder temp;
    const std::wstring path = temp.At(L"phone.jpg");
    CZVImage stored = Picture(300, 200, RGBQUAD{40, 40, 200, 0});
    stored.SetRectColor(RECT{0, 0, 150, 200}, RGBQUAD{40, 40, 200, 0});
    stored.SetRectColor(RECT{150, 0, 300, 200}, RGBQUAD{200, 40, 40, 0});
    ASSERT_TRUE(stored.SaveFile(path.c_str(), CXIMAGE_FORMAT_JPG));
    ASSERT_TRUE(testsupport::AddExif(path, 6, nullptr));
    ActOnDialog([](HWND dialog) { Click(dialog, IDOK); });
    m_wnd.Print(path.c_str());
    EXPECT_TRUE(DialogActDone());
    ASSERT_NE(m_printer.PageBits(), nullptr);
    // The photo's place on the page: every pixel that is not paper.
    RECT photo = {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < 7016; y += 4)
        for (int x = 0; x < 4960; x += 4)
            if (PageAt(x, y) != RGB(255, 255, 255)) {
                photo.left = std::min<LONG>(photo.left, x);
                photo.top = std::min<LONG>(photo.top, y);
                photo.right = std::max<LONG>(photo.right, x);
                photo.bottom = std::max<LONG>(photo.bottom, y);
            }
    ASSERT_GT(photo.right, photo.left);
    EXPECT_GT(photo.bottom - photo.top, photo.right - photo.left) << "not a portrait";
    const int middle = (photo.left + photo.right) / 2, quarter = (photo.bottom - photo.top) / 4;
    const COLORREF top = PageAt(middle, photo.top + quarter), bottom = PageAt(middle, photo.bottom - quarter);
    EXPECT_GT(GetRValue(top), GetBValue(top)) << "the top of the upright photo is red";
    EXPECT_GT(GetBValue(bottom), GetRValue(bottom)) << "its bottom blue";
}

TEST_F(PrintTest, LandscapeIsTurnedSquareIsNot)
{
    const struct {
        int width, height;
        bool taller;
    } cases[] = {{3000, 2000, true}, {2000, 3000, true}, {2000, 2000, false}};
    for (const auto& c : cases) {
        Print(Picture(c.width, c.height), nullptr);
        if (c.taller)
            EXPECT_LT(m_wnd.m_dPhotoWidth, m_wnd.m_dPhotoHeight) << c.width << "x" << c.height;
        else
            EXPECT_NEAR(m_wnd.m_dPhotoWidth, m_wnd.m_dPhotoHeight, 1.0) << c.width << "x" << c.height;
    }
}

// A size typed as 0 or wider than the paper is corrected; the box, the preview and the printout
// all take the corrected size, whether OK comes before or after the value settled.
TEST_F(PrintTest, ATypedSizeIsCorrectedInTheBoxAndPrintsAsCorrected)
{
    const struct {
        int id;
        const wchar_t* text;
        bool settle;
        double width, height;   // centimetres printed
        const wchar_t *widthBox, *heightBox;
    } cases[] = {
        {IDC_KQ_WIDTH, L"0", true, 1.0, 1.2, L"1", L"1.2"},
        {IDC_KQ_WIDTH, L"0", false, 1.0, 1.2, nullptr, nullptr},
        {IDC_KQ_HEIGHT, L"0", true, 0.83, 1.0, L"0.83", L"1"},
        {IDC_KQ_HEIGHT, L"0", false, 0.83, 1.0, nullptr, nullptr},
        {IDC_KQ_WIDTH, L"30", true, 21.0, 25.2, L"21", L"25.2"},   // A4 is 21 cm wide
        {IDC_KQ_WIDTH, L"30", false, 21.0, 25.2, nullptr, nullptr},
        {IDC_KQ_HEIGHT, L"60", true, 21.0, 25.2, L"21", L"25.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.id == IDC_KQ_WIDTH ? "width " : "height ") << c.text << (c.settle ? " settled" : " then OK"));
        std::wstring box[2];
        Print(Picture(2000, 2400), [&](HWND dialog) {
            Type(dialog, c.id, c.text);
            if (!c.settle)
                return;
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            box[0] = ItemText(dialog, IDC_KQ_WIDTH);
            box[1] = ItemText(dialog, IDC_KQ_HEIGHT);
        });
        if (c.widthBox) {
            EXPECT_EQ(box[0], c.widthBox);
            EXPECT_EQ(box[1], c.heightBox);
        }
        ASSERT_GT(m_wnd.m_dResolution, 0);
        EXPECT_NEAR(m_wnd.m_dPhotoWidth / m_wnd.m_dResolution * 2.54, c.width, 0.02);
        EXPECT_NEAR(m_wnd.m_dPhotoHeight / m_wnd.m_dResolution * 2.54, c.height, 0.02);
        // The photo stands where the layout puts it, from the top left corner of the page.
        const SIZE cell = {long(600 * m_wnd.m_dPhotoWidth / m_wnd.m_dResolution), long(600 * m_wnd.m_dPhotoHeight / m_wnd.m_dResolution)};
        const printlayout::Layout layout = printlayout::LayOutPhotos({4960, 7016}, cell, int(m_wnd.m_dGap), m_wnd.m_nCount, false, {0, 0});
        ASSERT_FALSE(layout.photos.empty());
        ASSERT_NE(m_printer.PageBits(), nullptr);
        const RECT& r = layout.photos[0];
        EXPECT_LE(r.right, 4960);
        EXPECT_EQ(PageAt((r.left + r.right) / 2, (r.top + r.bottom) / 2), RGB(200, 80, 40));
        EXPECT_EQ(PageAt(r.right - 3, r.bottom - 3), RGB(200, 80, 40));
        if (r.bottom + 10 < 7016)
            EXPECT_EQ(PageAt(r.left + 3, r.bottom + 10), RGB(255, 255, 255));
    }
}

// Keys typed into a box over its whole text, as the user types them: the box settles a while
// after the last one.
void KeyIn(HWND dialog, int id, const wchar_t* text)
{
    const HWND edit = ::GetDlgItem(dialog, id);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const wchar_t* ch = text; *ch; ++ch)
        ::SendMessageW(edit, WM_CHAR, WPARAM(*ch), 1);
}

// A place beyond the free space or a count of 0, typed and left to settle or followed by OK at
// once: the box shows what prints, the photos stay on the paper and one photo at least prints.
TEST_F(PrintTest, AnOffsetPastThePaperOrACountOfNoneIsCorrectedAndPrintsAsCorrected)
{
    const struct {
        int id;
        const wchar_t* text;
        bool settle;
        const wchar_t* box;   // what the box shows once settled
        double left;          // centimetres printed
        int count;
    } cases[] = {
        {IDC_KQ_LEFT, L"15", true, L"11", 11, 1},   // A4 is 21 cm wide, the photo 10 cm
        {IDC_KQ_LEFT, L"15", false, nullptr, 11, 1},
        {IDC_KQ_LEFT, L"4", false, nullptr, 4, 1},
        {IDC_KQ_COUNT, L"0", true, L"1", 0, 1},
        {IDC_KQ_COUNT, L"0", false, nullptr, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.id == IDC_KQ_LEFT ? "left " : "count ") << c.text << (c.settle ? " settled" : " then OK"));
        std::wstring box, width;
        Print(Picture(2000, 2400), [&](HWND dialog) {
            Type(dialog, IDC_KQ_WIDTH, L"10");
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            width = ItemText(dialog, IDC_KQ_WIDTH);
            KeyIn(dialog, c.id, c.text);
            if (c.settle)
                EXPECT_TRUE(PumpUntil([&] { return ItemText(dialog, c.id) == c.box; }, 10000)) << ItemText(dialog, c.id);
        });
        EXPECT_EQ(width, L"10");
        EXPECT_EQ(m_wnd.m_nCount, c.count);
        EXPECT_NEAR(m_wnd.m_dLeft, c.left / 2.54 * 600, 4);
        ASSERT_NE(m_printer.PageBits(), nullptr);
        // 10 x 12 cm from the place printed: inside the page, in the photo's colour.
        const long left = long(m_wnd.m_dLeft), right = left + long(10 / 2.54 * 600);
        EXPECT_LE(right, 4960);
        EXPECT_EQ(PageAt((left + right) / 2, 1000), RGB(200, 80, 40));
        EXPECT_EQ(PageAt(std::min(right, 4960L) - 5, 1000), RGB(200, 80, 40));
    }
}

// The message box the print dialog opens over itself: its texts read, then answered with OK.
HWND g_printDialog = nullptr;
std::wstring g_said;

BOOL CALLBACK ReadAndAnswerBox(HWND wnd, LPARAM)
{
    if (!::IsWindowVisible(wnd) || wnd == g_printDialog || ::GetWindow(wnd, GW_OWNER) != g_printDialog)
        return TRUE;
    for (HWND child = ::GetWindow(wnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[512] = {};
        ::GetWindowTextW(child, text, 512);
        g_said += std::wstring(text) + L"|";
    }
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return FALSE;
}

void AnswerPrintBox(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_said.empty())
        ::EnumThreadWindows(::GetCurrentThreadId(), ReadAndAnswerBox, 0);
    if (!g_said.empty())
        ::KillTimer(nullptr, id);
}

// Pasted over the whole text of a box, as Ctrl+V puts it there: the box lets in what typing
// would (a point among digits too, which the count's keys refuse).
void PasteIn(HWND dialog, int id, const wchar_t* text)
{
    ASSERT_TRUE(::OpenClipboard(dialog));
    ::EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(memory), text, bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    const HWND edit = ::GetDlgItem(dialog, id);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_PASTE, 0, 0);
}

// A box left holding a lone "-" (the start of a number, all that typing lets through), or a
// count pasted with a point ("2.", "3.0": the count is a whole number): OK says which box holds
// what, keeps the dialog open with the caret in that box, and prints once the box holds a number.
TEST_F(PrintTest, ABoxHoldingNoNumberIsNamedOnOk)
{
    const struct {
        int id;
        const wchar_t* label;
        const wchar_t* typed;
        bool pasted;
        const wchar_t* which; // the end of the note
    } cases[] = {{IDC_KQ_LEFT, L"Left", L"-", false, L"which is not a number."},
                 {IDC_KQ_TOP, L"Top", L"-", false, L"which is not a number."},
                 {IDC_KQ_THICKNESS, L"Outline Thickness", L"-", false, L"which is not a number."},
                 {IDC_KQ_COUNT, L"Photos per page", L"2.", true, L"which is not a whole number."},
                 {IDC_KQ_COUNT, L"Photos per page", L"3.0", true, L"which is not a whole number."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.label << " " << testing::PrintToString(std::wstring(c.typed)));
        bool stayed = false;
        HWND focused = nullptr, edit = nullptr;
        g_said.clear();
        Print(Picture(2000, 2400), [&](HWND dialog) {
            Choose(dialog, IDC_KQ_PHOTO_SIZE, 2);   // 3 x 4 cm
            if (c.pasted)
                PasteIn(dialog, c.id, c.typed);
            else
                KeyIn(dialog, c.id, c.typed);
            g_printDialog = dialog;
            edit = ::GetDlgItem(dialog, c.id);
            const UINT_PTR timer = testsupport::SetThreadTimer(30, AnswerPrintBox);
            Click(dialog, IDOK);
            ::KillTimer(nullptr, timer);
            auto* window = static_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
            stayed = window && window->ContinueModal();
            focused = ::GetFocus();
            Type(dialog, c.id, L"1");
        });
        EXPECT_TRUE(stayed) << "OK closed the dialog";
        EXPECT_NE(g_said.find(std::wstring(L"\"") + c.label + L"\" holds \"" + c.typed + L"\", " + c.which), std::wstring::npos)
            << testing::PrintToString(g_said);
        EXPECT_EQ(focused, edit);
        EXPECT_NE(m_printer.PageBits(), nullptr) << "a number typed after the note did not print";
    }
}

// A value that settles in one box leaves a box still being typed in alone: "0" on the way to
// "0.8" stays "0", and the width prints as typed.
TEST_F(PrintTest, AValueSettlingElsewhereLeavesTheBoxBeingTypedAlone)
{
    std::wstring typing, typed;
    Print(Picture(2000, 2400), [&](HWND dialog) {
        KeyIn(dialog, IDC_KQ_WIDTH, L"0");
        ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);   // the thickness, say, settled
        typing = ItemText(dialog, IDC_KQ_WIDTH);
        const HWND edit = ::GetDlgItem(dialog, IDC_KQ_WIDTH);
        for (const wchar_t* ch = L".8"; *ch; ++ch)
            ::SendMessageW(edit, WM_CHAR, WPARAM(*ch), 1);
        typed = ItemText(dialog, IDC_KQ_WIDTH);
    });
    EXPECT_EQ(typing, L"0");
    EXPECT_EQ(typed, L"0.8");
    ASSERT_GT(m_wnd.m_dResolution, 0);
    EXPECT_NEAR(m_wnd.m_dPhotoWidth / m_wnd.m_dResolution * 2.54, 0.8, 0.02);
}

// Keys typed where the caret is, as the user types them, after a click into the box.
void KeyInFocused(HWND dialog, int id, const wchar_t* text)
{
    const HWND edit = ::GetDlgItem(dialog, id);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const wchar_t* ch = text; *ch; ++ch)
        ::SendMessageW(::GetFocus(), WM_CHAR, WPARAM(*ch), 1);
}

// A box emptied, then typing in another, Center and OK: the keys go where they were typed,
// Center holds, OK prints, and the emptied box shows the value it stands for once values settle.
TEST_F(PrintTest, AnEmptiedBoxKeepsNoKeysCenterOrOKFromTheOthers)
{
    const struct {
        int emptied;
        int typedIn;
        const wchar_t* typed;
        const wchar_t* settled; // what the emptied box shows once values settle
    } cases[] = {
        {IDC_KQ_LEFT, IDC_KQ_COUNT, L"12", L"1"},        {IDC_KQ_TOP, IDC_KQ_COUNT, L"12", L"0"},
        {IDC_KQ_THICKNESS, IDC_KQ_COUNT, L"12", L"0.1"}, {IDC_KQ_COUNT, IDC_KQ_LEFT, L"2", L"42"},
        {IDC_KQ_WIDTH, IDC_KQ_COUNT, L"1", L"3"},        {IDC_KQ_HEIGHT, IDC_KQ_COUNT, L"1", L"4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "emptied " << c.emptied << ", typed into " << c.typedIn);
        std::wstring emptied, typed, refilled;
        bool centred = false, closedByOk = false;
        ActOnDialog([&](HWND dialog) {
            Choose(dialog, IDC_KQ_PHOTO_SIZE, 2);   // 3 x 4 cm, 42 a page
            Type(dialog, IDC_KQ_LEFT, L"1");
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            Type(dialog, c.emptied, L"");
            KeyInFocused(dialog, c.typedIn, c.typed);
            emptied = ItemText(dialog, c.emptied);
            typed = ItemText(dialog, c.typedIn);
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            refilled = ItemText(dialog, c.emptied);
            Type(dialog, c.emptied, L"");
            ::CheckDlgButton(dialog, IDC_KQ_CENTER, BST_CHECKED);
            Click(dialog, IDC_KQ_CENTER);
            centred = !::IsWindowEnabled(::GetDlgItem(dialog, IDC_KQ_LEFT));
            Click(dialog, IDOK);
            auto* window = static_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
            closedByOk = window && !window->ContinueModal();
            if (!closedByOk)
                Click(dialog, IDCANCEL);
        });
        m_wnd.Print(Picture(2000, 2400));
        ASSERT_TRUE(DialogActDone());
        EXPECT_EQ(emptied, L"");
        EXPECT_EQ(typed, c.typed);
        if (c.settled)
            EXPECT_EQ(refilled, c.settled);
        else
            EXPECT_FALSE(refilled.empty());
        EXPECT_TRUE(centred);
        ASSERT_TRUE(closedByOk) << "OK did nothing";
        EXPECT_EQ(m_wnd.m_bCenter, 1);
        EXPECT_GE(m_wnd.m_nCount, 1);
        EXPECT_NE(m_printer.PageBits(), nullptr);
    }
}

// Many photos a page at a place: counted in the space the place leaves, none is cut at the
// paper's edge. 3 x 4 cm photos, 42 a page (6 x 7) on A4; from 5 cm left, 5 columns fit.
TEST_F(PrintTest, PhotosAtAPlaceAreCountedInTheSpaceItLeaves)
{
    const struct {
        int id;
        const wchar_t* text;
        int count;
    } cases[] = {{IDC_KQ_LEFT, L"5", 35}, {IDC_KQ_TOP, L"5", 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.id == IDC_KQ_LEFT ? "left " : "top ") << c.text);
        std::wstring count;
        Print(Picture(2000, 2400), [&](HWND dialog) {
            Choose(dialog, IDC_KQ_PHOTO_SIZE, 2);
            Type(dialog, c.id, c.text);
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            count = ItemText(dialog, IDC_KQ_COUNT);
        });
        EXPECT_EQ(count, std::to_wstring(c.count));
        EXPECT_EQ(m_wnd.m_nCount, c.count);
        ASSERT_NE(m_printer.PageBits(), nullptr);
        // The paper's last column and row of pixels stay white: no photo runs over the edge.
        for (int y = 0; y < 7016; y += 50)
            ASSERT_EQ(PageAt(4958, y), RGB(255, 255, 255)) << "a photo cut at the right, row " << y;
        for (int x = 0; x < 4960; x += 50)
            ASSERT_EQ(PageAt(x, 7014), RGB(255, 255, 255)) << "a photo cut at the bottom, column " << x;
        // And every photo counted was printed: the last one's centre is photo-coloured.
        const SIZE cell = {long(600 * m_wnd.m_dPhotoWidth / m_wnd.m_dResolution), long(600 * m_wnd.m_dPhotoHeight / m_wnd.m_dResolution)};
        const printlayout::Layout layout = printlayout::LayOutPhotos({4960, 7016}, cell, int(m_wnd.m_dGap), m_wnd.m_nCount, false,
                                                                     {long(m_wnd.m_dLeft), long(m_wnd.m_dTop)});
        ASSERT_EQ(int(layout.photos.size()), c.count);
        const RECT& last = layout.photos.back();
        EXPECT_EQ(PageAt((last.left + last.right) / 2, (last.top + last.bottom) / 2), RGB(200, 80, 40));
    }
}

// The printer picked in the dialog's Print setup, or in the print dialog after OK, is the one
// the photos are counted and placed on: 3 x 4 cm photos, 42 on A4 at 600 dpi, 9 on a 4 x 6 inch
// page at 300 dpi (3 x 3); the place and the gap keep their length there and none prints cut.
TEST_F(PrintTest, ThePrinterPickedIsTheOneThePhotosAreCountedAndPlacedOn)
{
    const appframe::PrinterPage small = {1200, 1800, 300, 300};
    const struct {
        const char* where;
        bool inSetup;      // picked in Print setup, else in the print dialog after OK
        const wchar_t* left;
        const wchar_t* count;   // the dialog's count
        int printed;            // photos on the page
    } cases[] = {{"print setup", true, L"0", L"9", 9},
                 {"print dialog", false, L"0", L"42", 9},
                 {"print dialog, 2 cm left", false, L"2", L"42", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A4 at 600 dpi to begin with, each time.
        appframe::MemoryPrinterService printer;
        appframe::SetPrinterService(&printer);
        std::wstring count;
        Print(Picture(2000, 2400), [&](HWND dialog) {
            if (c.inSetup) {
                printer.pickedInDialog = small;
                Click(dialog, IDC_KQ_PRINT_SETUP);
            }
            Choose(dialog, IDC_KQ_PHOTO_SIZE, 2);
            Type(dialog, IDC_KQ_LEFT, c.left);
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            count = ItemText(dialog, IDC_KQ_COUNT);
            printer.pickedInDialog = small;
        });
        appframe::SetPrinterService(&m_printer);
        EXPECT_EQ(count, c.count);
        ASSERT_NE(printer.PageBits(), nullptr);
        ASSERT_EQ(printer.Page().width, 1200);
        const auto PageAt = [&](int x, int y) {
            const BYTE* p = printer.PageBits() + size_t(y) * size_t(printer.PageStride()) + size_t(x) * 3;
            return RGB(p[2], p[1], p[0]);
        };
        // 3 x 4 cm at 300 dpi with a 0.1 cm gap, from 2 cm (236 pixels) when placed.
        const LONG x0 = std::wcscmp(c.left, L"0") == 0 ? 0 : 236;
        const printlayout::Layout layout = printlayout::LayOutPhotos({1200, 1800}, {354, 472}, 11, c.printed, false, {x0, 0});
        ASSERT_EQ(int(layout.photos.size()), c.printed);
        const COLORREF photo = RGB(200, 80, 40), paper = RGB(255, 255, 255);
        for (const RECT& r : layout.photos) {
            EXPECT_EQ(PageAt(r.left + 3, r.top + 3), photo) << r.left << "," << r.top;
            EXPECT_EQ(PageAt(r.right - 3, r.bottom - 3), photo) << r.right << "," << r.bottom;
        }
        if (x0 > 0)
            EXPECT_EQ(PageAt(x0 - 6, 100), paper) << "the place is measured at the other printer's dots";
        for (int y = 0; y < 1800; y += 20)
            ASSERT_EQ(PageAt(1198, y), paper) << "a photo cut at the right, row " << y;
        for (int x = 0; x < 1200; x += 20)
            ASSERT_EQ(PageAt(x, 1798), paper) << "a photo cut at the bottom, column " << x;
    }
}

// Center unticked again over a place already set: the count falls to what that space holds.
TEST_F(PrintTest, UntickingCenterCountsInTheSpaceThePlaceLeaves)
{
    std::wstring placed, centred, unticked;
    Print(Picture(2000, 2400), [&](HWND dialog) {
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 2);
        Type(dialog, IDC_KQ_LEFT, L"5");
        ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
        placed = ItemText(dialog, IDC_KQ_COUNT);
        ::CheckDlgButton(dialog, IDC_KQ_CENTER, BST_CHECKED);
        Click(dialog, IDC_KQ_CENTER);
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 2);
        centred = ItemText(dialog, IDC_KQ_COUNT);
        ::CheckDlgButton(dialog, IDC_KQ_CENTER, BST_UNCHECKED);
        Click(dialog, IDC_KQ_CENTER);
        unticked = ItemText(dialog, IDC_KQ_COUNT);
    });
    EXPECT_EQ(L"35", placed);
    EXPECT_EQ(L"42", centred);
    EXPECT_EQ(L"35", unticked);
    EXPECT_EQ(35, m_wnd.m_nCount);
}

// A switch of unit keeps the photos where they stood: the place and the gap change unit too.
TEST_F(PrintTest, AUnitSwitchKeepsThePlaceAndTheGap)
{
    std::wstring left;
    Print(Picture(2000, 3000), [&](HWND dialog) {
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 14);   // 5 x 7 inches
        Choose(dialog, IDC_KQ_UNIT, 0);          // cm
        Type(dialog, IDC_KQ_LEFT, L"2");
        Type(dialog, IDC_KQ_THICKNESS, L"0.5");
        ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
        Choose(dialog, IDC_KQ_UNIT, 1);          // inches
        left = ItemText(dialog, IDC_KQ_LEFT);
    });
    EXPECT_EQ(left, L"0.79");
    EXPECT_NEAR(m_wnd.m_dLeft, 2 / 2.54 * 600, 4) << "2 cm at 600 dpi";
    EXPECT_NEAR(m_wnd.m_dGap, 0.5 / 2.54 * 600, 4);
}

// A photo larger than the paper is cut to it on both sides, its aspect kept: as proposed when the
// dialog opens, after Automatic, and after a typed width or height; it prints whole on the page.
// A4 at 600 dpi is 21.00 x 29.70 cm.
TEST_F(PrintTest, APhotoLargerThanThePaperIsCutToItOnBothSides)
{
    const struct {
        const char* what;
        int width, height;          // the picture, turned to portrait by the dialog
        UINT box;                   // a size typed, or 0
        const wchar_t* typed;
        const wchar_t* shownWidth;  // what the boxes show after
        const wchar_t* shownHeight;
    } cases[] = {
        {"proposed", 2000, 3000, 0, nullptr, L"19.8", L"29.7"},
        {"a panorama proposed", 2000, 6000, 0, nullptr, L"9.9", L"29.7"},
        {"a panorama's width typed", 2000, 6000, IDC_KQ_WIDTH, L"21", L"9.9", L"29.7"},
        {"a height typed", 2000, 3000, IDC_KQ_HEIGHT, L"40", L"19.8", L"29.7"},
        {"Automatic", 2000, 3000, IDC_KQ_PHOTO_SIZE, nullptr, L"19.8", L"29.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring width, height;
        Print(Picture(c.width, c.height), [&](HWND dialog) {
            if (c.box == IDC_KQ_PHOTO_SIZE) {
                Choose(dialog, IDC_KQ_PHOTO_SIZE, 13);
                Choose(dialog, IDC_KQ_PHOTO_SIZE, 0);
            } else if (c.box) {
                Type(dialog, c.box, c.typed);
            }
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            width = ItemText(dialog, IDC_KQ_WIDTH);
            height = ItemText(dialog, IDC_KQ_HEIGHT);
        });
        EXPECT_EQ(width, c.shownWidth);
        EXPECT_EQ(height, c.shownHeight);
        ASSERT_NE(m_printer.PageBits(), nullptr);
        // The photo is inside the page: its last row and column of pixels are photo-coloured
        // and the page's are not.
        const long w = long(600 * m_wnd.m_dPhotoWidth / m_wnd.m_dResolution), h = long(600 * m_wnd.m_dPhotoHeight / m_wnd.m_dResolution);
        EXPECT_LE(w, 4960);
        EXPECT_LE(h, 7016);
        EXPECT_EQ(PageAt(std::min(w, 4960L) - 3, std::min(h, 7016L) - 3), RGB(200, 80, 40));
        EXPECT_EQ(PageAt(4959, 7015), RGB(255, 255, 255)) << "the photo runs to the page's corner: cut";
    }
}

// A standard size larger than the paper is fitted to it, its proportion kept: on a 4 x 6 inch page
// (300 dpi) picked in Print setup, and on one picked in the print dialog after OK for a photo sized
// on A4. The photo prints whole, filling the page's width, with paper below it.
TEST_F(PrintTest, AStandardSizeLargerThanThePaperIsFittedToIt)
{
    const appframe::PrinterPage small = {1200, 1800, 300, 300};
    const struct {
        const char* what;
        bool inSetup;               // the small page picked in Print setup, else after OK
        int entry;                  // the size list's entry
        const wchar_t* shownWidth;  // what the boxes show after (inches)
        const wchar_t* shownHeight;
    } cases[] = {
        {"8 x 10 in after Print setup", true, 15, L"4", L"5"},
        {"5 x 7 in after Print setup", true, 14, L"4", L"5.6"},
        {"8 x 10 in, the small page picked after OK", false, 15, L"8", L"10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        appframe::MemoryPrinterService printer;   // A4 at 600 dpi to begin with
        appframe::SetPrinterService(&printer);
        std::wstring width, height;
        Print(Picture(2000, 3000), [&](HWND dialog) {
            if (c.inSetup) {
                printer.pickedInDialog = small;
                Click(dialog, IDC_KQ_PRINT_SETUP);
            }
            Choose(dialog, IDC_KQ_PHOTO_SIZE, c.entry);
            ::SendMessageW(dialog, WM_KQ_VALUE_SETTLED, 0, 0);
            width = ItemText(dialog, IDC_KQ_WIDTH);
            height = ItemText(dialog, IDC_KQ_HEIGHT);
            printer.pickedInDialog = small;
        });
        appframe::SetPrinterService(&m_printer);
        EXPECT_EQ(width, c.shownWidth);
        EXPECT_EQ(height, c.shownHeight);
        ASSERT_NE(printer.PageBits(), nullptr);
        ASSERT_EQ(printer.Page().width, 1200);
        const auto PageAt = [&](int x, int y) {
            const BYTE* p = printer.PageBits() + size_t(y) * size_t(printer.PageStride()) + size_t(x) * 3;
            return RGB(p[2], p[1], p[0]);
        };
        const COLORREF photo = RGB(200, 80, 40), paper = RGB(255, 255, 255);
        EXPECT_EQ(PageAt(3, 900), photo);
        EXPECT_EQ(PageAt(1196, 900), photo);
        EXPECT_EQ(PageAt(600, 1797), paper) << "the photo runs to the page's bottom: cut";
    }
}

TEST_F(PrintTest, AutomaticRestoresTheFirstSize)
{
    std::wstring first[2], standard[2], restored[2];
    int count = 0;
    Print(Picture(2000, 3000), [&](HWND dialog) {
        first[0] = ItemText(dialog, IDC_KQ_WIDTH);
        first[1] = ItemText(dialog, IDC_KQ_HEIGHT);
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 13);
        standard[0] = ItemText(dialog, IDC_KQ_WIDTH);
        standard[1] = ItemText(dialog, IDC_KQ_HEIGHT);
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 0);
        restored[0] = ItemText(dialog, IDC_KQ_WIDTH);
        restored[1] = ItemText(dialog, IDC_KQ_HEIGHT);
        count = int(::GetDlgItemInt(dialog, IDC_KQ_COUNT, nullptr, FALSE));
    }, IDCANCEL);
    EXPECT_EQ(first[0], L"19.8");    // 52.92 x 79.38 cm at the picture's 96 PPI, cut to the paper's 29.7 cm
    EXPECT_EQ(standard[0], L"4");
    EXPECT_EQ(standard[1], L"6");
    EXPECT_EQ(restored[0], first[0]);
    EXPECT_EQ(restored[1], first[1]);
    EXPECT_EQ(count, 1);

    // On a smaller paper set up since, after a standard size of another proportion, Automatic
    // fits the whole picture in its own proportion.
    appframe::MemoryPrinterService printer;
    appframe::SetPrinterService(&printer);
    std::wstring automatic[2];
    Print(Picture(2000, 3000), [&](HWND dialog) {
        printer.pickedInDialog = {1200, 1800, 300, 300};   // 4 x 6 inches
        Click(dialog, IDC_KQ_PRINT_SETUP);
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 14);              // 5 x 7 inches, cut to 4 x 5.6
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 0);
        automatic[0] = ItemText(dialog, IDC_KQ_WIDTH);
        automatic[1] = ItemText(dialog, IDC_KQ_HEIGHT);
    }, IDCANCEL);
    appframe::SetPrinterService(&m_printer);
    const double width = _wtof(automatic[0].c_str()), height = _wtof(automatic[1].c_str());
    ASSERT_GT(width, 0.0);
    EXPECT_NEAR(height / width, 1.5, 0.01) << testing::PrintToString(automatic[0]) << " x " << testing::PrintToString(automatic[1]);
}

TEST_F(PrintTest, ThicknessCutToTheFreeSpaceAndCountToWhatFits)
{
    std::wstring thickness;
    int count = 0;
    Print(Picture(2000, 3000), [&](HWND dialog) {
        Choose(dialog, IDC_KQ_PHOTO_SIZE, 15);   // 8 x 10 inches on 8.27 x 11.69
        Type(dialog, IDC_KQ_THICKNESS, L"5");
        thickness = ItemText(dialog, IDC_KQ_THICKNESS);
        Type(dialog, IDC_KQ_COUNT, L"9");
        count = int(::GetDlgItemInt(dialog, IDC_KQ_COUNT, nullptr, FALSE));
    }, IDCANCEL);
    EXPECT_EQ(thickness, L"0.27");
    EXPECT_EQ(count, 1);
}

} // namespace
