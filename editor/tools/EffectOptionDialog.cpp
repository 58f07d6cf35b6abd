/*
 * Binds each effect option dialog's values to its controls and turns the user's edits into effect
 * runs. A CEffectValueTriple ties one int to a slider, a number edit and a spin sharing one range.
 * The dialog walks its registered triples in DoDataExchange, OnCommand and OnNotify. Edits and
 * released sliders update the value and call Rerun, which lets the derived dialog react, then
 * starts a run whose processor comes from BuildOptionProcessor. m_writing marks the dialog's own
 * writes so their change notes start nothing, and m_closedAtOpening keeps a dialog closed by its
 * layer check from building a processor.
 */
#include "EffectOptionDialog.h"
#include <algorithm>
#include <cwchar>
#include "DlgControls.h"
#include "EffectPreview.h"
#include "ZVObjGraph.h"
#include "LayerInfo.h"
#include "PicEditView.h"
#include "ZVUILibApp.h"

// ---- CEffectValueTriple ----

CEffectValueTriple::CEffectValueTriple(int labelId, int sliderId, int editId, int spinId, int& value)
    : labelId(labelId), sliderId(sliderId), editId(editId), spinId(spinId), m_value(value)
{
}

void CEffectValueTriple::Exchange(CDataExchange* pDX)
{
    // A slider swapped in through UseSlider is bound by the dialog that owns it, so only the
    // triple's own slider is subclassed here.
    if (m_slider == &slider)
        DDX_Control(pDX, sliderId, slider);
    DDX_Control(pDX, editId, edit);
    DDX_Control(pDX, spinId, spin);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        edit.GetWindowText(text);
        text.Trim();
        // While the user is typing "-" or nothing, the value stays what it was.
        if (!text.IsEmpty() && numedit::IsNumberText(text) && text != L"-")
            m_value = int(std::wcstod(text, nullptr));
    } else {
        // Text is written only when it differs, so a value already shown raises no EN_CHANGE.
        const CString text = numedit::FormatNumber(m_value, 0, true);
        CString shown;
        edit.GetWindowText(shown);
        if (shown != text)
            edit.SetWindowText(text);
    }
}

void CEffectValueTriple::SetRange(EffectRange range)
{
    m_range = range;
    // Clamping first puts the slider and spin below at a value inside the new range.
    m_value = ClampToRange(m_value, range);
    if (m_slider->m_hWnd) {
        m_slider->SetRange(range.minimum, range.maximum, TRUE);
        m_slider->SetPos(m_value);
    }
    if (edit.m_hWnd)
        edit.SetMinMax(range.minimum, range.maximum);
    if (spin.m_hWnd) {
        // Set once: a right-aligned spin takes its room from the edit each time it is set.
        if (edit.m_hWnd && reinterpret_cast<HWND>(spin.SendMessage(UDM_GETBUDDY)) != edit.m_hWnd)
            spin.SetBuddy(&edit);
        spin.SetRangeAndDelta(range.minimum, range.maximum, 1);
    }
}

int CEffectValueTriple::SliderPos() const
{
    // Until the slider window exists, the value itself stands in for its position.
    return m_slider->m_hWnd ? m_slider->GetPos() : m_value;
}

void CEffectValueTriple::TakeSliderPos()
{
    m_value = SliderPos();
}

void CEffectValueTriple::SetSliderPos(int pos)
{
    if (!m_slider->m_hWnd)
        return;
    m_slider->SetPos(pos);
    // The dial draws its knob and text itself: a position set from outside shows only on a paint.
    m_slider->Invalidate(FALSE);
}

