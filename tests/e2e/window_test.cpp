// The real program under Wine, driven and inspected from outside.
// Arguments: the program file, the cover picture, a build of the program
// whose window description is broken, a DLL to plant beside copies of
// programs, and the fallback search's probe (fallback_search.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <set>
#include <stdexcept>

#include "ExpectedCaptions.h"
#include "documents/Catalogue.h"
#include "platform/graphics/Jpeg.h"
#include "tests/e2e/CoverOnScreen.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/support/CleanWorkingFolder.h"
#include "tests/support/TestArguments.h"
#include "tests/support/TestFiles.h"

namespace {

std::string gProgram, gCover, gBrokenProgram, gPlantedLibrary, gFallbackProgram;

static_assert(std::size(kExpectedCaptions) == kCatalogueSize);


using MainWindow = CleanWorkingFolder;

constexpr char kHeldCopy[] = "held open by a word processor";

// An earlier copy of the entry's document, open in a word processor.
UniqueHandle HeldOpenCopy(const CatalogueEntry& entry) {
    CreateDirectoryA(kWorkingFolder, nullptr);
    WriteWholeFile(entry.targetPath, kHeldCopy);
    return HoldOpen(entry.targetPath);
}

BOOL CALLBACK CollectControlId(HWND child, LPARAM ids) {
    reinterpret_cast<std::vector<int>*>(ids)->push_back(GetDlgCtrlID(child));
    return TRUE;
}

TEST_F(MainWindow, LayoutStylesAndCaptionsAreAsDesigned) {
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_TRUE(parts.form && parts.pages && parts.sheet);

    RECT frame, client;
    GetWindowRect(parts.form, &frame);
    GetClientRect(parts.form, &client);
    EXPECT_EQ(frame.left, 227);
    EXPECT_EQ(frame.top, 285);
    EXPECT_EQ(client.right, 477);
    EXPECT_EQ(client.bottom, 331);
    const LONG style = GetWindowLongA(parts.form, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(WindowText(parts.form), Cp1251(L"Тарвеника"));
    EXPECT_EQ(GetMenu(parts.form), nullptr);

    EXPECT_TRUE(SameRect(RectInParent(parts.pages), {8, 8, 465, 321})) << Describe(RectInParent(parts.pages));
    EXPECT_EQ(SendMessageA(parts.pages, TCM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(parts.pages, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TabCaption(parts.pages, program.ProcessId()), "- 1 -");
    EXPECT_FALSE(GetWindowLongA(parts.pages, GWL_STYLE) & (TCS_BOTTOM | TCS_VERTICAL | TCS_MULTILINE | TCS_BUTTONS));

    // The page covers the tab control's display area, below the tab row.
    RECT sheet = RectInParent(parts.sheet), pages;
    GetClientRect(parts.pages, &pages);
    EXPECT_TRUE(IsWindowVisible(parts.sheet));
    EXPECT_GE(sheet.left, 0);
    EXPECT_GT(sheet.top, 10);
    EXPECT_LE(sheet.right, pages.right);
    EXPECT_LE(sheet.bottom, pages.bottom);

    ASSERT_EQ(parts.buttons.size(), 8u);
    for (int n = 1; n <= 8; ++n) {
        HWND button = parts.buttons[n - 1];
        SCOPED_TRACE("Button" + std::to_string(n));
        const int top = 16 + 32 * (n - 1);
        EXPECT_TRUE(SameRect(RectInParent(button), {8, top, 8 + 257, top + 25}))
            << Describe(RectInParent(button));
        EXPECT_EQ(WindowText(button), Cp1251(kExpectedCaptions[n - 1]));
        // The file that the press writes is named as the button reads.
        EXPECT_EQ(kCatalogue[n - 1].targetPath,
                  std::string(kWorkingFolder) + "\\" + WindowText(button) + ".doc");
        const LONG buttonStyle = GetWindowLongA(button, GWL_STYLE);
        EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_TRUE(buttonStyle & WS_TABSTOP);
        EXPECT_TRUE(IsWindowEnabled(button));
    }

    // Each child window has a control ID of its own, as the dialog
    // functions that find a control by its ID need.
    std::vector<int> ids;
    EnumChildWindows(parts.form, CollectControlId, reinterpret_cast<LPARAM>(&ids));
    EXPECT_EQ(ids.size(), 10u) << "the page control, its page and eight buttons";
    const std::set<int> distinct(ids.begin(), ids.end());
    std::string listed;
    for (int id : ids) listed += " " + std::to_string(id);
    EXPECT_EQ(distinct.size(), ids.size()) << "control IDs:" << listed;
    EXPECT_EQ(distinct.count(0), 0u) << "control IDs:" << listed;
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

TEST_F(MainWindow, ApplicationWindowOwnsTheFormAndCarriesTheTitle) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string renamed = std::string(temp) + "MyHandBook.Test.EXE";
    ASSERT_TRUE(CopyFileA(gProgram.c_str(), renamed.c_str(), FALSE));
    {
        RunningProgram program(renamed);
        HWND form = program.WaitForVisibleMainWindow();
        HWND application = program.ApplicationWindow();
        ASSERT_TRUE(form && application);
        EXPECT_EQ(GetWindow(form, GW_OWNER), application);
        EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
        EXPECT_TRUE(IsWindowVisible(application));
        EXPECT_EQ(WindowText(application), "Myhandbook");
        // Wine answers no icon query from another process; the icon itself
        // is checked in the program image's test.
        EXPECT_EQ(program.TopLevelWindows("TForm1").size(), 1u);
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
    DeleteFileA(renamed.c_str());
}

TEST_F(MainWindow, CoverIsDrawnNearestNeighbourIntoTheTopLeftOfItsBox) {
    TJPEGImage cover;
    const auto jpeg = ReadWholeFile(gCover);
    ASSERT_TRUE(jpeg);
    cover.LoadFromMemory(jpeg->data(), jpeg->size());
    ASSERT_EQ(cover.Dimensions().width, 355);
    ASSERT_EQ(cover.Dimensions().height, 497);

    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    // The box is 153 x 217 at (288, 16) on the page; the picture is 153 x 214.
    POINT origin{288, 16};
    ClientToScreen(parts.sheet, &origin);
    const RECT box{origin.x, origin.y, origin.x + 153, origin.y + 217};
    // The three rows under the picture show the page's own face.
    const CoverOnScreen drawn = CaptureCover(cover, box, SystemColorRgb(COLOR_BTNFACE));
    ASSERT_EQ(drawn.drawnWidth, 153);
    ASSERT_EQ(drawn.drawnHeight, 214);
    EXPECT_EQ(drawn.wrongPixels, 0) << "against the nearest-neighbour scaling: " << drawn.differences;
}

TEST_F(MainWindow, StartStateFollowsTheStartRequest) {
    struct Case {
        int showState;
        bool maximised;
        bool minimised;
    } const cases[] = {
        {-1, false, false},
        {SW_SHOWNORMAL, false, false},
        {SW_SHOWMAXIMIZED, true, false},
        {SW_SHOWMINNOACTIVE, false, true},
        {SW_SHOWMINIMIZED, false, false},
        {SW_SHOWNOACTIVATE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("show state " + std::to_string(c.showState));
        RunningProgram program(gProgram, c.showState);
        HWND application = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (application = program.ApplicationWindow()) && IsWindowVisible(application); }));
        if (c.minimised) {
            ASSERT_TRUE(WaitUntil([&] { return IsIconic(application) != 0; }));
            ASSERT_TRUE(program.WaitUntilSettled());
            HWND form = program.MainWindow();
            ASSERT_TRUE(form);
            EXPECT_FALSE(IsWindowVisible(form));
            PostMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        MainWindowParts parts(program.WaitForVisibleMainWindow());
        ASSERT_TRUE(parts.form);
        EXPECT_FALSE(IsIconic(parts.form));
        EXPECT_EQ(IsZoomed(parts.form) != 0, c.maximised);
        RECT frame;
        GetWindowRect(parts.form, &frame);
        if (!c.maximised) {
            EXPECT_EQ(frame.left, 227);
            EXPECT_EQ(frame.top, 285);
        }
        ASSERT_EQ(parts.buttons.size(), 8u);
        EXPECT_TRUE(SameRect(RectInParent(parts.pages), {8, 8, 465, 321}));
        EXPECT_TRUE(SameRect(RectInParent(parts.buttons[0]), {8, 16, 265, 41}));
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
}

TEST_F(MainWindow, MinimisingHidesTheWholeProgramAndRestoringBringsItBack) {
    RunningProgram program(gProgram);
    HWND form = program.WaitForVisibleMainWindow();
    HWND application = program.ApplicationWindow();
    PostMessageA(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(application) && !IsWindowVisible(form); }));
    PostMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(application) && IsWindowVisible(form); }));
    EXPECT_FALSE(IsIconic(form));
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

TEST_F(MainWindow, KeyboardFollowsTheTabOrderAndPressesTheFocusedButton) {
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    const auto focus = [&] { return program.GuiThreadInfo().hwndFocus; };
    const auto focusBecomes = [&](HWND expected) { return WaitUntil([&] { return focus() == expected; }, 5000); };
    const HWND form = parts.form;

    ASSERT_TRUE(ComesToFront(form));
    EXPECT_TRUE(focusBecomes(parts.pages)) << "the page control has the focus at first";
    for (HWND button : parts.buttons) {
        ASSERT_TRUE(PressKey(form, VK_TAB));
        EXPECT_TRUE(focusBecomes(button));
    }
    ASSERT_TRUE(PressKey(form, VK_TAB));
    EXPECT_TRUE(focusBecomes(parts.pages)) << "Tab goes round to the page control";
    ASSERT_TRUE(PressKey(form, VK_TAB, {VK_SHIFT}));
    EXPECT_TRUE(focusBecomes(parts.buttons[7]));

    // Escape does nothing; Enter with a modifier does nothing either. Input
    // is handled in order, so once the Tab after them has moved the focus
    // from Button8 round to the page control, they have been handled.
    ASSERT_TRUE(PressKey(form, VK_ESCAPE));
    ASSERT_TRUE(PressKey(form, VK_RETURN, {VK_SHIFT}));
    ASSERT_TRUE(PressKey(form, VK_RETURN, {VK_CONTROL}));
    ASSERT_TRUE(PressKey(form, VK_TAB));
    EXPECT_TRUE(focusBecomes(parts.pages)) << "the keys before the Tab moved the focus";
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_TRUE(program.WaitUntilSettled());
    EXPECT_TRUE(probe_.Records().empty()) << "a key with a modifier pressed a button";
    ASSERT_TRUE(PressKey(form, VK_TAB, {VK_SHIFT}));
    EXPECT_TRUE(focusBecomes(parts.buttons[7]));

    ASSERT_TRUE(PressKey(form, VK_RETURN));
    EXPECT_TRUE(probe_.WaitFor(kCatalogue[7].targetPath)) << "Enter pressed Button8";
    ASSERT_TRUE(PressKey(form, VK_TAB, {VK_SHIFT}));
    EXPECT_TRUE(focusBecomes(parts.buttons[6]));
    ASSERT_TRUE(PressKey(form, VK_SPACE));
    EXPECT_TRUE(probe_.WaitFor(kCatalogue[6].targetPath)) << "Space pressed Button7";
    EXPECT_TRUE(program.WaitUntilSettled());
    EXPECT_EQ(probe_.RecordsOnceNoneIsRunning().size(), 2u);
    EXPECT_FALSE(PathExists(kCatalogue[5].targetPath));
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

// A key held down presses its button once: Windows' push buttons act on
// Space's release and do not repeat, and Enter does the same, one press a
// keystroke. A second press would also find the first document still open
// in the word processor, and fail.
TEST_F(MainWindow, AHeldKeyPressesOnce) {
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    const auto focusBecomes = [&](HWND expected) {
        return WaitUntil([&] { return program.GuiThreadInfo().hwndFocus == expected; }, 5000);
    };
    ASSERT_TRUE(ComesToFront(parts.form));
    ASSERT_TRUE(focusBecomes(parts.pages));
    struct Case {
        WORD key;
        const char* name;
        int button;  // reached from the page control by Shift+Tab
    } const cases[] = {{VK_RETURN, "Enter", 7}, {VK_SPACE, "Space", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " held");
        ASSERT_TRUE(PressKey(parts.form, VK_TAB, {VK_SHIFT}));
        ASSERT_TRUE(focusBecomes(parts.buttons[c.button]));
        probe_.ClearRecords();
        ASSERT_TRUE(HoldKey(parts.form, c.key, 6));
        EXPECT_TRUE(probe_.WaitFor(kCatalogue[c.button].targetPath));
        EXPECT_TRUE(program.WaitUntilSettled());
        EXPECT_TRUE(program.ErrorBoxes().empty()) << ErrorBoxMessage(program.ErrorBoxes().front());
        EXPECT_EQ(probe_.RecordsOnceNoneIsRunning().size(), 1u);
        for (HWND box : program.ErrorBoxes()) PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return program.ErrorBoxes().empty(); }));
    }
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

