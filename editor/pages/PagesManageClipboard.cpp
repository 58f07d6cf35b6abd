// The current picture on the clipboard, through the editor's one clipboard reader and writer.
#include "ClipboardPicture.h"
#include "PagesManage.h"

bool CPagesManage::CopyCurrentToClipboard(HWND window)
{
    std::shared_ptr<const CKQImageFile> image = GetCurrentImage();
    if (!image || !image->IsValid())
        return false;
    // The private block keeps what a DIB loses: the selection, a transparent colour, alpha.
    const bool privateBlock = image->SelectionIsValid() || image->IsTransparent() || image->AlphaIsValid();
    const ClipboardWrite written = WriteClipboardPicture(window, *image, privateBlock);
    return written.opened && written.failedSets == 0;
}

bool CPagesManage::PasteIntoCurrent(HWND window)
{
    CZVImage image;
    return ReadClipboardPicture(window, image) && SetCurrentImage(image, false);
}

bool CPagesManage::PasteAsPictures(HWND window)
{
    CZVImage image;
    return ReadClipboardPicture(window, image) && AddImage(image, false, L"");
}
