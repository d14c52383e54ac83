#include "platform/Shell.h"

#include <shellapi.h>

#include <string>

namespace {

using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

ShellExecuteFunction LoadShellExecute() {
    // By full path, so that no other folder's shell32.dll is ever taken.
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\shell32.dll";
    // Kept loaded for the rest of the run: what the shell starts for a
    // request may still be running its code.
    HMODULE shell = LoadLibraryA(path.c_str());
    if (!shell) return nullptr;
    return reinterpret_cast<ShellExecuteFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
}

}  // namespace

HINSTANCE ShellExecuteOnDemand(HWND owner, const char* verb, const char* file, const char* parameters,
                               const char* directory, int show) {
    static const ShellExecuteFunction shellExecute = LoadShellExecute();
    if (!shellExecute) return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
    return shellExecute(owner, verb, file, parameters, directory, show);
}