TEST_F(MainWindow, PressWritesTheDocumentAndStartsTheAssociatedProgram) {
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    for (int n : {1, 5, 8}) {
        const CatalogueEntry& entry = kCatalogue[n - 1];
        PostMessageA(parts.buttons[n - 1], BM_CLICK, 0, 0);
        const auto seen = probe_.WaitFor(entry.targetPath);
        ASSERT_TRUE(seen) << entry.targetPath;
        const auto written = ReadWholeFile(entry.targetPath);
        ASSERT_TRUE(written);
        EXPECT_EQ(seen->size, written->size());
        EXPECT_GT(written->size(), 10000u);
        EXPECT_EQ(seen->showWindow, SW_RESTORE);
    }
    EXPECT_EQ(program.CloseAndWait(), 0u);
    EXPECT_TRUE(PathExists(kCatalogue[0].targetPath)) << "documents stay after the program ends";
}

TEST_F(MainWindow, FailedPressShowsOneErrorBoxAndTheWindowCarriesOn) {
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    const CatalogueEntry& locked = kCatalogue[1];
    UniqueHandle holder = HeldOpenCopy(locked);
    ASSERT_TRUE(holder);

    PostMessageA(parts.buttons[1], BM_CLICK, 0, 0);
    HWND box = program.WaitForErrorBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(program.WaitUntilSettled());
    EXPECT_EQ(program.ErrorBoxes().size(), 1u);
    EXPECT_EQ(WindowText(box), "Kavertin");
    EXPECT_EQ(GetWindow(box, GW_OWNER), program.ApplicationWindow());
    std::vector<std::string> texts;
    bool stopIcon = false;
    for (HWND item = GetWindow(box, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        if (ClassOf(item) != "Static") continue;
        if ((GetWindowLongA(item, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            stopIcon = true;
        else
            texts.push_back(WindowText(item));
    }
    EXPECT_TRUE(stopIcon);
    EXPECT_EQ(texts, std::vector<std::string>{std::string("Cannot create file ") + locked.targetPath + "."});
    EXPECT_FALSE(IsWindowEnabled(parts.form)) << "the main window takes no input meanwhile";
    EXPECT_TRUE(probe_.Records().empty());

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return program.ErrorBoxes().empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(parts.form) != 0; }));
    EXPECT_TRUE(WaitUntil([&] { return program.GuiThreadInfo().hwndActive == parts.form; }));
    EXPECT_TRUE(WaitUntil([&] { return program.GuiThreadInfo().hwndFocus == parts.buttons[1]; }))
        << "the focus goes back to the pressed button";
    holder.Close();
    EXPECT_EQ(ReadWholeFile(locked.targetPath), kHeldCopy);

    PostMessageA(parts.buttons[0], BM_CLICK, 0, 0);
    EXPECT_TRUE(probe_.WaitFor(kCatalogue[0].targetPath)) << "another button works at once";
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

// A second failure while the box of the first is open waits for that box
// to be closed, and is not stacked on it.
TEST_F(MainWindow, OneErrorBoxAtATime) {
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_EQ(parts.buttons.size(), 8u);
    const int held[] = {1, 2};
    std::vector<UniqueHandle> holders;
    for (int n : held) {
        holders.push_back(HeldOpenCopy(kCatalogue[n]));
        ASSERT_TRUE(holders.back());
    }
    // The second press is handled while the first one's box is open.
    for (int n : held) PostMessageA(parts.buttons[n], BM_CLICK, 0, 0);
    for (int n : held) {
        SCOPED_TRACE("Button" + std::to_string(n + 1));
        HWND box = program.WaitForErrorBox();
        ASSERT_TRUE(box);
        EXPECT_TRUE(program.WaitUntilSettled());
        EXPECT_EQ(program.ErrorBoxes().size(), 1u);
        EXPECT_EQ(ErrorBoxMessage(box), std::string("Cannot create file ") + kCatalogue[n].targetPath + ".");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }
    EXPECT_TRUE(program.WaitUntilSettled());
    EXPECT_TRUE(program.ErrorBoxes().empty());
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(parts.form) != 0; }));
    EXPECT_TRUE(probe_.Records().empty());
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

