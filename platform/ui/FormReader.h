#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/description/FormDescription.h"
#include "platform/graphics/Colors.h"

class TControl;
class TForm;
class TWinControl;

// Builds a form's controls from its stored description: creates each object
// by class, applies its properties, binds it to the form's field of that
// name and its events to the form's methods. Any mistake in the description
// raises Exception naming the line.
class FormReader {
public:
    // Lengths are scaled from the 96-dpi design to dpi.
    FormReader(TForm& form, int dpi) : form_(form), dpi_(dpi) {}

    void Read(const ObjectDescription& root);

    [[noreturn]] void Fail(const std::string& what) const;
    TNotifyEvent Method(const PropertyValue& value);
    TComponent* Find(const std::string& name) const;

    int Integer(const PropertyValue& value) const;
    // A position, size or font height: the one place where the layout is
    // scaled to the screen.
    int Length(const PropertyValue& value) const;
    bool Boolean(const PropertyValue& value) const;
    // Names, data and sets are read in place, as the description holds them.
    const std::string& Identifier(const PropertyValue& value) const;
    std::string Text(const PropertyValue& value) const;  // in the ANSI code page
    const std::string& Binary(const PropertyValue& value) const;
    const std::vector<std::string>& Set(const PropertyValue& value) const;
    TColor Color(const PropertyValue& value) const;

private:
    void ReadChildren(const ObjectDescription& object, TWinControl& parent);
    void ReadProperties(const ObjectDescription& object, TControl& control);

    TForm& form_;
    int dpi_;
    const ObjectDescription* current_ = nullptr;
    struct ReadControl {
        TControl* control;
        const ObjectDescription* description;
    };
    std::vector<ReadControl> controls_;  // in description order
};
