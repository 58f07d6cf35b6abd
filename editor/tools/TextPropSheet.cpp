#include "TextPropSheet.h"
#include "EditorAppState.h"
#include "PicEditView.h"
#include "TextPropSheetIds.h"
#include "WordArtFirstFont.h"

namespace {

const KQTextMainIds kMainIds = {IDC_TEXT_EDIT,      IDC_TEXT_FONT_LABEL, IDC_TEXT_FONT,    IDC_TEXT_SIZE_LABEL,
                                IDC_TEXT_SIZE,      IDC_TEXT_BOLD,       IDC_TEXT_ITALIC,  IDC_TEXT_UNDERLINE,
                                IDC_TEXT_DATE,      IDC_TEXT_MONTH,      IDC_TEXT_PRESETS, IDB_TEXT_BOLD,
                                IDB_TEXT_ITALIC,    IDB_TEXT_UNDERLINE};

const KQTextAdvancedIds kAdvancedIds = {
    IDC_ADV_EFFECT, IDC_ADV_TEXT_COLOR, IDC_ADV_GRADIENT_CHECK, IDC_ADV_GRADIENT_COLOR,
    IDC_ADV_OUTLINE1_COLOR, IDC_ADV_OUTLINE2_COLOR, IDC_ADV_SHADOW_CHECK, IDC_ADV_SHADOW_COLOR,
    {IDC_ADV_THICKNESS1, IDC_ADV_ALPHA1, IDC_ADV_THICKNESS2, IDC_ADV_ALPHA2, IDC_ADV_SHADOW_THICKNESS,
     IDC_ADV_SHADOW_ALPHA, IDC_ADV_SHADOW_X, IDC_ADV_SHADOW_Y},
    {IDC_ADV_THICKNESS1_SPIN, IDC_ADV_ALPHA1_SPIN, IDC_ADV_THICKNESS2_SPIN, IDC_ADV_ALPHA2_SPIN,
     IDC_ADV_SHADOW_THICKNESS_SPIN, IDC_ADV_SHADOW_ALPHA_SPIN, IDC_ADV_SHADOW_X_SPIN, IDC_ADV_SHADOW_Y_SPIN},
    IDC_ADV_EFFECT_GROUP, IDC_ADV_EFFECT_LABEL, IDC_ADV_TEXT_COLOR_LABEL, IDC_ADV_GRADIENT_LABEL,
    IDC_ADV_OUTLINE_GROUP, IDC_ADV_OUTLINE1_LABEL, IDC_ADV_THICKNESS1_LABEL, IDC_ADV_ALPHA1_LABEL,
    IDC_ADV_OUTLINE2_LABEL, IDC_ADV_THICKNESS2_LABEL, IDC_ADV_ALPHA2_LABEL, IDC_ADV_SHADOW_GROUP,
    IDC_ADV_SHADOW_COLOR_LABEL, IDC_ADV_SHADOW_THICKNESS_LABEL, IDC_ADV_SHADOW_ALPHA_LABEL,
    IDC_ADV_SHADOW_X_LABEL, IDC_ADV_SHADOW_Y_LABEL};

// The program's icon, as the editor's other windows show it.
const UINT kSheetIcon = 103;

HINSTANCE ProgramModule()
{
    return ::GetModuleHandleW(nullptr);
}

// The view whose text layers the sheet edits: the editor's active view, or the one view of the
// mode that opened the sheet (the effect studio, cosmetics, the splitter). The page maker and the
// combiner edit theirs through their page host.
CPicEditView* TargetView(const CToolHost& host)
{
    return host.HasView() ? host.view : nullptr;
}

IPageToolHost* PageHost(const CToolHost& host)
{
    if (host.kind != ToolHostKind::PageMaker || !host.hooks.pageHost)
        return nullptr;
    return host.hooks.pageHost(host.frame);
}

CLayerInfo* SelectedTextLayer(CPicEditView& view)
{
    CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    return layer && layer->type == LAYER_TEXT ? layer : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Target

CTextSheetTarget::CTextSheetTarget(const CToolHost& host) : m_host(host)
{
}

void CTextSheetTarget::Begin(const CWordArtInfo& style)
{
    m_styleAtOpen = style;
    m_added = false;
    m_addedSerial = 0;
    m_hadTextLayer = false;
    m_historyAtOpen.reset();
    CPicEditView* view = TargetView(m_host);
    if (!view) {
        if (IPageToolHost* page = PageHost(m_host)) {
            m_editedSerial = page->SelectedTextLayer(m_editedStyle);
            m_hadTextLayer = m_editedSerial != 0;
        }
        return;
    }
    m_historyAtOpen = view->doc.history.TakeCheckpoint();
    m_historyChangesAtOpen = view->doc.history.GetChangeCount();
    const CLayerInfo* current = view->doc.layers.GetCurrentLayer();
    m_currentAtOpen = current ? current->serial : 0;
    if (CLayerInfo* layer = SelectedTextLayer(*view)) {
        m_hadTextLayer = true;
        m_editedSerial = layer->serial;
        m_editedStyle = layer->wordArt;
    }
}

bool CTextSheetTarget::Update(const CWordArtInfo& style)
{
    if (CPicEditView* view = TargetView(m_host))
        return view->SetTextLayer(style) != FALSE;
    if (IPageToolHost* page = PageHost(m_host))
        return page->UpdateSelectedTextLayer(style);
    return false;
}

void CTextSheetTarget::UpdateOrAdd(const CWordArtInfo& style)
{
    if (Update(style))
        return;
    // Adding focuses the canvas; the typing goes on in the sheet.
    const HWND focus = ::GetFocus();
    if (CPicEditView* view = TargetView(m_host)) {
        if (view->AddTextLayer(style)) {
            m_added = true;
            if (CLayerInfo* added = view->doc.layers.GetCurrentLayer())
                m_addedSerial = added->serial;
        }
    } else if (IPageToolHost* page = PageHost(m_host)) {
        if (page->UpdateOrAddTextLayer(style)) {
            m_added = true;
            CWordArtInfo added;
            m_addedSerial = page->SelectedTextLayer(added);
        }
    }
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
}

void CTextSheetTarget::Restore(CWordArtInfo& style)
{
    style = m_styleAtOpen;
    CPicEditView* view = TargetView(m_host);
    if (!view) {
        if (IPageToolHost* page = PageHost(m_host)) {
            if (m_hadTextLayer || m_addedSerial)
                page->RestoreTextLayers(m_hadTextLayer ? m_editedSerial : 0, m_editedStyle, m_addedSerial);
        }
        return;
    }
    if (m_addedSerial) {
        if (CLayerInfo* added = view->doc.layers.GetLayerBySerial(m_addedSerial)) {
            const int id = added->id;
            view->doc.layers.DeleteLayer(id);
            view->doc.layers.currentId = id - 1;
        }
        // The layer that was current when the sheet opened is current again, not the one that
        // happened to lie below the preview.
        if (const CLayerInfo* current = view->doc.layers.GetLayerBySerial(m_currentAtOpen)) {
            view->doc.layers.currentId = current->id;
            view->doc.layers.currentType = current->type;
        }
    }
    if (m_hadTextLayer) {
        if (CLayerInfo* edited = view->doc.layers.GetLayerBySerial(m_editedSerial)) {
            view->doc.layers.currentId = edited->id;
            // Through the document, so that a restyle folded into the layer's add step is
            // folded back too.
            view->SetTextLayer(m_editedStyle);
            if (CLayerInfo* layer = view->doc.layers.GetLayerBySerial(m_editedSerial)) {
                layer->wordArt = m_editedStyle;
                layer->RenderText();
                view->doc.UpdateLayerOrigin(layer);
            }
        }
    }
    // Live changes left steps behind, or folded into the layer's add step: the history goes
    // back to what it was at open, records and all.
    if (m_historyAtOpen)
        view->doc.history.RestoreCheckpoint(*m_historyAtOpen);
    view->RequestRedraw();
    if (m_addedSerial)
        view->NotifyLayersChanged();
}

void CTextSheetTarget::Commit()
{
    CPicEditView* view = TargetView(m_host);
    if (!view || !m_historyAtOpen || !view->doc.historyOn)
        return;
    CHistoryManage& history = view->doc.history;
    if (history.GetChangeCount() == m_historyChangesAtOpen)
        return;
    // Each key and click recorded a step of its own, or folded into the step that added the
    // layer: the history goes back to what it was at open and takes the sheet's result once.
    history.RestoreCheckpoint(*m_historyAtOpen);
    if (m_hadTextLayer)
        history.AddHistory(view->doc.layers.GetLayerBySerial(m_editedSerial), HISTORY_MODIFY);
    if (m_addedSerial)
        history.AddHistory(view->doc.layers.GetLayerBySerial(m_addedSerial), HISTORY_ADD);
}

// ---------------------------------------------------------------------------------------------
// Pages

IMPLEMENT_DYNAMIC(CDlgTextFuncMain, CKQDlgTextFuncMain)

CDlgTextFuncMain::CDlgTextFuncMain(CWordArtInfo& style, CTextSheetTarget& target)
    : CKQDlgTextFuncMain(IDD_TEXTFUNC_MAIN, ProgramModule(), kMainIds), m_target(target)
{
    m_pWordArt = &style;
    m_pbEmptyText = &newText;
}

void CDlgTextFuncMain::OnRecordChanged()
{
    m_target.Update(*m_pWordArt);
}

void CDlgTextFuncMain::OnTextEdited()
{
    textEdited = 1;
    m_target.UpdateOrAdd(*m_pWordArt);
}

IMPLEMENT_DYNAMIC(CDlgTextFuncAdvanced, CKQDlgTextFuncAdvanced)

CDlgTextFuncAdvanced::CDlgTextFuncAdvanced(CWordArtInfo& style, CTextSheetTarget& target)
    : CKQDlgTextFuncAdvanced(IDD_TEXTFUNC_ADVANCED, ProgramModule(), kAdvancedIds), m_target(target)
{
    m_pWordArt = &style;
}

void CDlgTextFuncAdvanced::OnRecordChanged()
{
    m_target.Update(*m_pWordArt);
}

// ---------------------------------------------------------------------------------------------
// Sheet

IMPLEMENT_DYNAMIC(CTextPropSheet, CKQTextSheetBase)

namespace {
CToolHost HostOf(CWnd* frame)
{
    CToolHost host;
    FindToolHost(host, frame);
    return host;
}
} // namespace

CTextPropSheet::CTextPropSheet(CWnd* frame) : CTextPropSheet(HostOf(frame), GetEditorAppState().defaultWordArt)
{
}

CTextPropSheet::CTextPropSheet(const CToolHost& host, CWordArtInfo& style)
    : CKQTextSheetBase(host.frame, ProgramModule(), kSheetIcon), m_style(style), m_target(host),
      m_pageMain(style, m_target), m_pageAdvanced(style, m_target)
{
    // A style never edited has no font: the first text is 36 points of Arial at 96 dpi.
    GiveFirstFont(m_style, kFirstTextFontHeight);
    AddPage(&m_pageMain);
    AddPage(&m_pageAdvanced);
}

CTextPropSheet::~CTextPropSheet() = default;

void CTextPropSheet::Begin()
{
    m_target.Begin(m_style);
}

void CTextPropSheet::End(INT_PTR result)
{
    if (result == IDOK)
        m_target.Commit();
    else
        m_target.Restore(m_style);
}

INT_PTR CTextPropSheet::DoModal()
{
    Begin();
    const INT_PTR result = CKQTextSheetBase::DoModal();
    End(result);
    return result;
}

TextSheetRun RunTextPropSheet(const CToolHost& host, bool newText)
{
    CTextPropSheet sheet(host, GetEditorAppState().defaultWordArt);
    sheet.m_pageMain.newText = newText ? 1 : 0;
    TextSheetRun run;
    run.result = sheet.DoModal();
    run.addedLayer = sheet.m_target.AddedLayer();
    run.textEdited = sheet.m_pageMain.textEdited != 0;
    return run;
}
