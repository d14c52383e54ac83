#include "platform/files/ResourceStream.h"

#include "platform/core/Exceptions.h"
#include "platform/files/FileStream.h"

TResourceStream::TResourceStream(HMODULE instance, const char* resourceName,
                                 const char* resourceType) {
    HRSRC resource = FindResourceA(instance, resourceName, resourceType);
    if (resource) data_ = LoadResource(instance, resource);
    if (!data_) throw EResNotFound(FormatMessageText(messages::kResourceNotFound, resourceName));
    size_ = SizeofResource(instance, resource);
    memory_ = LockResource(data_);
}

TResourceStream::~TResourceStream() {
    // A no-op on 32-bit and 64-bit Windows, but it is the documented release.
    FreeResource(data_);
}

void TResourceStream::SaveToFile(const char* fileName) const {
    TFileStream file(fileName);
    file.WriteBuffer(memory_, size_);
}
