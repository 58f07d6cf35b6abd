/*
 * Prints through a replaceable printer service. Printers() returns either the service installed
 * with SetPrinterService or one built on the system spooler and print dialog, and each printer
 * call below goes through it. MemoryPrinterService acts as a printer: it draws each job onto a
 * white 24-bit bitmap of a set page size and logs its calls in order. RunPrintJob drives one job
 * on the DC a print dialog returned. CPrintDialog wraps the system's PRINTDLGW record, and CWinApp
 * keeps the application's chosen DEVMODE and DEVNAMES handles between dialogs.
 */
#include "PrintDialog.h"
#include <winspool.h>
#include "ModalOwner.h"
#include "WinApp.h"
#include "Win32Owners.h"

namespace {

class SystemPrinters : public appframe::PrinterService {
public:
    bool HasPrinter() override
    {
        // Asking first keeps the system's own "no printer" box (and its wait) off the screen.
        DWORD needed = 0, count = 0;
        ::EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
        // With no buffer, EnumPrintersW only reports the bytes a level-4 list would need. Zero
        // bytes means no local or connected printer.
        return needed > 0;
    }
    BOOL PrintDlg(PRINTDLGW& pd) override { return ::PrintDlgW(&pd); }
};

// The installed service, which this file does not own; null means the system service is used.
appframe::PrinterService* currentService = nullptr;

} // namespace

namespace appframe {

PrinterService& Printers()
{
    // Built on first use and kept until the program ends.
    static SystemPrinters system;
    return currentService ? *currentService : system;
}

HDC PrinterService::CreateDC(const wchar_t* driver, const wchar_t* device, const DEVMODEW* mode)
{
    return ::CreateDCW(driver, device, nullptr, mode);
}

BOOL PrinterService::DeleteDC(HDC dc)
{
    // A null DC is refused with FALSE.
    return dc ? ::DeleteDC(dc) : FALSE;
}

PrinterPage PrinterService::PageOf(HDC dc)
{
    PrinterPage page;
    // A null DC gives a default page record. Otherwise the record holds the printable area in
    // device pixels and the resolution in dots per inch.
    if (dc) {
        page.width = ::GetDeviceCaps(dc, HORZRES);
        page.height = ::GetDeviceCaps(dc, VERTRES);
        page.dpiX = ::GetDeviceCaps(dc, LOGPIXELSX);
        page.dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    }
    return page;
}

int PrinterService::StartDoc(HDC dc, const DOCINFOW& info) { return ::StartDocW(dc, &info); }
int PrinterService::StartPage(HDC dc) { return ::StartPage(dc); }
int PrinterService::EndPage(HDC dc) { return ::EndPage(dc); }
int PrinterService::EndDoc(HDC dc) { return ::EndDoc(dc); }
int PrinterService::AbortDoc(HDC dc) { return ::AbortDoc(dc); }

void PrinterService::ReportNoPrinter()
{
    AfxMessageBox(AFX_IDP_NO_PRINTER, MB_OK | MB_ICONINFORMATION);
}

// ---------------------------------------------------------------------------------------------
// MemoryPrinterService

MemoryPrinterService::MemoryPrinterService(int width, int height, int dpi)
{
    m_page.width = width;
    m_page.height = height;
    // One dpi serves both axes; for example, (2480, 3508, 300) is a portrait page at 300 dpi.
    m_page.dpiX = m_page.dpiY = dpi;
}

MemoryPrinterService::~MemoryPrinterService()
{
    // The last job's page bitmap outlives its DC and is freed only here or by the next StartDoc.
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
}

void MemoryPrinterService::Log(const std::wstring& call)
{
    // Calls are joined with single spaces; a one-page job logs StartDoc(Report) StartPage EndPage
    // EndDoc DeleteDC.
    if (!calls.empty())
        calls += L' ';
    calls += call;
}

BOOL MemoryPrinterService::PrintDlg(PRINTDLGW& pd)
{
    // When not installed, the service answers as a cancelled dialog would and fills in nothing.
    if (!installed)
        return FALSE;
    static const wchar_t kName[] = L"Memory printer";
    // This record is made only when the caller brought none. It is zeroed, so the name, copied up
    // to CCHDEVICENAME - 1 characters, stays terminated.
    if (!pd.hDevMode) {
        pd.hDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
        if (auto* mode = static_cast<DEVMODEW*>(::GlobalLock(pd.hDevMode))) {
            wcsncpy(mode->dmDeviceName, kName, CCHDEVICENAME - 1);
            mode->dmSize = sizeof(DEVMODEW);
            mode->dmFields = DM_ORIENTATION | DM_PRINTQUALITY;
            // A quality code, not dots per inch: the resolution is read from the device context.
            mode->dmPrintQuality = DMRES_HIGH;
            ::GlobalUnlock(pd.hDevMode);
        }
    }
    if (auto* mode = static_cast<DEVMODEW*>(::GlobalLock(pd.hDevMode))) {
        // The orientation is written on every call, including into a record the caller brought.
        mode->dmOrientation = orientation;
        ::GlobalUnlock(pd.hDevMode);
    }
    if (!pd.hDevNames) {
        // Driver, device and port each hold the name with its terminator. Offsets count characters
        // from the start of the block. DEVNAMES is four WORDs, that is 8 bytes or 4 characters.
        // With the 14-character name the step is 15, so the offsets are 4, 19 and 34, in a block
        // of 8 + 45 * 2 = 98 bytes.
        const size_t chars = 3 * (wcslen(kName) + 1);
        pd.hDevNames = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + chars * sizeof(wchar_t));
        if (auto* names = static_cast<DEVNAMES*>(::GlobalLock(pd.hDevNames))) {
            wchar_t* text = reinterpret_cast<wchar_t*>(names + 1);
            const WORD first = sizeof(DEVNAMES) / sizeof(wchar_t), step = WORD(wcslen(kName) + 1);
            names->wDriverOffset = first;
            names->wDeviceOffset = first + step;
            names->wOutputOffset = first + 2 * step;
            for (int i = 0; i < 3; ++i)
                wcscpy(text + i * step, kName);
            ::GlobalUnlock(pd.hDevNames);
        }
    }
    // A page picked in the dialog takes effect at the next real dialog, not at a defaults query,
    // and is used only once, as a user's choice would be.
    if (!(pd.Flags & PD_RETURNDEFAULT) && pickedInDialog.width > 0) {
        m_page = pickedInDialog;
        pickedInDialog = PrinterPage();
    }
    // A DC is made only when the dialog asked for one and is not a defaults query. It is made
    // through this service, so it is counted.
    if ((pd.Flags & PD_RETURNDC) && !(pd.Flags & PD_RETURNDEFAULT))
        pd.hDC = CreateDC(nullptr, kName, nullptr);
    return TRUE;
}

