#pragma once

#include <windows.h>

#include <string>

// The error box's text: a full stop is added when the message is not empty
// and its last byte, unsigned, is greater than '.'.
std::string WithFullStop(const std::string& message);

// Told, in the box's own thread, when the box starts to go: it is being
// hidden, and only then destroyed. The system passes activation to the
// box's owner between the two, so whatever the box kept disabled must be
// enabled here, or the owner cannot hand activation on to it.
class BoxGoing {
public:
    virtual void Going() noexcept = 0;

protected:
    ~BoxGoing() = default;
};

// The standard error box: a modal box with the stop icon and OK, the
// message with the full-stop rule, the title as its caption. going, if
// given, is told once when the box starts to go.
void ShowErrorBox(HWND owner, const std::string& title, const std::string& message,
                  BoxGoing* going = nullptr);
