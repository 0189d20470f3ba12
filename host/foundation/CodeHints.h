// Hints to the compiler about hot code, which change no result.
//
// TAVLO_LINE_ALIGNED starts a function at a cache line, so that its hot loop
// lies the same way however the code placed before it grows. A loop that
// tight runs measurably faster or slower with its place in a line (the name
// table's save and the scene file's writer each moved by 10% or more with
// unrelated code elsewhere in the library); aligned, its speed no longer
// follows such changes.
//
// TAVLO_UNLIKELY(c) marks a condition that is rarely true, so that its
// branch is laid out of the way of the common path. Compilers take a pointer
// to be set more often than not: where a null pointer is the common case
// (a walk over a composite's own storage, without an iterator), the common
// path would otherwise jump away and back at every step.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define TAVLO_LINE_ALIGNED __attribute__((aligned(64)))
#define TAVLO_UNLIKELY(c) __builtin_expect(static_cast<bool>(c), 0)
#else
#define TAVLO_LINE_ALIGNED
#define TAVLO_UNLIKELY(c) (c)
#endif
