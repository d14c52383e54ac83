#include "platform/files/FileSystem.h"

#include <windows.h>

bool CreateDir(const char* dir) { return CreateDirectoryA(dir, nullptr) != 0; }
