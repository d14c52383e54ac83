#pragma once

#include <windows.h>

#include <vector>

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);
// Children of a class, ordered top to bottom.
std::vector<HWND> ChildrenOfClass(HWND parent, const char* windowClass);

// The parts of the program's main window, found as a user's tools find
// them: the form, its page control, the page and the page's buttons, top to
// bottom. A part that is not there is null (no buttons: none found).
struct MainWindowParts {
    HWND form = nullptr, pages = nullptr, sheet = nullptr;
    std::vector<HWND> buttons;

    explicit MainWindowParts(HWND mainWindow);
};
