#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/graphics/ImageScaling.h"

// A JPEG picture, decoded once. Its pixels stay as the decoder gives them
// (three bytes each) and are read one at a time: the picture is drawn
// scaled, so converting all of them first would only touch more memory.
class TJPEGImage {
public:
    // Raises Exception when the bytes are not a JPEG picture it can decode.
    void LoadFromMemory(const void* data, std::size_t size);

    Size Dimensions() const { return size_; }
    // The pixel at column x of row y (rows top to bottom) as 0x00RRGGBB, the
    // order of a 32-bit device-independent bitmap.
    std::uint32_t Pixel(int x, int y) const {
        const unsigned char* rgb = rgb_.get() + 3 * (static_cast<std::size_t>(y) * size_.width + x);
        return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
               rgb[2];
    }

private:
    struct DecodedPixelsDeleter {
        void operator()(unsigned char* pixels) const;
    };
    std::unique_ptr<unsigned char, DecodedPixelsDeleter> rgb_;
    Size size_{0, 0};
};
