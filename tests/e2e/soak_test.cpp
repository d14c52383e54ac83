// The real program over a long run and beside a second copy of itself.
// Arguments: the program file, and a test build of it whose every press
// leaks (tests/e2e/leaking_press.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "documents/Catalogue.h"
#include "tests/e2e/ProcessHoldings.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/support/CleanWorkingFolder.h"
#include "tests/support/TestArguments.h"

namespace {

std::string gProgram, gLeakingProgram;

// The embedded copy of an entry, read from the program file.
std::string EmbeddedDocument(const CatalogueEntry& entry) {
    HMODULE image = LoadLibraryExA(gProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = FindResourceA(image, entry.resourceName, kDocumentResourceType);
    std::string bytes(static_cast<const char*>(LockResource(LoadResource(image, resource))),
                      SizeofResource(image, resource));
    FreeLibrary(image);
    return bytes;
}

// A press on a copy that another program holds open: one error box, which
// is closed as a user would. Returns its message.
std::string FailingPress(const RunningProgram& program, HWND button, const CatalogueEntry& entry) {
    const UniqueHandle holder = HoldOpen(entry.targetPath);
    if (!holder) return "(the file could not be held: " + std::to_string(GetLastError()) + ")";
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND box = program.WaitForErrorBox();
    if (!box) return "(no error box)";
    const std::string message = ErrorBoxMessage(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return program.ErrorBoxes().empty(); })) return "(the error box stayed)";
    return message;
}

// Presses the buttons in turn, one press in ten on a held copy, which fails.
// Returns what the program held after the second round and at the end.
struct PressRun {
    ProcessHoldings early, last;
    std::optional<GuiObjects> earlyObjects, lastObjects;
};

constexpr int kSettledAfter = 20;  // two rounds, two failures: all that a press loads is loaded

PressRun PressMany(const RunningProgram& program, const MainWindowParts& parts, int presses) {
    PressRun run;
    const auto snapshot = [&](ProcessHoldings& holdings, std::optional<GuiObjects>& objects) {
        const auto now = HoldingsOf(program.ProcessId());
        if (!now) throw std::runtime_error("the system's handle table cannot be read");
        holdings = *now;
        objects = GuiObjectsOf(program.Process());
    };
    int failures = 0;
    for (int press = 0; press < presses; ++press) {
        const int n = press % 8;
        if (press % 10 == 9) {
            const std::string message = FailingPress(program, parts.buttons[n], kCatalogue[n]);
            if (message != std::string("Cannot create file ") + kCatalogue[n].targetPath + ".") {
                ADD_FAILURE() << "press " << press << ": " << message;
                if (++failures > 3) break;
            }
        } else {
            SendMessageA(parts.buttons[n], BM_CLICK, 0, 0);
        }
        if (press + 1 == kSettledAfter) snapshot(run.early, run.earlyObjects);
    }
    snapshot(run.last, run.lastObjects);
    return run;
}

// What a long run may grow by: the system's own caches settle within a few.
constexpr std::size_t kSlack = 4;

::testing::AssertionResult NoMoreThanEarly(const char* what, std::size_t early, std::size_t last) {
    std::printf("%s: %zu after %d presses, %zu at the end\n", what, early, kSettledAfter, last);
    if (last <= early + kSlack) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << early << " after " << kSettledAfter
                                         << " presses, " << last << " at the end";
}

using LongRun = CleanWorkingFolder;

TEST_F(LongRun, TwoThousandPressesLeaveNoHandleAndNoWindowBehind) {
    // Nothing is started for ".doc", so that only the program itself works.
    probe_.RemoveAssociation();
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    const PressRun run = PressMany(program, parts, 2000);
    EXPECT_TRUE(NoMoreThanEarly("kernel handles", run.early.kernelHandles, run.last.kernelHandles));
    EXPECT_TRUE(NoMoreThanEarly("windows", run.early.windows, run.last.windows));
    EXPECT_GT(run.early.kernelHandles, 0u) << "the program's handles were not found in the table";
    EXPECT_GE(run.early.windows, 12u) << "the application window, the form, its pages and buttons";
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(parts.form, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer));
    EXPECT_TRUE(IsWindowEnabled(parts.form));
    for (const auto& entry : kCatalogue)
        EXPECT_EQ(ReadWholeFile(entry.targetPath), EmbeddedDocument(entry)) << entry.resourceName;
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

