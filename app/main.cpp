#include <windows.h>

#include "app/nalog.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    TApplication application;
    Application = &application;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& failure) {
        Application->ShowException(failure.Message());
    } catch (...) {
        Application->ShowException("");
    }
    return 0;
}
