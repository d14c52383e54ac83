#include "platform/ui/ErrorBox.h"

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void ShowErrorBox(HWND owner, const std::string& title, const std::string& message) {
    MessageBoxA(owner, WithFullStop(message).c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}
