#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ImageScaling.h"

// A JPEG picture decoded once into 32-bit pixels (0x00RRGGBB, rows top to
// bottom), as a device-independent bitmap takes them.
class TJPEGImage {
public:
    // Raises Exception when the bytes are not a JPEG picture it can decode.
    void LoadFromMemory(const void* data, std::size_t size);

    Size Dimensions() const { return size_; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

private:
    Size size_{0, 0};
    std::vector<std::uint32_t> pixels_;
};
