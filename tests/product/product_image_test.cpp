// The shipped program file: a 32-bit GUI program whose resources are the
// eight documents byte for byte, the icon and the window description, and
// nothing else (no manifest, no version block).
// Arguments: the program file, then the eight document files in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/CompoundFile.h"
#include "tests/support/TestArguments.h"
#include "tests/support/TestFiles.h"

namespace {

std::vector<std::string> gArguments;

const std::string& ProgramFile() { return gArguments.at(0); }

class ProgramImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = LoadLibraryExA(ProgramFile().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << ProgramFile() << ": " << GetLastError();
    }
    static void TearDownTestSuite() { FreeLibrary(module_); }

    static HMODULE module_;
};
HMODULE ProgramImage::module_ = nullptr;

std::string NameText(const char* name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
}

BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR list) {
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(NameText(type));
    return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(NameText(name));
    return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
    return TRUE;
}

std::vector<std::string> ResourceTypes(HMODULE module) {
    std::vector<std::string> types;
    EnumResourceTypesA(module, CollectType, reinterpret_cast<LONG_PTR>(&types));
    return types;
}

std::vector<std::string> ResourceNames(HMODULE module, const char* type) {
    std::vector<std::string> names;
    EnumResourceNamesA(module, type, CollectName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

std::vector<WORD> ResourceLanguages(HMODULE module, const char* type, const char* name) {
    std::vector<WORD> languages;
    EnumResourceLanguagesA(module, type, name, CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

TEST(ProgramHeaders, IsA32BitGuiProgram) {
    const auto image = ReadWholeFile(ProgramFile());
    ASSERT_TRUE(image && image->size() > 0x200);
    const auto* bytes = reinterpret_cast<const unsigned char*>(image->data());
    const auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    ASSERT_EQ(image->substr(0, 2), "MZ");
    const std::size_t pe = u16(0x3C);
    ASSERT_EQ(image->substr(pe, 4), std::string("PE\0\0", 4));
    EXPECT_EQ(u16(pe + 4), IMAGE_FILE_MACHINE_I386);
    const std::size_t optional = pe + 24;
    EXPECT_EQ(u16(optional), IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(u16(optional + 68), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// The DLLs named in the import table, read from the file itself.
std::vector<std::string> ImportedDlls(const std::string& image) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
    const auto u16 = [&](std::size_t at) -> std::uint32_t { return bytes[at] | bytes[at + 1] << 8; };
    const auto u32 = [&](std::size_t at) -> std::uint32_t { return u16(at) | u16(at + 2) << 16; };
    const std::size_t pe = u16(0x3C), optional = pe + 24;
    const std::size_t sections = optional + u16(pe + 20);
    const auto fileOffset = [&](std::uint32_t rva) -> std::size_t {
        for (std::uint32_t i = 0; i < u16(pe + 6); ++i) {
            const std::size_t section = sections + 40 * i;
            const std::uint32_t start = u32(section + 12), size = u32(section + 8);
            if (rva >= start && rva < start + size) return rva - start + u32(section + 20);
        }
        return 0;
    };
    std::vector<std::string> dlls;
    // PE32: the import directory is the second data directory, at 96 + 8.
    for (std::size_t at = fileOffset(u32(optional + 104)); at && u32(at + 12); at += 20)
        dlls.emplace_back(image.c_str() + fileOffset(u32(at + 12)));
    return dlls;
}

// Windows looks for every DLL that is no KnownDLL in the program's own
// folder first, where anyone may have dropped one: only the system's own
// core DLLs, present on every Windows since XP, are imported. The common
// controls, which are no KnownDLL, are loaded from the system folder by full
// path; COM and the shell are loaded the same way at the first press, which
// keeps them out of start-up. (Where Windows lacks SetDefaultDllDirectories,
// the DLLs that those load by name are loaded from the system folder at
// start-up: see platform/core/SystemLibraries.h.)
TEST(ProgramHeaders, ImportsOnlyKnownDllsOfEveryWindowsSinceXp) {
    const auto image = ReadWholeFile(ProgramFile());
    ASSERT_TRUE(image);
    const auto dlls = ImportedDlls(*image);
    EXPECT_GE(dlls.size(), 3u);
    const char* const known[] = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"};
    for (std::string dll : dlls) {
        CharLowerBuffA(dll.data(), static_cast<DWORD>(dll.size()));
        EXPECT_NE(std::find(std::begin(known), std::end(known), dll), std::end(known)) << dll;
    }
}

TEST_F(ProgramImage, CarriesTheEightDocumentsByteForByte) {
    const std::vector<std::string> expectedNames = {"DOC1", "DOC2", "DOC3", "DOC4",
                                                    "DOC5", "DOC6", "DOC7", "DOC8"};
    EXPECT_EQ(ResourceNames(module_, "FILE"), expectedNames);
    for (std::size_t i = 0; i < expectedNames.size(); ++i) {
        const char* name = expectedNames[i].c_str();
        SCOPED_TRACE(name);
        EXPECT_EQ(ResourceLanguages(module_, "FILE", name), std::vector<WORD>{0});
        HRSRC resource = FindResourceA(module_, name, "FILE");
        ASSERT_NE(resource, nullptr);
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, resource)));
        const std::string stored(data, SizeofResource(module_, resource));
        EXPECT_EQ(stored, ReadWholeFile(gArguments.at(1 + i)).value_or("(unreadable source)"));
        EXPECT_EQ(CheckWordCompoundFile(reinterpret_cast<const unsigned char*>(stored.data()),
                                        stored.size()),
                  "");
    }
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(ProgramImage, IconIsOne32By32ImageInSixteenColours) {
    HRSRC group = FindResourceA(module_, "MAINICON", RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* header = static_cast<const WORD*>(LockResource(LoadResource(module_, group)));
    ASSERT_EQ(header[2], 1) << "images in the icon";
    const auto* entry = reinterpret_cast<const IconGroupEntry*>(header + 3);
    EXPECT_EQ(entry->width, 32);
    EXPECT_EQ(entry->height, 32);
    EXPECT_EQ(entry->colorCount, 16);
    HRSRC image = FindResourceA(module_, MAKEINTRESOURCEA(entry->id), RT_ICON);
    ASSERT_NE(image, nullptr);
    const auto* bitmap = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module_, image)));
    EXPECT_EQ(bitmap->biWidth, 32);
    EXPECT_EQ(bitmap->biHeight, 64);  // the image and its mask
    EXPECT_EQ(bitmap->biBitCount, 4);
}

TEST_F(ProgramImage, WindowDescriptionIsStoredUnderTheFormsClassName) {
    HRSRC description = FindResourceA(module_, "TFORM1", RT_RCDATA);
    ASSERT_NE(description, nullptr);
    const std::string text(static_cast<const char*>(LockResource(LoadResource(module_, description))),
                           SizeofResource(module_, description));
    EXPECT_EQ(text.rfind("object Form1: TForm1", 0), 0u);
    EXPECT_NE(text.find("Caption = '\xD0\xA2\xD0\xB0\xD1\x80"), std::string::npos) << "UTF-8 captions";
}

TEST_F(ProgramImage, HasNoNamedResourceTypeButFileAndNoManifestOrVersion) {
    for (const std::string& type : ResourceTypes(module_)) {
        if (type[0] != '#') {
            EXPECT_EQ(type, "FILE");
        }
        EXPECT_NE(type, "#" + std::to_string(reinterpret_cast<ULONG_PTR>(RT_MANIFEST)));
        EXPECT_NE(type, "#" + std::to_string(reinterpret_cast<ULONG_PTR>(RT_VERSION)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names = NumberedNames("DOC", 8);
    names.insert(names.begin(), "PROGRAM");
    gArguments = TestArguments(argc, argv, names);
    return RUN_ALL_TESTS();
}
