#pragma once

#include <string>
#include <vector>

#include "platform/core/Dpi.h"
#include "platform/ui/Controls.h"

// A top-level window built from the description stored under its class
// name. The derived class names itself, publishes its fields and methods,
// and calls ReadDescription in its constructor.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner) : TWinControl(owner) {}

    virtual std::string ClassName() const = 0;
    // The description's objects are handed to the fields of their name.
    virtual void BindField(const std::string& /*name*/, TComponent* /*component*/) {}
    // An event handler by name, or nothing.
    virtual TNotifyEvent FindMethod(const std::string& /*name*/) { return nullptr; }

    bool ReadProperty(const std::string& name, const PropertyValue& value,
                      FormReader& reader) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Called as the focus is about to move to a window; the form remembers
    // it when it is one of its own controls, to give the focus back to it
    // when the form is activated again.
    void FocusMoving(HWND gaining) noexcept {
        if (gaining && Handle() && IsChild(Handle(), gaining)) activeControl_ = gaining;
    }

    // Tab and Shift+Tab move the focus in tab order; Enter presses the
    // focused button, once however long it is held; Escape does nothing.
    // True when the key was used.
    bool DialogKey(const MSG& message);

protected:
    // Reads the stored description and creates all windows, still hidden.
    void ReadDescription();
    CreateParams GetCreateParams() override;

private:
    std::vector<TWinControl*> TabList() const;
    void FocusFirst();
    void SelectNext(bool forward);

    std::string caption_;  // ANSI
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool sizeable_ = true;
    bool systemMenu_ = true;
    bool minimizeBox_ = true;
    bool maximizeBox_ = true;
    TColor color_ = clBtnFace;
    HWND activeControl_ = nullptr;
    int dpi_ = kDesignDpi;  // the screen's, as the description was read
};

// Fields and methods by name, for a form's BindField and FindMethod.
template <typename Control>
void BindIf(const std::string& name, TComponent* component, const char* fieldName,
            Control*& field) {
    if (name == fieldName) field = dynamic_cast<Control*>(component);
}

template <typename Form>
struct PublishedMethod {
    const char* name;
    void (Form::*method)(TObject* sender);
};

template <typename Form, std::size_t N>
TNotifyEvent FindPublished(Form* form, const PublishedMethod<Form> (&methods)[N],
                           const std::string& name) {
    for (const auto& published : methods)
        if (name == published.name)
            return [form, method = published.method](TObject* sender) { (form->*method)(sender); };
    return nullptr;
}
