// Stands in for a system DLL that a web page dropped into the user's
// Downloads folder, beside the program, under the system DLL's name
// (uxtheme.dll, version.dll). It only records that it was loaded, in the
// file that KAV_PLANTED_RECORD names.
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
