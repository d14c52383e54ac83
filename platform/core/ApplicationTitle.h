#pragma once

#include <string>

// The application title from the program file's full path: the name after
// the last "\", cut before its first ".", every character after the first
// in lower case (as the ANSI code page lowers them).
std::string ApplicationTitleFromPath(const std::string& path);

// The full path of this program's file.
std::string ProgramFileName();
