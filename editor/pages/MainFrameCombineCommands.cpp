// CMainFrameCombine: the message map and the commands.
#include "MainFrameCombine.h"
#include "CombineFrameIds.h"
#include "DocumentFiles.h"
#include "EditFilePaths.h"
#include "EditorAppState.h"
#include "MessageBox.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CMainFrameCombine, CModeFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_COMBINE_ADD_PICTURE, OnAddPictureCommand)
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
END_MESSAGE_MAP()

bool CMainFrameCombine::OnFileSave()
{
    // A document that already has a path is saved to it again without asking, and the Save dialog
    // opens only for a document with no path.
    std::wstring path = documentPath;
    if (path.empty()) {
        const CString filter(GetSaveFileFilter().GetString());
        CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER, filter, this);
        const CStringW title = TranslateString(L"Save");
        dialog.m_ofn.lpstrTitle = title;
        const CStringW start = GetEditorAppState().currentFolder;
        // An empty remembered folder passes null, which leaves the starting folder to the dialog.
        dialog.m_ofn.lpstrInitialDir = start.IsEmpty() ? nullptr : static_cast<const wchar_t*>(start);
        if (dialog.DoModal() != IDOK)
            return false;
        path = WithFilterExtension(static_cast<const wchar_t*>(dialog.GetPathName()), static_cast<const wchar_t*>(filter),
                                   int(dialog.m_ofn.nFilterIndex));
    }
    // A project path is saved as a project, and any other path exports the page as an image.
    const BOOL written = IsProjectPath(path) ? view.doc.SaveProject(path.c_str()) : view.doc.ExportImage(path.c_str());
    // On failure the path and the modified flag stay as they were, so a document with no path asks
    // for one again on the next save.
    if (!written) {
        BCGPMessageBox(TranslateString(L"The file could not be written."), MB_OK | MB_ICONWARNING);
        return false;
    }
    documentPath = path;
    modified = 0;
    return true;
}
