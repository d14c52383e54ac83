#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/core/Dpi.h"
#include "platform/files/ResourceStream.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Placement.h"

bool TForm::ReadProperty(const std::string& name, const PropertyValue& value, FormReader& reader) {
    if (name == "Caption") {
        caption_ = reader.Text(value);
    } else if (name == "ClientWidth") {
        clientWidth_ = reader.Length(value);
    } else if (name == "ClientHeight") {
        clientHeight_ = reader.Length(value);
    } else if (name == "Color") {
        // A system colour: its brush is the system's, so nothing is left to free.
        color_ = reader.Color(value);
        if (!(color_ & kSystemColor)) reader.Fail("the window colour must be a system colour");
    } else if (name == "BorderStyle") {
        const std::string& style = reader.Identifier(value);
        if (style != "bsSingle" && style != "bsSizeable")
            reader.Fail("unsupported BorderStyle " + style);
        sizeable_ = style == "bsSizeable";
    } else if (name == "BorderIcons") {
        systemMenu_ = minimizeBox_ = maximizeBox_ = false;
        for (const std::string& icon : reader.Set(value)) {
            if (icon == "biSystemMenu") {
                systemMenu_ = true;
            } else if (icon == "biMinimize") {
                minimizeBox_ = true;
            } else if (icon == "biMaximize") {
                maximizeBox_ = true;
            } else {
                reader.Fail("unsupported border icon " + icon);
            }
        }
    } else if (name == "PixelsPerInch") {
        if (reader.Integer(value) != kDesignDpi)
            reader.Fail("the layout must be designed at 96 dpi");
    } else if (name == "TextHeight") {
        reader.Integer(value);  // "0" in the design font: 13 pixels at 96 dpi
    } else {
        return TWinControl::ReadProperty(name, value, reader);
    }
    return true;
}

void TForm::ReadDescription() {
    std::string resourceName = ClassName();
    CharUpperBuffA(resourceName.data(), static_cast<DWORD>(resourceName.size()));
    const TResourceStream stored(nullptr, resourceName.c_str(), RT_RCDATA);
    dpi_ = ScreenDpi();
    FormReader reader(*this, dpi_);
    reader.Read(ParseFormDescription(
        std::string_view(static_cast<const char*>(stored.Memory()), stored.Size())));
    CreateHandle();
}

TWinControl::CreateParams TForm::GetCreateParams() {
    CreateParams params;
    params.windowClass = ClassName();
    params.ownClass = true;
    params.caption = caption_;
    params.style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | (systemMenu_ ? WS_SYSMENU : 0) |
                   (minimizeBox_ ? WS_MINIMIZEBOX : 0) | (maximizeBox_ ? WS_MAXIMIZEBOX : 0) |
                   (sizeable_ ? WS_THICKFRAME : 0);
    RECT frame{0, 0, clientWidth_, clientHeight_};
    AdjustWindowRectEx(&frame, params.style, FALSE, 0);
    params.bounds = {left_, top_, left_ + frame.right - frame.left,
                     top_ + frame.bottom - frame.top};
    // At 96 dpi the window stands where it was designed to, whatever the
    // screen. Scaled, it may reach past a small screen's edge (at 120 dpi,
    // the bottom of a 1366 x 768 screen): it is moved in, at its size.
    if (dpi_ != kDesignDpi) params.bounds = MovedInside(params.bounds, WorkAreaFor(params.bounds));
    // Owned by the application's window, which carries the taskbar button.
    params.parent = Application->Handle();
    params.background = GetSysColorBrush(color_ & 0xFF);
    params.icon = Application->Icon();
    return params;
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // Like a dialog: the focus leaves with the window and comes back
            // with it, to the control that had it last.
            if (LOWORD(wParam) == WA_INACTIVE) {
                FocusMoving(GetFocus());
            } else if (!HIWORD(wParam)) {
                if (activeControl_ && IsWindow(activeControl_) && IsWindowVisible(activeControl_) &&
                    IsWindowEnabled(activeControl_))
                    SetFocus(activeControl_);
                else
                    FocusFirst();
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == this) {
                Application->Minimize();
                return 0;
            }
            break;
        case WM_DESTROY:
            if (Application->MainForm() == this) PostQuitMessage(0);
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}

std::vector<TWinControl*> TForm::TabList() const {
    std::vector<TWinControl*> list;
    const auto collect = [&list](const TWinControl& parent, const auto& self) -> void {
        // In tab order; children of equal order keep the description's order.
        std::vector<TWinControl*> children;
        for (TControl* control : parent.Controls()) {
            if (!control->IsWindowed()) continue;
            auto* child = static_cast<TWinControl*>(control);
            const auto after = std::upper_bound(
                children.begin(), children.end(), child,
                [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
            children.insert(after, child);
        }
        for (TWinControl* child : children) {
            if (child->CanFocus()) list.push_back(child);
            self(*child, self);
        }
    };
    collect(*this, collect);
    return list;
}

void TForm::FocusFirst() {
    const auto list = TabList();
    SetFocus(list.empty() ? Handle() : list.front()->Handle());
}

void TForm::SelectNext(bool forward) {
    const auto list = TabList();
    if (list.empty()) return;
    const HWND focus = GetFocus();
    const auto current = std::find_if(list.begin(), list.end(),
                                      [focus](TWinControl* c) { return c->Handle() == focus; });
    std::size_t next;
    if (current == list.end()) {
        next = forward ? 0 : list.size() - 1;
    } else {
        const std::size_t at = current - list.begin();
        next = forward ? (at + 1) % list.size() : (at + list.size() - 1) % list.size();
    }
    SetFocus(list[next]->Handle());
}

namespace {

// WM_KEYDOWN's lParam: the key was down before this message, so this is the
// keyboard's auto-repeat.
constexpr LPARAM kKeyWasDown = 1 << 30;

}  // namespace

bool TForm::DialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    if (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd)) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    switch (message.wParam) {
        case VK_TAB:
            if (control || alt) return false;
            SelectNext(!shift);
            return true;
        case VK_RETURN: {
            if (shift || control || alt) return false;
            const HWND focus = GetFocus();
            for (TWinControl* candidate : TabList()) {
                if (candidate->Handle() != focus || !dynamic_cast<TButton*>(candidate)) continue;
                // One press a keystroke: a held key's repeats (the key was
                // already down) press nothing, as Space's do not.
                if (message.lParam & kKeyWasDown) return true;
                // Exactly as a click: the button's parent receives the press.
                SendMessageA(GetParent(focus), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                             reinterpret_cast<LPARAM>(focus));
                return true;
            }
            return false;
        }
        case VK_ESCAPE:
            return true;
    }
    return false;
}
