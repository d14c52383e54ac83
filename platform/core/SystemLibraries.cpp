#include "platform/core/SystemLibraries.h"

#include <string>

void RestrictLibrariesToSystemFolder() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto setDefault = FunctionOf<BOOL(WINAPI*)(DWORD)>(kernel, "SetDefaultDllDirectories");
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    const auto setDirectory = FunctionOf<BOOL(WINAPI*)(LPCSTR)>(kernel, "SetDllDirectoryA");
    if (setDirectory) setDirectory("");
}

HMODULE LoadSystemLibrary(const char* fileName) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\" + fileName;
    return LoadLibraryA(path.c_str());
}
