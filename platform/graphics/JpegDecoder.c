// The JPEG decoder alone, compiled as C: it calls nothing that throws, so it
// needs no unwind tables, and its settings are never changed, so they need
// no thread-local storage (which would link in the runtime's emulation).
#include "platform/graphics/JpegDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
// The library declares every function of its own as static, the ones that
// these settings leave out too, and the compiler reports those at the end
// of the file: so for this file, which holds nothing else but two calls.
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>

unsigned char* DecodeJpegRgb(const unsigned char* data, int size, int* width, int* height) {
    int components = 0;
    return stbi_load_from_memory(data, size, width, height, &components, 3);
}

void FreeDecodedJpeg(unsigned char* pixels) { stbi_image_free(pixels); }
