#include "tests/e2e/ProgramDriver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstring>
#include <stdexcept>

VirtualScreen::VirtualScreen(const std::string& name, int width, int height) : name_(name) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot set the size of the desktop " + name);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const LSTATUS set = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(size.c_str()),
                                       static_cast<DWORD>(size.size() + 1));
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) throw std::runtime_error("cannot set the size of the desktop " + name);
    desktop_ = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop_) throw std::runtime_error("cannot create the desktop " + name);
}

VirtualScreen::~VirtualScreen() {
    CloseDesktop(desktop_);
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", name_.c_str());
}

RunningProgram::RunningProgram(const std::string& programFile, int showState, const VirtualScreen* screen)
    : screen_(screen) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string desktop = screen ? screen->Name() : "";
    if (screen) startup.lpDesktop = desktop.data();
    if (showState >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showState);
    }
    PROCESS_INFORMATION info{};
    std::string commandLine = "\"" + programFile + "\"";
    if (!CreateProcessA(programFile.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info))
        throw std::runtime_error("cannot start " + programFile);
    process_ = UniqueHandle(info.hProcess);
    CloseHandle(info.hThread);
    processId_ = info.dwProcessId;
    threadId_ = info.dwThreadId;
    // A program that ends at once (a start-up failure) is never idle; the
    // test sees that through its exit.
    if (WaitForInputIdle(process_.Get(), 20000) != 0 && !HasExited())
        throw std::runtime_error(programFile + " did not wait for input within 20 s");
}

RunningProgram::~RunningProgram() {
    if (HasExited()) return;
    for (HWND box : ErrorBoxes()) PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (HWND main = MainWindow()) PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
    WaitForSingleObject(process_.Get(), 5000);
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && ClassOf(window) == search->windowClass)
        search->found.push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> RunningProgram::TopLevelWindows(const char* windowClass) const {
    WindowSearch search{processId_, windowClass, {}};
    if (screen_)
        EnumDesktopWindows(screen_->Handle(), CollectWindow, reinterpret_cast<LPARAM>(&search));
    else
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RunningProgram::MainWindow() const {
    const auto windows = TopLevelWindows("TForm1");
    return windows.empty() ? nullptr : windows.front();
}

HWND RunningProgram::ApplicationWindow() const {
    const auto windows = TopLevelWindows("TApplication");
    return windows.empty() ? nullptr : windows.front();
}

namespace {

// A top-level window is visible when its style says so. (Wine's
// IsWindowVisible also asks that its desktop be the caller's, which a
// window on a virtual screen's desktop never is.)
bool Shown(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

HWND RunningProgram::WaitForVisibleMainWindow() const {
    HWND main = nullptr;
    const bool shown = WaitUntil([&] {
        main = MainWindow();
        return main && Shown(main);
    });
    return shown ? main : nullptr;
}

HWND RunningProgram::WaitForErrorBox() const {
    HWND box = nullptr;
    const bool shown = WaitUntil([&] {
        const auto boxes = ErrorBoxes();
        box = boxes.empty() ? nullptr : boxes.front();
        return box && Shown(box);
    });
    return shown ? box : nullptr;
}

namespace {

BOOL CALLBACK FindButton(HWND window, LPARAM context) {
    if (ClassOf(window) != "Button") return TRUE;
    *reinterpret_cast<HWND*>(context) = window;
    return FALSE;
}

}  // namespace

bool RunningProgram::WaitUntilSettled() const {
    HWND button = nullptr;
    if (HWND main = MainWindow()) EnumChildWindows(main, FindButton, reinterpret_cast<LPARAM>(&button));
    if (!button) return false;
    // Posted messages are handled in order; the pushed look is undone after.
    auto pushed = [button] { return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; };
    PostMessageA(button, BM_SETSTATE, TRUE, 0);
    const bool came = WaitUntil(pushed);
    PostMessageA(button, BM_SETSTATE, FALSE, 0);
    return came && WaitUntil([&] { return !pushed(); });
}

DWORD RunningProgram::CloseAndWait() {
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    return WaitForExit();
}

DWORD RunningProgram::WaitForExit() {
    if (WaitForSingleObject(process_.Get(), 20000) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process_.Get(), &status);
    return status;
}

GUITHREADINFO RunningProgram::GuiThreadInfo() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(threadId_, &info);
    return info;
}

bool WaitUntil(const std::function<bool()>& probe, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!probe()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(20);
    }
    return true;
}

namespace {

std::string ImageOfProcess(DWORD processId) {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry))
        if (entry.th32ProcessID == processId) return entry.szExeFile;
    return "(a process that has ended)";
}

std::string DescribeWindow(HWND window) {
    if (!window) return "no window";
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return "class \"" + ClassOf(window) + "\", title \"" + WindowText(window) + "\", process " +
           std::to_string(processId) + " " + ImageOfProcess(processId);
}

BOOL CALLBACK DescribeVisible(HWND window, LPARAM context) {
    if (IsWindowVisible(window)) *reinterpret_cast<std::string*>(context) += "\n  " + DescribeWindow(window);
    return TRUE;
}

}  // namespace

std::string DescribeForeground() {
    HWND front = GetForegroundWindow();
    std::string text = "in front: " + DescribeWindow(front);
    Sleep(1000);  // only when a test has failed: does it stay?
    text += IsWindow(front) ? (GetForegroundWindow() == front ? "; still in front a second later"
                                                               : "; still there a second later, not in front")
                            : "; gone a second later";
    text += "\nvisible top-level windows:";
    EnumWindows(DescribeVisible, reinterpret_cast<LPARAM>(&text));
    return text;
}

