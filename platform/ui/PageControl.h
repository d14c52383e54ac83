#pragma once

#include "platform/ui/Controls.h"

class TTabSheet;

// The system's tab control, holding its pages as child windows laid over
// its display area.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner) : TWinControl(owner) { tabStop_ = true; }

    bool ReadProperty(const std::string& name, const PropertyValue& value,
                      FormReader& reader) override;
    // Finds the active page by name, once every page has been read.
    void Loaded(FormReader& reader) override;
    TTabSheet* ActivePage() const { return activePage_; }

protected:
    CreateParams GetCreateParams() override;
    void CreateWnd() override;

private:
    std::string activePageName_;
    TTabSheet* activePage_ = nullptr;
};

// One page: our own window, the parent of the buttons, so a press arrives
// here. It also draws the controls that have no window of their own.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner) : TWinControl(owner) {}

    bool ReadProperty(const std::string& name, const PropertyValue& value,
                      FormReader& reader) override;
    const std::string& Caption() const { return caption_; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CreateParams GetCreateParams() override;

private:
    std::string caption_;  // ANSI
};
