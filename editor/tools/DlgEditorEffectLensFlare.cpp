/*
 * Places a lens flare at a point the user clicks on a reduced preview of the layer. InitOptions
 * opens the preview, keeping the reduced picture and its scale, and draws the flare at the
 * options' starting point. Each click maps the client point to the preview and then to picture
 * pixels, stores it in the options and reruns the effect. BuildOptionProcessor turns the options
 * into the processor that runs on the layer.
 */
#include "DlgEditorEffectLensFlare.h"
#include "EffectOptionDialogsIds.h"
#include "EffectPreview.h"

IMPLEMENT_DYNAMIC(CDlgEditorEffectLensFlare, CEffectOptionDialog)

BEGIN_MESSAGE_MAP(CDlgEditorEffectLensFlare, CEffectOptionDialog)
    ON_STN_CLICKED(IDC_FX_PREVIEW, OnPreviewClicked)
END_MESSAGE_MAP()

CDlgEditorEffectLensFlare::CDlgEditorEffectLensFlare() : CEffectOptionDialog(IDD_EFFECT_LENS_FLARE) {}

void CDlgEditorEffectLensFlare::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FX_PREVIEW, m_preview);
    CEffectOptionDialog::DoDataExchange(pDX);
}

void CDlgEditorEffectLensFlare::InitOptions()
{
    m_preview.SetNewCursor(static_cast<HICON>(::CopyIcon(::LoadCursor(nullptr, IDC_CROSS))));
    m_preview.m_bCustomCursor = TRUE;
    if (HostPreviews()) {
        // m_scale turns picture pixels into preview pixels, as the product below shows: a point at
        // x 400 with scale 0.25 is drawn at 100.
        m_scale = OpenPreview(m_preview, m_reduced);
        // The first run draws the flare at the options' point on the layer; the preview shows
        // it there too.
        ShowFlare(POINT{LONG(m_options.x * m_scale), LONG(m_options.y * m_scale)});
    }
    SetTexts(L"Lens Flare", {});
}

void CDlgEditorEffectLensFlare::OnPreviewClicked()
{
    POINT at;
    ::GetCursorPos(&at);
    m_preview.ScreenToClient(&at);
    ClickPreview(at);
}

void CDlgEditorEffectLensFlare::ClickPreview(POINT client)
{
    // Clicks made before a preview exists, or when the host shows none, are ignored.
    if (!m_reduced.IsValid())
        return;
    const POINT onPreview = PreviewPointOf(m_preview, m_reduced, client);
    const POINT onPicture = PicturePointOf(onPreview, m_scale);
    m_options.x = onPicture.x;
    m_options.y = onPicture.y;
    // The preview shows the flare at once; the layer follows when the run is done.
    ShowFlare(onPreview);
    Rerun();
}

void CDlgEditorEffectLensFlare::ShowFlare(POINT onPreview)
{
    if (!m_reduced.IsValid())
        return;
    // Each flare starts from a fresh copy of the reduced picture, so earlier flares don't pile up.
    m_preview.m_image.Copy(m_reduced);
    m_preview.m_image.EffectLensFlare(onPreview);
    m_preview.Invalidate(FALSE);
}

std::unique_ptr<CProcessBase> CDlgEditorEffectLensFlare::BuildOptionProcessor()
{
    return BuildProcessor(m_options);
}
