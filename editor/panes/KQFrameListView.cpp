/*
 * Builds each frame thumbnail by laying the frame file over one shared small copy of a picture.
 * That copy is m_imagePreview, 128 wide and kept under m_previewLock. The copy comes from the page
 * maker's current picture, the studio's layer 0, the editor's current layer (sampled under the
 * document's lock) or a built-in PNG. m_sourceMark holds the fingerprint of that picture, so
 * FollowPreviewSource rebuilds only when the pixels differ. Applying an item tries the page maker
 * first, then the studio, then the editor's window, each with its own dialog and way of keeping
 * the result.
 */
#include "KQFrameListView.h"
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include "ChildFrame.h"
#include "DlgFrameMain.h"
#include "DlgProcFrame.h"
#include "FrameFileList.h"
#include "FrameRender.h"
#include "KQLayerListView.h"
#include "KQImageFile.h"
#include "PageModeHost.h"
#include "PaneFrames.h"
#include "PicEditView.h"
#include "PreviewSample.h"
#include "ZVUILibApp.h"

namespace {

// The id of the PNG resource loaded into m_imageDefault when the window is created.
const UINT IDB_FRAME_DEFAULT_PREVIEW = 1056;

// Looks the PNG up in the current resource module. It is false when the resource is missing or
// does not load, and the picture is then left empty.
bool LoadPngResource(UINT id, CZVImage& picture)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    return resource && picture.LoadResource(resource, CXIMAGE_FORMAT_PNG, module);
}

// The copy the thumbnails frame is 128 wide, the height in proportion (at least 1).
long PreviewHeightOf(const CZVImage& source)
{
    // The width is held at 1 or more so that an empty picture does not divide by zero. For
    // 1000x750 the height is 750*128/1000 = 96; for 300x2 it is 0, raised to 1.
    return std::max<long>(1, long(int64_t(source.GetHeight()) * FRAME_PREVIEW_WIDTH / std::max<DWORD>(source.GetWidth(), 1)));
}

// Zooms a copy, so the source is untouched, and fills `preview` only on success. Any failure
// leaves `preview` as it was.
bool MakePreview(const CZVImage& source, CZVImage& preview)
{
    if (!source.IsValid() || source.GetWidth() == 0 || source.GetHeight() == 0)
        return false;
    CZVImage copy;
    if (!copy.Copy(source))
        return false;
    const long height = std::max<long>(1, long(int64_t(source.GetHeight()) * FRAME_PREVIEW_WIDTH / source.GetWidth()));
    if (!copy.Zoom(FRAME_PREVIEW_WIDTH, height))
        return false;
    preview.Transfer(copy);
    return true;
}

// A folder of ready-made thumbnails hands the list a frame's "_Preview_" picture: the frame over
// a drawn landscape, with nothing clear in it. The list frames its own preview source, so it lays
// the frame file beside it when that is there.
std::wstring FrameFileOf(const wchar_t* path)
{
    static const wchar_t kPrefix[] = L"_Preview_";
    const std::wstring given = path ? path : L"";
    const size_t slash = given.find_last_of(L"\\/");
    const size_t name = slash == std::wstring::npos ? 0 : slash + 1;
    // This includes a path with no folder part, where `name` is 0. A name without the prefix is
    // returned unchanged.
    if (given.compare(name, wcslen(kPrefix), kPrefix) != 0)
        return given;
    // For example, dir\_Preview_Gold.png gives dir\Gold.png. The stripped name is used only when
    // that file exists; otherwise the thumbnail file itself is used.
    const std::wstring frame = given.substr(0, name) + given.substr(name + wcslen(kPrefix));
    return ::GetFileAttributesW(frame.c_str()) == INVALID_FILE_ATTRIBUTES ? given : frame;
}

} // namespace

IMPLEMENT_DYNAMIC(CKQFrameListView, CKQResListView)

BEGIN_MESSAGE_MAP(CKQFrameListView, CKQResListView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CKQFrameListView::CKQFrameListView() = default;

CKQFrameListView::~CKQFrameListView()
{
    StopAll();
}

int CKQFrameListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQResListView::OnCreate(cs) == -1)
        return -1;
    // When the resource fails, m_imageDefault stays empty, MakePreview fails and no preview source
    // exists. LoadImageIcon then returns false for every item.
    LoadPngResource(IDB_FRAME_DEFAULT_PREVIEW, m_imageDefault);
    // The preview copy is written only under m_previewLock, because the thumbnail loader reads it
    // through CopyPreviewSource.
    std::lock_guard<std::mutex> hold(m_previewLock);
    MakePreview(m_imageDefault, m_imagePreview);
    return 0;
}

bool CKQFrameListView::SetPreviewSource(const CZVImage& picture)
{
    // The fingerprint is taken from the full picture, before sampling, so it compares with the
    // marks taken in TakePreviewSource.
    return MakeSampledPreviewSource(picture, PictureFingerprint(picture));
}

