#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Controls.h"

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
        if (!mainForm_) mainForm_ = reference;
    }

    // Shows the main form as the start request asks, then dispatches
    // messages until the main form is closed.
    void Run();

    // A silent abort is dropped; any other failure goes to the error box.
    void HandleException(std::exception_ptr failure);
    // The standard error box: the message with the full-stop rule, the title
    // as caption, every other window of the program disabled meanwhile.
    void ShowException(const std::string& message);

    void Minimize();
    void Restore();

    HWND Handle() const { return handle_; }
    const std::string& Title() const { return title_; }
    HICON Icon() const { return icon_; }
    TForm* MainForm() const { return mainForm_; }

    void Attach(HWND window) { handle_ = window; }
    void Detach() { handle_ = nullptr; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::string title_;
    HICON icon_ = nullptr;
    HWND handle_ = nullptr;
    MessageRoute<TApplication> route_{*this};
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;