HDC MemoryPrinterService::CreateDC(const wchar_t*, const wchar_t*, const DEVMODEW*)
{
    if (!installed)
        return nullptr;
    // The DC is a memory DC compatible with the screen. liveDCs counts DCs made and not yet
    // deleted through DeleteDC.
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc)
        ++liveDCs;
    return dc;
}

BOOL MemoryPrinterService::DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    // Only non-null DCs are logged and counted down.
    Log(L"DeleteDC");
    --liveDCs;
    return ::DeleteDC(dc);
}

PrinterPage MemoryPrinterService::PageOf(HDC dc)
{
    // Every DC here acts as the one printer, so any DC gets the set page.
    return dc ? m_page : PrinterPage();
}

int MemoryPrinterService::StartDoc(HDC dc, const DOCINFOW& info)
{
    Log(std::wstring(L"StartDoc(") + (info.lpszDocName ? info.lpszDocName : L"") + L")");
    // The page is made for the job only: a context that only tells the page needs none.
    BITMAPINFO bmi = win32::TopDownBitmapInfo(m_page.width, m_page.height, 24);
    void* bits = nullptr;
    // No DC, or a failed allocation, fails the job with SP_ERROR before the old page is touched.
    HBITMAP bitmap = dc ? ::CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap)
        return SP_ERROR;
    // Bytes per row times rows are all set to 0xFF, so the page starts white.
    memset(bits, 0xFF, size_t(PageStride()) * size_t(m_page.height));
    ::SelectObject(dc, bitmap);
    // The page before belongs to an earlier job, whose context is gone.
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    // From here the job's pixels can be read through m_bits until the next StartDoc or the
    // destructor frees the bitmap.
    m_bitmap = bitmap;
    m_bits = static_cast<BYTE*>(bits);
    return 1;
}

