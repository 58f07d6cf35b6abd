/*
 * Frames the page maker's current slot picture. TakeHost copies the page picture without its
 * frame, the slot layer's angle and size, and backups of the layer's source and picture. Render
 * frames a fresh copy and fits it to the slot. TakeResult then hands both results to the layer
 * under the document lock, and RestoreHost puts the backups back on Cancel. Render starts from
 * m_unframed, so it needs a successful TakeHost first.
 */
#include "DlgProcFrame.h"
#include "LayerInfo.h"
#include "LayeredViewWnd.h"

IMPLEMENT_DYNAMIC(CDlgProcFrame, CDlgFrameBase)

CDlgProcFrame::CDlgProcFrame(CWnd* pParent) : CDlgFrameBase(pParent) {}

CDlgProcFrame::~CDlgProcFrame()
{
    // Before the pictures the worker uses go.
    StopRender();
}

bool CDlgProcFrame::TakeHost()
{
    IPageToolHost* page = m_host.hooks.pageHost ? m_host.hooks.pageHost(m_host.frame) : nullptr;
    CLayerInfo* layer = m_host.canvas->doc.layers.GetCurrentLayer();
    // A missing page host, current layer or unframed picture returns false before the lock is
    // taken, and no backup is made.
    if (!page || !layer || !page->GetCurrentPictureUnframed(m_unframed) || !m_unframed.IsValid())
        return false;
    CDocumentLockScope hold(m_host.canvas->doc.lock);
    m_angle = layer->angle;
    m_width = layer->width;
    m_height = layer->height;
    // A slot framed before keeps that frame in its source: Cancel gives that source back, not
    // the page's unframed picture, so that a later render of the slot still shows the frame.
    if (!(layer->source.IsValid() ? m_sourceBackup.Copy(layer->source) : m_sourceBackup.Copy(m_unframed)))
        return false;
    return m_backup.Copy(layer->displayed);
}

long CDlgProcFrame::BaseWidth() const
{
    return long(m_unframed.GetWidth());
}

bool CDlgProcFrame::Render(CFrameRun& run)
{
    // The stop flag is checked after each long step. The final fit returns its own result with no
    // further check.
    if (!m_framed.Copy(m_unframed) || run.stop.load())
        return false;
    SetRenderProgress(30);
    if (!FramePicture(m_framed, Frame(), run.zoom, run.type) || run.stop.load())
        return false;
    SetRenderProgress(70);
    return FitFrameToSlot(m_framed, m_width, m_height, m_angle, m_fitted);
}

void CDlgProcFrame::TakeResult()
{
    CLayerInfo* layer = m_host.HasCanvas() ? m_host.canvas->doc.layers.GetCurrentLayer() : nullptr;
    if (!layer || !m_framed.IsValid() || !m_fitted.IsValid())
        return;
    {
        CDocumentLockScope hold(m_host.canvas->doc.lock);
        layer->source.Copy(m_framed);
        layer->displayed.Transfer(m_fitted);
        layer->ClearZoomedCopy();
    }
    m_host.canvas->RequestRedraw();
}

void CDlgProcFrame::RestoreHost()
{
    CLayerInfo* layer = m_host.HasCanvas() ? m_host.canvas->doc.layers.GetCurrentLayer() : nullptr;
    if (!layer)
        return;
    {
        CDocumentLockScope hold(m_host.canvas->doc.lock);
        // With no source backup, the unframed page picture becomes the source. The shown picture
        // is put back only when its backup exists.
        layer->source.Copy(m_sourceBackup.IsValid() ? m_sourceBackup : m_unframed);
        if (m_backup.IsValid())
            layer->displayed.Copy(m_backup);
        layer->ClearZoomedCopy();
    }
    m_host.canvas->RequestRedraw();
}

void CDlgProcFrame::EscapeCopies()
{
    m_framed.SetEscape(1);
    m_fitted.SetEscape(1);
}
