#pragma once

#include <windows.h>

#include "platform/core/Handles.h"

// A file opened for writing in create mode, the only one the program needs:
// the file is made afresh (an existing one is truncated), and nobody else
// may open it while the stream lives.
class TFileStream {
public:
    // Raises EFCreateError naming the path exactly as given.
    explicit TFileStream(const char* fileName);

    // Writes all bytes in one request; raises EWriteError when the system
    // refuses or stores fewer. Zero bytes are not written at all.
    void WriteBuffer(const void* buffer, DWORD count);

private:
    UniqueHandle file_;
};