int MemoryPrinterService::StartPage(HDC)
{
    Log(L"StartPage");
    return 1;
}

int MemoryPrinterService::EndPage(HDC)
{
    Log(L"EndPage");
    // The configured result lets a job be made to fail at any page end. RunPrintJob treats 0 or
    // less as failure and aborts.
    return endPageResult;
}

int MemoryPrinterService::EndDoc(HDC)
{
    Log(L"EndDoc");
    return 1;
}

int MemoryPrinterService::AbortDoc(HDC)
{
    Log(L"AbortDoc");
    return 1;
}

PrinterService* SetPrinterService(PrinterService* service)
{
    // Returns the service it replaces so the caller can put it back; passing null returns to the
    // system printers. The caller keeps ownership.
    PrinterService* before = currentService;
    currentService = service;
    return before;
}

void RunPrintJob(CPrintInfo* dialog, const wchar_t* docName, const PrintJobSteps& steps)
{
    // Only a dialog that returned a DC can print. Otherwise nothing happens, and none of the steps
    // run.
    HDC printer = dialog && dialog->m_pPD ? dialog->m_pPD->GetPrinterDC() : nullptr;
    if (!printer)
        return;
    PrinterService& service = Printers();
    CDC dc;
    // The DC is attached, not owned. Detach below keeps the CDC from releasing it, and the service
    // deletes it instead.
    dc.Attach(printer);
    dc.m_bPrinting = TRUE;
    DOCINFOW document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = docName;
    bool ok = service.StartDoc(printer, document) > 0;
    // A fresh print record is made for the job, and its draw rectangle is the whole printable
    // page.
    CPrintInfo info;
    const PrinterPage page = service.PageOf(printer);
    info.m_rectDraw.SetRect(0, 0, page.width, page.height);
    // begin runs only when the document has started.
    if (ok && steps.begin)
        steps.begin(&dc, &info);
    // Pages run from GetMinPage to GetMaxPage while each StartPage and EndPage succeeds. For
    // example, with pages 1 to 3 and EndPage failing on page 2, the memory log reads StartDoc(...)
    // StartPage EndPage StartPage EndPage AbortDoc DeleteDC.
    for (UINT n = info.GetMinPage(); ok && n <= info.GetMaxPage(); ++n) {
        ok = service.StartPage(printer) > 0;
        if (!ok)
            break;
        info.m_nCurPage = n;
        if (steps.print)
            steps.print(&dc, &info);
        ok = service.EndPage(printer) > 0;
    }
    // end runs even after a failure.
    if (steps.end)
        steps.end(&dc, &info);
    if (ok)
        service.EndDoc(printer);
    else
        service.AbortDoc(printer);
    dc.Detach();
    service.DeleteDC(printer);
    // The dialog's DC is gone; clearing the handle keeps the dialog from deleting it again.
    dialog->m_pPD->m_pd.hDC = nullptr;
}

} // namespace appframe

// ---------------------------------------------------------------------------------------------
// CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof m_pd;
    // A setup-only dialog picks a printer without returning a DC; a print dialog asks for one.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
    m_pd.nMinPage = 1;
    // Pages may run from 1 to 0xFFFF, and the chosen range starts as page 1 alone.
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 1;
}