HWND FocusOf(const RunningProgram& program) { return program.GuiThreadInfo().hwndFocus; }

// With our window in front, Tab twice moves the focus from the page control
// to Button2, as a user moves it.
void TabToTheSecondButton(const RunningProgram& program, const MainWindowParts& parts) {
    ASSERT_EQ(parts.buttons.size(), 8u);
    ASSERT_TRUE(ComesToFront(parts.form));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(program) == parts.pages; }, 5000));
    ASSERT_TRUE(PressKey(parts.form, VK_TAB));
    ASSERT_TRUE(PressKey(parts.form, VK_TAB));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(program) == parts.buttons[1]; }, 5000));
}

// Another program's window is open behind ours. When the error box goes,
// activation must come back to our window, not to that one: the box's
// owner has to be enabled again before the box is destroyed.
TEST_F(MainWindow, AfterAFailedKeyboardPressOurWindowIsInFrontWithTheFocusOnTheButton) {
    OtherProgramWindow other;
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_NO_FATAL_FAILURE(TabToTheSecondButton(program, parts));
    const CatalogueEntry& locked = kCatalogue[1];
    UniqueHandle holder = HeldOpenCopy(locked);
    ASSERT_TRUE(holder);

    ASSERT_TRUE(PressKey(parts.form, VK_SPACE));
    HWND box = program.WaitForErrorBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(PressKey(box, VK_RETURN));  // OK, which has the box's focus
    ASSERT_TRUE(WaitUntil([&] { return program.ErrorBoxes().empty(); }));

    EXPECT_TRUE(ComesToFront(parts.form));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == parts.buttons[1]; }))
        << "the focus goes back to the pressed button";
    EXPECT_TRUE(probe_.Records().empty());
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

