#include "tests/e2e/CoverOnScreen.h"

#include "tests/e2e/ProgramDriver.h"

CoverOnScreen CaptureCover(const TJPEGImage& cover, const RECT& box) {
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    const int width = cover.Dimensions().width, height = cover.Dimensions().height;
    CoverOnScreen result;
    result.drawnWidth = boxHeight * width / height;
    result.drawnHeight = boxHeight;
    if (result.drawnWidth > boxWidth) {
        result.drawnWidth = boxWidth;
        result.drawnHeight = boxWidth * height / width;
    }
    // The picture's pixel that nearest-neighbour scaling shows at (x, y).
    const auto source = [&](int x, int y) {
        return cover.Pixel((2 * x + 1) * width / (2 * result.drawnWidth),
                           (2 * y + 1) * height / (2 * result.drawnHeight));
    };
    result.firstPixelDrawn = WaitUntil([&] {
        result.shown = CaptureScreen(box);
        return result.shown[0] == source(0, 0);
    }, 5000);
    for (int y = 0; y < result.drawnHeight; ++y)
        for (int x = 0; x < result.drawnWidth; ++x)
            if (result.shown[y * boxWidth + x] != source(x, y)) ++result.wrongPixels;
    return result;
}
