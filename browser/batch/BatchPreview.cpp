/*
 * Helpers for the batch dialogs' previews. PictureBoxArea reads where a box sits in its parent,
 * and ShowPictureFitted resizes the box to the picture's shape inside that area and repaints it.
 * The two sample helpers load a picture turned upright, or word why it could not be read.
 */
#include "BatchPreview.h"
#include "ImageMath.h"
#include "ZVUILibApp.h"

CRect PictureBoxArea(CZVImageStatic& box)
{
    CRect area;
    // GetWindowRect gives screen coordinates; converting them to the parent's client space gives
    // the rectangle that SetWindowPos takes later.
    box.GetWindowRect(&area);
    if (CWnd* parent = box.GetParent())
        parent->ScreenToClient(&area);
    return area;
}

void ShowPictureFitted(CZVImageStatic& box, const CRect& area, CZVImage& picture)
{
    CRect fitted = area;
    if (picture.IsValid())
        fitted = zvimage::FitRect(long(picture.GetWidth()), long(picture.GetHeight()), area, true);
    box.SetWindowPos(nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaints the whole area, not only the new box, so the margins left by an earlier, larger box
    // are erased.
    if (CWnd* parent = box.GetParent())
        parent->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (picture.IsValid())
        box.ShowPic(picture, true);
}

bool LoadSampleUpright(CZVImage& sample, const wchar_t* path)
{
    if (!sample.LoadFile(path))
        return false;
    sample.RotateExif(0);
    return true;
}

std::wstring UnreadableSampleText(const wchar_t* path)
{
    std::wstring text = TranslateString(L"The picture cannot be read");
    const std::wstring file = path ? path : L"";
    const size_t slash = file.find_last_of(L"\\/");
    if (!file.empty())
        text += L": " + (slash == std::wstring::npos ? file : file.substr(slash + 1));
    return text;
}
