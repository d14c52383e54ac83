#include "platform/Exceptions.h"

std::string FormatMessageText(const char* pattern, const char* argument) {
    std::string text(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}
