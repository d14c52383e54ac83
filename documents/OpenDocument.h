#pragma once

#include <windows.h>

#include "documents/Catalogue.h"

// Asks once for the working folder; whether it was made is not examined
// (it may exist already, or drive C may be missing).
void PrepareWorkingFolder();

// Writes the entry's document afresh into the working folder and asks the
// shell to open it, with owner as the parent of anything the shell shows.
// Raises EResNotFound, EFCreateError or EWriteError; catches nothing.
void OpenDocument(const CatalogueEntry& entry, HWND owner);
