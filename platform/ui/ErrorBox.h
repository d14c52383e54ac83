#pragma once

#include <windows.h>

#include <string>

// The error box's text: a full stop is added when the message is not empty
// and its last byte, unsigned, is greater than '.'.
std::string WithFullStop(const std::string& message);

// The standard error box: a modal box with the stop icon and OK, the
// message with the full-stop rule, the title as its caption.
void ShowErrorBox(HWND owner, const std::string& title, const std::string& message);
