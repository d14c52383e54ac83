// The real program over a long run and beside a second copy of itself.
// Argument: the program file.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "documents/Catalogue.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/support/CleanWorkingFolder.h"

namespace {

std::string gProgram;

struct Buttons {
    HWND form = nullptr;
    std::vector<HWND> buttons;
    explicit Buttons(const RunningProgram& program) {
        form = program.WaitForVisibleMainWindow();
        HWND pages = FindWindowExA(form, nullptr, WC_TABCONTROLA, nullptr);
        buttons = ChildrenOfClass(FindWindowExA(pages, nullptr, "TTabSheet", nullptr), "Button");
    }
};

struct Counts {
    DWORD handles = 0, gdi = 0, user = 0;
};

Counts CountsOf(HANDLE process) {
    Counts counts;
    GetProcessHandleCount(process, &counts.handles);
    counts.gdi = GetGuiResources(process, GR_GDIOBJECTS);
    counts.user = GetGuiResources(process, GR_USEROBJECTS);
    return counts;
}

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
    WaitUntil([&] { return program.ErrorBoxes().empty(); });
    return message;
}

using LongRun = CleanWorkingFolder;

TEST_F(LongRun, TwoThousandPressesLeaveNoHandlesBehind) {
    // Nothing is started for ".doc", so that only the program itself works.
    probe_.RemoveAssociation();
    RunningProgram program(gProgram);
    Buttons parts(program);
    ASSERT_EQ(parts.buttons.size(), 8u);
    Counts first;
    int failures = 0;
    for (int press = 0; press < 2000; ++press) {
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
        if (press == 7) first = CountsOf(program.Process());
    }
    const Counts last = CountsOf(program.Process());
    EXPECT_LE(last.handles, first.handles + 4) << "kernel handles after the first round " << first.handles;
    if (first.gdi == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        std::printf("GDI and USER object counts are not reported by this system\n");
    } else {
        EXPECT_LE(last.gdi, first.gdi + 4);
        EXPECT_LE(last.user, first.user + 4);
    }
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(parts.form, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer));
    EXPECT_TRUE(IsWindowEnabled(parts.form));
    for (const auto& entry : kCatalogue)
        EXPECT_EQ(ReadWholeFile(entry.targetPath), EmbeddedDocument(entry)) << entry.resourceName;
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

TEST_F(LongRun, TwoCopiesShareTheFolderAndAHeldFileFailsOnlyThere) {
    RunningProgram first(gProgram), second(gProgram);
    Buttons a(first), b(second);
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
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: soak_test PROGRAM\n");
        return 2;
    }
    gProgram = argv[1];
    return RUN_ALL_TESTS();
}
