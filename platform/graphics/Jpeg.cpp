#include "platform/graphics/Jpeg.h"

#include <climits>

#include "platform/core/Exceptions.h"
#include "platform/graphics/JpegDecoder.h"

void TJPEGImage::DecodedPixelsDeleter::operator()(unsigned char* pixels) const {
    FreeDecodedJpeg(pixels);
}

void TJPEGImage::LoadFromMemory(const void* data, std::size_t size) {
    if (size > INT_MAX) throw Exception("JPEG error: picture too large");
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, DecodedPixelsDeleter> rgb(DecodeJpegRgb(
        static_cast<const unsigned char*>(data), static_cast<int>(size), &width, &height));
    if (!rgb) throw Exception("JPEG error: the picture cannot be decoded");
    rgb_ = std::move(rgb);
    size_ = {width, height};
}
