#include "WallpaperCommands.h"
#include "BatchCommands.h"
#include "LocalFileIO.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"
#include "ZVUILibDef.h"
#include "AppFrame.h"
#include "SkinUI.h"
#include "DlgEditorResize.h"
#include "Wallpaper.h"

namespace {

// The desktop shows pixels as stored: a phone photo is turned upright by its tag, which then
// says so, before it is sized or written.
bool LoadUpright(CZVImage& picture, const wchar_t* path)
{
    return path && picture.LoadFile(path) && picture.IsValid() && picture.RotateExif();
}

// Saves beside the target first, then puts the file in its place, as every save over a
// picture does: the target keeps the day it was created.
bool SaveReplacing(CZVImage& picture, const wchar_t* target, DWORD type)
{
    CLocalFileIO& io = GetLocalFileIO();
    const auto temporary = io.TempNameBeside(target);
    if (!picture.SaveFile(temporary.GetString(), type)) {
        ::DeleteFileW(temporary.GetString());
        return false;
    }
    if (!CxImage::PutInPlace(temporary.GetString(), target)) {
        ::DeleteFileW(temporary.GetString());
        return false;
    }
    return true;
}

} // namespace

bool SavePictureAsJpeg(const wchar_t* source, const wchar_t* target)
{
    CZVImage picture;
    if (!target || !LoadUpright(picture, source))
        return false;
    return SaveReplacing(picture, target, CXIMAGE_FORMAT_JPG);
}

FitResult FitPictureToArea(const wchar_t* path, long areaWidth, long areaHeight, bool cover)
{
    CZVImage picture;
    if (!LoadUpright(picture, path))
        return FitResult::OpenFailed;
    const SIZE size = WallpaperFitSize(long(picture.GetWidth()), long(picture.GetHeight()), areaWidth, areaHeight, cover);
    if (!picture.Resample(size.cx, size.cy))
        return FitResult::SaveFailed;
    return SaveReplacing(picture, path, CZVImage::GetTypeFromFile(path)) ? FitResult::Fitted : FitResult::SaveFailed;
}

ResizeQuestions DefaultResizeQuestions()
{
    ResizeQuestions questions;
    questions.chooseSize = [](int& width, int& height, int& resolution) {
        return ShowDlgResize(&width, &height, &resolution, 1) == 1;
    };
    questions.confirmModify = [] {
        return BCGPMessageBox(nullptr, ContinueQuestion(L"This operation will modify your files").c_str(), nullptr,
                              kContinueQuestionStyle) == IDYES;
    };
    questions.tell = [](const wchar_t* text) { BCGPMessageBox(nullptr, text, nullptr, MB_OK | MB_ICONINFORMATION); };
    return questions;
}

bool ResizePictureFile(const wchar_t* path, const ResizeQuestions& questions)
{
    CZVImage picture;
    picture.SetRetreiveAllFrames(true);
    if (!path || !picture.LoadFile(path) || !picture.IsValid()) {
        if (questions.tell)
            questions.tell(TranslateString(L"The picture cannot be read"));
        return false;
    }
    if (picture.GetNumFrames() > 1) {
        if (questions.tell)
            questions.tell(TranslateString(L"An animated picture cannot be resized here"));
        return false;
    }
    // The sides offered and written are those shown: a phone photo is turned upright by its
    // tag first, which the file then reads as upright.
    if (!picture.RotateExif())
        return false;
    int width = int(picture.GetWidth());
    int height = int(picture.GetHeight());
    int resolution = int(picture.GetXDPI());
    if (!questions.chooseSize || !questions.chooseSize(width, height, resolution))
        return false;
    if (width <= 0 || height <= 0 || (width == int(picture.GetWidth()) && height == int(picture.GetHeight())))
        return false;
    if (!questions.confirmModify || !questions.confirmModify())
        return false;
    // The user agreed to the change: a picture that cannot be written (read-only, say) is named.
    if (!picture.Zoom(width, height) || !SaveReplacing(picture, path, CZVImage::GetTypeFromFile(path))) {
        if (questions.tell) {
            const std::wstring text = std::wstring(TranslateString(L"Fail to save")) + L"\n\"" + path + L"\"";
            questions.tell(text.c_str());
        }
        return false;
    }
    return true;
}

bool ResizePictureFile(const wchar_t* path)
{
    return ResizePictureFile(path, DefaultResizeQuestions());
}
