#include "platform/ui/Button.h"

#include "platform/ui/FormReader.h"

bool TButton::ReadProperty(const std::string& name, const PropertyValue& value,
                           FormReader& reader) {
    if (name == "Caption") {
        caption_ = reader.Text(value);
    } else if (name == "OnClick") {
        onClick_ = reader.Method(value);
    } else {
        return TWinControl::ReadProperty(name, value, reader);
    }
    return true;
}

void TButton::Click() {
    if (onClick_) onClick_(this);
}

TWinControl::CreateParams TButton::GetCreateParams() {
    CreateParams params = TWinControl::GetCreateParams();
    params.windowClass = "BUTTON";
    params.ownClass = false;
    params.caption = caption_;
    params.style =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON | (tabStop_ ? WS_TABSTOP : 0);
    return params;
}
