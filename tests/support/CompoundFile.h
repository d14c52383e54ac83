#pragma once

#include <cstddef>
#include <string>

// Checks that bytes are a Word 97-2003 document: a compound file with the
// standard signature and 512-byte sectors whose directory holds a
// "WordDocument" stream. Returns an empty string, or what is wrong.
std::string CheckWordCompoundFile(const unsigned char* data, std::size_t size);
