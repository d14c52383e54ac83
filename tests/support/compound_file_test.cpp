// The tests' check of a Word compound file (CompoundFile.cpp) against the
// format's own rule for the allocation table, which the build's check
// (olefile) follows too: the first 109 of its sectors are listed in the
// header, the rest in a chain of DIFAT sectors. The fixtures are made here:
// a document over 7 MB needs more than 109 allocation-table sectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/CompoundFile.h"

namespace {

constexpr std::size_t kSector = 512;
constexpr std::uint32_t kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                        kDifatSector = 0xFFFFFFFC;

struct Layout {
    std::uint32_t fatSectors;       // at sectors 0, 1, ...
    std::uint32_t directorySector;  // after the allocation table and the DIFAT
};

class Bytes {
public:
    explicit Bytes(std::size_t size) : data(size, 0) {}
    void U16(std::size_t at, std::uint16_t value) { std::memcpy(&data[at], &value, 2); }
    void U32(std::size_t at, std::uint32_t value) { std::memcpy(&data[at], &value, 4); }
    static std::size_t Sector(std::uint32_t n) { return (std::size_t{n} + 1) * kSector; }
    std::vector<unsigned char> data;
};

// A compound file of version 3 whose directory, at layout.directorySector,
// holds the root and a WordDocument stream; the allocation table's sectors
// beyond the header's 109 are listed in DIFAT sectors after them.
std::vector<unsigned char> CompoundFile(const Layout& layout) {
    const std::uint32_t beyondHeader = layout.fatSectors > 109 ? layout.fatSectors - 109 : 0;
    const std::uint32_t difatSectors = (beyondHeader + 126) / 127;
    const std::uint32_t firstDifat = layout.fatSectors;
    Bytes file(Bytes::Sector(layout.directorySector + 1));
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(file.data.data(), kSignature, 8);
    file.U16(0x18, 0x3E);
    file.U16(0x1A, 3);
    file.U16(0x1C, 0xFFFE);
    file.U16(0x1E, 9);
    file.U16(0x20, 6);
    file.U32(0x2C, layout.fatSectors);
    file.U32(0x30, layout.directorySector);
    file.U32(0x38, 4096);
    file.U32(0x3C, kEndOfChain);
    file.U32(0x44, difatSectors ? firstDifat : kEndOfChain);
    file.U32(0x48, difatSectors);
    for (std::uint32_t i = 0; i < 109; ++i) file.U32(0x4C + 4 * i, i < layout.fatSectors ? i : kFree);
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        const std::size_t at = Bytes::Sector(firstDifat + d);
        for (std::uint32_t k = 0; k < 127; ++k) {
            const std::uint32_t listed = 109 + d * 127 + k;
            file.U32(at + 4 * k, listed < layout.fatSectors ? listed : kFree);
        }
        file.U32(at + 508, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    // The allocation table: every sector free but its own, the DIFAT's and
    // the directory's.
    for (std::uint32_t n = 0; n < layout.fatSectors * 128; ++n) {
        std::uint32_t value = kFree;
        if (n < layout.fatSectors) value = kFatSector;
        else if (n < firstDifat + difatSectors) value = kDifatSector;
        else if (n == layout.directorySector) value = kEndOfChain;
        file.U32(Bytes::Sector(n / 128) + 4 * (n % 128), value);
    }
    const std::size_t directory = Bytes::Sector(layout.directorySector);
    const std::u16string names[] = {u"Root Entry", u"WordDocument"};
    const unsigned char types[] = {5, 2};
    for (int e = 0; e < 2; ++e) {
        const std::size_t at = directory + 128 * e;
        for (std::size_t c = 0; c < names[e].size(); ++c) file.U16(at + 2 * c, names[e][c]);
        file.U16(at + 0x40, static_cast<std::uint16_t>(2 * (names[e].size() + 1)));
        file.data[at + 0x42] = types[e];
        file.U32(at + 0x44, kFree);
        file.U32(at + 0x48, kFree);
        file.U32(at + 0x4C, e == 0 ? 1 : kFree);
    }
    return file.data;
}

std::string Check(const std::vector<unsigned char>& file) { return CheckWordCompoundFile(file.data(), file.size()); }

TEST(CompoundFile, ReadsTheAllocationTableThroughTheDifat) {
    const struct {
        const char* what;
        Layout layout;
    } cases[] = {
        {"one allocation-table sector", {1, 1}},
        {"109, all in the header", {109, 109 * 128 - 1}},
        {"110: one in a DIFAT sector (a file over 7 MB)", {110, 109 * 128 + 5}},
        {"300: two DIFAT sectors", {300, 299 * 128 + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Check(CompoundFile(c.layout)), "");
    }
}

TEST(CompoundFile, RefusesADifatThatDoesNotHoldTheTable) {
    const Layout layout{300, 299 * 128 + 5};
    const std::size_t difat = Bytes::Sector(300);
    const struct {
        const char* what;
        void (*spoil)(Bytes& file, std::size_t difat);
        const char* message;
    } cases[] = {
        {"fewer DIFAT sectors than the table needs",
         [](Bytes& file, std::size_t) { file.U32(0x48, 1); }, "allocation table sectors missing from the DIFAT"},
        {"a DIFAT chain that ends early",
         [](Bytes& file, std::size_t at) { file.U32(at + 508, kEndOfChain); }, "DIFAT sector outside the file"},
        {"a DIFAT sector outside the file",
         [](Bytes& file, std::size_t) { file.U32(0x44, 0x7FFFFFFF); }, "DIFAT sector outside the file"},
        {"a listed table sector outside the file",
         [](Bytes& file, std::size_t at) { file.U32(at + 4, 0xFFFFFFF0); }, "allocation table sector outside the file"},
        {"a table larger than the file",
         [](Bytes& file, std::size_t) { file.U32(0x2C, 0x00FFFFFF); }, "allocation table larger than the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file(0);
        file.data = CompoundFile(layout);
        c.spoil(file, difat);
        EXPECT_EQ(Check(file.data), c.message);
    }
}

}  // namespace
