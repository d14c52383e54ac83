#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/core/Handles.h"

// Small file helpers for tests; paths are ANSI (Windows-1251 here).
std::optional<std::string> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
bool FolderExists(const std::string& path);
// Deletes a folder and the files in it, whatever their attributes; gives a
// program that still holds a file there a few seconds to let go. True when
// nothing of that name is left.
bool RemoveFolder(const std::string& path);
// Deletes a file or an empty folder of that name, if there is one. True
// when nothing of that name is left.
bool RemovePath(const std::string& path);
std::string FolderOfThisProgram();
// Opens a file as a word processor holds a document: for reading and
// writing, shared with nobody; made if missing. Invalid when it cannot.
UniqueHandle HoldOpen(const std::string& path);
bool RunningOnWine();

// A top-level window that stays hidden: the owner handed to the shell.
class HiddenWindow {
public:
    HiddenWindow();
    ~HiddenWindow();
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    HiddenWindow(HiddenWindow&& other) noexcept : window_(other.window_) { other.window_ = nullptr; }
    HiddenWindow& operator=(HiddenWindow&& other) noexcept;
    HWND Get() const { return window_; }

private:
    HWND window_;
};