void CEffectValueTriple::Show(CWnd& dialog, bool shown)
{
    for (int id : {labelId, sliderId, editId, spinId})
        if (CWnd* control = dialog.GetDlgItem(id))
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// ---- CEffectOptionDialog ----

IMPLEMENT_DYNAMIC(CEffectOptionDialog, CZVEffectDialog)

CEffectOptionDialog::CEffectOptionDialog(UINT templateId) : CZVEffectDialog(templateId) {}

BOOL CEffectOptionDialog::OnInitDialog()
{
    // The first exchange of CDialog writes the edits: no run comes of it.
    m_writing = true;
    // The flag is cleared on each way out, so later edits start runs again.
    if (!CZVEffectDialog::OnInitDialog()) {
        m_writing = false;
        return FALSE;
    }
    EnableVisualManagerStyle(TRUE, TRUE);
    // The base has set up the dialog by now. On a failed check, WM_CLOSE is sent and FALSE is
    // returned.
    if (!CheckLayer()) {
        m_writing = false;
        // The first run, already asked for, must not reach the layer.
        m_closedAtOpening = true;
        SendMessage(WM_CLOSE);
        return FALSE;
    }
    InitOptions();
    UpdateData(FALSE);
    m_writing = false;
    return TRUE;
}

CLayerInfo* CEffectOptionDialog::HostLayer() const
{
    return m_toolHost.HasView() ? m_toolHost.view->doc.layers.GetCurrentLayer() : nullptr;
}

bool CEffectOptionDialog::CheckLayer()
{
    // Without a host view there is nothing to check, and the dialog opens.
    if (!FindToolHost(m_toolHost) || !m_toolHost.HasView())
        return true;
    CLayerDocument& doc = m_toolHost.view->doc;
    const ToolHostKind kind = m_toolHost.kind;
    switch (LayerChecks()) {
    case LayerCheck::Effect:
    case LayerCheck::TransparentColor: {
        // The editor checks its layer for both kinds and the studio only for Effect. Any other
        // host opens unchecked.
        const bool checked = kind == ToolHostKind::Editor ||
                             (kind == ToolHostKind::EffectStudio && LayerChecks() == LayerCheck::Effect);
        if (!checked)
            return true;
        // The layer stays as it is until Ok: the editor then makes the result its own.
        const CLayerInfo* layer = doc.layers.GetCurrentLayer();
        return layer && !layer->locked;
    }
    case LayerCheck::Rotate:
        // The splitter needs only its layer 0 to exist, locked or not.
        if (kind == ToolHostKind::Splitter)
            return doc.layers.GetLayer(0) != nullptr;
        if (kind == ToolHostKind::Cosmetics || kind == ToolHostKind::Editor) {
            CLayerInfo* layer = doc.layers.GetCurrentLayer();
            return layer && !layer->locked;
        }
        return true;
    }
    return true;
}

void CEffectOptionDialog::DoDataExchange(CDataExchange* pDX)
{
    CZVEffectDialog::DoDataExchange(pDX);
    for (CEffectValueTriple* triple : m_triples)
        triple->Exchange(pDX);
}

void CEffectOptionDialog::SetTexts(const wchar_t* caption, std::initializer_list<DialogText> texts)
{
    if (caption)
        SetWindowText(TranslateString(caption));
    for (const DialogText& t : texts)
        SetDlgItemText(t.id, TranslateString(t.text));
    SetDlgItemText(IDOK, TranslateString(L"Ok"));
    SetDlgItemText(IDCANCEL, TranslateString(L"Cancel"));
    KQSetCtrlWidth(this);
}

void CEffectOptionDialog::SetUpColorButton(CBCGPColorButton& button, COLORREF colour, COLORREF automatic)
{
    button.EnableAutomaticButton(TranslateString(L"Automatic"), automatic);
    button.EnableOtherButton(TranslateString(L"Other"));
    int count = 0;
    const COLORREF* colours = CBCGPColor::GetRGBArray(count);
    button.SetColors(colours, count);
    button.SetColumnsNumber(14);
    button.SetColor(colour);
}

void CEffectOptionDialog::WriteControls()
{
    // The earlier flag is restored, not cleared, so a call made during OnInitDialog's own write
    // leaves it raised.
    const bool was = m_writing;
    m_writing = true;
    UpdateData(FALSE);
    m_writing = was;
}

void CEffectOptionDialog::Rerun()
{
    // The derived dialog adjusts first, so the run starts from its updated options.
    OnOptionsChanged();
    StartProcess();
}

BOOL CEffectOptionDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_CHANGE) {
        for (CEffectValueTriple* triple : m_triples) {
            if (triple->editId != int(LOWORD(wParam)))
                continue;
            // Every EN_CHANGE of a triple's edit is handled here and not passed on. While the
            // dialog writes, or before the edit is bound, it starts nothing.
            if (!m_writing && triple->edit.m_hWnd) {
                UpdateData(TRUE);
                // The slider follows the clamped value, while the edit keeps the text as typed,
                // even when it is out of range.
                triple->SetSliderPos(triple->Clamped());
                Rerun();
            }
            return TRUE;
        }
    }
    return CZVEffectDialog::OnCommand(wParam, lParam);
}