// GDI and USER objects are counted only where the system reports them.
TEST_F(LongRun, TwoThousandPressesLeaveNoGdiOrUserObjectBehind) {
    if (!GuiObjectsOf(GetCurrentProcess()))
        GTEST_SKIP() << "not counted: this system reports no GDI objects (GetGuiResources gives "
                     << GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) << " for this test, also with pens made)";
    probe_.RemoveAssociation();
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    const PressRun run = PressMany(program, parts, 2000);
    ASSERT_TRUE(run.earlyObjects && run.lastObjects);
    EXPECT_TRUE(NoMoreThanEarly("GDI objects", run.earlyObjects->gdi, run.lastObjects->gdi));
    EXPECT_TRUE(NoMoreThanEarly("USER objects", run.earlyObjects->user, run.lastObjects->user));
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

// The same checks on a build whose every press leaks one handle, or one
// window: each check that the long run makes fails on it.
TEST_F(LongRun, TheChecksFailOnAProgramWhosePressLeaks) {
    probe_.RemoveAssociation();
    struct Case {
        const char* leak;
        std::size_t ProcessHoldings::*grows;
        const char* what;
    } const cases[] = {
        {"handle", &ProcessHoldings::kernelHandles, "kernel handles"},
        {"window", &ProcessHoldings::windows, "windows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("leaking a ") + c.leak + " a press");
        std::printf("a build whose every press leaks a %s:\n", c.leak);
        const ScopedEnvironment leak("KAV_LEAK", c.leak);
        RunningProgram program(gLeakingProgram);
        MainWindowParts parts(program.WaitForVisibleMainWindow());
        ASSERT_EQ(parts.buttons.size(), 8u);
        const PressRun run = PressMany(program, parts, kSettledAfter + 20);
        EXPECT_FALSE(NoMoreThanEarly(c.what, run.early.*c.grows, run.last.*c.grows));
        EXPECT_GE(run.last.*c.grows, run.early.*c.grows + 20) << "one " << c.leak << " a press";
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
}

TEST_F(LongRun, TwoCopiesShareTheFolderAndAHeldFileFailsOnlyThere) {
    RunningProgram first(gProgram), second(gProgram);
    MainWindowParts a(first.WaitForVisibleMainWindow()), b(second.WaitForVisibleMainWindow());
    ASSERT_EQ(a.buttons.size(), 8u);
    ASSERT_EQ(b.buttons.size(), 8u);
    SendMessageA(a.buttons[0], BM_CLICK, 0, 0);
    SendMessageA(b.buttons[1], BM_CLICK, 0, 0);
    EXPECT_TRUE(probe_.WaitFor(kCatalogue[0].targetPath));
    EXPECT_TRUE(probe_.WaitFor(kCatalogue[1].targetPath));

    // The first copy's document 3, open in a word processor that holds it.
    SendMessageA(a.buttons[2], BM_CLICK, 0, 0);
    ASSERT_TRUE(probe_.WaitFor(kCatalogue[2].targetPath));
    probe_.ClearRecords();
    EXPECT_EQ(FailingPress(second, b.buttons[2], kCatalogue[2]),
              std::string("Cannot create file ") + kCatalogue[2].targetPath + ".");
    EXPECT_TRUE(first.ErrorBoxes().empty());
    EXPECT_TRUE(IsWindowEnabled(a.form));
    EXPECT_TRUE(IsWindowEnabled(b.form));
    EXPECT_TRUE(second.WaitUntilSettled());
    EXPECT_TRUE(probe_.RecordsOnceNoneIsRunning().empty());
    EXPECT_EQ(ReadWholeFile(kCatalogue[2].targetPath), EmbeddedDocument(kCatalogue[2]));

    SendMessageA(b.buttons[3], BM_CLICK, 0, 0);
    EXPECT_TRUE(probe_.WaitFor(kCatalogue[3].targetPath)) << "the second copy goes on working";
    EXPECT_EQ(first.CloseAndWait(), 0u);
    EXPECT_EQ(second.CloseAndWait(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = TestArguments(argc, argv, {"PROGRAM", "LEAKING_PROGRAM"});
    gProgram = arguments[0];
    gLeakingProgram = arguments[1];
    return RUN_ALL_TESTS();
}
