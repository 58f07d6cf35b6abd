// The canvas's services beside editing: frame pictures played as an animation, the picture
// printed as copies of a chosen size, and its file handed to the mail program.
#include <algorithm>
#include <cmath>
#include "LayeredViewWnd.h"
#include "MessageBox.h"
#include "PrintDialog.h"
#include "ZVUILibApp.h"

// ---- arithmetic ----

DWORD AnimationFrameDelay(DWORD hundredths)
{
    // The result is a wait in milliseconds for WaitForSingleObject: each stored unit counts as 10
    // ms, so a delay of 7 waits 70 ms. A delay of 0 waits 100 ms instead of returning at once, so
    // a frame with no delay still shows.
    return hundredths == 0 ? 100 : hundredths * 10;
}

int NextAnimationFrame(int index, int count)
{
    // Wraps to the first frame after the last one; with 3 frames the order is 0, 1, 2, 0. A count
    // of 0 or 1 always gives 0.
    return index + 1 >= count ? 0 : index + 1;
}

PrintLayout PrintLayoutFromChoice(const PrintChoice& choice)
{
    // The dialog's resolutions are per inch; a layout in centimetres divides them by this
    // literal, the inch as the dialog has always rounded it.
    const double perUnit = choice.unit == 2 ? 1.0 : 2.539999918;
    // r turns a length in the chosen unit into picture pixels, and p turns one into printer
    // pixels. Example in the divided case: pictureDpi 300 gives r ≈ 118.1, so a width of 10
    // becomes printWidth ≈ 1181.
    const double r = choice.pictureDpi / perUnit, p = choice.printerDpi / perUnit;
    PrintLayout layout;
    layout.pictureDpi = choice.pictureDpi;
    // The print size is kept in picture pixels, while the margins and spacing below are kept in
    // printer pixels. LayOutPrintGrid converts the print size with the device resolution and uses
    // the margins and spacing as they are.
    layout.printWidth = choice.width * r;
    layout.printHeight = choice.height * r;
    layout.marginX = choice.marginLeft * p;
    layout.marginY = choice.marginTop * p;
    layout.spacing = choice.spacing * p;
    layout.copies = choice.copies;
    layout.centred = choice.centred;
    return layout;
}

PrintGrid LayOutPrintGrid(const PrintLayout& layout, int dpiX, int dpiY, int pageWidth, int pageHeight)
{
    PrintGrid grid;
    // Returns before any division by pictureDpi or by a cell size when there is nothing to lay
    // out.
    if (layout.pictureDpi <= 0 || layout.copies <= 0)
        return grid;
    const int spacing = static_cast<int>(layout.spacing);
    // The picture pixels are scaled to device pixels. Example: printWidth 1181 at pictureDpi 300
    // on a 600 dpi printer gives copyWidth 2362.
    grid.copyWidth = static_cast<int>(dpiX * layout.printWidth / layout.pictureDpi);
    grid.copyHeight = static_cast<int>(dpiY * layout.printHeight / layout.pictureDpi);
    grid.cellWidth = grid.copyWidth + spacing;
    grid.cellHeight = grid.copyHeight + spacing;
    if (grid.copyWidth <= 0 || grid.copyHeight <= 0 || grid.cellWidth <= 0 || grid.cellHeight <= 0)
        return grid;
    // Adding one spacing lets the last copy in a row go without a trailing gap. Example: page
    // 4800, spacing 60, cell 2422 gives (4860)/2422 = 2 columns. A copy wider than the page still
    // gets one column.
    grid.columns = std::max(1, (pageWidth + spacing) / grid.cellWidth);
    // rowsThatFit may be 0 and is kept that way, because PrintCopyPositions reads 0 as a copy
    // taller than the page.
    grid.rowsThatFit = (pageHeight + spacing) / grid.cellHeight;
    // A copy taller than the page still gets a row of its own.
    grid.perPage = grid.columns * std::max(1, grid.rowsThatFit);
    // Rounds up: 5 copies at 4 per page need 2 pages.
    grid.pages = (layout.copies + grid.perPage - 1) / grid.perPage;
    return grid;
}

