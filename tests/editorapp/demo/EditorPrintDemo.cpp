// The editor's print dialog over a picture, on a printer that prints into memory (A4 at 300 dpi):
//   scripts/run --screenshot print.png demo/EditorPrintDemo [-landscape] [/lang NAME] [/out PAGE.bmp] PICTURE
// -landscape turns the default printer's paper; /lang loads a language of the Language folder;
// /out writes the printed page (if any) as a bitmap once the dialog is closed; -browser shows
// the browser's print dialog (the library's) over the picture file instead of the editor's.
// The dialog gets the picture as the canvas gives it: turned to portrait when wider than tall.
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <string>
#include "CanvasPrint.h"
#include "KQPrintDialog.h"
#include "KQPrintWnd.h"
#include "PrintDialog.h"
#include "SkinUI.h"
#include "ZVUILibApp.h"

namespace {

// The page of the memory printer as a top-down 24-bit bitmap file.
void WritePage(const appframe::MemoryPrinterService& printer, const std::wstring& path)
{
    if (!printer.PageBits())
        return;
    BITMAPINFOHEADER info = {sizeof info, printer.Page().width, -printer.Page().height, 1, 24, BI_RGB};
    const DWORD bytes = DWORD(printer.PageStride()) * DWORD(printer.Page().height);
    BITMAPFILEHEADER file = {0x4D42, DWORD(sizeof file + sizeof info + bytes), 0, 0, DWORD(sizeof file + sizeof info)};
    if (FILE* out = _wfopen(path.c_str(), L"wb")) {
        fwrite(&file, sizeof file, 1, out);
        fwrite(&info, sizeof info, 1, out);
        fwrite(printer.PageBits(), 1, bytes, out);
        fclose(out);
    }
}

class CPrintDemoApp : public CBCGPWinApp {
public:
    CPrintDemoApp() : CBCGPWinApp(L"EditorPrintDemo") {}

    BOOL InitInstance() override
    {
        CBCGPWinApp::InitInstance();
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        std::wstring path, language, page;
        bool browser = false;
        for (int i = 1; args && i < count; ++i) {
            if (_wcsicmp(args[i], L"-browser") == 0)
                browser = true;
            else if (_wcsicmp(args[i], L"-landscape") == 0)
                m_printer.orientation = DMORIENT_LANDSCAPE;
            else if (_wcsicmp(args[i], L"/lang") == 0 && i + 1 < count)
                language = args[++i];
            else if (_wcsicmp(args[i], L"/out") == 0 && i + 1 < count)
                page = args[++i];
            else
                path = args[i];
        }
        ::LocalFree(args);
        if (!language.empty())
            LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + language + L".txt").c_str());

        CZVImage picture;
        if (path.empty() || !picture.LoadFile(path.c_str())) {
            ::MessageBoxW(nullptr, L"EditorPrintDemo [-landscape] [/lang NAME] PICTURE", L"EditorPrintDemo", MB_OK);
            return FALSE;
        }
        if (picture.GetWidth() > picture.GetHeight())
            picture.RotateLeft();
        appframe::PrinterService* before = appframe::SetPrinterService(&m_printer);
        PrintChoice choice;
        if (browser) {
            CKQPrintWnd printWnd;
            printWnd.Print(path.c_str());
        } else if (editorprint::EditorPrintLayoutDialog().Run(nullptr, picture, choice)) {
            PrintAsTheEditorDoes(picture, choice);
        }
        appframe::SetPrinterService(before);
        if (!page.empty())
            WritePage(m_printer, page);
        return FALSE;
    }

private:
    // The page as the editor's view prints the choice (one page, the whole sheet drawable).
    void PrintAsTheEditorDoes(CZVImage& picture, const PrintChoice& choice)
    {
        HDC dc = m_printer.CreateDC(nullptr, nullptr, nullptr);
        DOCINFOW info = {sizeof info, L"EditorPrintDemo"};
        m_printer.StartDoc(dc, info);
        m_printer.StartPage(dc);
        const PrintLayout layout = PrintLayoutFromChoice(choice);
        const appframe::PrinterPage sheet = m_printer.PageOf(dc);
        const PrintGrid grid = LayOutPrintGrid(layout, sheet.dpiX, sheet.dpiY, sheet.width, sheet.height);
        if (grid.pages > 0) {
            picture.CropMax(static_cast<long>(layout.printWidth), static_cast<long>(layout.printHeight));
            for (const POINT& at : PrintCopyPositions(layout, grid, sheet.width, sheet.height, 1))
                picture.Draw2(dc, at.x, at.y, grid.copyWidth, grid.copyHeight);
        }
        m_printer.EndPage(dc);
        m_printer.EndDoc(dc);
        m_printer.DeleteDC(dc);
    }

    appframe::MemoryPrinterService m_printer{2480, 3508, 300};
};
CPrintDemoApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
