// The window layer's pure rules, as tables of cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Dpi.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Image.h"
#include "platform/description/FormDescription.h"
#include "platform/ui/FormReader.h"
#include "platform/ui/Form.h"
#include "platform/graphics/ImageScaling.h"
#include "platform/graphics/Jpeg.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/Placement.h"
#include "platform/ui/ThreadWindows.h"

namespace {

TEST(ApplicationTitle, FileNameUpToItsFirstDotWithTheRestInLowerCase) {
    struct Case {
        const char* path;
        const char* title;
    } const cases[] = {
        {"C:\\Program Files\\Kavertin\\Kavertin.exe", "Kavertin"},
        {"c:\\x\\MyHandBook.Test.EXE", "Myhandbook"},
        {"Z:\\a.b\\NoDotsHere", "Nodotshere"},
        {"c:\\dir\\lower.exe", "lower"},
        {"c:\\dir\\.hidden.exe", ""},
        {"c:\\dir\\X.exe", "X"},
        {"ABC.exe", "Abc"},
        // Windows-1251: lower-cased by the code page, the first letter kept.
        {"c:\\\xCD\xC0\xCB\xCE\xC3.exe", "\xCD\xE0\xEB\xEE\xE3"},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

TEST(ErrorBoxText, FullStopOnlyAfterBytesAboveTheFullStop) {
    struct Case {
        const char* message;
        const char* shown;
    } const cases[] = {
        {"Stream write error", "Stream write error."},
        {"Resource DOC1 not found", "Resource DOC1 not found."},
        {"Code 7", "Code 7."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"(see above)", "(see above)"},
        {"trailing space ", "trailing space "},
        {"dash-", "dash-"},  // '-' is below '.'
        {"slash/", "slash/."},
        {"", ""},
        {"\xD4\xE0\xE9\xEB", "\xD4\xE0\xE9\xEB."},  // a Cyrillic letter counts as above
    };
    for (const Case& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
}

TEST(ProportionalScaling, FitsLargePicturesAndLeavesSmallOnes) {
    struct Case {
        Size picture, box, drawn;
    } const cases[] = {
        {{355, 497}, {153, 217}, {153, 214}},  // the cover: 217 x r truncates to 155 > 153
        {{100, 50}, {153, 217}, {100, 50}},    // fits: its own size
        {{153, 217}, {153, 217}, {153, 217}},
        {{400, 100}, {153, 217}, {153, 38}},   // wide: width leads
        {{400, 390}, {200, 100}, {102, 100}},  // wide, but then too tall
        {{300, 300}, {153, 217}, {153, 153}},  // square: height leads, then too wide
        {{100, 400}, {153, 217}, {54, 217}},   // tall
        {{1, 1000}, {153, 217}, {0, 217}},
    };
    for (const Case& c : cases) {
        const Size drawn = ProportionalSize(c.picture, c.box);
        EXPECT_TRUE(drawn == c.drawn) << c.picture.width << "x" << c.picture.height << " -> "
                                      << drawn.width << "x" << drawn.height;
    }
}

TEST(DpiScaling, DesignLengthsRoundToTheNearestPixel) {
    struct Case {
        int design, dpi, screen;
    } const cases[] = {
        {477, 96, 477}, {227, 96, 227}, {-11, 96, -11},
        {477, 120, 596}, {331, 120, 414}, {257, 120, 321}, {25, 120, 31}, {-11, 120, -14},
        {477, 144, 716}, {331, 144, 497}, {25, 144, 38}, {153, 144, 230}, {-11, 144, -17},
        {217, 192, 434},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleToScreen(c.design, c.dpi), c.screen) << c.design << " at " << c.dpi;
}

TEST(Placement, AFrameReachingPastTheWorkAreaMovesInAtItsSize) {
    const RECT laptop{0, 0, 1366, 728};  // 1366 x 768 less a 40-pixel taskbar
    struct Case {
        const char* what;
        RECT frame, area, moved;
    } const cases[] = {
        {"inside: left as it is", {284, 356, 886, 800}, {0, 0, 1600, 1200}, {284, 356, 886, 800}},
        {"past the bottom: up", {284, 356, 886, 800}, laptop, {284, 284, 886, 728}},
        {"past the right and bottom", {1000, 600, 1602, 1044}, laptop, {764, 284, 1366, 728}},
        {"above and left of it: down and right", {-50, -20, 552, 424}, laptop, {0, 0, 602, 444}},
        {"taller than the area: its top on the area's", {100, 100, 700, 900}, laptop, {100, 0, 700, 800}},
        {"on a second monitor", {1700, 900, 2302, 1344}, {1366, 0, 3286, 1040}, {1700, 596, 2302, 1040}},
    };
    for (const Case& c : cases) {
        const RECT moved = MovedInside(c.frame, c.area);
        EXPECT_TRUE(EqualRect(&moved, &c.moved))
            << c.what << ": (" << moved.left << "," << moved.top << ")-(" << moved.right << "," << moved.bottom << ")";
    }
}

TEST(NearestNeighbour, EachPixelTakesTheSourcePixelUnderItsCentre) {
    // A 4 x 2 source numbered by position.
    const std::vector<std::uint32_t> source = {0, 1, 2, 3, 10, 11, 12, 13};
    const auto scaled = [&source](Size to) {
        return ScaleNearest({4, 2}, to, [&source](int x, int y) { return source[y * 4 + x]; });
    };
    EXPECT_EQ(scaled({2, 1}), (std::vector<std::uint32_t>{11, 13}));
    EXPECT_EQ(scaled({8, 2}), (std::vector<std::uint32_t>{0, 0, 1, 1, 2, 2, 3, 3, 10, 10, 11, 11, 12, 12, 13, 13}));
    EXPECT_EQ(scaled({3, 1}), (std::vector<std::uint32_t>{10, 12, 13}));
    EXPECT_EQ(scaled({4, 2}), source);
}

TEST(NearestNeighbour, TargetsTooLargeToHoldAreRefusedBeforeAnyAllocation) {
    // 65536 x 65536 is 2^32 pixels: a 32-bit size_t count wraps to 0.
    struct Case {
        Size to;
        bool drawable;
    } const cases[] = {
        {{153, 214}, true},        {{8192, 4096}, true},   {{8192, 4097}, false},
        {{65536, 65536}, false},   {{100000, 100000}, false}, {{1, 1 << 26}, false},
        {{0, 100000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.width) + "x" + std::to_string(c.to.height));
        EXPECT_EQ(CanBeDrawn(c.to), c.drawable);
        const auto scale = [&] { return ScaleNearest({4, 2}, c.to, [](int, int) { return 0u; }); };
        if (c.drawable) {
            EXPECT_EQ(scale().size(), static_cast<std::size_t>(c.to.width) * c.to.height);
        } else {
            EXPECT_THROW(scale(), Exception);
        }
    }
}

// A form of its own, read from text, without windows.
class DescribedForm : public TForm {
public:
    DescribedForm() : TForm(nullptr) {}
    std::string ClassName() const override { return "TDescribedForm"; }

    // The failure's message, or "" when the description was read.
    std::string Read(const std::string& text) {
        try {
            FormReader(*this, kDesignDpi).Read(ParseFormDescription(text));
        } catch (const Exception& failure) {
            return failure.Message();
        }
        return "";
    }
};

TEST(FormReading, PictureBoxTooLargeToDrawFailsAtItsLine) {
    struct Case {
        const char* size;
        const char* stretch;
        const char* message;
    } const cases[] = {
        {"Width = 65536\n    Height = 65536", "True", "Invalid window description, line 2: Image1 is too large to be drawn"},
        {"Width = 100000\n    Height = 400", "False", "Invalid window description, line 2: Image1 is too large to be drawn"},
        {"Width = 153\n    Height = 217", "True", ""},
    };
    for (const Case& c : cases) {
        DescribedForm form;
        EXPECT_EQ(form.Read(std::string("object Form1: TDescribedForm\n"
                                        "  object Image1: TImage\n"
                                        "    ") + c.size + "\n    Stretch = " + c.stretch + "\n"
                            "  end\n"
                            "  object Image2: TImage\n"
                            "  end\n"
                            "end\n"),
                  c.message)
            << c.size;
    }
}

// The system calls the enumeration back from its own frames: a failure in
// the visit must come out at the caller, not end the process.
TEST(ThreadWindows, FailureInTheVisitStopsAndReachesTheCaller) {
    std::vector<HWND> windows;
    for (int i = 0; i < 3; ++i)
        windows.push_back(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    int visited = 0;
    std::string message;
    try {
        ForEachThreadWindow(GetCurrentThreadId(), [&visited](HWND) {
            if (++visited == 2) throw Exception("stopped at the second window");
        });
    } catch (const Exception& failure) {
        message = failure.Message();
    }
    EXPECT_EQ(message, "stopped at the second window");
    EXPECT_EQ(visited, 2);

    visited = 0;
    ForEachThreadWindow(GetCurrentThreadId(), [&visited](HWND) { ++visited; });
    EXPECT_GE(visited, 3);
    for (HWND window : windows) DestroyWindow(window);
}

TEST(FormDescription, ReadsNestedObjectsAndEveryKindOfValue) {
    const auto root = ParseFormDescription(
        "object Form1: TForm1\n"
        "  Left = -227\n"
        "  Caption = 'Т''ест'#33\n"
        "  BorderIcons = [biSystemMenu, biMinimize]\n"
        "  Font.Style = []\n"
        "  Color = clBtnFace\n"
        "  object Image1: TImage\n"
        "    Picture.Data = {\n"
        "      0A54 4a\n"
        "      FF}\n"
        "  end\n"
        "end\n");
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    ASSERT_EQ(root.properties.size(), 5u);
    EXPECT_EQ(root.properties[0].second.integer, -227);
    EXPECT_EQ(root.properties[1].second.text, "Т'ест!");
    EXPECT_EQ(root.properties[2].second.items, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    EXPECT_TRUE(root.properties[3].second.items.empty());
    EXPECT_EQ(root.properties[3].second.kind, PropertyValue::Kind::Set);
    EXPECT_EQ(root.properties[4].second.text, "clBtnFace");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].line, 7);
    EXPECT_EQ(root.children[0].properties[0].first, "Picture.Data");
    EXPECT_EQ(root.children[0].properties[0].second.text, "\x0A\x54\x4A\xFF");
}

// The malformed texts that the scripts' reader is held to as well: one file
// of cases, tests/support/malformed_descriptions.tsv, whose path the suite
// gives in KAV_MALFORMED_DESCRIPTIONS. A line: the text, with \n for each
// line break, a tab, the message; lines starting with # say what the file is.
struct MalformedCase {
    std::string text;
    std::string message;
};

std::vector<MalformedCase> SharedMalformedCases() {
    const char* path = std::getenv("KAV_MALFORMED_DESCRIPTIONS");
    std::ifstream file(path ? path : "", std::ios::binary);
    std::vector<MalformedCase> cases;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        MalformedCase c{"", line.substr(tab + 1)};
        for (std::size_t at = 0; at < tab; ++at) {
            if (line[at] == '\\' && at + 1 < tab && line[at + 1] == 'n') {
                c.text += '\n';
                ++at;
            } else {
                c.text += line[at];
            }
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST(FormDescription, MalformedTextFailsNamingTheLine) {
    const std::vector<MalformedCase> cases = SharedMalformedCases();
    ASSERT_FALSE(cases.empty()) << "no cases in KAV_MALFORMED_DESCRIPTIONS ("
                                << (std::getenv("KAV_MALFORMED_DESCRIPTIONS") ? std::getenv("KAV_MALFORMED_DESCRIPTIONS") : "not set")
                                << ")";
    for (const MalformedCase& c : cases) {
        std::string message;
        try {
            ParseFormDescription(c.text);
        } catch (const Exception& failure) {
            message = failure.Message();
        }
        EXPECT_EQ(message, "Invalid window description, " + c.message) << c.text;
    }
}

TEST(JpegPicture, BytesThatAreNoPictureFailAndLeaveNoPicture) {
    const std::string cases[] = {
        "",
        "not a picture",
        std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11),  // a header cut short
        std::string("\xFF\xD8\xFF\xD9", 4),                     // start, then the end at once
    };
    for (const std::string& bytes : cases) {
        TJPEGImage picture;
        std::string message;
        try {
            picture.LoadFromMemory(bytes.data(), bytes.size());
        } catch (const Exception& failure) {
            message = failure.Message();
        }
        EXPECT_EQ(message, "JPEG error: the picture cannot be decoded") << bytes.size() << " bytes";
        EXPECT_EQ(picture.Dimensions(), (Size{0, 0}));
    }
}

}  // namespace
