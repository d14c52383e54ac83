// The open operation's own work (folder request, lookup, create, one write,
// close; no shell request) for the largest document, against a raw
// CreateFileA and WriteFile of the same bytes: press_bench [ROUNDS]
// It also shows how the document goes out: the WriteFile calls are counted
// through this program's import table.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "documents/OpenDocument.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ResourceStream.h"

namespace {

constexpr int kPressesPerBatch = 100;

struct WriteRecord {
    const void* buffer;
    DWORD bytes;
};
std::vector<WriteRecord> gWrites;
decltype(&WriteFile) gRealWriteFile = nullptr;

BOOL WINAPI CountingWriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written,
                              LPOVERLAPPED overlapped) {
    gWrites.push_back({buffer, bytes});
    return gRealWriteFile(file, buffer, bytes, written, overlapped);
}

// Points this program's import of kernel32!WriteFile at CountingWriteFile.
void HookWriteFile() {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name; ++import) {
        if (lstrcmpiA(reinterpret_cast<char*>(base + import->Name), "kernel32.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<char*>(name->Name), "WriteFile") != 0) continue;
            DWORD old;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            gRealWriteFile = reinterpret_cast<decltype(&WriteFile)>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&CountingWriteFile);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        }
    }
}

const CatalogueEntry& LargestEntry() {
    const CatalogueEntry* largest = &kCatalogue[0];
    DWORD largestSize = 0;
    for (const auto& entry : kCatalogue) {
        const TResourceStream view(nullptr, entry.resourceName, kDocumentResourceType);
        if (view.Size() > largestSize) {
            largestSize = view.Size();
            largest = &entry;
        }
    }
    return *largest;
}

// The press without the shell request, through the program's own code.
void Press(const CatalogueEntry& entry) {
    PrepareWorkingFolder();
    const TResourceStream document(nullptr, entry.resourceName, kDocumentResourceType);
    document.SaveToFile(entry.targetPath);
}

void RawWrite(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const CatalogueEntry& entry = LargestEntry();
    std::string bytes;
    {
        const TResourceStream view(nullptr, entry.resourceName, kDocumentResourceType);
        bytes.assign(static_cast<const char*>(view.Memory()), view.Size());
    }
    CreateDir(kWorkingFolder);
    const std::string rawPath = std::string(kWorkingFolder) + "\\reference.doc";

    std::vector<double> raw, press;
    for (int round = 0; round < rounds; ++round) {
        double start = NowMs();
        for (int i = 0; i < kPressesPerBatch; ++i) RawWrite(rawPath, bytes);
        raw.push_back((NowMs() - start) / kPressesPerBatch);
        start = NowMs();
        for (int i = 0; i < kPressesPerBatch; ++i) Press(entry);
        press.push_back((NowMs() - start) / kPressesPerBatch);
    }
    const double rawMedian = Median(raw), pressMedian = Median(press);
    std::printf("press of %s (%zu bytes), median of %d rounds of %d: raw write %.3f ms, open operation %.3f ms, ratio %.3f (target at most 1.05)\n",
                entry.resourceName, bytes.size(), rounds, kPressesPerBatch, rawMedian, pressMedian,
                pressMedian / rawMedian);

    HookWriteFile();
    gWrites.clear();
    Press(entry);
    const auto* image = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const BYTE* imageEnd = image + nt->OptionalHeader.SizeOfImage;
    for (const WriteRecord& write : gWrites) {
        const auto* buffer = static_cast<const BYTE*>(write.buffer);
        std::printf("write of %lu bytes from %s\n", static_cast<unsigned long>(write.bytes),
                    buffer >= image && buffer < imageEnd ? "the program image itself (no copy)" : "a copy");
    }
    std::printf("writes for one press: %zu\n", gWrites.size());
    DeleteFileA(rawPath.c_str());
    return 0;
}
