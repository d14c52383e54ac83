#pragma once

#include "platform/ui/Controls.h"

// A push button of the system's class; its parent's window receives the
// press and calls Click.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner) : TWinControl(owner) { tabStop_ = true; }

    bool ReadProperty(const std::string& name, const PropertyValue& value,
                      FormReader& reader) override;
    void Click();

    const std::string& Caption() const { return caption_; }

protected:
    CreateParams GetCreateParams() override;

private:
    std::string caption_;  // ANSI
    TNotifyEvent onClick_;
};
