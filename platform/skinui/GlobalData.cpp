/*
 * Holds the single process-wide globalData, which fills itself from the system when it is
 * constructed. UpdateSysColors reads the colours and screen facts, RebuildBrushes turns selected
 * colours into solid brushes, and UpdateFonts builds the font set and measures the text height.
 * The brushes and field colours are copies of the colours, so after any colour change
 * RebuildBrushes must run again for the brushes to match. Version and composition checks and a
 * per-module window-class registration are also provided.
 */
#include "GlobalData.h"
#include <dwmapi.h>
#include "Win32Owners.h"

BCGPGLOBAL_DATA globalData;

BCGPGLOBAL_DATA::BCGPGLOBAL_DATA()
{
    m_hcurHand = ::LoadCursorW(nullptr, IDC_HAND);
    UpdateSysColors();
    RebuildBrushes();
    UpdateFonts();
}

BCGPGLOBAL_DATA::~BCGPGLOBAL_DATA() = default;

void BCGPGLOBAL_DATA::UpdateSysColors()
{
    {
        const win32::ScreenDc screen(::GetDC(nullptr));
        // Colour depth is bits per plane times planes; 8 or fewer selects plain drawing.
        m_nBitsPerPixel = ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
        // Scale comes from vertical dpi: 96 gives 1.0 and 144 gives 1.5.
        m_dblImageScale = ::GetDeviceCaps(screen.Get(), LOGPIXELSY) / 96.0;
    }

    HIGHCONTRASTW hc = {sizeof(hc)};
    // Both flags are cleared first, so a call made after high contrast is turned off resets them.
    m_bIsBlackHighContrast = m_bIsWhiteHighContrast = FALSE;
    if (::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON)) {
        // Light window text means a dark scheme. White text sums to 765, above 384, and sets the
        // black flag; dark text sets the white flag.
        const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
        (GetRValue(text) + GetGValue(text) + GetBValue(text) > 3 * 128 ? m_bIsBlackHighContrast : m_bIsWhiteHighContrast) = TRUE;
    }

    clrBtnFace = clrBarFace = ::GetSysColor(COLOR_BTNFACE);
    clrBarShadow = ::GetSysColor(COLOR_BTNSHADOW);
    clrBarHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBarDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    clrBarLight = ::GetSysColor(COLOR_3DLIGHT);
    clrBtnText = clrBarText = ::GetSysColor(COLOR_BTNTEXT);
    clrGrayedText = ::GetSysColor(COLOR_GRAYTEXT);
    clrBarWindow = clrWindow = ::GetSysColor(COLOR_WINDOW);
    clrWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    // Must follow clrWindow and clrWindowText, since the field colours copy them.
    TakeFieldColors();
    clrWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    clrHilite = ::GetSysColor(COLOR_HIGHLIGHT);
    clrTextHilite = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    clrHotText = ::GetSysColor(COLOR_HOTLIGHT);
    // A fixed link colour rather than a system one.
    clrHotLinkText = RGB(0, 102, 204);
    clrActiveCaption = ::GetSysColor(COLOR_ACTIVECAPTION);
    clrCaptionText = ::GetSysColor(COLOR_CAPTIONTEXT);
}

void BCGPGLOBAL_DATA::RebuildBrushes()
{
    // Each entry refers to a member brush, so the loop replaces the real brushes.
    const struct { CBrush& brush; COLORREF color; } brushes[] = {
        {brBarFace, clrBarFace}, {brBtnFace, clrBtnFace}, {brWindow, clrWindow},
        {brHilite, clrHilite},   {brBarShadow, clrBarShadow}, {brBarLight, clrBarLight}, {brField, clrField},
    };
    for (const auto& b : brushes) {
        // Deleting first lets this run again after the colours change without keeping the old
        // brush objects.
        b.brush.DeleteObject();
        b.brush.CreateSolidBrush(b.color);
    }
}

