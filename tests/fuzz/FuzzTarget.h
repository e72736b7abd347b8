#pragma once
// One fuzz target per parser that reads outside input. Each target file ends with
//
//   IB_FUZZ_TARGET("json", Setup, OneInput)
//
// where Setup() runs once per process and OneInput(data, size) once per input. Built with clang
// and IRONBLOOM_FUZZ=ON, every target becomes its own libFuzzer executable (fuzz_<name>). In the
// ordinary build all targets go into one replay executable that feeds the committed corpora to
// them (tests/fuzz/corpus/<name>/), so an input that once crashed keeps being checked by the
// normal test run, sanitizers or not.
//
// A target returns normally for any input, however bad: a crash, a hang, a sanitizer report or
// an exception escaping OneInput is a fault to fix. Properties the parser promises (a
// round trip, valid UTF-8 out) are checked with IB_FUZZ_CHECK, which aborts so the fuzzer keeps
// the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

using SetupFn = void (*)();
using OneInputFn = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    SetupFn setup;
    OneInputFn oneInput;
};

// Replay build only: the table the replay executable picks targets from.
bool Register(const Target& target);

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

#define IB_FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

#ifdef IB_FUZZ_LIBFUZZER
#define IB_FUZZ_TARGET(NAME, SETUP, ONE_INPUT)                                     \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                           \
        SETUP();                                                                   \
        return 0;                                                                  \
    }                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {      \
        ONE_INPUT(data, size);                                                     \
        return 0;                                                                  \
    }
#else
#define IB_FUZZ_TARGET(NAME, SETUP, ONE_INPUT) \
    static const bool ib_fuzz_registered = ::fuzz::Register({NAME, SETUP, ONE_INPUT});
#endif