bool CKQFrameListView::MakePreviewSource(const CZVImage& picture, uint64_t mark)
{
    CZVImage preview;
    if (!MakePreview(picture, preview))
        return false;
    {
        // The lock is held only for the swap; Refresh runs after it is released.
        std::lock_guard<std::mutex> hold(m_previewLock);
        m_imagePreview.Transfer(preview);
    }
    // The mark changes only when a new source was made, so a failed attempt is tried again on the
    // next FollowPreviewSource.
    m_sourceMark = mark;
    Refresh();
    return true;
}

void CKQFrameListView::ShowDefaultPreview()
{
    // Does nothing when the built-in PNG did not load.
    if (m_imageDefault.IsValid())
        MakePreviewSource(m_imageDefault, PictureFingerprint(m_imageDefault));
}

bool CKQFrameListView::CopyPreviewSource(CZVImage& copy)
{
    std::lock_guard<std::mutex> hold(m_previewLock);
    // False when there is no preview source yet or the copy fails, and the caller then gets no
    // icon.
    return m_imagePreview.IsValid() && copy.Copy(m_imagePreview);
}

void CKQFrameListView::UpdatePreviewSource()
{
    // The page maker takes over whenever its pages are in front, even when it changes nothing.
    if (UpdatePreviewFromPage())
        return;
    TakePreviewSource(false);
}

void CKQFrameListView::FollowPreviewSource()
{
    TakePreviewSource(true);
}

void CKQFrameListView::TakePreviewSource(bool onlyChanged)
{
    // The studio's thumbnails frame its one picture, layer 0, as shown.
    if (IOnePictureFrame* studio = OnePictureFrameOf(this)) {
        CPicEditView& view = studio->OnePicture();
        if (!view.m_hWnd)
            return;
        const CLayerInfo* background = view.doc.layers.GetLayer(0);
        // Falls back to the built-in picture when layer 0 is missing or empty.
        const CZVImage& picture = background && background->displayed.IsValid() ? background->displayed : m_imageDefault;
        const uint64_t mark = PictureFingerprint(picture);
        // With `onlyChanged` and an equal fingerprint, nothing is rebuilt.
        if (!onlyChanged || mark != m_sourceMark)
            MakeSampledPreviewSource(picture, mark);
        return;
    }
    CPicEditView* view = MainWindowEditView();
    if (!view)
        return;
    // The editor's current layer, made small under the document's lock from a few samples a
    // pixel: no copy of the whole layer.
    CZVImage picture;
    uint64_t mark = 0;
    {
        // The layer is read and sampled only while the document's lock is held. The zoom and
        // Refresh in MakePreviewSource run after the scope ends.
        CDocumentLockScope hold(view->doc.lock);
        const CZVImage* current = view->doc.GetCurrentLayerImage();
        if (!current || !current->IsValid())
            return;
        mark = PictureFingerprint(*current);
        // Both the unchanged case and a failed sample return here, leaving the earlier source and
        // mark.
        if ((onlyChanged && mark == m_sourceMark) || !SampleDown(*current, FRAME_PREVIEW_WIDTH, PreviewHeightOf(*current), picture))
            return;
    }
    MakePreviewSource(picture, mark);
}

bool CKQFrameListView::MakeSampledPreviewSource(const CZVImage& picture, uint64_t mark)
{
    CZVImage small;
    // MakePreviewSource runs only when the sampling succeeded.
    return SampleDown(picture, FRAME_PREVIEW_WIDTH, PreviewHeightOf(picture), small) && MakePreviewSource(small, mark);
}

bool CKQFrameListView::LoadImageIcon(ALT::TListIter<CKQListFile>& entry, const wchar_t* path, int)
{
    CKQListFile& file = entry.Get();
    // Any earlier icon is let go before the load starts again, so a failed load leaves the entry
    // with no picture.
    file.ReleaseImage();
    if (file.m_info.bReadOnly)
        file.m_nState |= KQLS_READONLY;
    if (file.m_info.bHidden)
        file.m_nState |= KQLS_HIDDEN;
    const std::wstring framePath = FrameFileOf(path);
    CFrameFileList description;
    // The description's first type decides how the frame is laid over the small copy. It is read
    // from the XML file beside the frame file.
    description.Load(FileNameToXmlFileName(framePath.c_str()).GetString());
    CZVImage frame;
    if (!frame.LoadFile(framePath.c_str()))
        return false;
    std::unique_ptr<CKQImageFile> icon(new CKQImageFile);
    // With no preview source there is no icon; `icon` frees itself on this and the earlier return.
    if (!CopyPreviewSource(*icon))
        return false;
    icon->CombineFrame(frame, FRAME_THUMBNAIL_ZOOM, FrameThumbnailType(description.FirstType()));
    // Fits the framed copy to the list's cell box.
    const RECT box = {0, 0, m_nBoxWidth, m_nBoxHeight};
    icon->DrawAutoFit(nullptr, box);
    // The entry takes ownership of the picture.
    file.m_pImage = icon.release();
    return true;
}

void CKQFrameListView::ShowResContent(int index, bool bCached)
{
    // The `bCached` flag serves as ApplyFrame's `show`.
    ApplyFrame(index, bCached);
}

