#pragma once
// The print dialog answered with one 5 x 5 inch copy at 300 dpi, and a printer in memory, both in
// place for the life of the object; the ones before come back after it.
#include <algorithm>
#include "CanvasPrint.h"
#include "PrintDialog.h"

namespace testsupport {

struct FakePrinting {
    struct Dialog : IPrintLayoutDialog {
        bool Run(CWnd*, const CZVImage& picture, PrintChoice& out) override
        {
            ++runs;
            given.Copy(picture);
            longSide = static_cast<long>(std::max(picture.GetWidth(), picture.GetHeight()));
            shortSide = static_cast<long>(std::min(picture.GetWidth(), picture.GetHeight()));
            out = PrintChoice();
            out.unit = 1;
            out.pictureDpi = out.printerDpi = 300;
            out.width = out.height = 5;
            out.copies = 1;
            return true;
        }
        int runs = 0;
        CZVImage given;   // the picture last put to the dialog
        long longSide = 0, shortSide = 0;   // the picture may come turned to the page
    } dialog;
    appframe::MemoryPrinterService printer{1000, 1400, 300};
    appframe::PrinterService* previousPrinter = appframe::SetPrinterService(&printer);
    IPrintLayoutDialog* previousDialog = SetPrintLayoutDialog(&dialog);

    FakePrinting() = default;
    FakePrinting(const FakePrinting&) = delete;
    FakePrinting& operator=(const FakePrinting&) = delete;
    ~FakePrinting()
    {
        SetPrintLayoutDialog(previousDialog);
        appframe::SetPrinterService(previousPrinter);
    }
};

} // namespace testsupport
