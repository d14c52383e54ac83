#include "platform/Graphics.h"

#include "platform/Exceptions.h"

TColor ColorFromName(const std::string& name) {
    static const struct {
        const char* name;
        TColor color;
    } kNamed[] = {
        {"clBtnFace", clBtnFace},           {"clWindowText", clWindowText},
        {"clMenuHighlight", clMenuHighlight}, {"clBlack", 0x000000},
        {"clWhite", 0xFFFFFF},
    };
    for (const auto& named : kNamed)
        if (name == named.name) return named.color;
    throw Exception("Unknown colour " + name);
}

COLORREF ColorToRgb(TColor color) {
    return color & kSystemColor ? GetSysColor(static_cast<int>(color & 0xFF)) : color;
}

HFONT TFont::Create() const {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = static_cast<BYTE>(charset);
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynA(font.lfFaceName, name.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}
