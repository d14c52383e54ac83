#include "platform/core/ApplicationTitle.h"

#include <windows.h>

std::string ApplicationTitleFromPath(const std::string& path) {
    std::string title = path.substr(path.find_last_of('\\') + 1);
    title = title.substr(0, title.find('.'));
    if (title.size() > 1) CharLowerBuffA(&title[1], static_cast<DWORD>(title.size() - 1));
    return title;
}

std::string ProgramFileName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}