void CKQFrameListView::ApplyFrame(int index, bool show)
{
    // When `show` is false nothing is applied. When ApplyFrameToPage handled the item, whether by
    // a dialog or by a note, the studio and the editor are not tried.
    if (!show || ApplyFrameToPage(index))
        return;
    if (IOnePictureFrame* studio = OnePictureFrameOf(this)) {
        ApplyFrameToStudio(*studio, index);
        return;
    }
    CPicEditView* view = MainWindowEditView();
    if (!view || !view->m_hWnd)
        return;
    CDlgFrameMain dialog;
    // The dialog is prepared before any conversion, so an item without a file leaves a text or
    // shape layer untouched.
    if (!PrepareFrameDialog(index, dialog))
        return;
    // A frame is pixels: a text or a shape becomes a picture layer first, as for an effect, or a
    // resize would draw it again without its frame. A cancelled frame gives it back.
    std::optional<CLayerInfo> converted;
    if (!view->EnsureImageLayer(&converted))
        return;
    // Ok commits the layer; any other answer puts the converted layer back.
    if (dialog.DoModal() == IDOK)
        view->doc.CommitCurrentLayer(TRUE);
    else
        view->PutBackConvertedLayer(converted);
    view->SetFocus();
}

bool CKQFrameListView::PrepareFrameDialog(int index, CDlgFrameMain& dialog)
{
    // An item without a file name gives false, and the caller shows no dialog.
    const String framePath = GetResItemFileName(index);
    if (framePath.IsEmpty())
        return false;
    CFrameFileList description;
    description.Load(FileNameToXmlFileName(framePath.GetString()).GetString());
    dialog.m_strFramePath = framePath.GetString();
    dialog.m_nFrameMask = description.FirstType();
    dialog.m_nFrameType = FrameTypeFromMask(dialog.m_nFrameMask);
    return true;
}

void CKQFrameListView::ApplyFrameToStudio(IOnePictureFrame& studio, int index)
{
    CPicEditView& view = studio.OnePicture();
    // An empty studio gets a note at the cursor before its window is even checked.
    if (view.doc.layers.layers.empty()) {
        QuietTipForNote();
        NotifyAtCursor(TranslateString(L"Please add a picture file to be processed"));
        return;
    }
    if (!view.m_hWnd)
        return;
    CDlgFrameMain dialog;
    if (!PrepareFrameDialog(index, dialog))
        return;
    // The picture as shown before the frame, for "Clear frame".
    CZVImage unframed;
    // The copy is taken before the dialog, because Ok changes the displayed layer.
    unframed.Copy(view.doc.layers.GetLayer(0)->displayed);
    if (dialog.DoModal() == IDOK) {
        view.doc.CommitCurrentLayer(FALSE);
        // The unframed copy is handed to the studio only on Ok; on Cancel it is dropped.
        studio.FrameApplied(std::move(unframed));
    }
    view.SetFocus();
}

bool CKQFrameListView::UpdatePreviewFromPage()
{
    IPageModeHost* host = FindPageModeHost();
    if (!host || host->GetPageMode() != PageMode::Pages)
        return false;
    // With no view window the page maker still counts as handled, and the preview source stays as
    // it was.
    if (!host->HasViewWindow())
        return true;
    if (host->GetPictureCount() > 0) {
        const std::shared_ptr<const CKQImageFile> current = host->GetPages().GetCurrentImage();
        // A current picture that is missing or empty leaves the earlier source in place.
        if (current && current->IsValid())
            SetPreviewSource(*current);
        return true;
    }
    // A page maker with no pictures shows the frames over the built-in picture.
    SetPreviewSource(m_imageDefault);
    return true;
}

bool CKQFrameListView::ApplyFrameToPage(int index)
{
    IPageModeHost* host = FindPageModeHost();
    if (!host || host->GetPageMode() != PageMode::Pages)
        return false;
    const int count = host->GetPictureCount();
    if (count == 0) {
        QuietTipForNote();
        NotifyAtCursor(TranslateString(L"Please add a picture file to be processed"));
        return true;
    }
    const int current = host->GetCurrentIndex();
    // The index must lie within the pictures and map to a layer. For example, a current index of 3
    // with 3 pictures asks the user to select one.
    if (current < 0 || current >= count || host->LayerOfPicture(current) < 0) {
        QuietTipForNote();
        NotifyAtCursor(TranslateString(L"Please select a picture file"));
        return true;
    }
    const String framePath = GetResItemFileName(index);
    // Without a view window or a frame file, the item counts as handled silently.
    if (!host->HasViewWindow() || framePath.IsEmpty())
        return true;
    CFrameFileList description;
    description.Load(FileNameToXmlFileName(framePath.GetString()).GetString());
    CDlgProcFrame dialog;
    dialog.m_strFramePath = framePath.GetString();
    dialog.m_nFrameMask = description.FirstType();
    dialog.m_nFrameType = FrameTypeFromMask(dialog.m_nFrameMask);
    if (dialog.DoModal() == IDOK)
        host->SetModified();
    host->FocusView();
    return true;
}
