#pragma once

#include <windows.h>

#include "platform/Handles.h"

// A file opened for writing. Create mode makes the file afresh: an existing
// file is truncated, and nobody else may open it while the stream lives.
class TFileStream {
public:
    enum Mode { fmCreate };

    // Raises EFCreateError naming the path exactly as given.
    TFileStream(const char* fileName, Mode mode);

    // Writes all bytes in one request; raises EWriteError when the system
    // refuses or stores fewer. Zero bytes are not written at all.
    void WriteBuffer(const void* buffer, DWORD count);

private:
    UniqueHandle file_;
};
