/*
 * Holds the five tool option dialogs in one dialog bar and shows the one that matches the tool
 * picked. OnInitDialog creates all five as children sharing the borrowed settings pointer.
 * OnDestroy destroys their windows before freeing them and before the bar itself goes.
 * ShowToolOptions looks the tool code up in the option table, hides the other four, and puts the
 * chosen one into the row's mode. It then reloads that dialog's settings and texts, records it and
 * shows it.
 */
#include "DlgEditorContextBar.h"
#include "ToolOptionsIds.h"

IMPLEMENT_DYNAMIC(CDlgEditorContextBar, CZVDialogBar)

BEGIN_MESSAGE_MAP(CDlgEditorContextBar, CZVDialogBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgEditorContextBar::CDlgEditorContextBar()
{
    EnableVisualManagerStyle(TRUE);
}

CDlgEditorContextBar::~CDlgEditorContextBar() = default;

BOOL CDlgEditorContextBar::OnInitDialog()
{
    CZVDialogBar::OnInitDialog();
    // All five get the same settings pointer, so it must be set before the bar's dialog is
    // initialised.
    pen = std::make_unique<CDlgEditorPen>(settings);
    paint = std::make_unique<CDlgEditorPaint>(settings);
    shape = std::make_unique<CDlgEditorShape>(settings);
    crop = std::make_unique<CDlgEditorCrop>(settings);
    line = std::make_unique<CDlgEditorLine>(settings);
    // They are created as children of the bar; ShowToolOptions decides which one is visible.
    pen->Create(IDD_TOOL_PEN, this);
    paint->Create(IDD_TOOL_PAINT, this);
    shape->Create(IDD_TOOL_SHAPE, this);
    crop->Create(IDD_TOOL_CROP, this);
    line->Create(IDD_TOOL_LINE, this);
    return TRUE;
}

void CDlgEditorContextBar::OnDestroy()
{
    // The child windows are destroyed while the bar still exists and before the unique_ptrs free
    // their objects, so no object is deleted with a live window.
    for (CWnd* dialog : {static_cast<CWnd*>(pen.get()), static_cast<CWnd*>(paint.get()), static_cast<CWnd*>(shape.get()),
                         static_cast<CWnd*>(crop.get()), static_cast<CWnd*>(line.get())})
        if (dialog && dialog->m_hWnd)
            dialog->DestroyWindow();
    pen.reset();
    paint.reset();
    shape.reset();
    crop.reset();
    line.reset();
    CZVDialogBar::OnDestroy();
}

CWnd* CDlgEditorContextBar::DialogOf(ToolOptionDialog kind) const
{
    // None, and any value other than the five kinds, gives nullptr; ShowToolOptions dereferences
    // the result only for the five real kinds.
    switch (kind) {
    case ToolOptionDialog::Pen: return pen.get();
    case ToolOptionDialog::Paint: return paint.get();
    case ToolOptionDialog::Shape: return shape.get();
    case ToolOptionDialog::Crop: return crop.get();
    case ToolOptionDialog::Line: return line.get();
    case ToolOptionDialog::None: break;
    }
    return nullptr;
}

void CDlgEditorContextBar::UpdateTexts()
{
    if (pen && pen->m_hWnd)
        pen->UpdateTexts();
    if (paint && paint->m_hWnd)
        paint->UpdateTexts();
    if (shape && shape->m_hWnd)
        shape->UpdateTexts();
    if (crop && crop->m_hWnd)
        crop->UpdateTexts();
    if (line && line->m_hWnd)
        line->UpdateTexts();
}

void CDlgEditorContextBar::ShowToolOptions(int toolCode)
{
    // Codes outside 0 to 33 are ignored and not recorded. An in-range code without a row is still
    // recorded for GetToolOptions.
    if (toolCode < 0 || toolCode > 33)
        return;
    m_toolCode = toolCode;
    const ToolOptionRow* row = FindToolOptionRow(toolCode);
    // The pen dialog stands for all five: OnInitDialog creates them together and OnDestroy resets
    // them together.
    if (!row || !pen)
        return;
    for (ToolOptionDialog other : {ToolOptionDialog::Pen, ToolOptionDialog::Paint, ToolOptionDialog::Shape,
                                   ToolOptionDialog::Crop, ToolOptionDialog::Line})
        if (other != row->dialog && DialogOf(other)->m_hWnd)
            DialogOf(other)->ShowWindow(SW_HIDE);
    // Only Pen and Paint take the row's mode. Shape and Line reload settings, and Crop only
    // refreshes its texts.
    switch (row->dialog) {
    case ToolOptionDialog::Pen:
        pen->SetMode(row->mode);
        pen->LoadSettings();
        pen->UpdateTexts();
        break;
    case ToolOptionDialog::Paint:
        paint->SetMode(row->mode);
        paint->LoadSettings();
        paint->UpdateTexts();
        break;
    case ToolOptionDialog::Shape:
        shape->LoadSettings();
        shape->UpdateTexts();
        break;
    case ToolOptionDialog::Crop:
        crop->UpdateTexts();
        break;
    case ToolOptionDialog::Line:
        line->LoadSettings();
        line->UpdateTexts();
        break;
    // A row naming None leaves m_shown unchanged, although the other dialogs were already hidden
    // above.
    case ToolOptionDialog::None:
        return;
    }
    m_shown = row->dialog;
    CWnd* shown = DialogOf(row->dialog);
    if (shown->m_hWnd)
        shown->ShowWindow(SW_SHOW);
}

CStringW CDlgEditorContextBar::GetBrushFile() const
{
    // This is empty before OnInitDialog and after OnDestroy.
    return paint ? CStringW(paint->GetBrushFile()) : CStringW();
}
