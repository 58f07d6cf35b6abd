/*
 * Opens each batch dialog modally and tells whether the user confirmed it with OK. Most dialogs
 * share the profile store, and the run dialogs also take the engine and the shown folder.
 * Watermark, Color and Rotate hand their settings back through out-parameters. BatchSamplePicture
 * picks the preview picture, and ShowBatchEndReports shows reports once a run has ended.
 */
#include "BatchDialogsUI.h"
#include "BatchRenameMethod.h"
#include "DlgBatchColor.h"
#include "DlgBatchConvert.h"
#include "DlgBatchRename.h"
#include "DlgBatchReport.h"
#include "DlgBatchRotate.h"
#include "DlgBatchWatermark.h"
#include "DlgOptimize.h"
#include "DlgOptimizeReport.h"
#include "DlgOrganize.h"
#include "ZVUILibApp.h"

std::wstring BatchSamplePicture()
{
    const std::wstring user = GetKQResourceFolder(L"Sample\\Sample.webp").GetString();
    // The resource-folder copy wins when its attributes can be read; otherwise the copy under the
    // module's Data folder is used.
    if (GetFileAttributesW(user.c_str()) != INVALID_FILE_ATTRIBUTES)
        return user;
    return CModulePathStr(L"Data\\Sample\\Sample.webp").GetString();
}

CBatchDialogsUI::CBatchDialogsUI(ProfileStore& profile) : m_profile(profile) {}

bool CBatchDialogsUI::Convert(CBatchEngine& engine, const std::wstring& currentFolder)
{
    CDlgBatchConvert dialog(engine, currentFolder, m_profile);
    return dialog.DoModal() == IDOK;
}

bool CBatchDialogsUI::Optimize(CBatchEngine& engine, const std::wstring& currentFolder)
{
    CDlgOptimize dialog(engine, currentFolder, m_profile);
    return dialog.DoModal() == IDOK;
}

bool CBatchDialogsUI::Rename()
{
    CDlgBatchRename dialog(BatchRenameMethod(), m_profile);
    return dialog.DoModal() == IDOK;
}

bool CBatchDialogsUI::Organize(CBatchEngine& engine, const std::wstring& currentFolder)
{
    CDlgOrganize dialog(engine, currentFolder);
    return dialog.DoModal() == IDOK;
}

bool CBatchDialogsUI::Watermark(const std::wstring& sample, std::wstring& arguments, std::wstring& tempFile)
{
    CDlgBatchWatermark dialog(sample, m_profile);
    const bool ok = dialog.DoModal() == IDOK;
    // The outputs are copied even on cancel, so the caller's strings are overwritten either way,
    // unlike Color and Rotate.
    arguments = dialog.m_arguments;
    tempFile = dialog.m_tempFile;
    return ok;
}

bool CBatchDialogsUI::Color(const std::wstring& sample, BatchColorValues& values)
{
    CDlgBatchColor dialog(sample);
    // On cancel the caller's values stay as they were.
    if (dialog.DoModal() != IDOK)
        return false;
    values = dialog.m_values;
    return true;
}

bool CBatchDialogsUI::Rotate(const std::wstring& sample, std::wstring& command, std::wstring& arguments)
{
    CDlgBatchRotate dialog(sample);
    if (dialog.DoModal() != IDOK)
        return false;
    command = dialog.m_command;
    arguments = dialog.m_arguments;
    return true;
}

void ShowBatchEndReports(BatchOperation operation, const BatchSummary& summary, const CBatchEngine& engine,
                         CWnd* parent)
{
    // A stopped run shows no report at all.
    if (summary.stopped)
        return;
    if (operation == BatchOperation::Optimize) {
        CDlgOptimizeReport report(engine.m_sizeBefore, engine.m_sizeAfter, engine.m_optimizedCount, parent);
        report.DoModal();
    }
    // The general report also follows the optimize report, so an optimize run with failures, kept
    // files or remarks shows two dialogs in turn.
    if (!summary.failures.empty() || !summary.kept.empty() || !summary.remarks.empty()) {
        CDlgBatchReport report(summary, parent);
        report.DoModal();
    }
}
