// Basic value types shared by every host service.
#pragma once

#include <cstdint>

#if defined(_WIN32)
// On Windows the platform's own header gives the window types, values and
// functions. It comes in here, below every other header, so that the names
// it turns into macros (GetClassName, SendMessage, ...) are turned the same
// way in the library and in every plug-in, whichever it includes first.
// The library's interface is wide: a plug-in built without UNICODE would see
// the narrow names (GetClassNameA) and no longer override the library's.
#if defined(_WINDOWS_) && !defined(UNICODE)
#error "<windows.h> was included without UNICODE; plug-ins of this library are built with UNICODE defined"
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
#endif

using TimeValue = int;              // host time, ticks
using SClass_ID = unsigned long;    // super class identifier
using PartID = unsigned long long;  // which parts of an object changed (a mask)
using RefMessage = unsigned int;    // reference message code
#if !defined(_WIN32)
using BOOL = int;
using ULONG = unsigned long;
using DWORD = unsigned long;
#endif
using MtlID = unsigned short;

constexpr TimeValue TIME_NegInfinity = -2147483647 - 1;
constexpr TimeValue TIME_PosInfinity = 2147483647;

// Super class identifiers.
constexpr SClass_ID NODE_SUPER_CLASS_ID = 0x1;
constexpr SClass_ID GEN_DERIVOB_CLASS_ID = 0x2;
constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
constexpr SClass_ID SHAPE_CLASS_ID = 0x40;
constexpr SClass_ID REF_TARGET_CLASS_ID = 0x900;
constexpr SClass_ID CTRL_MATRIX3_CLASS_ID = 0x9008;

// Result of a reference operation or of a notification.
enum RefResult : int {
    REF_FAIL = 0,
    REF_SUCCEED = 1,
    REF_DONTCARE = 2,
    REF_STOP = 3,
    REF_INVALID = 4,
};

class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(ULONG a, ULONG b) : a_(a), b_(b) {}
    constexpr ULONG PartA() const { return a_; }
    constexpr ULONG PartB() const { return b_; }
    constexpr bool operator==(const Class_ID& o) const { return a_ == o.a_ && b_ == o.b_; }
    constexpr bool operator!=(const Class_ID& o) const { return !(*this == o); }
    constexpr bool operator<(const Class_ID& o) const { return a_ < o.a_ || (a_ == o.a_ && b_ < o.b_); }

private:
    ULONG a_ = 0;
    ULONG b_ = 0;
};
