#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Handles.h"
#include "tests/support/MainWindowParts.h"

// A screen of a size of its own, as a program started on it sees it: a Wine
// desktop (drawn as a window of that size on the test screen), its size
// set in the prefix's registry for the object's lifetime.
class VirtualScreen {
public:
    VirtualScreen(const std::string& name, int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    const std::string& Name() const { return name_; }
    HDESK Handle() const { return desktop_; }

private:
    std::string name_;
    HDESK desktop_;
};

// Starts the real program and looks at it from outside, as a user's tools
// would: its windows, their texts and places, the screen, the keyboard.
class RunningProgram {
public:
    // showState < 0: started without a show state. On screen, if given, in
    // place of the test screen.
    explicit RunningProgram(const std::string& programFile, int showState = SW_SHOWNORMAL,
                            const VirtualScreen* screen = nullptr);
    ~RunningProgram();

    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_.Get(); }
    DWORD ThreadId() const { return threadId_; }
    bool HasExited() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

    // The top-level windows of the program of a window class.
    std::vector<HWND> TopLevelWindows(const char* windowClass) const;
    HWND MainWindow() const;         // "TForm1", once it exists
    HWND ApplicationWindow() const;  // "TApplication"
    // Null when none is shown after a while.
    HWND WaitForVisibleMainWindow() const;
    // Error boxes currently open.
    std::vector<HWND> ErrorBoxes() const { return TopLevelWindows("#32770"); }
    // Null when none is shown after a while.
    HWND WaitForErrorBox() const;

    // Waits until the program has handled every message posted to it so
    // far: a marker posted after them to one of its buttons comes back. For
    // checks that something does not happen. Keyboard input is not posted:
    // it is ordered only against other input.
    bool WaitUntilSettled() const;

    // Closes the main window and returns the exit status.
    DWORD CloseAndWait();
    DWORD WaitForExit();

    GUITHREADINFO GuiThreadInfo() const;

private:
    UniqueHandle process_;
    const VirtualScreen* screen_;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
};

// Waits until probe() is true, or fails after a while; false then. The
// driver's own windows are served meanwhile, so that activation changes
// between programs never wait on them.
bool WaitUntil(const std::function<bool()>& probe, DWORD timeoutMs = 20000);

// What is in front: the window's class, title and process image, and
// whether it is still there a second later; then every other visible
// top-level window. For the message of a failed expectation.
std::string DescribeForeground();
// Waits until the window is in front; if it does not come, says what is.
::testing::AssertionResult ComesToFront(HWND window, DWORD timeoutMs = 20000);

// A visible top-level window of the driver, in front once made: another
// program's window. Throws when it does not come to the front.
class OtherProgramWindow {
public:
    OtherProgramWindow();
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    HWND window_;
};

// Wine's load order for one DLL in the programs of one file name, set for
// the object's lifetime: "n,b" searches the program's folder first, as
// Windows does, "" disables the DLL. (Wine takes no load order from the
// environment that a Windows program hands on.)
class ScopedDllOverride {
public:
    ScopedDllOverride(const std::string& programName, const char* dll, const char* loadOrder);
    ~ScopedDllOverride();
    ScopedDllOverride(const ScopedDllOverride&) = delete;
    ScopedDllOverride& operator=(const ScopedDllOverride&) = delete;

private:
    std::string key_;
};

// The Windows version that Wine reports to the programs of one file name
// ("vista", "win7", ...), set for the object's lifetime.
class ScopedWindowsVersion {
public:
    ScopedWindowsVersion(const std::string& programName, const char* version);
    ~ScopedWindowsVersion();
    ScopedWindowsVersion(const ScopedWindowsVersion&) = delete;
    ScopedWindowsVersion& operator=(const ScopedWindowsVersion&) = delete;

private:
    std::string key_;
};

// An environment variable set for the programs started meanwhile.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::string previous_;
    bool hadValue_;
};

std::string WindowText(HWND window);
std::string ClassOf(HWND window);
// Text of the program's tab control's first tab, read in its own memory.
std::string TabCaption(HWND tabControl, DWORD processId);

// Presses and releases a key through the system's input, with modifiers,
// once front is in front (ComesToFront): the system gives input to
// whatever is, and a test must never type into another window.
::testing::AssertionResult PressKey(HWND front, WORD key, const std::vector<WORD>& modifiers = {});
// The same with the key held down for repeats presses, as the keyboard's
// auto-repeat sends them, then released.
::testing::AssertionResult HoldKey(HWND front, WORD key, int repeats, const std::vector<WORD>& modifiers = {});

// What the screen shows in a rectangle of screen coordinates, 0x00RRGGBB.
std::vector<std::uint32_t> CaptureScreen(const RECT& area);
// A system colour as CaptureScreen gives it.
std::uint32_t SystemColorRgb(int index);

bool SameRect(const RECT& a, const RECT& b);
std::string Describe(const RECT& rect);

// The message that an error box shows.
std::string ErrorBoxMessage(HWND box);

// Text in Windows-1251 for a wide literal.
std::string Cp1251(const std::wstring& text);
