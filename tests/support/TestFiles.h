#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Small file helpers for tests; paths are ANSI (Windows-1251 here).
std::optional<std::string> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
bool FolderExists(const std::string& path);
// Deletes a folder and the files in it, whatever their attributes.
void RemoveFolder(const std::string& path);
// Deletes a file or an empty folder of that name, if there is one.
void RemovePath(const std::string& path);
std::string FolderOfThisProgram();
bool RunningOnWine();

// A top-level window that stays hidden: the owner handed to the shell.
class HiddenWindow {
public:
    HiddenWindow();
    ~HiddenWindow();
    HWND Get() const { return window_; }

private:
    HWND window_;
};
