#include "platform/ImageScaling.h"

namespace {

// value * numerator / denominator, truncated, without overflow.
int MulDivTruncated(int value, int numerator, int denominator) {
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

int NearestSource(int target, int sourceSize, int targetSize) {
    return static_cast<int>((2LL * target + 1) * sourceSize / (2LL * targetSize));
}

}  // namespace

Size ProportionalSize(Size picture, Size box) {
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    // r = width / height; height from width is width / r, width from height is height * r.
    const auto heightFor = [&](int width) { return MulDivTruncated(width, picture.height, picture.width); };
    const auto widthFor = [&](int height) { return MulDivTruncated(height, picture.width, picture.height); };
    if (picture.width > picture.height) {
        Size drawn{box.width, heightFor(box.width)};
        if (drawn.height > box.height) drawn = {widthFor(box.height), box.height};
        return drawn;
    }
    Size drawn{widthFor(box.height), box.height};
    if (drawn.width > box.width) drawn = {box.width, heightFor(box.width)};
    return drawn;
}

std::vector<std::uint32_t> ScaleNearest(const std::vector<std::uint32_t>& source, Size from,
                                        Size to) {
    std::vector<std::uint32_t> target(static_cast<std::size_t>(to.width) * to.height);
    std::vector<int> columns(to.width);
    for (int x = 0; x < to.width; ++x) columns[x] = NearestSource(x, from.width, to.width);
    for (int y = 0; y < to.height; ++y) {
        const std::uint32_t* row = &source[static_cast<std::size_t>(NearestSource(y, from.height, to.height)) * from.width];
        std::uint32_t* out = &target[static_cast<std::size_t>(y) * to.width];
        for (int x = 0; x < to.width; ++x) out[x] = row[columns[x]];
    }
    return target;
}