// Windows takes the focus away from a form's control when the form is
// disabled, before the form is deactivated; the form must still know which
// control had it.
TEST_F(MainWindow, FocusTakenAwayBeforeTheFormIsDeactivatedStillComesBackToTheButton) {
    OtherProgramWindow other;
    RunningProgram program(gProgram);
    MainWindowParts parts(program.WaitForVisibleMainWindow());
    ASSERT_NO_FATAL_FAILURE(TabToTheSecondButton(program, parts));

    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), program.ThreadId(), TRUE));
    SetFocus(nullptr);
    AttachThreadInput(GetCurrentThreadId(), program.ThreadId(), FALSE);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(program) == nullptr; }, 5000)) << "the focus was not taken away";

    SetForegroundWindow(other.Handle());
    ASSERT_TRUE(ComesToFront(other.Handle(), 5000));
    // The foreground moves at once; the program's thread takes in its
    // deactivation when it next reads its queue. Activated again before
    // that, it would never have been deactivated at all, and there would
    // be nothing to come back from.
    ASSERT_TRUE(WaitUntil([&] { return program.GuiThreadInfo().hwndActive != parts.form; }, 5000))
        << "the program did not take in its deactivation";
    SetForegroundWindow(parts.form);
    ASSERT_TRUE(ComesToFront(parts.form, 5000));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == parts.buttons[1]; }, 5000))
        << "the focus came back to " << ClassOf(FocusOf(program));
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

