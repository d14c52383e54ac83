#include "platform/files/Shell.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/core/SystemLibraries.h"

namespace {

using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
using InitializeComFunction = HRESULT(WINAPI*)(LPVOID, DWORD);

ShellExecuteFunction PrepareShell() {
    // The shell may hand a request to extensions that need COM on the
    // calling thread, as its documentation asks: once, apartment-threaded,
    // without OLE1's DDE. Whether it took is not examined; the request is
    // made either way.
    const auto initializeCom =
        FunctionOf<InitializeComFunction>(LoadSystemLibrary("ole32.dll"), "CoInitializeEx");
    if (initializeCom) initializeCom(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    return FunctionOf<ShellExecuteFunction>(LoadSystemLibrary("shell32.dll"), "ShellExecuteA");
}

}  // namespace

HINSTANCE ShellExecuteOnDemand(HWND owner, const char* verb, const char* file,
                               const char* parameters, const char* directory, int show) {
    static const ShellExecuteFunction shellExecute = PrepareShell();
    if (!shellExecute) return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
    return shellExecute(owner, verb, file, parameters, directory, show);
}
