#include "documents/OpenDocument.h"

#include "platform/files/FileSystem.h"
#include "platform/files/ResourceStream.h"
#include "platform/files/Shell.h"

void PrepareWorkingFolder() { CreateDir(kWorkingFolder); }

void OpenDocument(const CatalogueEntry& entry, HWND owner) {
    PrepareWorkingFolder();
    TResourceStream document(nullptr, entry.resourceName, kDocumentResourceType);
    // The file is complete and closed when SaveToFile returns.
    document.SaveToFile(entry.targetPath);
    // Null verb: the shell's default action. Its result is not examined.
    ShellExecuteOnDemand(owner, nullptr, entry.targetPath, nullptr, nullptr, SW_RESTORE);
}
