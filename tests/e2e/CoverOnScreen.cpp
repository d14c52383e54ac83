#include "tests/e2e/CoverOnScreen.h"

#include <algorithm>
#include <cstdio>

#include "tests/e2e/ProgramDriver.h"
#include "tests/support/TestFiles.h"

namespace {

std::string Hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb));
    return text;
}

}  // namespace

CoverOnScreen CaptureCover(const TJPEGImage& cover, const RECT& box, std::uint32_t faceRgb) {
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    const int width = cover.Dimensions().width, height = cover.Dimensions().height;
    CoverOnScreen result;
    result.boxWidth = boxWidth;
    result.drawnWidth = boxHeight * width / height;
    result.drawnHeight = boxHeight;
    if (result.drawnWidth > boxWidth) {
        result.drawnWidth = boxWidth;
        result.drawnHeight = boxWidth * height / width;
    }
    // What the box should show at (x, y): the picture's pixel that
    // nearest-neighbour scaling puts there, or the face around the picture.
    const auto expected = [&](int x, int y) {
        if (x >= result.drawnWidth || y >= result.drawnHeight) return faceRgb;
        return cover.Pixel((2 * x + 1) * width / (2 * result.drawnWidth),
                           (2 * y + 1) * height / (2 * result.drawnHeight));
    };
    const auto compare = [&] {
        result.shown = CaptureScreen(box);
        result.wrongPixels = 0;
        result.differences.clear();
        RECT wrong{boxWidth, boxHeight, -1, -1};
        for (int y = 0; y < boxHeight; ++y)
            for (int x = 0; x < boxWidth; ++x) {
                const std::uint32_t shown = result.shown[y * boxWidth + x], want = expected(x, y);
                if (shown == want) continue;
                if (result.wrongPixels++ == 0)
                    result.differences = "first at (" + std::to_string(x) + "," + std::to_string(y) +
                                         "): " + Hex(shown) + " for " + Hex(want);
                wrong = {std::min<LONG>(wrong.left, x), std::min<LONG>(wrong.top, y),
                         std::max<LONG>(wrong.right, x + 1), std::max<LONG>(wrong.bottom, y + 1)};
            }
        if (result.wrongPixels > 0)
            result.differences = std::to_string(result.wrongPixels) + " wrong pixels within " +
                                 Describe(wrong) + " of the " + std::to_string(boxWidth) + " x " +
                                 std::to_string(boxHeight) + " box, " + result.differences;
        return result.wrongPixels == 0;
    };
    WaitUntil(compare, 10000);
    return result;
}

void SaveDrawnPicture(const CoverOnScreen& drawn, const std::string& path) {
    std::string ppm = "P6\n" + std::to_string(drawn.drawnWidth) + " " + std::to_string(drawn.drawnHeight) + "\n255\n";
    for (int y = 0; y < drawn.drawnHeight; ++y)
        for (int x = 0; x < drawn.drawnWidth; ++x) {
            const std::uint32_t rgb = drawn.shown[y * drawn.boxWidth + x];
            ppm += static_cast<char>(rgb >> 16 & 0xFF);
            ppm += static_cast<char>(rgb >> 8 & 0xFF);
            ppm += static_cast<char>(rgb & 0xFF);
        }
    WriteWholeFile(path, ppm);
}
