#include "platform/core/Exceptions.h"

#include <cstring>

std::string FormatMessageText(const char* pattern, const char* argument) {
    const char* at = std::strstr(pattern, "%s");
    if (!at) return pattern;
    std::string text(pattern, at);
    text += argument;
    text += at + 2;
    return text;
}

std::optional<std::string> FailureMessage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return std::nullopt;
    } catch (const Exception& exception) {
        return exception.Message();
    } catch (const std::exception& exception) {
        return std::string(exception.what());
    } catch (...) {
        return std::string();
    }
}
