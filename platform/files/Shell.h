#pragma once

#include <windows.h>

// The shell's ShellExecuteA. On the first call COM is initialised on the
// calling thread and the shell's library is loaded from the system folder,
// rather than at start-up: with everything it loads in turn, that library
// takes longer to load than the rest of the program's start-up. Where it
// cannot be loaded, the answer is SE_ERR_DLLNOTFOUND, as the shell itself
// answers for a missing library.
HINSTANCE ShellExecuteOnDemand(HWND owner, const char* verb, const char* file,
                               const char* parameters, const char* directory, int show);
