#pragma once

#include <windows.h>

#include <exception>

// Calls visit(window) for each top-level window of a thread. The system
// calls back into us from its own frames, which a C++ exception cannot
// unwind through (on 32-bit Windows there are no unwind tables for them):
// a failure of visit stops the enumeration, is carried past those frames
// and raised again here.
template <typename Visit>
void ForEachThreadWindow(DWORD threadId, Visit&& visit) {
    struct Context {
        Visit& visit;
        std::exception_ptr failure;

        static BOOL CALLBACK Call(HWND window, LPARAM parameter) {
            auto& context = *reinterpret_cast<Context*>(parameter);
            try {
                context.visit(window);
                return TRUE;
            } catch (...) {
                context.failure = std::current_exception();
                return FALSE;
            }
        }
    } context{visit, nullptr};
    EnumThreadWindows(threadId, &Context::Call, reinterpret_cast<LPARAM>(&context));
    if (context.failure) std::rethrow_exception(context.failure);
}
