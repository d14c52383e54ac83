#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"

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

// The largest picture that is ever drawn: 32 Mi pixels, 128 MiB at 32 bits
// each, beyond any screen. Counted in 64 bits, as a 32-bit size_t would wrap.
inline constexpr std::uint64_t kMaxDrawnPixels = std::uint64_t{1} << 25;
inline bool CanBeDrawn(Size size) {
    return size.width >= 0 && size.height >= 0 &&
           static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) <=
               kMaxDrawnPixels;
}

// The source column (or row) under the centre of target column x:
// (2x + 1) * sourceSize / (2 * targetSize), truncated.
inline int NearestSource(int x, int sourceSize, int targetSize) {
    return static_cast<int>((2LL * x + 1) * sourceSize / (2LL * targetSize));
}

// Nearest-neighbour scaling into 32-bit pixels, rows top to bottom: each
// target pixel takes sourcePixel(column, row) of the source pixel under
// its centre. Raises Exception for a target that CanBeDrawn refuses.
template <typename SourcePixel>
std::vector<std::uint32_t> ScaleNearest(Size from, Size to, SourcePixel sourcePixel) {
    if (!CanBeDrawn(to)) throw Exception("The picture is too large to be drawn");
    std::vector<std::uint32_t> target(static_cast<std::size_t>(to.width) *
                                      static_cast<std::size_t>(to.height));
    std::vector<int> columns(to.width);
    for (int x = 0; x < to.width; ++x) columns[x] = NearestSource(x, from.width, to.width);
    std::uint32_t* out = target.data();
    for (int y = 0; y < to.height; ++y) {
        const int row = NearestSource(y, from.height, to.height);
        for (int x = 0; x < to.width; ++x) *out++ = sourcePixel(columns[x], row);
    }
    return target;
}
