#include <windows.h>

#include <optional>

#include "app/nalog.h"
#include "platform/core/SystemLibraries.h"
#include "platform/ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RestrictLibrariesToSystemFolder();
    // Constructed inside the try, so that a failure of the application
    // object itself is shown like any other.
    std::optional<TApplication> application;
    try {
        application.emplace();
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (...) {
        HandleFailure(std::current_exception());
    }
    return 0;
}
