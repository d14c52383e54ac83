// Where failures end: the one rule for what the error box shows, and a
// window whose painting fails.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/PageControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Dpi.h"
#include "platform/description/FormDescription.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Form.h"

namespace {

template <typename Failure>
std::exception_ptr Raised(Failure failure) {
    try {
        throw failure;
    } catch (...) {
        return std::current_exception();
    }
}

TEST(FailureMessage, OneRuleForEveryKindOfFailure) {
    struct Case {
        const char* kind;
        std::exception_ptr failure;
        std::optional<std::string> shown;
    } const cases[] = {
        {"silent abort", Raised(EAbort("never shown")), std::nullopt},
        {"ours", Raised(EWriteError("Stream write error")), "Stream write error"},
        {"ours, empty", Raised(Exception("")), ""},
        {"the library's", Raised(std::bad_alloc()), "std::bad_alloc"},
        {"anything else", Raised(42), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureMessage(c.failure), c.shown) << c.kind;
}

class FailingPaint : public TControl {
public:
    explicit FailingPaint(TComponent* owner) : TControl(owner) {}
    void Paint(HDC dc) override {
        contexts.push_back(dc);
        throw EAbort("painting failed");  // dropped without a box
    }
    std::vector<HDC> contexts;
};

// A form with one page, read from its description, without any windows yet.
class PageForm : public TForm {
public:
    PageForm() : TForm(nullptr) {
        FormReader(*this, kDesignDpi)
            .Read(ParseFormDescription("object Form1: TPageForm\n"
                                       "  ClientWidth = 200\n"
                                       "  ClientHeight = 150\n"
                                       "  object TabSheet1: TTabSheet\n"
                                       "    Width = 200\n"
                                       "    Height = 150\n"
                                       "  end\n"
                                       "end\n"));
    }
    std::string ClassName() const override { return "TPageForm"; }
    void BindField(const std::string& name, TComponent* component) override {
        BindIf(name, component, "TabSheet1", TabSheet1);
    }
    TTabSheet* TabSheet1 = nullptr;
};

// A failure while painting must still end the paint, which gives the
// device context back to the system (and shows the caret again). A context
// that was given back is the one that the next paint is handed.
TEST(Painting, APaintThatFailsGivesItsDeviceContextBack) {
    TApplication application;  // where the failure goes; an abort shows no box
    PageForm form;
    ASSERT_TRUE(form.TabSheet1);
    auto* failing = form.InsertComponent(std::make_unique<FailingPaint>(&form));
    failing->SetParent(form.TabSheet1);
    form.CreateHandle();
    const HWND sheet = form.TabSheet1->Handle();
    ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    for (int paint = 0; paint < 3; ++paint) {
        InvalidateRect(sheet, nullptr, FALSE);
        UpdateWindow(sheet);
    }
    ASSERT_EQ(failing->contexts.size(), 3u);
    EXPECT_EQ(failing->contexts[1], failing->contexts[0]) << "the first paint kept its context";
    EXPECT_EQ(failing->contexts[2], failing->contexts[0]) << "the second paint kept its context";
    EXPECT_FALSE(GetUpdateRect(sheet, nullptr, FALSE));
    ShowWindow(form.Handle(), SW_HIDE);
}

}  // namespace
