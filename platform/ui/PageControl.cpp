#include "platform/ui/PageControl.h"

#include <commctrl.h>

#include "platform/ui/Button.h"
#include "platform/ui/FormReader.h"

bool TPageControl::ReadProperty(const std::string& name, const PropertyValue& value,
                                FormReader& reader) {
    if (name != "ActivePage") return TWinControl::ReadProperty(name, value, reader);
    activePageName_ = reader.Identifier(value);  // a page that comes later
    return true;
}

void TPageControl::Loaded(FormReader& reader) {
    if (activePageName_.empty()) return;
    activePage_ = dynamic_cast<TTabSheet*>(reader.Find(activePageName_));
    if (!activePage_ || activePage_->Parent() != this)
        reader.Fail("ActivePage " + activePageName_ + " is not a page of " + Name());
}

TWinControl::CreateParams TPageControl::GetCreateParams() {
    CreateParams params = TWinControl::GetCreateParams();
    params.windowClass = WC_TABCONTROLA;
    params.ownClass = false;
    params.style |= (tabStop_ ? WS_TABSTOP : 0);
    return params;
}

void TPageControl::CreateWnd() {
    int index = 0;
    for (TControl* control : Controls()) {
        auto* page = dynamic_cast<TTabSheet*>(control);
        if (!page) continue;
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(page->Caption().c_str());
        SendMessageA(Handle(), TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
        if (page == activePage_) SendMessageA(Handle(), TCM_SETCURSEL, index, 0);
        ++index;
    }
    // Pages cover the display area, which depends on the tabs' font.
    RECT display;
    GetClientRect(Handle(), &display);
    SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (TControl* control : Controls())
        control->SetBounds(display.left, display.top, display.right - display.left,
                           display.bottom - display.top);
}

bool TTabSheet::ReadProperty(const std::string& name, const PropertyValue& value,
                             FormReader& reader) {
    if (name != "Caption") return TWinControl::ReadProperty(name, value, reader);
    caption_ = reader.Text(value);
    return true;
}

TWinControl::CreateParams TTabSheet::GetCreateParams() {
    CreateParams params = TWinControl::GetCreateParams();
    params.windowClass = "TTabSheet";
    auto* pages = dynamic_cast<TPageControl*>(Parent());
    if (pages && pages->ActivePage() != this) params.style &= ~WS_VISIBLE;
    return params;
}

LRESULT TTabSheet::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                for (TControl* control : Controls()) {
                    auto* button = dynamic_cast<TButton*>(control);
                    if (button && button->Handle() == reinterpret_cast<HWND>(lParam)) {
                        button->Click();
                        return 0;
                    }
                }
            }
            break;
        case WM_PAINT: {
            const PaintScope paint(Handle());
            for (TControl* control : Controls())
                if (!control->IsWindowed()) control->Paint(paint.Dc());
            return 0;
        }
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
