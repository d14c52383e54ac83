#pragma once

#include <windows.h>

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Controls.h"

class TForm;

// The program as a whole: its title, taken from the program file's name;
// a hidden top-level window that owns the main window and carries the
// taskbar button and icon; the message loop; and the standard error box.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Creates a form owned by the application; the first is the main form.
    template <typename Form>
    void CreateForm(Form*& reference) {
        reference = InsertComponent(std::make_unique<Form>(this));
        forms_.push_back(reference);
    }

    // Shows the main form as the start request asks, then dispatches
    // messages until the main form is closed.
    void Run();

    // A silent abort is dropped; any other failure goes to the error box
    // (see FailureMessage).
    void HandleException(std::exception_ptr failure);
    // The standard error box: the message with the full-stop rule, the title
    // as caption, every other window of the program disabled meanwhile. One
    // box at a time: a failure while a box is open is shown once it closes.
    void ShowException(const std::string& message);

    void Minimize();
    void Restore();

    HWND Handle() const { return handle_; }
    HICON Icon() const { return icon_; }
    // The first form created, or nothing yet.
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }

    void Attach(HWND window) { handle_ = window; }
    void Detach() { handle_ = nullptr; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Tells the form that holds a window which is about to gain the focus.
    static LRESULT CALLBACK WatchFocus(int code, WPARAM wParam, LPARAM lParam);

    struct Hook {
        HHOOK handle = nullptr;
        ~Hook() { Remove(); }
        void Remove() {
            if (handle) UnhookWindowsHookEx(handle);
            handle = nullptr;
        }
    };

    std::string title_;
    HICON icon_ = nullptr;
    HWND handle_ = nullptr;
    MessageRoute<TApplication> route_{*this};
    std::vector<TForm*> forms_;
    Hook focusWatch_;
    std::deque<std::string> waitingMessages_;  // the failure whose box is open, then those met meanwhile
};

// The application object while it exists, from the start of its
// construction to the end of its destruction; null otherwise.
extern TApplication* Application;

// The one place where failures end: every window procedure, the message
// loop and the entry point hand theirs here. They go to the application's
// HandleException or, when there is no application (its construction
// failed), to an error box of their own with the title from the program
// file's name. Never fails itself.
void HandleFailure(std::exception_ptr failure) noexcept;
