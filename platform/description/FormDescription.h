#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A stored window description: nested objects with named properties, in the
// class library's form-text style:
//
//   object Button1: TButton
//     Left = 8
//     Caption = 'Текст'         (UTF-8; '' is a quote, #1058 a code point)
//     BorderIcons = [biSystemMenu, biMinimize]
//     Picture.Data = {0A54...}  (hexadecimal bytes, may span lines)
//     OnClick = Button1Click
//   end
struct PropertyValue {
    enum class Kind { Integer, String, Identifier, Set, Binary };
    Kind kind = Kind::Integer;
    long long integer = 0;
    std::string text;                // String (UTF-8), Identifier, or Binary bytes
    std::vector<std::string> items;  // Set
};

struct ObjectDescription {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<std::pair<std::string, PropertyValue>> properties;
    std::vector<ObjectDescription> children;
};

// Raises Exception naming the line when the text is malformed.
ObjectDescription ParseFormDescription(std::string_view text);

// The failure for a mistake at a line of a description.
[[noreturn]] void FailDescription(int line, const std::string& what);
