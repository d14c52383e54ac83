#include "platform/graphics/Colors.h"

#include "platform/core/Exceptions.h"

TColor ColorFromName(const std::string& name) {
    static const struct {
        const char* name;
        TColor color;
    } kNamed[] = {
        {"clBtnFace", clBtnFace},
        {"clWindowText", clWindowText},
        {"clMenuHighlight", clMenuHighlight},
        {"clBlack", 0x000000},
        {"clWhite", 0xFFFFFF},
    };
    for (const auto& named : kNamed)
        if (name == named.name) return named.color;
    throw Exception("Unknown colour " + name);
}
