#pragma once

// Nemb: a small Scheme interpreter for data files. A context loads a file
// of top-level definitions and hands out the values they bound; values are
// plain 32-bit handles, valid until their context is destroyed. Two handles
// are equal exactly when they denote the same object, and a symbol, boolean
// or empty list is the same object wherever it is read; so is an integer or
// a character of the same value, so NBEq holds for equal integers too.
// Strings, pairs and vectors are new objects each time they are read. #f,
// #t and () have the same handles in every context; nothing else is shared
// between contexts. Loading evaluates definitions and quoted data only: a
// file never runs anything else.
//
// Every entry point accepts a null context and any handle number: a handle
// that denotes no value of the context, or one of the wrong kind, gives the
// neutral result stated for "anything else"; none of them crashes.
//
// Texts are Shift-JIS bytes: in strings, symbols, characters and comments a
// lead byte followed by a trail byte is one character, so a trail byte 0x5C
// is never a backslash. A lead byte followed by no trail byte stands alone.

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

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

// Reads and evaluates every top-level form of the file. Each form must be
// (define symbol expression), the expression a quoted datum, a symbol
// defined before, or a number, string, character, boolean or vector, which
// stand for themselves. A file that cannot be read, or holds anything else,
// sets the context's error; the definitions made before the fault stay, the
// later ones are not made. Loading again adds to the context's definitions.
NEMB_API void NBLoad(NBContext context, const char* path);
// 0 after a load that succeeded (and before the first load), nonzero after
// one that failed, until the next load:
//   1  the file cannot be read (missing, not a regular file, no path);
//   2  the file is larger than 64 MiB; it is refused unread;
//   3  malformed text: a string, list or block comment left open, a ")"
//      too many, a misplaced dot, an unknown escape or "#" syntax, a number
//      that is not a decimal integer of 32 bits, a zero byte in a string;
//   4  a form other than those above (procedure calls and definitions,
//      lambda, set!, quasiquote, an unquoted (), a bare datum);
//   5  a symbol that has no value;
//   6  a bound reached: nesting deeper than 10,000 levels (each list,
//      vector, quote mark and datum comment is one, the define form
//      included), or more than 16,777,216 values or vector elements in the
//      context;
//   7  memory ran short.
// A null context gives 1.
NEMB_API int NBError(NBContext context);

// The datum the text denotes (the first one when it holds several; the
// rest is not looked at), unevaluated; the empty list when it denotes none
// or is malformed. It never changes NBError.
NEMB_API NBValue NBReadFromString(NBContext context, const char* text);
// A symbol evaluates to its global value (#f while it has none), a quoted
// datum to the datum, every other datum to itself. It never fails: a form
// the loader would refuse, such as a procedure call, is given back as it
// is. A handle that denotes nothing gives #f.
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
// false for #f, true for everything else the context holds (() and 0
// included); false for a handle that denotes nothing.
NEMB_API bool NBGetBoolean(NBContext context, NBValue value);
NEMB_API NBValue NBMakeBoolean(NBContext context, bool truth);
// True when both handles denote the same object: #f with #f, a symbol with
// itself, two equal integers. False when they denote nothing.
NEMB_API bool NBEq(NBContext context, NBValue first, NBValue second);

#ifdef __cplusplus
}
#endif
