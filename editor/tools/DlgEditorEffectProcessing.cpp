/*
 * Runs an effect that has no options, in a dialog titled with the effect's name. With autoClose
 * set, OK is hidden, m_bCloseWhenDone is raised, Cancel becomes Stop, and the status asks the user
 * to wait. Otherwise the status asks the user to press OK to keep the changes.
 */
#include "DlgEditorEffectProcessing.h"
#include "EffectOptionDialogsIds.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CDlgEditorEffectProcessing, CEffectOptionDialog)

CDlgEditorEffectProcessing::CDlgEditorEffectProcessing() : CEffectOptionDialog(IDD_EFFECT_PROCESSING) {}

void CDlgEditorEffectProcessing::InitOptions()
{
    // Named after its effect, as the dialogs with options are: the preset list opens it too.
    SetTexts(ProcessingEffectName(m_options.effectIndex), {});
    if (m_options.autoClose) {
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        m_bCloseWhenDone = 1;
        SetDlgItemText(IDCANCEL, TranslateString(L"Stop"));
        SetDlgItemText(IDC_FX_STATUS, TranslateString(L"Please wait, processing..."));
    } else {
        SetDlgItemText(IDC_FX_STATUS, TranslateString(L"Press OK to save your changes"));
    }
}

std::unique_ptr<CProcessBase> CDlgEditorEffectProcessing::BuildOptionProcessor()
{
    return BuildProcessor(m_options);
}
