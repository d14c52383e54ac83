#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/Jpeg.h"

// The cover as the window shows it in its box: the picture scaled once,
// nearest-neighbour, by the proportional rule, into the box's top left.
struct CoverOnScreen {
    int drawnWidth = 0, drawnHeight = 0;
    std::vector<std::uint32_t> shown;  // the box's pixels, row by row
    bool firstPixelDrawn = false;
    int wrongPixels = 0;  // in the drawn part, against the scaled picture
};

// Waits until the picture's first pixel is on the screen (up to 5 s), then
// compares the box with the picture as that rule scales it.
CoverOnScreen CaptureCover(const TJPEGImage& cover, const RECT& box);
