// Stands in for a system DLL that a web page dropped into the user's
// Downloads folder, beside the program, under the system DLL's name
// (uxtheme.dll, version.dll, msimg32.dll). It records that it was loaded, in
// the file that KAV_PLANTED_RECORD names. As uxtheme.dll it answers the
// common controls' first theme calls with "no theme", so that a program that
// loads it still comes up and the test can say what happened.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char path[MAX_PATH];
    if (GetEnvironmentVariableA("KAV_PLANTED_RECORD", path, MAX_PATH)) {
        HANDLE record = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (record != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(record, "loaded\n", 7, &written, NULL);
            CloseHandle(record);
        }
    }
    return TRUE;
}

// With no theme, the controls draw themselves without asking for more.
__declspec(dllexport) HANDLE WINAPI GetWindowTheme(HWND window) {
    (void)window;
    return NULL;
}

__declspec(dllexport) HANDLE WINAPI OpenThemeData(HWND window, LPCWSTR classes) {
    (void)window;
    (void)classes;
    return NULL;
}

__declspec(dllexport) HANDLE WINAPI OpenThemeDataEx(HWND window, LPCWSTR classes, DWORD flags) {
    (void)window;
    (void)classes;
    (void)flags;
    return NULL;
}

__declspec(dllexport) HRESULT WINAPI CloseThemeData(HANDLE theme) {
    (void)theme;
    return S_OK;
}

__declspec(dllexport) BOOL WINAPI IsThemeActive(void) { return FALSE; }

__declspec(dllexport) BOOL WINAPI IsAppThemed(void) { return FALSE; }
