#pragma once

// check() stops the program on a broken invariant in every build; ensure() reports once
// and lets the caller go on. The game itself never relies on either.
#include <cstdio>
#include <cstdlib>

namespace ZDAssert
{
[[noreturn]] inline void Fail(const char* Expr, const char* File, int Line)
{
    std::fprintf(stderr, "check failed: %s at %s:%d\n", Expr, File, Line);
    std::abort();
}
inline bool Ensure(bool bOk, const char* Expr, const char* File, int Line)
{
    if (!bOk)
    {
        std::fprintf(stderr, "ensure failed: %s at %s:%d\n", Expr, File, Line);
    }
    return bOk;
}
}

#define check(expr) ((expr) ? (void)0 : ::ZDAssert::Fail(#expr, __FILE__, __LINE__))
#define checkf(expr, ...) check(expr)
#define checkSlow(expr) ((void)0)
#define checkNoEntry() ::ZDAssert::Fail("unreachable", __FILE__, __LINE__)
#define verify(expr) check(expr)
#define ensure(expr) ::ZDAssert::Ensure(!!(expr), #expr, __FILE__, __LINE__)
#define ensureMsgf(expr, ...) ensure(expr)
