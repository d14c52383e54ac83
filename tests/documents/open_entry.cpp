// Runs the open operation for one catalogue entry: open_entry N.
// Lets a test outside Wine look at what lands on the Linux disk.
#include <cstdio>
#include <cstdlib>

#include "documents/OpenDocument.h"
#include "platform/core/Exceptions.h"
#include "tests/support/TestFiles.h"

int main(int argc, char** argv) {
    const int number = argc == 2 ? std::atoi(argv[1]) : 0;
    if (number < 1 || number > kCatalogueSize) {
        std::fprintf(stderr, "usage: open_entry 1..%d\n", kCatalogueSize);
        return 2;
    }
    try {
        HiddenWindow owner;
        OpenDocument(kCatalogue[number - 1], owner.Get());
    } catch (const Exception& failure) {
        std::fprintf(stderr, "%s\n", failure.Message().c_str());
        return 1;
    }
    return 0;
}