CPrintDialog::~CPrintDialog()
{
    // The settings belong to the application when they came from it; only a DC made here is ours.
    if (m_pd.hDC)
        appframe::Printers().DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    // Returning -1 rather than IDCANCEL tells the caller that no printer exists.
    if (!appframe::Printers().HasPrinter())
        return -1;
    m_pd.hwndOwner = ModalOwner();
    // A DC from an earlier run is deleted first, since the dialog may return a new one.
    if (m_pd.hDC) {
        appframe::Printers().DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    // This lives only across PrintDlg, so the system's dialog comes up centred over the owner.
    const appframe::SystemDialogOverOwner placement(m_pd.hwndOwner);
    return appframe::Printers().PrintDlg(m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    if (!appframe::Printers().HasPrinter())
        return FALSE;
    const DWORD flags = m_pd.Flags;
    // This is a defaults query: no DC is asked for and no window is shown. The caller's flags are
    // put back afterwards.
    m_pd.Flags = (flags & ~PD_RETURNDC) | PD_RETURNDEFAULT;
    m_pd.hwndOwner = nullptr;
    const BOOL got = appframe::Printers().PrintDlg(m_pd);
    m_pd.Flags = flags;
    return got;
}

LPDEVMODEW CPrintDialog::GetDevMode() const
{
    // The result is a locked pointer, so the caller must unlock m_pd.hDevMode when it is non-null.
    return m_pd.hDevMode ? static_cast<LPDEVMODEW>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::DevNamesString(WORD DEVNAMES::*offset) const
{
    if (!m_pd.hDevNames)
        return CString();
    const SIZE_T size = ::GlobalSize(m_pd.hDevNames);
    auto* names = static_cast<const DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
    CString text;
    // The offsets count characters from the start of the block; stay inside it.
    const size_t at = names ? static_cast<size_t>(names->*offset) * sizeof(wchar_t) : 0;
    // An offset that points into the header or past the block gives an empty string. For example,
    // in the 98-byte block above, device offset 19 starts at byte 38, leaves room for 30
    // characters and stops at the terminator after 14.
    if (names && at >= sizeof(DEVNAMES) && at < size) {
        const wchar_t* start = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(names) + at);
        const size_t room = (size - at) / sizeof(wchar_t);
        size_t length = 0;
        while (length < room && start[length])
            ++length;
        text = CString(start, static_cast<int>(length));
    }
    if (names)
        ::GlobalUnlock(m_pd.hDevNames);
    return text;
}

CString CPrintDialog::GetDeviceName() const { return DevNamesString(&DEVNAMES::wDeviceOffset); }
CString CPrintDialog::GetDriverName() const { return DevNamesString(&DEVNAMES::wDriverOffset); }
CString CPrintDialog::GetPortName() const { return DevNamesString(&DEVNAMES::wOutputOffset); }

HDC CPrintDialog::CreatePrinterDC()
{
    const CString device = GetDeviceName();
    // Without a chosen device no DC is made, and the old one is kept.
    if (device.IsEmpty())
        return nullptr;
    LPDEVMODEW mode = GetDevMode();
    HDC dc = appframe::Printers().CreateDC(GetDriverName(), device, mode);
    if (mode)
        ::GlobalUnlock(m_pd.hDevMode);
    // The new DC replaces the dialog's earlier one, which is deleted.
    if (m_pd.hDC)
        appframe::Printers().DeleteDC(m_pd.hDC);
    m_pd.hDC = dc;
    return dc;
}

// ---------------------------------------------------------------------------------------------
// CPrintInfo

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {}

CPrintInfo::~CPrintInfo()
{
    // The print record owns its dialog.
    delete m_pPD;
}

// ---------------------------------------------------------------------------------------------
// CWinApp's printer

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg)
{
    // The defaults are fetched once and kept in the application until FreePrinterSettings.
    if (!m_hDevNames) {
        CPrintDialog probe(FALSE);
        if (!probe.GetDefaults())
            return FALSE;
        m_hDevMode = probe.m_pd.hDevMode;
        m_hDevNames = probe.m_pd.hDevNames;
        // The application takes over both handles, and the probe is left holding neither.
        probe.m_pd.hDevMode = probe.m_pd.hDevNames = nullptr;
    }
    if (pPrintDlg) {
        pPrintDlg->hDevMode = m_hDevMode;
        pPrintDlg->hDevNames = m_hDevNames;
    }
    // Returns TRUE whenever settings are cached, including from an earlier call.
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    if (!pPD)
        return IDCANCEL;
    // The dialog starts from the application's printer and leaves its choice there.
    GetPrinterDeviceDefaults(nullptr);
    // The dialog works on the application's own handles. The system may replace them, so they are
    // read back afterwards, after a cancel as well.
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    const INT_PTR result = pPD->DoModal();
    // A missing printer is reported here and turned into a cancel.
    if (result == -1) {
        appframe::Printers().ReportNoPrinter();
        return IDCANCEL;
    }
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return result;
}

void CWinApp::FreePrinterSettings()
{
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames)
        ::GlobalFree(m_hDevNames);
    // Both handles are nulled, so the next GetPrinterDeviceDefaults fetches the defaults again.
    m_hDevMode = m_hDevNames = nullptr;
}
