// Compiled with -fexec-charset=CP1251: the literals below are stored as
// Windows-1251 bytes while this file stays readable UTF-8.
#include "documents/Catalogue.h"

// The rows come from the window description, where the captions live: the
// build writes them (tools/lib/kavertin/button_captions.py), one
// CATALOGUE_ENTRY(n, "caption") for each of Button1..Button8, after the
// WORKING_FOLDER that the captions' file names were checked against.
#define CATALOGUE_ENTRY(n, caption) {"DOC" #n, WORKING_FOLDER "\\" caption ".doc"},

const std::array<CatalogueEntry, kCatalogueSize> kCatalogue = {{
#include "CatalogueEntries.inc"
}};

const char kWorkingFolder[] = WORKING_FOLDER;
