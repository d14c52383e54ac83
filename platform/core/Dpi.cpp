#include "platform/core/Dpi.h"

#include <windows.h>

#include "platform/core/SystemLibraries.h"

namespace {

// Calls that not every system has are looked up at run time.
template <typename Function>
Function FromUser32(const char* name) {
    return FunctionOf<Function>(GetModuleHandleA("user32.dll"), name);
}

}  // namespace

void DeclareDpiAware() {
    const auto declare = FromUser32<BOOL(WINAPI*)()>("SetProcessDPIAware");
    if (declare) declare();
}

int ScreenDpi() {
    // Where the system can say it directly, that is cheaper than asking a
    // device context of the screen, the first of which costs time to make.
    const auto forSystem = FromUser32<UINT(WINAPI*)()>("GetDpiForSystem");
    if (forSystem) {
        const UINT dpi = forSystem();
        if (dpi > 0) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int ScaleToScreen(int designLength, int dpi) { return MulDiv(designLength, dpi, kDesignDpi); }
