#pragma once

// Nemb: a small Scheme interpreter for data files. A context loads a file
// of top-level definitions and hands out the values they bound; values are
// plain 32-bit handles, valid until their context is destroyed. Two handles
// are equal exactly when they denote the same symbol, boolean or empty list.
// Loading evaluates definitions and quoted data only: a file never runs
// anything else.

#include <stdint.h>

#if defined(__GNUC__)
#define NEMB_API __attribute__((visibility("default")))
#else
#define NEMB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NBContextData* NBContext;
typedef uint32_t NBValue;

// A new context, independent of every other; null when memory is short.
NEMB_API NBContext NBCreateContext(void);
NEMB_API void NBDestroyContext(NBContext context);

// Reads and evaluates every top-level form of the file. A file that cannot
// be read, or holds anything the interpreter does not support, sets the
// context's error; the definitions made before the fault stay.
NEMB_API void NBLoad(NBContext context, const char* path);
// 0 after a load that succeeded, nonzero after one that failed.
NEMB_API int NBError(NBContext context);

// The datum the text denotes (the first one when it holds several); the
// empty list when it denotes none.
NEMB_API NBValue NBReadFromString(NBContext context, const char* text);
// A symbol evaluates to its global value (#f while it has none), a quoted
// datum to the datum, every other datum to itself.
NEMB_API NBValue NBEval(NBContext context, NBValue value);

NEMB_API bool NBIsPair(NBContext context, NBValue value);
// The parts of a pair; the empty list for anything else.
NEMB_API NBValue NBGetCar(NBContext context, NBValue pair);
NEMB_API NBValue NBGetCdr(NBContext context, NBValue pair);
// Element `index` of a vector, counted from 0; #f for anything else or an
// index outside the vector.
NEMB_API NBValue NBGetElement(NBContext context, NBValue vector, int index);
// The integer a number denotes; 0 for anything else.
NEMB_API int NBGetInteger(NBContext context, NBValue value);
// The bytes of a string, zero-terminated, valid until the context ends; ""
// for anything else.
NEMB_API const char* NBGetString(NBContext context, NBValue value);
// false for #f, true for everything else.
NEMB_API bool NBGetBoolean(NBContext context, NBValue value);
NEMB_API NBValue NBMakeBoolean(NBContext context, bool truth);
// True when both handles denote the same object.
NEMB_API bool NBEq(NBContext context, NBValue first, NBValue second);

#ifdef __cplusplus
}
#endif