// A copy of the program in a folder of its own, under a name of its own
// (for which Wine's load order is set), removed again afterwards.
class ProgramCopy {
public:
    ProgramCopy(const std::string& folder, const std::string& name, const std::string& program = gProgram)
        : folder_(folder), path_(folder + "\\" + name) {
        RemoveFolder(folder_);
        if (!CreateDirectoryA(folder_.c_str(), nullptr) || !CopyFileA(program.c_str(), path_.c_str(), FALSE))
            throw std::runtime_error("cannot copy the program to " + path_);
    }
    ~ProgramCopy() { RemoveFolder(folder_); }
    const std::string& Path() const { return path_; }
    std::string Beside(const std::string& name) const { return folder_ + "\\" + name; }

private:
    std::string folder_, path_;
};

// A DLL that a system library loads by name comes from the system folder
// only: Wine's common controls load uxtheme.dll by name as their controls
// are made and painted. With Windows' search order set for it, a copy
// beside the program would be found first, were the program's DLL search
// not restricted to the system folder.
TEST_F(MainWindow, ADllThatTheCommonControlsLoadByNameIsNeverTakenFromBesideTheProgram) {
    const ProgramCopy downloaded("c:\\Downloads", "KavertinDownloaded.exe");
    ASSERT_TRUE(CopyFileA(gPlantedLibrary.c_str(), downloaded.Beside("uxtheme.dll").c_str(), FALSE));
    const std::string record = downloaded.Beside("planted-dll-was-loaded.txt");
    {
        // As Windows searches: the program's own folder before the system's.
        const ScopedDllOverride loadOrder("KavertinDownloaded.exe", "uxtheme", "n,b");
        const ScopedEnvironment recordPath("KAV_PLANTED_RECORD", record);
        RunningProgram program(downloaded.Path());
        MainWindowParts parts(program.WaitForVisibleMainWindow());
        // In front and settled, its buttons and tab painted: the controls
        // have made their theme calls.
        const bool cameUp = parts.buttons.size() == 8 && ComesToFront(parts.form) && program.WaitUntilSettled();
        EXPECT_FALSE(PathExists(record)) << "the uxtheme.dll beside the program was loaded";
        ASSERT_TRUE(cameUp) << "the program did not come up";
        PostMessageA(parts.buttons[0], BM_CLICK, 0, 0);
        EXPECT_TRUE(probe_.WaitFor(kCatalogue[0].targetPath)) << "a press still opens the document";
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
    EXPECT_FALSE(PathExists(record)) << "the uxtheme.dll beside the program was loaded";
}

// Where the program's DLL search is not restricted to the system folder
// (systems without SetDefaultDllDirectories, and Vista, where the program
// does not call it), the program's own folder stays first in the search,
// also for what system libraries load by name later. The fallback loads
// those from the system folder first, and a load by name then finds that
// copy. Seen with a DLL planted beside a program that, like a system
// library, asks for it by name, on each Windows version as Wine reports it.
TEST_F(MainWindow, WhereTheSearchIsNotRestrictedTheFallbackLoadsTheSystemsCopyFirst) {
    const ProgramCopy copy("c:\\Fallback", "FallbackSearch.exe", gFallbackProgram);
    const struct {
        const char* dll;
        const char* windows;  // as Wine reports it to the program
        const char* mode;
        DWORD status;
        const char* what;
    } cases[] = {
        {"version", "win7", "", 1, "without the fallback, the copy beside the program is loaded, as Windows would"},
        {"version", "win7", "preload", 0, "with it, the system folder's"},
        {"msimg32", "win7", "restrict", 0, "restricted as the program restricts it: the system folder's only"},
        {"version", "vista", "restrict", 0, "on Vista, restricting takes the fallback: the system folder's copy first"},
        {"msimg32", "vista", "restrict", 1,
         "on Vista the default directories are not set: a DLL outside the fallback's list is still found beside the program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dll) + " on " + c.windows + " " + c.mode);
        const std::string dll = std::string(c.dll) + ".dll";
        ASSERT_TRUE(CopyFileA(gPlantedLibrary.c_str(), copy.Beside(dll).c_str(), FALSE));
        const ScopedDllOverride loadOrder("FallbackSearch.exe", c.dll, "n,b");
        const ScopedWindowsVersion version("FallbackSearch.exe", c.windows);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        std::string commandLine = "\"" + copy.Path() + "\" " + dll + " " + c.mode;
        ASSERT_TRUE(CreateProcessA(copy.Path().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &started));
        const UniqueHandle process(started.hProcess), thread(started.hThread);
        ASSERT_EQ(WaitForSingleObject(process.Get(), 20000), WAIT_OBJECT_0);
        DWORD status = 2;
        GetExitCodeProcess(process.Get(), &status);
        EXPECT_EQ(status, c.status) << c.what;
    }
}

// A failure before the main window exists: no common controls at all.
TEST_F(MainWindow, StartUpFailureBeforeTheFormIsShownAndTheExitStatusIsStillZero) {
    const ProgramCopy bare("c:\\Bare", "Kavertin.NoControls.exe");
    const ScopedDllOverride disabled("Kavertin.NoControls.exe", "comctl32", "");
    RunningProgram program(bare.Path());
    HWND box = program.WaitForErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(box), "Kavertin");
    EXPECT_EQ(ErrorBoxMessage(box), "The common controls cannot be loaded.");
    EXPECT_EQ(program.MainWindow(), nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(MainWindow, WorkingFolderExistsOnceTheWindowIsShownWithoutAnyPress) {
    ASSERT_FALSE(PathExists(kWorkingFolder));
    RunningProgram program(gProgram);
    ASSERT_TRUE(program.WaitForVisibleMainWindow());
    EXPECT_TRUE(FolderExists(kWorkingFolder));
    EXPECT_EQ(program.CloseAndWait(), 0u);
    EXPECT_TRUE(FolderExists(kWorkingFolder));
}

TEST_F(MainWindow, StartUpFailureIsShownAndTheExitStatusIsStillZero) {
    RunningProgram program(gBrokenProgram);
    HWND box = program.WaitForErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(box), "Broken_description");
    EXPECT_EQ(ErrorBoxMessage(box).rfind("Invalid window description, line ", 0), 0u)
        << ErrorBoxMessage(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments =
        TestArguments(argc, argv, {"PROGRAM", "COVER", "BROKEN_PROGRAM", "PLANTED_DLL", "FALLBACK_SEARCH"});
    gProgram = arguments[0];
    gCover = arguments[1];
    gBrokenProgram = arguments[2];
    gPlantedLibrary = arguments[3];
    gFallbackProgram = arguments[4];
    return RUN_ALL_TESTS();
}
