#include "documents/OpenDocument.h"

#include <shellapi.h>

#include "platform/FileSystem.h"
#include "platform/ResourceStream.h"

void PrepareWorkingFolder() { CreateDir(kWorkingFolder); }

void OpenDocument(const CatalogueEntry& entry, HWND owner) {
    PrepareWorkingFolder();
    TResourceStream document(nullptr, entry.resourceName, kDocumentResourceType);
    // The file is complete and closed when SaveToFile returns.
    document.SaveToFile(entry.targetPath);
    // Null verb: the shell's default action. Its result is not examined.
    ShellExecuteA(owner, nullptr, entry.targetPath, nullptr, nullptr, SW_RESTORE);
}
