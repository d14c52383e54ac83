#pragma once

#include <array>

// One embedded document: the button that offers it, its caption, the name of
// its bytes in the program's resources and the file that a press writes.
// Texts are Windows-1251, as the ANSI entry points take them.
struct CatalogueEntry {
    int number;
    const char* button;
    const char* caption;
    const char* resourceName;
    const char* targetPath;
};

inline constexpr int kCatalogueSize = 8;

// "c:\Kavertin": every document is written directly into it.
extern const char kWorkingFolder[];

// The resource type under which the documents are stored.
inline constexpr char kDocumentResourceType[] = "FILE";

// The eight entries in button order, entry n at index n - 1.
extern const std::array<CatalogueEntry, kCatalogueSize> kCatalogue;
