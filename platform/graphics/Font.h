#pragma once

#include <windows.h>

#include <string>

// A font as the window description gives it. Its colour is read but kept
// nowhere: no control here draws text in its font's colour (push buttons
// and tabs use the system's colours).
struct TFont {
    std::string name = "MS Sans Serif";
    int height = -11;  // negative: character height in pixels, as at 96 dpi
    bool bold = false;
    int charset = DEFAULT_CHARSET;

    HFONT Create() const;
};
