// Stands in for a word processor: the test prefix opens ".doc" files with
// it. It records what it was given and whether the file could be read, then
// ends. The record goes to the file named by KAV_PROBE_LOG, one line a start.
#include <windows.h>

#include <string>

#include "platform/core/Handles.h"
#include "tests/support/ShellProbe.h"

namespace {

// The command line is: "probe.exe" "file".
std::string ArgumentOf(const char* commandLine) {
    std::string line(commandLine);
    std::size_t at = line[0] == '"' ? line.find('"', 1) + 1 : line.find(' ');
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) return {};
    if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    return line.substr(at);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const std::string argument = ArgumentOf(GetCommandLineA());

    // The document is read and closed before anything is reported: a test
    // that has seen the report may go on to hold, lock or delete the file.
    std::string bytes;
    bool opened = false;
    {
        UniqueHandle file(CreateFileA(argument.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        opened = file.IsValid();
        char buffer[65536];
        DWORD got = 0;
        while (opened && ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
            bytes.append(buffer, got);
    }

    const std::string record = argument + "\t" + GetCommandLineA() + "\t" +
                               std::to_string(startup.dwFlags) + "\t" +
                               std::to_string(startup.wShowWindow) + "\t" + (opened ? "1" : "0") +
                               "\t" + std::to_string(bytes.size()) + "\t" +
                               std::to_string(Fnv1a(bytes.data(), bytes.size())) + "\n";

    char logPath[MAX_PATH];
    if (!GetEnvironmentVariableA("KAV_PROBE_LOG", logPath, MAX_PATH)) return 1;
    // The test may clear the log at any time, also while it is open here.
    UniqueHandle log(CreateFileA(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!log || !WriteFile(log.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr) ||
        written != record.size())
        return 1;
    return 0;
}
