#include "platform/graphics/ImageScaling.h"

namespace {

// value * numerator / denominator, truncated, without overflow.
int MulDivTruncated(int value, int numerator, int denominator) {
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

}  // namespace

Size ProportionalSize(Size picture, Size box) {
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    // r = width / height; height from width is width / r, width from height is height * r.
    const auto heightFor = [&](int width) {
        return MulDivTruncated(width, picture.height, picture.width);
    };
    const auto widthFor = [&](int height) {
        return MulDivTruncated(height, picture.width, picture.height);
    };
    if (picture.width > picture.height) {
        Size drawn{box.width, heightFor(box.width)};
        if (drawn.height > box.height) drawn = {widthFor(box.height), box.height};
        return drawn;
    }
    Size drawn{widthFor(box.height), box.height};
    if (drawn.width > box.width) drawn = {box.width, heightFor(box.width)};
    return drawn;
}
