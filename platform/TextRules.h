#pragma once

#include <string>

// The application title from the program file's full path: the name after
// the last "\", cut before its first ".", every character after the first
// in lower case (as the ANSI code page lowers them).
std::string ApplicationTitleFromPath(const std::string& path);

// The error box's text: a full stop is added when the message is not empty
// and its last byte, unsigned, is greater than '.'.
std::string WithFullStop(const std::string& message);

// UTF-8 text in the system's ANSI code page, for the ANSI window functions.
std::string Utf8ToAnsi(const std::string& text);
