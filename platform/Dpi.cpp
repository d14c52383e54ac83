#include "platform/Dpi.h"

#include <windows.h>

void DeclareDpiAware() {
    using SetProcessDpiAwareFunction = BOOL(WINAPI*)();
    const auto declare = reinterpret_cast<SetProcessDpiAwareFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDPIAware")));
    if (declare) declare();
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int ScaleToScreen(int designLength, int dpi) { return MulDiv(designLength, dpi, kDesignDpi); }
