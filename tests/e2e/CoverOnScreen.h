#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Jpeg.h"

// The cover as the window shows it in its box: the picture scaled once,
// nearest-neighbour, by the proportional rule, into the box's top left,
// and the page's own face in the rest of the box.
struct CoverOnScreen {
    int boxWidth = 0, drawnWidth = 0, drawnHeight = 0;
    std::vector<std::uint32_t> shown;  // the box's pixels, row by row
    int wrongPixels = 0;               // in the whole box, against what it should show
    std::string differences;           // where they are, and the first of them
};

// Captures the box until all of it shows the scaled picture and the face
// colour around it (Wine copies a window's surface to the screen in parts),
// for up to 10 s; then the last capture's differences.
CoverOnScreen CaptureCover(const TJPEGImage& cover, const RECT& box, std::uint32_t faceRgb);

// Saves the drawn picture as the screen showed it, as a binary PPM file, for
// the checks that read it (the lettering's OCR); throws if it cannot.
void SaveDrawnPicture(const CoverOnScreen& drawn, const std::string& path);
