// Loads a DLL by name, as a system library loads what it needs, and tells
// where it came from: exit status 0 from the system folder, 1 from
// elsewhere, 2 not at all. Arguments: the DLL's name, then "preload" to run
// the fallback of systems without SetDefaultDllDirectories first, or
// "restrict" to restrict the search as the program does; nothing else.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/core/SystemLibraries.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return 3;
    if (argc == 3 && std::strcmp(argv[2], "preload") == 0) PreloadLibrariesLoadedByName();
    if (argc == 3 && std::strcmp(argv[2], "restrict") == 0) RestrictLibrariesToSystemFolder();
    HMODULE loaded = LoadLibraryA(argv[1]);
    if (!loaded) return 2;
    char path[MAX_PATH], system[MAX_PATH];
    const DWORD length = GetModuleFileNameA(loaded, path, MAX_PATH);
    const UINT systemLength = GetSystemDirectoryA(system, MAX_PATH);
    const std::string folder(path, std::string(path, length).find_last_of('\\'));
    return lstrcmpiA(folder.c_str(), std::string(system, systemLength).c_str()) == 0 ? 0 : 1;
}
