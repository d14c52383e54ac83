// The toolchain's C++ runtime as the program links it (statically, as it
// comes), under the failures that the program relies on it to carry: deep
// throws, rethrown failures, the library's own failures as the error box
// reads them, and the same on more than one thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"

namespace {

// What the error box would say for the failure that action raises.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        return FailureMessage(std::current_exception()).value_or("(no box)");
    }
    return "(no failure)";
}

int gUnwound = 0;
struct CountsUnwinding {
    ~CountsUnwinding() { ++gUnwound; }
};

// Kept out of line, so that each level is a frame of its own.
__attribute__((noinline)) void ThrowFromDepth(int depth) {
    CountsUnwinding counted;
    if (depth == 0) throw EWriteError(messages::kStreamWriteError);
    ThrowFromDepth(depth - 1);
}

TEST(Runtime, AThrowThrough500FramesRunsEveryDestructor) {
    gUnwound = 0;
    EXPECT_EQ(MessageOf([] { ThrowFromDepth(500); }), "Stream write error");
    EXPECT_EQ(gUnwound, 501);
}

TEST(Runtime, AnExceptionPointerIsRethrownAfterItsHandler) {
    std::exception_ptr kept;
    try {
        ThrowFromDepth(3);
    } catch (...) {
        kept = std::current_exception();
    }
    EXPECT_EQ(MessageOf([&] { std::rethrow_exception(kept); }), "Stream write error");
    EXPECT_EQ(MessageOf([&] { std::rethrow_exception(kept); }), "Stream write error");
    EXPECT_THROW(std::rethrow_exception(kept), EFilerError);
}

TEST(Runtime, ThrowsInsideHandlersKeepTheOuterFailureInHand) {
    std::vector<std::string> seen;
    try {
        try {
            throw EResNotFound("first");
        } catch (const Exception& outer) {
            seen.push_back(outer.Message());
            try {
                throw EFCreateError("inner");
            } catch (const Exception& inner) {
                seen.push_back(inner.Message());
            }
            EXPECT_EQ(std::uncaught_exceptions(), 0);
            throw;
        }
    } catch (const EResNotFound& again) {
        seen.push_back(again.Message());
    }
    try {
        try {
            throw Exception("replaced");
        } catch (const Exception&) {
            throw EAbort("replacement");
        }
    } catch (const EAbort& replacement) {
        seen.push_back(replacement.Message());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "inner", "first", "replacement"}));
}

TEST(Runtime, TheUncaughtCountHoldsWhileUnwinding) {
    struct Looks {
        int* seen;
        ~Looks() { *seen = std::uncaught_exceptions(); }
    };
    int seen = -1;
    try {
        Looks looks{&seen};
        throw Exception("x");
    } catch (const Exception&) {
    }
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(std::uncaught_exceptions(), 0);
}

// The library's own failures are its standard classes, and the box shows
// their messages as the library wrote them.
TEST(Runtime, TheLibrarysOwnFailuresReachTheBoxWithTheirMessages) {
    const std::string text = "abc";
    std::vector<int> empty;
    const struct {
        const char* what;
        std::function<void()> action;
        std::string message;
    } cases[] = {
        {"string::at", [&] { (void)text.at(5); },
         "basic_string::at: __n (which is 5) >= this->size() (which is 3)"},
        {"vector::at", [&] { (void)empty.at(7); },
         "vector::_M_range_check: __n (which is 7) >= this->size() (which is 0)"},
        {"string::substr", [&] { (void)text.substr(4); },
         "basic_string::substr: __pos (which is 4) > this->size() (which is 3)"},
        {"string too long", [] { std::string s; s.reserve(std::string().max_size() + 1); },
         "basic_string::_M_create"},
        {"stoi", [] { (void)std::stoi("none"); }, "stoi"},
        {"empty function", [] { std::function<void()>()(); }, "bad_function_call"},
        {"huge new", [] {
             static char* volatile kept;
             volatile std::size_t huge = static_cast<std::size_t>(-1) / 2;
             kept = new char[huge];
             delete[] kept;
         },
         "std::bad_alloc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageOf(c.action), c.message);
    }
    EXPECT_THROW((void)text.at(5), std::out_of_range);
    EXPECT_THROW((void)std::stoi("none"), std::invalid_argument);
}

TEST(Runtime, TwentyThousandThrowsInARow) {
    int caught = 0;
    for (int i = 0; i < 20000; ++i) {
        try {
            if (i % 2) throw EWriteError("odd");
            throw std::bad_alloc();
        } catch (const Exception&) {
            ++caught;
        } catch (const std::exception&) {
            ++caught;
        }
    }
    EXPECT_EQ(caught, 20000);
    EXPECT_EQ(std::uncaught_exceptions(), 0);
}

// Each thread has its own record of the failures in hand: two threads that
// throw and catch at once, each inside a handler of its own, see only theirs.
TEST(Runtime, ThreadsThatThrowAtOnceEachSeeTheirOwnFailures) {
    std::atomic<int> wrong{0};
    auto throwAndCatch = [&](const std::string& name) {
        for (int i = 0; i < 2000; ++i) {
            try {
                throw Exception(name);
            } catch (const Exception& outer) {
                try {
                    throw EWriteError(name + " inner");
                } catch (const Exception& inner) {
                    if (inner.Message() != name + " inner") ++wrong;
                }
                try {
                    throw;
                } catch (const Exception& again) {
                    if (again.Message() != name || outer.Message() != name) ++wrong;
                }
            }
        }
    };
    std::thread first(throwAndCatch, "first");
    std::thread second(throwAndCatch, "second");
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A local static whose construction throws is not built, and the next pass
// builds it again, on this thread or another. (std::call_once is another
// matter: with this toolchain's thread library, a call that throws leaves
// the flag taken, and the next call waits for ever. The program uses none.)
int gAttempts = 0;
struct BuiltOnTheSecondTry {
    BuiltOnTheSecondTry() {
        if (++gAttempts == 1) throw Exception("first try");
    }
};
int BuildTheStatic() {
    static BuiltOnTheSecondTry built;
    return gAttempts;
}

TEST(Runtime, AStaticWhoseConstructionThrowsIsBuiltAgainLater) {
    EXPECT_EQ(MessageOf([] { BuildTheStatic(); }), "first try");
    int seenOnAnotherThread = 0;
    std::thread([&] { seenOnAnotherThread = BuildTheStatic(); }).join();
    EXPECT_EQ(seenOnAnotherThread, 2);
    EXPECT_EQ(BuildTheStatic(), 2);
}

TEST(Runtime, TwoThreadsShareAMutex) {
    std::mutex lock;
    long long counter = 0;
    auto add = [&] {
        for (int i = 0; i < 100000; ++i) {
            std::lock_guard<std::mutex> held(lock);
            const long long value = counter;
            if (i % 1000 == 0) std::this_thread::yield();
            counter = value + 1;
        }
    };
    std::thread first(add), second(add);
    first.join();
    second.join();
    EXPECT_EQ(counter, 200000);
}

}  // namespace
