// The document library against an incomplete store: DOC1 is empty and the
// other seven documents are missing, as in a broken build.
#include <gtest/gtest.h>

#include "documents/OpenDocument.h"
#include "platform/core/Exceptions.h"
#include "tests/support/CleanWorkingFolder.h"
#include "tests/support/TestFiles.h"

namespace {

class IncompleteStore : public CleanWorkingFolder {
protected:
    HiddenWindow owner_;
};

TEST_F(IncompleteStore, EmptyDocumentGivesAnEmptyFileThatIsOpened) {
    const CatalogueEntry& entry = kCatalogue[0];
    EXPECT_NO_THROW(OpenDocument(entry, owner_.Get()));
    EXPECT_EQ(ReadWholeFile(entry.targetPath), "");
    const auto seen = probe_.WaitFor(entry.targetPath);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->size, 0u);
}

TEST_F(IncompleteStore, MissingDocumentFailsBeforeAnyFileIsWritten) {
    for (int n = 2; n <= kCatalogueSize; ++n) {
        const CatalogueEntry& entry = kCatalogue[n - 1];
        SCOPED_TRACE(entry.resourceName);
        std::string message;
        try {
            OpenDocument(entry, owner_.Get());
        } catch (const EResNotFound& failure) {
            message = failure.Message();
        }
        EXPECT_EQ(message, "Resource DOC" + std::to_string(n) + " not found");
        EXPECT_TRUE(FolderExists(kWorkingFolder));
        EXPECT_FALSE(PathExists(entry.targetPath));
    }
    EXPECT_TRUE(probe_.RecordsOnceNoneIsRunning().empty());
}

}  // namespace
