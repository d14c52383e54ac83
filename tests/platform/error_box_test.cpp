// The order of enabling and destroying around an error box: the windows that
// the box kept disabled are enabled again before the box is hidden and
// destroyed. When the box goes, the system hands activation to its owner,
// the application window, which passes it on to the main form only if that
// form is enabled by then; enabled later, the form is passed over, and
// activation can end with another program's window or the desktop.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Dpi.h"
#include "platform/description/FormDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormReader.h"

namespace {

class PlainForm : public TForm {
public:
    explicit PlainForm(TComponent* owner) : TForm(owner) {
        FormReader(*this, kDesignDpi)
            .Read(ParseFormDescription("object Form1: TPlainForm\n"
                                       "  ClientWidth = 200\n"
                                       "  ClientHeight = 100\n"
                                       "end\n"));
        CreateHandle();
    }
    std::string ClassName() const override { return "TPlainForm"; }
};

constexpr ATOM kDialogClass = 32770;

// What the test sees of the box, from hooks of its own: the box is closed
// with OK as soon as it is activated, and the form's state is noted then,
// as the box starts to be hidden, and as it is destroyed. The test's hooks
// are set before the box's own watch, and a thread's newest hook is called
// first, so the box's watch has had the same message by then.
struct BoxSeen {
    HWND form = nullptr;
    HWND box = nullptr;
    std::optional<bool> formEnabledWhileShown, formEnabledAsHidingStarts, formEnabledAtDestruction;
};
BoxSeen gSeen;

bool IsBox(HWND window) { return GetClassLongA(window, GCW_ATOM) == kDialogClass; }

LRESULT CALLBACK CloseTheBox(int code, WPARAM wParam, LPARAM lParam) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && IsBox(window) && !gSeen.box) {
        gSeen.box = window;
        gSeen.formEnabledWhileShown = IsWindowEnabled(gSeen.form) != 0;
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WatchTheBox(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.hwnd == gSeen.box) {
        if (sent.message == WM_WINDOWPOSCHANGING &&
            (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_HIDEWINDOW) &&
            !gSeen.formEnabledAsHidingStarts)
            gSeen.formEnabledAsHidingStarts = IsWindowEnabled(gSeen.form) != 0;
        if (sent.message == WM_DESTROY) gSeen.formEnabledAtDestruction = IsWindowEnabled(gSeen.form) != 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct ThreadHook {
    HHOOK handle;
    ThreadHook(int kind, HOOKPROC procedure)
        : handle(SetWindowsHookExA(kind, procedure, nullptr, GetCurrentThreadId())) {}
    ~ThreadHook() {
        if (handle) UnhookWindowsHookEx(handle);
    }
};

TEST(ErrorBox, TheWindowsItDisabledAreEnabledBeforeTheBoxIsHidden) {
    TApplication application;
    PlainForm* form = nullptr;
    application.CreateForm(form);
    ShowWindow(form->Handle(), SW_SHOWNORMAL);
    gSeen = BoxSeen{};
    gSeen.form = form->Handle();
    {
        const ThreadHook closer(WH_CBT, CloseTheBox), watch(WH_CALLWNDPROC, WatchTheBox);
        ASSERT_TRUE(closer.handle && watch.handle);
        application.ShowException("a failure");
    }
    ASSERT_TRUE(gSeen.box) << "no box was shown";
    ASSERT_TRUE(gSeen.formEnabledWhileShown.has_value());
    EXPECT_FALSE(*gSeen.formEnabledWhileShown) << "the box did not keep the form disabled";
    ASSERT_TRUE(gSeen.formEnabledAsHidingStarts.has_value()) << "the box was not seen hidden";
    EXPECT_TRUE(*gSeen.formEnabledAsHidingStarts) << "the form was still disabled when the box began to be hidden";
    ASSERT_TRUE(gSeen.formEnabledAtDestruction.has_value()) << "the box was not seen destroyed";
    EXPECT_TRUE(*gSeen.formEnabledAtDestruction) << "the form was still disabled when the box was destroyed";
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    ShowWindow(form->Handle(), SW_HIDE);
}

}  // namespace