BOOL CEffectOptionDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == NM_RELEASEDCAPTURE) {
        for (CEffectValueTriple* triple : m_triples) {
            // When releaseRuns is false, the note goes on to the base handler, so that triple's
            // run has to come from elsewhere.
            if (triple->sliderId != int(header->idFrom) || !triple->releaseRuns)
                continue;
            UpdateData(TRUE);
            // The edit's text follows the slider, quietly.
            triple->TakeSliderPos();
            // Writing through WriteControls keeps the edit's resulting EN_CHANGE from starting a
            // second run.
            WriteControls();
            Rerun();
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CZVEffectDialog::OnNotify(wParam, lParam, pResult);
}

std::unique_ptr<CProcessBase> CEffectOptionDialog::CreateProcessor()
{
    // A null processor is how the run asked for at opening is kept off the layer; the count is not
    // raised for it.
    if (m_closedAtOpening)
        return nullptr;
    ++m_processorsMade;
    return BuildOptionProcessor();
}

namespace {

RECT PreviewFit(CZVPreviewWnd& preview, const CZVImage& picture)
{
    CRect client;
    preview.GetClientRect(&client);
    // One pixel is left free inside each edge of the preview's client area.
    client.DeflateRect(1, 1);
    return CZVObjGraph::CalcFitWindowSize(SIZE{LONG(picture.GetWidth()), LONG(picture.GetHeight())}, client);
}

} // namespace

bool CEffectOptionDialog::HostPreviews() const
{
    return m_toolHost.kind == ToolHostKind::Editor || m_toolHost.kind == ToolHostKind::EffectStudio;
}

double CEffectOptionDialog::OpenPreview(CZVPreviewWnd& preview, CZVImage& reduced)
{
    const CZVImage& source = SourcePicture();
    // A missing preview window or source returns 0 and leaves reduced as it was.
    if (!preview.m_hWnd || !source.IsValid())
        return 0.0;
    const RECT fit = PreviewFit(preview, source);
    const double scale = PreviewScale(fit.right - fit.left, int(source.GetWidth()));
    reduced.Copy(source);
    // The reduced height comes from the source height and scale, kept at 1 or more, so a wide,
    // thin picture still gives a valid copy.
    reduced.Zoom(fit.right - fit.left, std::max(1, PreviewHeight(int(source.GetHeight()), scale)));
    preview.m_image.Copy(reduced);
    preview.Invalidate(FALSE);
    return scale;
}

POINT CEffectOptionDialog::PreviewPointOf(CZVPreviewWnd& preview, const CZVImage& reduced, POINT at)
{
    CRect client;
    preview.GetClientRect(&client);
    // The fit is worked out again from the current client size, the same way OpenPreview made it,
    // so points map onto the copy shown as long as the control keeps its size.
    const RECT fit = PreviewFit(preview, SourcePicture());
    return PreviewPointAt(at, fit, client, int(reduced.GetHeight()));
}
