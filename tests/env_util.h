// env_util.h -- the shared environment of a test program (the library, its window) must start:
// when it cannot, the program ends at once with a failure. GoogleTest would otherwise report each
// of its tests as skipped, and the test runner counts skipped tests as passed. Header only.
#pragma once
#include <cstdio>
#include <unistd.h>

static inline void KOR_TestEnvMustStart(bool bStarted, const char* strWhat)
{
    if (bStarted)
        return;
    fprintf(stderr, "The tests' environment did not start (%s): every test of this program fails.\n", strWhat);
    fflush(nullptr);
    _exit(1);
}
