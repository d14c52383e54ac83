#include "platform/files/FileStream.h"

#include "platform/core/Exceptions.h"

TFileStream::TFileStream(const char* fileName)
    : file_(CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, 0 /* no sharing */, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_) throw EFCreateError(FormatMessageText(messages::kCannotCreateFile, fileName));
}

void TFileStream::WriteBuffer(const void* buffer, DWORD count) {
    if (count == 0) return;
    DWORD written = 0;
    if (!WriteFile(file_.Get(), buffer, count, &written, nullptr) || written != count)
        throw EWriteError(messages::kStreamWriteError);
}
