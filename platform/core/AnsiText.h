#pragma once

#include <string>

// UTF-8 text in the system's ANSI code page, for the ANSI window functions.
std::string Utf8ToAnsi(const std::string& text);
