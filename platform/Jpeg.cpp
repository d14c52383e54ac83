#include "platform/Jpeg.h"

#include <climits>

#include "platform/Exceptions.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#include <stb_image.h>

void TJPEGImage::LoadFromMemory(const void* data, std::size_t size) {
    if (size > INT_MAX) throw Exception("JPEG error: picture too large");
    int width = 0, height = 0, components = 0;
    stbi_uc* rgb = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size),
                                         &width, &height, &components, 3);
    if (!rgb) throw Exception("JPEG error: the picture cannot be decoded");
    size_ = {width, height};
    pixels_.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    stbi_image_free(rgb);
}