std::vector<POINT> PrintCopyPositions(const PrintLayout& layout, const PrintGrid& grid, int pageWidth, int pageHeight,
                                      int page)
{
    std::vector<POINT> positions;
    // Pages are numbered from 1; a page outside the grid gets no positions.
    if (grid.pages <= 0 || page < 1 || page > grid.pages)
        return positions;
    // Copies left for this page. Example: 5 copies at 4 per page put 4 on page 1 and min(4, 5 − 4)
    // = 1 on page 2.
    const int count = std::min(grid.perPage, layout.copies - (page - 1) * grid.perPage);
    const int c = grid.columns, m = grid.rowsThatFit, cw = grid.cellWidth, ch = grid.cellHeight;
    const int spacing = static_cast<int>(layout.spacing);
    // Full rows first, then a partial row of rest copies; with 3 columns and 5 copies, rows = 1
    // and rest = 2.
    const int rows = count / c, rest = count % c;
    int x0 = static_cast<int>(layout.marginX), y0 = static_cast<int>(layout.marginY);
    // A centred layout ignores the margins and centres the block of copies that this page actually
    // holds.
    if (layout.centred) {
        if (rows == 0) {
            // Only a partial row: it is centred by its own width (rest cells less one trailing
            // spacing) and by the height of one copy.
            x0 = (pageWidth - cw * rest + spacing) / 2;
            y0 = (pageHeight - grid.copyHeight) / 2;
        } else {
            x0 = (pageWidth - cw * c + spacing) / 2;
            // With m below 1 a copy is taller than the page, so it starts at the top edge.
            if (m < 1)
                y0 = 0;
            else if (rows < m)
                y0 = (pageHeight - ch * (rest > 0 ? rows + 1 : rows) + spacing) / 2;
            else
                y0 = (pageHeight - ch * m + spacing) / 2;
        }
        // A block larger than the page is pinned to the top-left rather than pushed off the page.
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
    }
    // Filled row by row, left to right; the leftover copies go on the next row, starting from x0.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < c; ++i)
            positions.push_back(POINT{x0 + i * cw, y0 + j * ch});
    for (int i = 0; i < rest; ++i)
        positions.push_back(POINT{x0 + i * cw, y0 + rows * ch});
    return positions;
}

namespace {
// The dialog that PrintImage asks for. While it is null, printing only shows a message.
IPrintLayoutDialog* g_printDialog = nullptr;
} // namespace

// Returns the dialog it replaces so that the caller can put it back.
IPrintLayoutDialog* SetPrintLayoutDialog(IPrintLayoutDialog* dialog)
{
    IPrintLayoutDialog* old = g_printDialog;
    g_printDialog = dialog;
    return old;
}

IPrintLayoutDialog* GetPrintLayoutDialog()
{
    return g_printDialog;
}

// ---- animation ----

void CLayeredViewWnd::StartAnimation()
{
    // Does nothing when already running, when there is at most one frame, or when there is no
    // frame array.
    if (animRunning.load() || frameCount <= 1 || !frames)
        return;
    // A thread from a run that ended by itself is collected first.
    if (animThread && animThread->joinable())
        animThread->join();
    // A manual-reset event, created once and kept between runs; StopAnimation signals it to cut
    // the current frame wait short.
    if (!animWake)
        animWake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!animWake)
        return;
    ::ResetEvent(animWake);
    // Set before the thread starts so that its first loop check already sees a running animation.
    animRunning = 1;
    animThread = std::make_unique<std::thread>(&CLayeredViewWnd::AnimationThread, this);
}

void CLayeredViewWnd::StopAnimation()
{
    // exchange clears the flag and signals only if a run was still going, so a second Stop does
    // not signal again.
    if (animRunning.exchange(0) && animWake)
        ::SetEvent(animWake);
    if (animThread && animThread->joinable())
        animThread->join();
    animThread.reset();
    // Closed only after the join, so the thread never waits on a closed handle.
    if (animWake) {
        ::CloseHandle(animWake);
        animWake = nullptr;
    }
}

DWORD CLayeredViewWnd::WaitForNextFrame(DWORD milliseconds)
{
    return ::WaitForSingleObject(animWake, milliseconds);
}

