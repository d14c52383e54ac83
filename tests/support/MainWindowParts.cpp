#include "tests/support/MainWindowParts.h"

#include <commctrl.h>

#include <algorithm>

RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> ChildrenOfClass(HWND parent, const char* windowClass) {
    std::vector<HWND> children;
    if (!parent) return children;
    for (HWND child = FindWindowExA(parent, nullptr, windowClass, nullptr); child;
         child = FindWindowExA(parent, child, windowClass, nullptr))
        children.push_back(child);
    std::sort(children.begin(), children.end(),
              [](HWND a, HWND b) { return RectInParent(a).top < RectInParent(b).top; });
    return children;
}

MainWindowParts::MainWindowParts(HWND mainWindow) : form(mainWindow) {
    if (form) pages = FindWindowExA(form, nullptr, WC_TABCONTROLA, nullptr);
    if (pages) sheet = FindWindowExA(pages, nullptr, "TTabSheet", nullptr);
    buttons = ChildrenOfClass(sheet, "Button");
}
