#pragma once

#include <windows.h>

// A program that users download runs from a folder where anyone may have
// dropped a DLL, and Windows searches the program's own folder first for
// every DLL that is not a KnownDLL. So the program imports only KnownDLLs,
// and everything else is loaded from the system folder by full path.

// Limits every later load by name to the system folder. Called first thing,
// before any library is loaded; looked up at run time, as older systems
// lack the call (there the program's folder is at least taken off the path).
void RestrictLibrariesToSystemFolder();

// The system folder's copy of a DLL, loaded by its full path and kept for
// the rest of the run; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const char* fileName);

// A function of a loaded module by name; null when either is missing.
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