::testing::AssertionResult ComesToFront(HWND window, DWORD timeoutMs) {
    if (WaitUntil([&] { return GetForegroundWindow() == window; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected in front: " << DescribeWindow(window) << "\n"
                                         << DescribeForeground();
}

OtherProgramWindow::OtherProgramWindow()
    : window_(CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              300, 200, nullptr, nullptr, nullptr, nullptr)) {
    if (!window_) throw std::runtime_error("cannot create another program's window");
    SetForegroundWindow(window_);
    const auto inFront = ComesToFront(window_);
    if (!inFront) {
        DestroyWindow(window_);
        throw std::runtime_error(std::string("another program's window did not come to the front: ") +
                                 inFront.message());
    }
}

OtherProgramWindow::~OtherProgramWindow() { DestroyWindow(window_); }

ScopedDllOverride::ScopedDllOverride(const std::string& programName, const char* dll, const char* loadOrder)
    : key_("Software\\Wine\\AppDefaults\\" + programName) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create HKCU\\" + key_);
    const LSTATUS set = RegSetValueExA(key, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(loadOrder),
                                       static_cast<DWORD>(std::strlen(loadOrder) + 1));
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) throw std::runtime_error("cannot set the load order of " + std::string(dll));
}

ScopedDllOverride::~ScopedDllOverride() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

ScopedWindowsVersion::ScopedWindowsVersion(const std::string& programName, const char* version)
    : key_("Software\\Wine\\AppDefaults\\" + programName) {
    if (RegSetKeyValueA(HKEY_CURRENT_USER, key_.c_str(), "Version", REG_SZ, version,
                        static_cast<DWORD>(std::strlen(version) + 1)) != ERROR_SUCCESS)
        throw std::runtime_error("cannot set the Windows version of " + programName);
}

ScopedWindowsVersion::~ScopedWindowsVersion() { RegDeleteKeyValueA(HKEY_CURRENT_USER, key_.c_str(), "Version"); }

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    char previous[4096];
    const DWORD length = GetEnvironmentVariableA(name, previous, sizeof previous);
    hadValue_ = length > 0 && length < sizeof previous;
    if (hadValue_) previous_.assign(previous, length);
    if (!SetEnvironmentVariableA(name, value.c_str())) throw std::runtime_error("cannot set " + name_);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetEnvironmentVariableA(name_.c_str(), hadValue_ ? previous_.c_str() : nullptr);
}

std::string WindowText(HWND window) {
    char text[512] = "";
    const int length = GetWindowTextA(window, text, sizeof text);
    return std::string(text, length);
}

std::string ClassOf(HWND window) {
    char name[256] = "";
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length);
}

std::string TabCaption(HWND tabControl, DWORD processId) {
    UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                     FALSE, processId));
    if (!process) return "(cannot open the process)";
    constexpr SIZE_T kTextSize = 256;
    auto* remote = static_cast<char*>(VirtualAllocEx(process.Get(), nullptr, sizeof(TCITEMA) + kTextSize,
                                                     MEM_COMMIT, PAGE_READWRITE));
    if (!remote) return "(cannot allocate in the process)";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = remote + sizeof(TCITEMA);
    item.cchTextMax = kTextSize;
    char text[kTextSize] = "";
    std::string caption;
    if (!WriteProcessMemory(process.Get(), remote, &item, sizeof item, nullptr))
        caption = "(cannot write into the process)";
    else if (!SendMessageA(tabControl, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote)))
        caption = "(the tab control gave no item)";
    else if (!ReadProcessMemory(process.Get(), remote + sizeof(TCITEMA), text, kTextSize - 1, nullptr))
        caption = "(cannot read from the process: " + std::to_string(GetLastError()) + ")";
    else
        caption = text;
    VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return caption;
}

::testing::AssertionResult PressKey(HWND front, WORD key, const std::vector<WORD>& modifiers) {
    return HoldKey(front, key, 1, modifiers);
}

::testing::AssertionResult HoldKey(HWND front, WORD key, int repeats, const std::vector<WORD>& modifiers) {
    // The system hands input to whatever is in front.
    if (auto inFront = ComesToFront(front); !inFront) return inFront << "\nso the key was not pressed";
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD modifier : modifiers) add(modifier, false);
    for (int down = 0; down < repeats; ++down) add(key, false);  // held: the keyboard repeats it
    add(key, true);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) add(*it, true);
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size())
        return ::testing::AssertionFailure() << "the system took " << sent << " of " << inputs.size()
                                             << " key events: " << GetLastError();
    return ::testing::AssertionSuccess();
}

std::vector<std::uint32_t> CaptureScreen(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                      static_cast<const std::uint32_t*>(bits) + width * height);
    for (auto& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::uint32_t SystemColorRgb(int index) {
    const COLORREF color = GetSysColor(index);
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

std::string ErrorBoxMessage(HWND box) {
    for (HWND item = GetWindow(box, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT))
        if (ClassOf(item) == "Static" && (GetWindowLongA(item, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            return WindowText(item);
    return {};
}

std::string Cp1251(const std::wstring& text) {
    std::string bytes(text.size() * 2, '\0');
    const int length = WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()),
                                           bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(length);
    return bytes;
}
