/*
 * Adds a material item's picture to whatever picture the main window shows. The add badge, which
 * OnFileSearched asks for on each item, and a double-click both reach AddMaterial. AddMaterial
 * picks the page branch when the main window is a page host, and the IMaterialFrame branch
 * otherwise. Both branches get the file through CachedMaterialFile, which starts a download for a
 * material not yet on disk and returns empty, so that click adds nothing. Failures are reported to
 * the user at the pointer.
 */
#include "KQMaterialListView.h"
#include <algorithm>
#include "KQPPopupWindow.h"
#include "ModeApp.h"
#include "PageModeHost.h"
#include "PaneFrames.h"
#include "PicEditView.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CKQMaterialListView, CKQResListView)

BEGIN_MESSAGE_MAP(CKQMaterialListView, CKQResListView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CKQMaterialListView::CKQMaterialListView() = default;

CKQMaterialListView::~CKQMaterialListView()
{
    // StopAll is called in this destructor, while this class's members and its base still exist.
    StopAll();
}

int CKQMaterialListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQResListView::OnCreate(cs) == -1)
        return -1;
    // The placeholder comes from a PNG resource of the current resource module; if the resource is
    // not found, the image stays empty and creation still succeeds.
    HMODULE module = AfxGetResourceHandle();
    if (HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(IDB_MATERIAL_PLACEHOLDER), L"PNG"))
        m_imagePlaceholder.LoadResource(resource, CXIMAGE_FORMAT_PNG, module);
    return 0;
}

bool CKQMaterialListView::OnFileSearched(const wchar_t*, unsigned int& state)
{
    // Each searched file is kept with the add-badge flag set in its state, so every item draws the
    // add button.
    state |= KQLS_ADD_BUTTON;
    return true;
}

bool CKQMaterialListView::OnItemSingleSelected(int)
{
    // A single click is accepted and adds nothing.
    return true;
}

bool CKQMaterialListView::ItemAddBTClicked(int index)
{
    // The add badge goes the same way as a double-click, so both end in AddMaterial.
    OnItemDBClicked(index);
    return true;
}

bool CKQMaterialListView::OnItemDBClicked(int index)
{
    AddMaterial(index);
    return true;
}

void CKQMaterialListView::RecalclayoutTagSize()
{
    CKQResListView::RecalclayoutTagSize();
    // The badge side grows with the screen scale but never shrinks: scale 1.5 gives 48 pixels, and
    // scale 0.8 keeps 32.
    const int side = int(MATERIAL_ADD_BUTTON_SIZE * std::max(1.0, globalData.m_dblImageScale));
    CKQImageFile& button = m_imgBadge[BADGE_ADD];
    button.ClearSmallImage();
    // The badge size is only updated when the base helper made the image; otherwise the previous
    // size stays.
    if (CKQResListView::RecalclayoutTagSize(button, side, GetZVUILibRes("Add64"), GetZVUILibModule()))
        m_szBadge[BADGE_ADD] = CSize(side, side);
}

CKQMaterialListView::String CKQMaterialListView::CachedMaterialFile(int index)
{
    const String path = GetResItemFileName(index);
    if (path.IsEmpty())
        return path;
    // A material still on the server is fetched; the next double-click adds it.
    if (!IsFilesCached(index)) {
        StartDownloadResFile(index, index);
        // An empty result makes both add branches return false without a note, the same as an item
        // with no file name.
        return String();
    }
    return path;
}

bool CKQMaterialListView::AddMaterial(int index)
{
    // Called with no window, this finds the main window only when it is a page maker or combiner.
    // A combiner-mode host returns false here without adding anything.
    if (IPageModeHost* host = FindPageModeHost())
        return host->GetPageMode() == PageMode::Pages && AddMaterialToPage(*host, index);
    // The cosmetics frame puts ornaments on its portrait, the effect studio its sticker onto its one
    // picture, the editor onto its picture in front.
    auto* frame = dynamic_cast<IMaterialFrame*>(AfxGetMainWnd());
    if (!frame)
        return false;
    CPicEditView* view = frame->MaterialPicture();
    if (!view || !view->m_hWnd || view->doc.layers.layers.empty()) {
        // Nothing to put it on: said where the user clicked, as the other side lists say it.
        TellNoPicture();
        return false;
    }
    const String path = CachedMaterialFile(index);
    if (path.IsEmpty())
        return false;
    // Reaching this point means the picture has a window and at least one layer, so a failure here
    // is a file that could not be added.
    if (!frame->AddMaterial(path.GetString())) {
        QuietTipForNote();
        if (IModeApp* app = GetModeApp())
            app->ShowNotifyAtCursor(TranslateString(L"The material could not be loaded."));
        return false;
    }
    // Focus goes back to the picture view only after a successful add.
    view->SetFocus();
    return true;
}

void CKQMaterialListView::TellNoPicture()
{
    QuietTipForNote();
    CPoint place;
    ::GetCursorPos(&place);
    IModeApp* app = GetModeApp();
    // A refusal the user must see: a note still up from a moment ago does not swallow it.
    PopupNotifyWndQueued(TranslateString(L"Please add a picture file to be processed"), 2, app ? app->AppIcon() : nullptr,
                         &place);
}

bool CKQMaterialListView::AddMaterialToPage(IPageModeHost& host, int index)
{
    // A page with no view window, or with no layer at all, refuses the material before any
    // download is started.
    if (!host.HasViewWindow() || host.GetLayerCount() < 1)
        return false;
    const String path = CachedMaterialFile(index);
    if (path.IsEmpty())
        return false;
    if (host.MaterialGatesSourceButtons())
        host.DisableSourceShadowAndOutline();
    if (!host.AddImageLayer(path.GetString())) {
        QuietTipForNote();
        NotifyAtCursor(TranslateString(L"The material could not be loaded."));
        return false;
    }
    // The refresh, the modified mark, the posted source-list update and the focus change happen
    // only after the layer went in.
    host.RequestRefresh();
    host.SetModified();
    host.PostSourceListUpdate();
    host.FocusView();
    return true;
}
