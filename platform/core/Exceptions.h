#pragma once

#include <exception>
#include <optional>
#include <string>

// The failures that the program raises and shows in the standard error box.
// Each carries the message that the box shows.
class Exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    virtual ~Exception() = default;

    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// A silent failure: it ends the current action and shows nothing.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// The platform's own message texts; %s stands for the one argument.
namespace messages {
inline constexpr char kResourceNotFound[] = "Resource %s not found";
inline constexpr char kCannotCreateFile[] = "Cannot create file %s";
inline constexpr char kStreamWriteError[] = "Stream write error";
}  // namespace messages

// The message with its first %s replaced by argument.
std::string FormatMessageText(const char* pattern, const char* argument);

// What the error box shows for a failure that reaches the program's edge:
// the message of one of ours, the text of a library failure, an empty
// message for anything else, and nothing at all for a silent abort.
std::optional<std::string> FailureMessage(std::exception_ptr failure);
