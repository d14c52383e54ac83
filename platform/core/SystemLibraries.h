#pragma once

#include <windows.h>

// A program that users download runs from a folder where anyone may have
// dropped a DLL, and Windows searches the program's own folder first for
// every DLL that is not a KnownDLL. So the program imports only KnownDLLs,
// and everything else is loaded from the system folder by full path.

// Limits every later load by name to the system folder, where the system
// has SetDefaultDllDirectories (Windows 8 and later; 7 with KB2533623; not
// used on Vista, see SystemLibraries.cpp). Called first thing, before any
// library is loaded; looked up at run time. Elsewhere, SetDllDirectoryA("")
// only takes the current folder out of the search, and the program's own
// folder is still searched first: there the DLLs that the system libraries
// we use load by name are loaded from the system folder at once, before
// anything can ask for them.
void RestrictLibrariesToSystemFolder();

// That fallback's loads, on their own (any system can run them).
void PreloadLibrariesLoadedByName();

// The system folder's copy of a DLL, loaded by its full path, with the DLLs
// that it imports from the system folder too; kept for the rest of the run;
// null when it cannot be loaded.
HMODULE LoadSystemLibrary(const char* fileName);

// A function of a loaded module by name; null when either is missing.
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
