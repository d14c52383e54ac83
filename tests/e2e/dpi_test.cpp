// The real program on screens of 96, 120 and 144 pixels per inch, set in the
// prefix's registry as a user sets it. Arguments: the program file, the cover,
// and the folder where the cover is saved as each screen showed it (for the
// lettering's OCR check, tests/e2e/cover_lettering.py).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "platform/graphics/Jpeg.h"
#include "tests/e2e/CoverOnScreen.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/support/CleanWorkingFolder.h"
#include "tests/support/TestArguments.h"
#include "tests/support/TestFiles.h"

namespace {

std::string gProgram, gCover, gCaptureFolder;

// Design lengths at dpi, rounded to the nearest pixel, halves away from zero.
int Scaled(int length, int dpi) { return (length * dpi * 2 + 96) / (96 * 2); }

void SetScreenDpi(DWORD dpi) {
    const struct {
        HKEY root;
        const char* path;
    } keys[] = {{HKEY_CURRENT_USER, "Control Panel\\Desktop"},
                {HKEY_CURRENT_CONFIG, "Software\\Fonts"}};
    for (const auto& key : keys) {
        HKEY opened;
        ASSERT_EQ(RegCreateKeyExA(key.root, key.path, 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(opened, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
        RegCloseKey(opened);
    }
}

RECT Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }


// Rows of a button's face that hold dark caption pixels, once the button
// is wholly on the screen: its face's corner shows the face colour, and two
// captures a moment apart are alike (Wine copies a window's surface to the
// screen in parts, so a capture may hold only some of the caption).
int CaptionInkHeight(HWND button) {
    RECT area;
    GetWindowRect(button, &area);
    InflateRect(&area, -3, -3);
    const std::uint32_t faceRgb = SystemColorRgb(COLOR_BTNFACE);
    std::vector<std::uint32_t> pixels, previous;
    EXPECT_TRUE(WaitUntil([&] {
        previous = pixels;
        pixels = CaptureScreen(area);
        return pixels[0] == faceRgb && pixels == previous;
    }, 10000)) << "the button's face was not painted, or did not settle";
    const int width = area.right - area.left, height = area.bottom - area.top;
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[y * width + x];
            if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 3 * 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

class ScreenDpi : public CleanWorkingFolder {
protected:
    void TearDown() override {
        SetScreenDpi(96);
        CleanWorkingFolder::TearDown();
    }
};

TEST_F(ScreenDpi, WindowIsTheDesignScaledByDpiOver96) {
    TJPEGImage cover;
    const auto jpeg = ReadWholeFile(gCover);
    ASSERT_TRUE(jpeg);
    cover.LoadFromMemory(jpeg->data(), jpeg->size());

    int tabHeightAt96 = 0, inkAt96 = 0;
    for (int dpi : {96, 120, 144}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        SetScreenDpi(dpi);
        RunningProgram program(gProgram);
        const MainWindowParts parts(program.WaitForVisibleMainWindow());
        ASSERT_TRUE(parts.form);
        const HWND form = parts.form, pages = parts.pages, sheet = parts.sheet;
        const auto& buttons = parts.buttons;
        ASSERT_EQ(buttons.size(), 8u);

        RECT frame, client;
        GetWindowRect(form, &frame);
        GetClientRect(form, &client);
        EXPECT_EQ(frame.left, Scaled(227, dpi));
        EXPECT_EQ(frame.top, Scaled(285, dpi));
        EXPECT_EQ(client.right, Scaled(477, dpi));
        EXPECT_EQ(client.bottom, Scaled(331, dpi));
        const RECT expectedPages = Rect(Scaled(8, dpi), Scaled(8, dpi), Scaled(457, dpi), Scaled(313, dpi));
        EXPECT_TRUE(SameRect(RectInParent(pages), expectedPages)) << Describe(RectInParent(pages));
        for (int n = 1; n <= 8; ++n) {
            const RECT expected = Rect(Scaled(8, dpi), Scaled(16 + 32 * (n - 1), dpi), Scaled(257, dpi), Scaled(25, dpi));
            EXPECT_TRUE(SameRect(RectInParent(buttons[n - 1]), expected))
                << "Button" << n << " " << Describe(RectInParent(buttons[n - 1]));
        }

        // The fonts grow with the screen: the tab row and the captions' ink.
        const int tabHeight = RectInParent(sheet).top;
        const int ink = CaptionInkHeight(buttons[0]);
        if (dpi == 96) {
            tabHeightAt96 = tabHeight;
            inkAt96 = ink;
            EXPECT_GT(ink, 4);
        } else {
            EXPECT_GT(tabHeight, tabHeightAt96);
            EXPECT_GE(ink * 96, inkAt96 * dpi * 85 / 100) << ink << " rows against " << inkAt96;
        }

        // The cover fills the scaled box by the proportional rule, once
        // scaled nearest-neighbour from the picture itself.
        POINT origin{Scaled(288, dpi), Scaled(16, dpi)};
        ClientToScreen(sheet, &origin);
        const RECT box{origin.x, origin.y, origin.x + Scaled(153, dpi), origin.y + Scaled(217, dpi)};
        const CoverOnScreen drawn = CaptureCover(cover, box, SystemColorRgb(COLOR_BTNFACE));
        EXPECT_EQ(drawn.wrongPixels, 0) << "drawn " << drawn.drawnWidth << " x " << drawn.drawnHeight << ": "
                                        << drawn.differences;
        SaveDrawnPicture(drawn, gCaptureFolder + "\\cover-" + std::to_string(dpi) + "dpi.ppm");
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
}

// A laptop's 1366 x 768 screen. At 96 dpi the window stands where it was
// designed to; at 120 dpi the scaled design position would put its frame's
// bottom below the screen, so the frame is moved up inside the screen (a
// desktop of Wine's has no taskbar: its work area is the whole screen), at
// its scaled size.
//
// Wine 8 takes a virtual desktop's size as the monitor of every desktop of
// the session: after this test the test screen itself would report 1366 x
// 768 until the Wine services restart, and the window would move on it too
// (seen: the next run's frame at 120 dpi moved up to y = 324). So it runs in
// a session of its own (tests/e2e/laptop_screen.sh), which says so with
// KAV_LAPTOP_SCREEN=1.
TEST_F(ScreenDpi, OnALaptopScreenTheScaledWindowIsMovedInsideIt) {
    if (!std::getenv("KAV_LAPTOP_SCREEN"))
        GTEST_SKIP() << "not run: a Wine desktop of 1366 x 768 changes the monitor of the whole Wine session, "
                        "and the later tests would see it; tests/e2e/laptop_screen.sh runs it in a session of its own";
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        SetScreenDpi(dpi);
        // A desktop of its own each time: Wine ends a desktop once its last
        // window has gone, and a program started while it ends may wait
        // for it.
        const VirtualScreen laptop("Laptop1366x768at" + std::to_string(dpi), 1366, 768);
        RunningProgram program(gProgram, SW_SHOWNORMAL, &laptop);
        HWND form = program.WaitForVisibleMainWindow();
        ASSERT_TRUE(form) << "the window was not shown on the laptop's screen; "
                          << (program.HasExited() ? "the program has ended" : "the program runs")
                          << "; its windows there: " << program.TopLevelWindows("TForm1").size() << " forms, "
                          << program.TopLevelWindows("TApplication").size() << " application windows, "
                          << program.ErrorBoxes().size() << " error boxes";
        RECT frame, client;
        GetWindowRect(form, &frame);
        GetClientRect(form, &client);
        EXPECT_EQ(client.right, Scaled(477, dpi));
        EXPECT_EQ(client.bottom, Scaled(331, dpi));
        const int frameHeight = frame.bottom - frame.top;
        if (dpi == 96) {
            EXPECT_EQ(frame.left, 227);
            EXPECT_EQ(frame.top, 285);
        } else {
            ASSERT_GT(Scaled(285, dpi) + frameHeight, 768) << "the design position fits: nothing to show";
            EXPECT_EQ(frame.left, Scaled(227, dpi)) << "nothing reaches past the right";
            EXPECT_EQ(frame.bottom, 768) << "moved up by the least that brings it in: " << Describe(frame);
        }
        EXPECT_GE(frame.top, 0) << Describe(frame);
        EXPECT_LE(frame.right, 1366) << Describe(frame);
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Measure in the screen's own pixels, as the program lays itself out.
    SetProcessDPIAware();
    const auto arguments = TestArguments(argc, argv, {"PROGRAM", "COVER", "CAPTURE_FOLDER"});
    gProgram = arguments[0];
    gCover = arguments[1];
    gCaptureFolder = arguments[2];
    // Only this run's captures: none left from an earlier one.
    RemoveFolder(gCaptureFolder);
    CreateDirectoryA(gCaptureFolder.c_str(), nullptr);
    return RUN_ALL_TESTS();
}
