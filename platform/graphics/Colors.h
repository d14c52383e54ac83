#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A colour as the window description names it: an RGB value, or with the
// high bit set, one of the system's colour indexes.
using TColor = std::uint32_t;
inline constexpr TColor kSystemColor = 0x80000000u;
inline constexpr TColor clBtnFace = kSystemColor | COLOR_BTNFACE;
inline constexpr TColor clWindowText = kSystemColor | COLOR_WINDOWTEXT;
inline constexpr TColor clMenuHighlight = kSystemColor | COLOR_MENUHILIGHT;

// Raises Exception for a name it does not know.
TColor ColorFromName(const std::string& name);
