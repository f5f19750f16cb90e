/*
 * Gives each test its own interpreter context, destroyed by the unique_ptr deleter when the test
 * ends, and a FileLoader that writes text to numbered files in a scratch directory, loads each
 * through NBLoad and returns NBError. Expected values are built as Shape trees, and Matches walks
 * an NBValue alongside a Shape using only the public entry points. Atoms are compared by NBEq
 * against the same atom read fresh from text. Lists are followed by car and cdr, and vectors by
 * NBGetElement up to the index past the end. Global reads a name and evaluates it, so it gives
 * whatever NBEval gives for that symbol.
 */
#pragma once

// What the interpreter's tests share: a context that ends with the test,
// files written to a scratch directory and loaded, and the shape a value is
// expected to have, checked through the entry points alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nemb/nemb.h"
#include "support/ScratchDirectory.h"

namespace nemb_test {

struct ContextCloser {
    // Lets unique_ptr release the context through NBDestroyContext.
    void operator()(NBContextData* context) const { NBDestroyContext(context); }
};
using ContextPointer = std::unique_ptr<NBContextData, ContextCloser>;

inline ContextPointer MakeContext()
{
    ContextPointer context(NBCreateContext());
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that return
    // void. A null context is reported and still returned.
    EXPECT_NE(context, nullptr);
    return context;
}

inline NBValue Read(NBContext context, const std::string& text)
{
    // Passed as a C string, so the reader sees the text only up to its first zero byte.
    return NBReadFromString(context, text.c_str());
}

// The global value of a symbol, found as the route map format finds it.
inline NBValue Global(NBContext context, const std::string& name)
{
    return NBEval(context, Read(context, name));
}

// Writes the bytes to a file of the test's scratch directory, loads it and
// gives NBError.
class FileLoader {
public:
    int Load(NBContext context, const std::string& bytes)
    {
        // Numbered names give each load in one test its own file, so a later load never overwrites
        // an earlier one.
        const std::string name = "file-" + std::to_string(files_++) + ".nbx";
        NBLoad(context, scratch_.Write(name, bytes).c_str());
        return NBError(context);
    }
    const test_support::ScratchDirectory& Scratch() const { return scratch_; }

private:
    test_support::ScratchDirectory scratch_{"nemb"};
    int files_ = 0;
};

// A value as a test expects it. Atoms are compared by identity with the same
// atom read from its plainest text (symbols, integers and characters are one
// object per context), compounds element by element.
struct Shape {
    enum class Kind { Integer, String, Symbol, Character, Boolean, EmptyList, List, Vector };
    // EmptyList is the default, so a default-built Shape, which is what Nil returns, expects the
    // empty list.
    Kind kind = Kind::EmptyList;
    // The integer's value, the character's code, or 1 and 0 for #t and #f.
    int integer = 0;
    // The string's bytes or the symbol's name.
    std::string text;
    // Elements of a list or a vector. For a list, the value must end in tail after these items, or
    // in the empty list if there is no tail.
    std::vector<Shape> items;
    // The tail of a dotted list.
    std::shared_ptr<Shape> tail;
};

inline Shape Int(int value)
{
    Shape shape;
    shape.kind = Shape::Kind::Integer;
    shape.integer = value;
    return shape;
}
inline Shape Str(std::string bytes)
{
    Shape shape;
    shape.kind = Shape::Kind::String;
    shape.text = std::move(bytes);
    return shape;
}
inline Shape Sym(std::string name)
{
    Shape shape;
    shape.kind = Shape::Kind::Symbol;
    shape.text = std::move(name);
    return shape;
}
inline Shape Chr(int code)
{
    Shape shape;
    shape.kind = Shape::Kind::Character;
    shape.integer = code;
    return shape;
}
inline Shape Bool(bool truth)
{
    Shape shape;
    shape.kind = Shape::Kind::Boolean;
    shape.integer = truth ? 1 : 0;
    return shape;
}
inline Shape Nil()
{
    return Shape{};
}
inline Shape List(std::vector<Shape> items)
{
    Shape shape;
    shape.kind = Shape::Kind::List;
    shape.items = std::move(items);
    return shape;
}
inline Shape Dotted(std::vector<Shape> items, Shape tail)
{
    Shape shape = List(std::move(items));
    // The tail is held by pointer because a Shape cannot contain a Shape by value. Copies of the
    // Shape share the tail.
    shape.tail = std::make_shared<Shape>(std::move(tail));
    return shape;
}
inline Shape Vec(std::vector<Shape> items)
{
    Shape shape;
    shape.kind = Shape::Kind::Vector;
    shape.items = std::move(items);
    return shape;
}
inline Shape Quoted(Shape datum)
{
    return List({Sym("quote"), std::move(datum)});
}

inline ::testing::AssertionResult Matches(NBContext context, NBValue value, const Shape& shape,
                                          const std::string& where = "value")
{
    using Kind = Shape::Kind;
    // where names the part being checked and grows as Matches recurses, for example "value[0]#2
    // tail" for the tail of the third element of the first item's vector.
    const auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << where << ": " << why; };
    // A pair matches only a List shape, so every other kind fails here before its own check.
    if (shape.kind != Kind::List && NBIsPair(context, value))
        return fail("a pair where none was expected");
    switch (shape.kind) {
    case Kind::Integer:
        if (NBGetInteger(context, value) != shape.integer)
            return fail("integer " + std::to_string(NBGetInteger(context, value)) + " instead of " +
                        std::to_string(shape.integer));
        // Comparing the number alone is not enough. Integers are one object per value, so the
        // value must also be the very handle that reading the decimal text gives.
        if (!NBEq(context, value, Read(context, std::to_string(shape.integer))))
            return fail("not the integer " + std::to_string(shape.integer));
        return ::testing::AssertionSuccess();
    case Kind::String:
        if (NBGetString(context, value) != shape.text)
            return fail(std::string("string \"") + NBGetString(context, value) + "\" instead of \"" + shape.text + "\"");
        // A matching string must also be neither #f nor the empty list.
        if (NBEq(context, value, NBMakeBoolean(context, false)) || NBEq(context, value, Read(context, "()")))
            return fail("not a string");
        return ::testing::AssertionSuccess();
    case Kind::Symbol:
        if (!NBEq(context, value, Read(context, shape.text)))
            return fail("not the symbol " + shape.text);
        return ::testing::AssertionSuccess();
    case Kind::Character: {
        char text[16];
        // Writes the code as a hex character literal, for example 0x41 as "#\x41", so the check
        // does not depend on the character's own text.
        std::snprintf(text, sizeof text, "#\\x%X", static_cast<unsigned>(shape.integer));
        if (!NBEq(context, value, Read(context, text)))
            return fail(std::string("not the character ") + text);
        return ::testing::AssertionSuccess();
    }
    case Kind::Boolean:
        if (!NBEq(context, value, NBMakeBoolean(context, shape.integer != 0)))
            return fail(shape.integer != 0 ? "not #t" : "not #f");
        return ::testing::AssertionSuccess();
    case Kind::EmptyList:
        if (!NBEq(context, value, Read(context, "()")))
            return fail("not the empty list");
        return ::testing::AssertionSuccess();
    case Kind::List: {
        NBValue rest = value;
        for (std::size_t index = 0; index < shape.items.size(); ++index) {
            if (!NBIsPair(context, rest))
                return fail("the list ends after " + std::to_string(index) + " items");
            const auto item = Matches(context, NBGetCar(context, rest), shape.items[index],
                                      where + "[" + std::to_string(index) + "]");
            if (!item)
                return item;
            rest = NBGetCdr(context, rest);
        }
        // After the expected items, whatever is left must match the tail, or the empty list if
        // there is none. A list with extra items therefore fails here.
        return Matches(context, rest, shape.tail ? *shape.tail : Nil(), where + " tail");
    }
    case Kind::Vector: {
        for (std::size_t index = 0; index < shape.items.size(); ++index) {
            const auto element = Matches(context, NBGetElement(context, value, static_cast<int>(index)),
                                         shape.items[index], where + "#" + std::to_string(index));
            if (!element)
                return element;
        }
        // Treats #f at the index just past the last expected element as the end of the vector, so
        // a longer vector fails.
        if (!NBEq(context, NBGetElement(context, value, static_cast<int>(shape.items.size())),
                  NBMakeBoolean(context, false)))
            return fail("the vector is longer than " + std::to_string(shape.items.size()));
        return ::testing::AssertionSuccess();
    }
    }
    // Reached only for a kind value outside the enumeration.
    return fail("unknown shape");
}

}  // namespace nemb_test
