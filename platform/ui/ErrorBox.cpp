#include "platform/ui/ErrorBox.h"

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

namespace {

constexpr ATOM kDialogClass = 32770;  // "#32770", the class of every box

// MessageBox cannot be told anything, so a hook of this thread watches the
// messages sent to its box: one box at a time, from the one thread of the
// window layer.
struct BoxWatch {
    HWND owner;
    BoxGoing* going;
    HHOOK hook;
};
BoxWatch* gWatch = nullptr;

bool StartsToGo(const CWPSTRUCT& sent) {
    if (sent.message == WM_DESTROY) return true;
    return sent.message == WM_WINDOWPOSCHANGING &&
           (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_HIDEWINDOW);
}

LRESULT CALLBACK WatchTheBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && gWatch && gWatch->going) {
        const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (StartsToGo(sent) && GetWindow(sent.hwnd, GW_OWNER) == gWatch->owner &&
            GetClassLongA(sent.hwnd, GCW_ATOM) == kDialogClass) {
            BoxGoing* going = gWatch->going;
            gWatch->going = nullptr;  // once
            going->Going();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ScopedBoxWatch {
public:
    ScopedBoxWatch(HWND owner, BoxGoing* going)
        : watch_{owner, going, nullptr}, previous_(gWatch) {
        if (!going) return;
        watch_.hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchTheBox, nullptr, GetCurrentThreadId());
        gWatch = &watch_;
    }
    ~ScopedBoxWatch() {
        if (watch_.hook) UnhookWindowsHookEx(watch_.hook);
        gWatch = previous_;
        // Not seen go (no hook could be set): the box has gone by now.
        if (watch_.going) watch_.going->Going();
    }
    ScopedBoxWatch(const ScopedBoxWatch&) = delete;
    ScopedBoxWatch& operator=(const ScopedBoxWatch&) = delete;

private:
    BoxWatch watch_;
    BoxWatch* previous_;
};

}  // namespace

void ShowErrorBox(HWND owner, const std::string& title, const std::string& message, BoxGoing* going) {
    const std::string text = WithFullStop(message);
    const ScopedBoxWatch watch(owner, going);
    MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}