void BCGPGLOBAL_DATA::UpdateFonts()
{
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = sizeof(ncm);
    // If the metrics can't be read, a Tahoma of character height 12 serves as both the menu font
    // and the message font.
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        ncm.lfMenuFont.lfHeight = -12;
        wcscpy_s(ncm.lfMenuFont.lfFaceName, L"Tahoma");
        ncm.lfMessageFont = ncm.lfMenuFont;
    }
    LOGFONTW lf = ncm.lfMenuFont;
    // A clean face at the system's size: the looks are flat and modern.
    if (!m_bUseSystemFont)
        wcscpy_s(lf.lfFaceName, L"Tahoma");
    lf.lfQuality = CLEARTYPE_QUALITY;

    const struct { CFont& font; LONG weight; BYTE underline; } faces[] = {
        {fontRegular, FW_NORMAL, FALSE}, {fontBold, FW_BOLD, FALSE}, {fontUnderline, FW_NORMAL, TRUE},
    };
    for (const auto& f : faces) {
        // Each variant copies the base face and changes only the weight and underline.
        LOGFONTW l = lf;
        l.lfWeight = f.weight;
        l.lfUnderline = f.underline;
        f.font.DeleteObject();
        f.font.CreateFontIndirect(&l);
    }
    LOGFONTW small = lf;
    // Integer arithmetic: a height of -12 gives -10, still a character height.
    small.lfHeight = lf.lfHeight * 5 / 6;
    fontSmall.DeleteObject();
    fontSmall.CreateFontIndirect(&small);

    LOGFONTW dialog = ncm.lfMessageFont;
    // Keeps the message font's metrics but uses the shell dialog face.
    wcscpy_s(dialog.lfFaceName, L"MS Shell Dlg 2");
    fontDialog.DeleteObject();
    fontDialog.CreateFontIndirect(&dialog);

    LOGFONTW icon = {};
    if (!::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0))
        icon = lf;
    fontIconTitle.DeleteObject();
    fontIconTitle.CreateFontIndirect(&icon);

    const win32::ScreenDc screen(::GetDC(nullptr));
    const win32::ScopedSelect font(screen.Get(), fontRegular.GetSafeHandle());
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(screen.Get(), &tm);
    // Measured with fontRegular selected into a screen DC; 16 if the metrics give no height.
    m_nTextHeight = tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : 16;
}

BOOL BCGPGLOBAL_DATA::bIsWindowsVista() const
{
    // The major version is in the low byte of GetVersion; 6 or above counts as Vista or later.
    return LOBYTE(LOWORD(::GetVersion())) >= 6;
}

BOOL BCGPGLOBAL_DATA::bIsWindows8() const
{
    const DWORD version = ::GetVersion();
    // Version 6.2 or any higher major version counts as Windows 8 or later.
    return LOBYTE(LOWORD(version)) > 6 || (LOBYTE(LOWORD(version)) == 6 && HIBYTE(LOWORD(version)) >= 2);
}

BOOL BCGPGLOBAL_DATA::IsDwmCompositionEnabled() const
{
    // Looked up at run time: the library is missing on old systems.
    HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
    // The library is loaded and freed on every call; a missing library, a missing export or a
    // failed call each give FALSE.
    if (!dwm)
        return FALSE;
    BOOL enabled = FALSE;
    typedef HRESULT(WINAPI * IsEnabled)(BOOL*);
    if (auto fn = reinterpret_cast<IsEnabled>(reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmIsCompositionEnabled"))))
        if (FAILED(fn(&enabled)))
            enabled = FALSE;
    ::FreeLibrary(dwm);
    return enabled;
}

CString BCGPGLOBAL_DATA::RegisterWindowClass(LPCTSTR lpszClassNamePrefix)
{
    CString name;
    // The name joins the prefix with the module handle, so each module registers its own class.
    name.Format(L"%s:%p", lpszClassNamePrefix, static_cast<void*>(::GetModuleHandleW(nullptr)));
    WNDCLASSW wc = {};
    // The class is registered only when the lookup fails, so later calls just return the name; it
    // has no background brush.
    if (!::GetClassInfoW(::GetModuleHandleW(nullptr), name, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        ::RegisterClassW(&wc);
    }
    return name;
}
