#pragma once

#include <cstdint>
#include <vector>

struct Size {
    int width;
    int height;
    bool operator==(const Size& other) const {
        return width == other.width && height == other.height;
    }
};

// The size at which a proportional picture is drawn in a box. A picture that
// fits is drawn at its own size; a larger one keeps its aspect ratio and
// fills the box in the leading direction, truncated to whole pixels.
// Computed in integers, so that the truncation is exact.
Size ProportionalSize(Size picture, Size box);

// Nearest-neighbour scaling of 32-bit pixels, rows top to bottom. Target
// pixel x takes source pixel (2x + 1) * sourceWidth / (2 * targetWidth),
// the source pixel under its centre; likewise for rows.
std::vector<std::uint32_t> ScaleNearest(const std::vector<std::uint32_t>& source, Size from,
                                        Size to);