void CLayeredViewWnd::AnimationThread()
{
    // Only invalidation from here: the painting stays on the window's thread.
    displayMode = 1;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    while (animRunning.load()) {
        if (m_hWnd)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        const int index = frameIndex.load();
        // The delay comes from the frame now shown. An index out of range or a missing frame gives
        // 0, which becomes a 100 ms wait.
        const DWORD hundredths = index >= 0 && index < frameCount && frames[index] ? frames[index]->GetFrameDelay() : 0;
        // A signal means StopAnimation is waiting; a timeout moves on to the next frame.
        if (WaitForNextFrame(AnimationFrameDelay(hundredths)) == WAIT_OBJECT_0)
            break;
        frameIndex = NextAnimationFrame(index, frameCount);
    }
    // Leaves the first frame current and the normal display mode, so the next run starts from the
    // start.
    frameIndex = 0;
    animRunning = 0;
    displayMode = 0;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- printing ----

BOOL CLayeredViewWnd::PrintedPicture(CZVImage& picture)
{
    // Either a copy of the stored composite or a freshly rendered preview, depending on
    // printImageGiven.
    return printImageGiven ? picture.Copy(doc.composite) : doc.RenderPreview(picture);
}

void CLayeredViewWnd::PrintImage()
{
    CZVImage picture;
    {
        // The document lock is held only while the picture is taken, not while the dialog or the
        // print job runs.
        CDocumentLockScope hold(doc.lock);
        if (!PrintedPicture(picture))
            return;
    }
    // A landscape picture is turned to portrait; 1600×1200 gives 1.33 and is rotated, while a
    // square picture is left as it is.
    if (picture.GetHeight() > 0 && static_cast<double>(picture.GetWidth()) / picture.GetHeight() > 1.0)
        picture.RotateLeft();
    IPrintLayoutDialog* dialog = GetPrintLayoutDialog();
    if (!dialog) {
        BCGPMessageBox(TranslateString(L"Printing is not available."), MB_OK | MB_ICONINFORMATION);
        return;
    }
    PrintChoice choice;
    if (!dialog->Run(this, picture, choice))
        return;
    printPicture.Transfer(picture);
    // Stored before printing because OnBeginPrinting and OnPrint both read printLayout to lay out
    // the pages.
    printLayout = PrintLayoutFromChoice(choice);
    if (OnPreparePrinting(&printInfo, FALSE, TRUE))
        PrintPicture(&printInfo);
}

BOOL CLayeredViewWnd::OnPreparePrinting(CPrintInfo* pInfo, BOOL bDirect, BOOL)
{
    // A direct print skips the dialog and reports success.
    if (bDirect)
        return TRUE;
    if (!pInfo)
        return FALSE;
    // Makes the page range valid before it goes to the dialog: min 0 and max 0 become 1 and 1.
    if (pInfo->GetMinPage() < 1)
        pInfo->SetMinPage(1);
    if (pInfo->GetMaxPage() < pInfo->GetMinPage())
        pInfo->SetMaxPage(pInfo->GetMinPage());
    pInfo->m_pPD->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    // Asks the dialog to return a printer DC, which the check below requires.
    pInfo->m_pPD->m_pd.Flags |= PD_RETURNDC;
    // Without a printer the application says so once and answers Cancel.
    CWinApp* app = AfxGetApp();
    if (!app || app->DoPrintDialog(pInfo->m_pPD) != IDOK || !pInfo->m_pPD->GetPrinterDC())
        return FALSE;
    pInfo->m_strPageDesc = L"Page %u\nPages %u-%u\n";
    return TRUE;
}

void CLayeredViewWnd::PrintPicture(CPrintInfo* pInfo)
{
    CString name;
    // The job name comes from the string resource and falls back to the application name, then to
    // a fixed name.
    if (!name.LoadString(57344)) {
        CWinApp* app = AfxGetApp();
        name = app && app->m_pszAppName ? app->m_pszAppName : L"Lumivo";
    }
    appframe::PrintJobSteps steps;
    steps.begin = [this](CDC* dc, CPrintInfo* info) {
        info->SetMinPage(1);
        // The page count starts at 0, and OnBeginPrinting sets it from the grid once the printer
        // DC is known.
        info->SetMaxPage(0);
        OnBeginPrinting(dc, info);
    };
    steps.print = [this](CDC* dc, CPrintInfo* info) { OnPrint(dc, info); };
    steps.end = [this](CDC* dc, CPrintInfo* info) { OnEndPrinting(dc, info); };
    appframe::RunPrintJob(pInfo, name, steps);
}

void CLayeredViewWnd::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Without a first layer the maximum page stays 0.
    if (!pDC || !pInfo || !doc.layers.GetLayer(0))
        return;
    const appframe::PrinterPage page = appframe::Printers().PageOf(pDC->m_hDC);
    const PrintGrid grid = LayOutPrintGrid(printLayout, page.dpiX, page.dpiY, pInfo->m_rectDraw.Width(),
                                           pInfo->m_rectDraw.Height());
    // The grid uses the printer's resolution and printable area, so the page count depends on the
    // printer chosen.
    pInfo->SetMaxPage(static_cast<UINT>(grid.pages));
}

void CLayeredViewWnd::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || !doc.layers.GetLayer(0) || !printPicture.IsValid())
        return;
    const appframe::PrinterPage page = appframe::Printers().PageOf(pDC->m_hDC);
    const int width = pInfo->m_rectDraw.Width(), height = pInfo->m_rectDraw.Height();
    // Computed from the same inputs as in OnBeginPrinting, so the page numbers match the count
    // given there.
    const PrintGrid grid = LayOutPrintGrid(printLayout, page.dpiX, page.dpiY, width, height);
    if (grid.pages <= 0)
        return;
    printPicture.CropMax(static_cast<long>(printLayout.printWidth), static_cast<long>(printLayout.printHeight));
    // Draws each copy on the current page at copyWidth × copyHeight device pixels.
    for (const POINT& at : PrintCopyPositions(printLayout, grid, width, height, static_cast<int>(pInfo->m_nCurPage)))
        printPicture.Draw2(pDC->m_hDC, at.x, at.y, grid.copyWidth, grid.copyHeight);
}

// ---- mail ----

BOOL CLayeredViewWnd::SendByMail()
{
    // A picture without a file path is not sent, and SendMail is never called.
    if (filePath.IsEmpty())
        return FALSE;
    ALT::TList<ALT::TString<wchar_t, 0, 8>> paths;
    // The list holds the one file path.
    paths.AddTail(ALT::TString<wchar_t, 0, 8>(static_cast<const wchar_t*>(filePath)));
    return SendMail(paths) ? TRUE : FALSE;
}
