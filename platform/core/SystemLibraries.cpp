#include "platform/core/SystemLibraries.h"

#include <string>

namespace {

// The DLLs that the common controls and the shell (with COM and the
// theming that they bring) load by name on the Windows versions that lack
// SetDefaultDllDirectories, and that are not KnownDLLs on all of those.
// Loaded first from the system folder (their own imports from there too),
// they are found already loaded when a system library asks for them by
// name, so the program's folder is never searched for them. One absent on
// a version is not asked for there either.
constexpr const char* kLoadedByName[] = {
    "uxtheme.dll", "dwmapi.dll",  "propsys.dll", "cryptbase.dll", "apphelp.dll",
    "version.dll", "userenv.dll", "profapi.dll", "ntmarta.dll",   "oleacc.dll",
    "clbcatq.dll", "setupapi.dll", "linkinfo.dll", "ntshrui.dll", "srvcli.dll",
    "cscapi.dll",  "secur32.dll", "sspicli.dll",
};

// Without default directories, a DLL loaded by full path would have its own
// imports searched for in the program's folder first; the altered search
// looks in the DLL's folder, the system folder, first instead.
DWORD gFullPathFlags = LOAD_WITH_ALTERED_SEARCH_PATH;

// Vista (6.0) gets SetDefaultDllDirectories with KB2533623, but 7-Zip's DLL
// defence (C/DllSecur.c) skips it there: its author notes that
// CoCreateInstance(CLSID_ShellLink) stops working after the call on Vista.
// Nothing that Microsoft publishes says so, and no Vista is at hand to try;
// as every press asks the shell to open a document, Vista takes the
// preloading that systems without the call take.
bool IsVista() {
    const DWORD version = GetVersion();
    return LOBYTE(LOWORD(version)) == 6 && HIBYTE(LOWORD(version)) == 0;
}

}  // namespace

void RestrictLibrariesToSystemFolder() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto setDefault = FunctionOf<BOOL(WINAPI*)(DWORD)>(kernel, "SetDefaultDllDirectories");
    if (setDefault && !IsVista() && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        gFullPathFlags = 0;  // the imports too are looked for in the system folder only
        return;
    }
    // Takes the current folder out of the search; the program's own folder
    // stays first in it.
    const auto setDirectory = FunctionOf<BOOL(WINAPI*)(LPCSTR)>(kernel, "SetDllDirectoryA");
    if (setDirectory) setDirectory("");
    PreloadLibrariesLoadedByName();
}

void PreloadLibrariesLoadedByName() {
    for (const char* name : kLoadedByName) LoadSystemLibrary(name);
}

HMODULE LoadSystemLibrary(const char* fileName) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\" + fileName;
    return LoadLibraryExA(path.c_str(), nullptr, gFullPathFlags);
}
