#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Decodes a JPEG picture into 8-bit RGB triples, rows top to bottom; null
// when the bytes are not one it can decode. Freed with FreeDecodedJpeg.
unsigned char* DecodeJpegRgb(const unsigned char* data, int size, int* width, int* height);
void FreeDecodedJpeg(unsigned char* pixels);

#ifdef __cplusplus
}
#endif
