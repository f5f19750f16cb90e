// The C entry points: every one accepts a null context and any handle
// number, and answers with its neutral result where the handle denotes no
// value of the right kind. None lets an exception out.

#include <cstring>
#include <new>

#include "Context.h"
#include "nemb/nemb.h"

using nemb::Kind;

extern "C" {

NBContext NBCreateContext(void)
{
    try {
        // Building the context allocates the fixed objects and the keyword symbols; a bad_alloc
        // there gives null.
        return new NBContextData{};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void NBDestroyContext(NBContext context)
{
    // Deleting null does nothing, so a null context is accepted here.
    delete context;
}

void NBLoad(NBContext context, const char* path)
{
    if (context != nullptr)
        context->core.LoadFile(path);
}

int NBError(NBContext context)
{
    // A null context reports the unreadable-file code, 1.
    return context != nullptr ? context->core.LastError() : nemb::kUnreadableFile;
}

NBValue NBReadFromString(NBContext context, const char* text)
{
    if (context == nullptr || text == nullptr)
        return nemb::kEmptyList;
    // Read parses only the first datum and answers the empty list on any failure, leaving the
    // context's error unchanged.
    return context->core.Read(text, std::strlen(text));
}

NBValue NBEval(NBContext context, NBValue value)
{
    return context != nullptr ? context->core.Evaluate(value) : nemb::kFalse;
}

bool NBIsPair(NBContext context, NBValue value)
{
    return context != nullptr && context->core.Is(value, Kind::Pair);
}

NBValue NBGetCar(NBContext context, NBValue pair)
{
    return NBIsPair(context, pair) ? context->core.Car(pair) : nemb::kEmptyList;
}

NBValue NBGetCdr(NBContext context, NBValue pair)
{
    return NBIsPair(context, pair) ? context->core.Cdr(pair) : nemb::kEmptyList;
}

NBValue NBGetElement(NBContext context, NBValue vector, int index)
{
    // A negative index is caught before the unsigned cast, so an index of -1 cannot wrap into a
    // huge valid-looking one.
    if (context == nullptr || !context->core.Is(vector, Kind::Vector) || index < 0 ||
        static_cast<std::size_t>(index) >= context->core.VectorSize(vector))
        return nemb::kFalse;
    return context->core.Element(vector, static_cast<std::size_t>(index));
}

int NBGetInteger(NBContext context, NBValue value)
{
    if (context == nullptr || !context->core.Is(value, Kind::Integer))
        return 0;
    return context->core.Integer(value);
}

const char* NBGetString(NBContext context, NBValue value)
{
    if (context == nullptr || !context->core.Is(value, Kind::String))
        return "";
    return context->core.String(value);
}

bool NBGetBoolean(NBContext context, NBValue value)
{
    // Denotes is checked first so that a handle from outside the context gives false; #f is the
    // only false value.
    return context != nullptr && context->core.Denotes(value) && value != nemb::kFalse;
}

NBValue NBMakeBoolean(NBContext, bool truth)
{
    // The context is not needed: #t and #f have the same handles in every context.
    return truth ? nemb::kTrue : nemb::kFalse;
}

bool NBEq(NBContext context, NBValue first, NBValue second)
{
    // Comparing numbers is enough because integers, characters and symbols are interned to one
    // handle per value; checking first alone covers second when they are equal.
    return context != nullptr && context->core.Denotes(first) && first == second;
}

}  // extern "C"
