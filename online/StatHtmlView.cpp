#include "StatHtmlView.h"
#include "ZVQuery.h"

bool CStatHtmlView::Active(const wchar_t* address)
{
    if (!m_hOwner || !::IsWindow(m_hOwner)) {
        delete this;
        return false;
    }
    // A refused creation (PreCreateWindow or WM_CREATE) may already have ended the object
    // through PostNcDestroy; it is deleted here only if not.
    bool gone = false;
    m_pGone = &gone;
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), CWnd::FromHandle(m_hOwner), ZVQUERY_STAT_VIEW_ID)) {
        if (!gone)
            delete this;
        return false;
    }
    m_pGone = nullptr;
    Navigate(address);
    return true;
}

void CStatHtmlView::OnDocumentComplete(LPCTSTR)
{
    PostMessage(WM_CLOSE);
}

// A page that cannot be loaded ends the view as well; statistics never report failures.
void CStatHtmlView::OnNavigateError(LPCTSTR, LPCTSTR, DWORD, BOOL*)
{
    PostMessage(WM_CLOSE);
}

void CStatHtmlView::PostNcDestroy()
{
    if (m_pGone)
        *m_pGone = true;
    delete this;
}
