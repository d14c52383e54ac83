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
constexpr std::size_t kDifatSectorEntries = kSectorSize / 4 - 1;  // the last is the next sector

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
    // Where sector n starts, after the 512-byte header; false when the
    // sector is not all in the file (in 64 bits: a sector number near 2^32
    // would wrap a 32-bit offset round to the header).
    bool SectorAt(std::uint32_t sector, std::size_t& at) const {
        const std::uint64_t offset = (std::uint64_t{sector} + 1) * kSectorSize;
        if (offset > size_ || kSectorSize > size_ - offset) return false;
        at = static_cast<std::size_t>(offset);
        return true;
    }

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

    // The sector allocation table. Its sectors are listed by the DIFAT: the
    // first 109 in the header, the rest in a chain of DIFAT sectors, each
    // holding 127 and then the number of the next.
    const std::uint32_t fatSectorCount = file.U32(0x2C);
    if (fatSectorCount > size / kSectorSize) return "allocation table larger than the file";
    std::vector<std::uint32_t> fatSectors;
    for (std::uint32_t i = 0; i < fatSectorCount && i < kHeaderDifatEntries; ++i)
        fatSectors.push_back(file.U32(0x4C + 4 * i));
    std::uint32_t difatSector = file.U32(0x44);
    const std::uint32_t difatSectorCount = file.U32(0x48);
    for (std::uint32_t n = 0; fatSectors.size() < fatSectorCount; ++n) {
        if (n >= difatSectorCount) return "allocation table sectors missing from the DIFAT";
        std::size_t at = 0;
        if (!file.SectorAt(difatSector, at)) return "DIFAT sector outside the file";
        for (std::size_t k = 0; k < kDifatSectorEntries && fatSectors.size() < fatSectorCount; ++k)
            fatSectors.push_back(file.U32(at + 4 * k));
        difatSector = file.U32(at + 4 * kDifatSectorEntries);
    }
    std::vector<std::uint32_t> fat;
    for (const std::uint32_t fatSector : fatSectors) {
        std::size_t at = 0;
        if (!file.SectorAt(fatSector, at)) return "allocation table sector outside the file";
        for (std::size_t k = 0; k < kSectorSize; k += 4) fat.push_back(file.U32(at + k));
    }

    // Walk the directory chain and look for the Word stream (object type 2).
    static const char16_t kWordDocument[] = u"WordDocument";
    std::uint32_t sector = file.U32(0x30);
    for (std::size_t steps = 0; sector != kEndOfChain; ++steps) {
        if (sector >= fat.size() || steps > fat.size()) return "broken directory chain";
        std::size_t at = 0;
        if (!file.SectorAt(sector, at)) return "directory sector outside the file";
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
