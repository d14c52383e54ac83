#include "tests/support/CompoundFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kSectorSize = 512;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kHeaderDifatEntries = 109;

class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    std::uint16_t U16(std::size_t at) const { return data_[at] | data_[at + 1] << 8; }
    std::uint32_t U32(std::size_t at) const {
        return data_[at] | data_[at + 1] << 8 | data_[at + 2] << 16 |
               static_cast<std::uint32_t>(data_[at + 3]) << 24;
    }
    // Sector n starts after the 512-byte header.
    static std::size_t SectorOffset(std::uint32_t sector) { return (sector + 1) * kSectorSize; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

}  // namespace

std::string CheckWordCompoundFile(const unsigned char* data, std::size_t size) {
    const Reader file(data, size);
    if (!file.Has(0, kSectorSize)) return "shorter than a compound-file header";
    if (std::memcmp(data, kSignature, sizeof kSignature) != 0) return "no compound-file signature";
    if (file.U16(0x1E) != 9) return "sectors are not 512 bytes";

    // The sector allocation table: its sectors are listed in the header.
    const std::uint32_t fatSectorCount = file.U32(0x2C);
    if (fatSectorCount > kHeaderDifatEntries) return "allocation table larger than this check reads";
    std::vector<std::uint32_t> fat;
    for (std::uint32_t i = 0; i < fatSectorCount; ++i) {
        const std::size_t at = Reader::SectorOffset(file.U32(0x4C + 4 * i));
        if (!file.Has(at, kSectorSize)) return "allocation table sector outside the file";
        for (std::size_t k = 0; k < kSectorSize; k += 4) fat.push_back(file.U32(at + k));
    }

    // Walk the directory chain and look for the Word stream (object type 2).
    static const char16_t kWordDocument[] = u"WordDocument";
    std::uint32_t sector = file.U32(0x30);
    for (std::size_t steps = 0; sector != kEndOfChain; ++steps) {
        if (sector >= fat.size() || steps > fat.size()) return "broken directory chain";
        const std::size_t at = Reader::SectorOffset(sector);
        if (!file.Has(at, kSectorSize)) return "directory sector outside the file";
        for (std::size_t entry = at; entry < at + kSectorSize; entry += kDirectoryEntrySize) {
            const std::uint16_t nameBytes = file.U16(entry + 0x40);
            if (nameBytes != sizeof kWordDocument || data[entry + 0x42] != 2) continue;
            bool same = true;
            for (std::size_t c = 0; c + 1 < sizeof kWordDocument / 2; ++c)
                same = same && file.U16(entry + 2 * c) == kWordDocument[c];
            if (same) return {};
        }
        sector = fat[sector];
    }
    return "no WordDocument stream in the directory";
}
