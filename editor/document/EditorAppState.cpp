/*
 * Holds the one program-wide editor state, and lets a text layer's edit borrow its shared text
 * style, then give it back or keep it when the edit ends.
 */
#include "EditorAppState.h"

EditorAppState& GetEditorAppState()
{
    static EditorAppState state;
    return state;
}

CTextLayerStyleEdit::CTextLayerStyleEdit(const CWordArtInfo& layerStyle)
    : m_before(GetEditorAppState().defaultWordArt), m_layerHeight(layerStyle.m_LogFont.lfHeight)
{
    GetEditorAppState().defaultWordArt = layerStyle;
}

void CTextLayerStyleEdit::End(bool accepted)
{
    CWordArtInfo& shared = GetEditorAppState().defaultWordArt;
    if (!accepted) {
        shared = m_before;
        return;
    }
    // A height other than the layer's means the sheet set a size, which stays.
    if (shared.m_LogFont.lfHeight != m_layerHeight)
        return;
    LOGFONTW font = shared.m_LogFont;
    // A style never given a size starts new texts at the sheet's first size.
    font.lfHeight = m_before.m_LogFont.lfHeight != 0 ? m_before.m_LogFont.lfHeight : kFirstTextFontHeight;
    shared.SetLogFont(&font);
}
