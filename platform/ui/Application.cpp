#include "platform/ui/Application.h"

#include <commctrl.h>

#include <vector>

#include "platform/core/ApplicationTitle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SystemLibraries.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ThreadWindows.h"

TApplication* Application = nullptr;

namespace {

int StartShowState() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL;
}

// While an error box is up, every visible window of this thread but the
// box's owner is disabled. They are enabled again as soon as the box starts
// to go, before it is destroyed: the system then hands activation to the
// owner, which passes it on to the main form only if that form is enabled
// by then. Enabled afterwards, the form could not take it, and activation
// could end with another program's window or the desktop. Enabled also when
// a failure stops the disabling half-way. The owner is left to the box.
class DisabledWindows final : public BoxGoing {
public:
    explicit DisabledWindows(HWND owner) {
        ForEachThreadWindow(GetCurrentThreadId(), [this, owner](HWND window) {
            if (window == owner || !IsWindowVisible(window) || !IsWindowEnabled(window)) return;
            disabled_.windows.push_back(window);
            EnableWindow(window, FALSE);
        });
    }

    void Going() noexcept override { disabled_.EnableNow(); }

private:
    struct EnabledAgain {
        std::vector<HWND> windows;
        ~EnabledAgain() { EnableNow(); }
        void EnableNow() noexcept {
            for (HWND window : windows) EnableWindow(window, TRUE);
            windows.clear();
        }
    } disabled_;
};

}  // namespace

TApplication::TApplication() try
    : TComponent(nullptr),
      title_(ApplicationTitleFromPath(ProgramFileName())),
      icon_(LoadIconA(GetModuleHandleA(nullptr), "MAINICON")) {
    // Set before the first window, whose procedure may already need it.
    Application = this;
    WindowRequest request;
    request.windowClass = "TApplication";
    request.caption = title_;
    request.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    // No size of its own: only its taskbar button is ever seen.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    request.bounds = {x, y, x, y};
    request.icon = icon_;
    if (!CreateWindowFor(request, &route_)) throw Exception("Cannot create the application window");
    // Each form keeps track of its focused control as the focus moves:
    // asking for the focus only when a form is deactivated finds nothing
    // once the form has been disabled, as a disabled form holds no focus.
    focusWatch_.handle = SetWindowsHookExA(WH_CBT, WatchFocus, nullptr, GetCurrentThreadId());
} catch (...) {
    Application = nullptr;  // the failure goes on to the entry point
}

TApplication::~TApplication() {
    // The hook hands focus changes to the forms: it goes before they do, as
    // destroying their windows moves the focus.
    focusWatch_.Remove();
    forms_.clear();
    DestroyComponents();
    if (handle_) DestroyWindow(handle_);
    Application = nullptr;
}

void TApplication::Initialize() {
    // From the system folder by full path, and not imported: the common
    // controls are no KnownDLL, so an import would be looked for in the
    // program's own folder first. Kept loaded, as its window classes are.
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto initialize =
        FunctionOf<InitFunction>(LoadSystemLibrary("comctl32.dll"), "InitCommonControlsEx");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES};
    if (!initialize || !initialize(&controls))
        throw Exception("The common controls cannot be loaded");
}

void TApplication::Run() {
    if (!MainForm()) return;
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    switch (StartShowState()) {
        case SW_SHOWMINNOACTIVE:
            ShowWindow(handle_, SW_SHOWMINNOACTIVE);
            break;
        case SW_SHOWMAXIMIZED:
            ShowWindow(MainForm()->Handle(), SW_SHOWMAXIMIZED);
            break;
        default:
            ShowWindow(MainForm()->Handle(), SW_SHOWNORMAL);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        try {
            if (MainForm()->DialogKey(message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } catch (...) {
            HandleFailure(std::current_exception());
        }
    }
}

void TApplication::HandleException(std::exception_ptr failure) {
    if (const auto message = FailureMessage(failure)) ShowException(*message);
}

void TApplication::ShowException(const std::string& message) {
    // The box's own message loop may meet another failure: that one waits
    // in the queue until this box is closed, and is then shown by the loop
    // below. A message leaves the queue only when its box has closed, so a
    // queue of more than this one means that a box is open.
    waitingMessages_.push_back(message);
    if (waitingMessages_.size() > 1) return;
    const HWND active = GetActiveWindow();
    {
        struct BoxClosed {
            TApplication& application;
            ~BoxClosed() { application.waitingMessages_.clear(); }
        } const closed{*this};
        while (!waitingMessages_.empty()) {
            DisabledWindows others(handle_);
            // A deque keeps its front in place while the box's loop adds to it.
            ShowErrorBox(handle_, title_, waitingMessages_.front(), &others);
            waitingMessages_.pop_front();
        }
    }
    if (active && IsWindow(active)) SetActiveWindow(active);
}

LRESULT CALLBACK TApplication::WatchFocus(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SETFOCUS && Application) {
        const HWND gaining = reinterpret_cast<HWND>(wParam);
        for (TForm* form : Application->forms_) form->FocusMoving(gaining);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TApplication::Minimize() {
    if (MainForm()) ShowWindow(MainForm()->Handle(), SW_HIDE);
    ShowWindow(handle_, SW_MINIMIZE);
}

void TApplication::Restore() {
    ShowWindow(handle_, SW_RESTORE);
    if (!MainForm()) return;
    ShowWindow(MainForm()->Handle(), SW_SHOW);
    SetForegroundWindow(MainForm()->Handle());
}

LRESULT TApplication::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    Minimize();
                    return 0;
                case SC_RESTORE:
                    Restore();
                    return 0;
                case SC_CLOSE:
                    if (MainForm()) PostMessageA(MainForm()->Handle(), WM_CLOSE, 0, 0);
                    return 0;
            }
            break;
        case WM_SETFOCUS:
            // Activation through the taskbar button lands here: pass it on.
            if (MainForm() && IsWindowVisible(MainForm()->Handle()) &&
                IsWindowEnabled(MainForm()->Handle()))
                SetActiveWindow(MainForm()->Handle());
            return 0;
        case WM_CLOSE:
            if (MainForm()) PostMessageA(MainForm()->Handle(), WM_CLOSE, 0, 0);
            return 0;
    }
    return DefWindowProcA(handle_, message, wParam, lParam);
}

void HandleFailure(std::exception_ptr failure) noexcept {
    try {
        if (Application) {
            Application->HandleException(failure);
        } else if (const auto message = FailureMessage(failure)) {
            ShowErrorBox(nullptr, ApplicationTitleFromPath(ProgramFileName()), *message);
        }
    } catch (...) {
        // Not even the box could be made (no memory): the system's own
        // caption and no text, rather than a failure leaving this place.
        MessageBoxA(nullptr, "", nullptr, MB_OK | MB_ICONSTOP);
    }
}
