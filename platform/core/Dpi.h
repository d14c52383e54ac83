#pragma once

// The layout is designed at 96 pixels per inch; on other screens every
// length is scaled by the system's dpi / 96 when the window is built.
inline constexpr int kDesignDpi = 96;

// Tells the system that the program scales itself, so that it is not
// stretched as a bitmap. Looked up at run time: systems without the call
// run the program unchanged.
void DeclareDpiAware();

// The system's pixels per inch.
int ScreenDpi();

// A design length at dpi, rounded to the nearest pixel (halves away from
// zero, as MulDiv rounds).
int ScaleToScreen(int designLength, int dpi);
