// Handles of the wrong kind, handle numbers no context gave out, a null
// context, and contexts that must share nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NembTestSupport.h"

namespace nemb_test {
namespace {

// One value's text and the answer each type predicate should give for it. Only Pair, Vector,
// Integer, String and False set a flag, so symbols, characters, the empty list and #t expect the
// neutral answer from every accessor.
struct KindCase {
    const char* name;
    const char* text;
    bool pair, vector, integer, string, isFalse;
};

// gtest prints this name in failure messages.
std::ostream& operator<<(std::ostream& out, const KindCase& kind)
{
    return out << kind.name;
}

const KindCase kKinds[] = {
    {"Pair", "(1 . 2)", true, false, false, false, false},
    {"Vector", "#(7 8)", false, true, false, false, false},
    {"Integer", "300", false, false, true, false, false},
    {"String", "\"text\"", false, false, false, true, false},
    {"Symbol", "*node-3*", false, false, false, false, false},
    {"Character", "#\\a", false, false, false, false, false},
    {"EmptyList", "()", false, false, false, false, false},
    {"True", "#t", false, false, false, false, false},
    {"False", "#f", false, false, false, false, true},
};

class ValueKinds : public ::testing::TestWithParam<KindCase> {};

// Each accessor answers for its own kind and gives its neutral result for
// every other.
TEST_P(ValueKinds, AccessorsAnswerOnlyForTheirKind)
{
    const auto context = MakeContext();
    const NBContext c = context.get();
    const KindCase& kind = GetParam();
    const NBValue value = Read(c, kind.text);
    const NBValue empty = Read(c, "()");
    const NBValue f = NBMakeBoolean(c, false);

    EXPECT_EQ(NBIsPair(c, value), kind.pair);
    // Car and cdr of a non-pair give the empty list, and NBGetInteger of that gives 0, so one
    // expectation covers every kind.
    EXPECT_EQ(NBGetInteger(c, NBGetCar(c, value)), kind.pair ? 1 : 0);
    EXPECT_EQ(NBGetInteger(c, NBGetCdr(c, value)), kind.pair ? 2 : 0);
    if (!kind.pair) {
        EXPECT_TRUE(NBEq(c, NBGetCar(c, value), empty));
        EXPECT_TRUE(NBEq(c, NBGetCdr(c, value), empty));
    }
    // Element 1 of #(7 8) is 8; index 2, past the end, and index -1 give #f for every kind, the
    // vector included.
    EXPECT_EQ(NBGetInteger(c, NBGetElement(c, value, 1)), kind.vector ? 8 : 0);
    EXPECT_TRUE(NBEq(c, NBGetElement(c, value, 2), f));
    EXPECT_TRUE(NBEq(c, NBGetElement(c, value, -1), f));
    EXPECT_EQ(NBGetInteger(c, value), kind.integer ? 300 : 0);
    EXPECT_STREQ(NBGetString(c, value), kind.string ? "text" : "");
    // Only #f reads as false; every other kind, the empty list included, reads as true.
    EXPECT_EQ(NBGetBoolean(c, value), !kind.isFalse);
    EXPECT_TRUE(NBEq(c, value, value));
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Nemb, ValueKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// What every accessor should give for a handle the context cannot resolve. Unlike a real value,
// such a handle is not NBEq to itself, and NBEval of it gives #f.
void ExpectNeutral(NBContext context, NBValue handle)
{
    SCOPED_TRACE(handle);
    const NBValue f = NBMakeBoolean(context, false);
    EXPECT_FALSE(NBIsPair(context, handle));
    EXPECT_EQ(NBGetCar(context, handle), NBReadFromString(context, "()"));
    EXPECT_EQ(NBGetCdr(context, handle), NBReadFromString(context, "()"));
    EXPECT_EQ(NBGetElement(context, handle, 0), f);
    EXPECT_EQ(NBGetInteger(context, handle), 0);
    EXPECT_STREQ(NBGetString(context, handle), "");
    EXPECT_FALSE(NBGetBoolean(context, handle));
    EXPECT_FALSE(NBEq(context, handle, handle));
    EXPECT_EQ(NBEval(context, handle), f);
}

// Handle numbers beyond what the context made denote nothing: neither true
// nor equal to themselves.
TEST(NembHandles, NumbersTheContextNeverGaveAnswerNeutrally)
{
    const auto context = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), "(define x '(1 \"a\" #(2)))"), 0);
    // Numbers far above what one small load creates, including some with the top bit set.
    for (const NBValue handle : {NBValue{0x7FFFFFFF}, NBValue{0x80000000}, NBValue{0xFFFFFFFF}, NBValue{100000}})
        ExpectNeutral(context.get(), handle);

    // A handle of a larger context is a number this one never gave out.
    const auto larger = MakeContext();
    std::string many = "(define many '(";
    for (int item = 0; item < 1000; ++item)
        many += "\"s\" ";
    ASSERT_EQ(files.Load(larger.get(), many + "))"), 0);
    NBValue last = Global(larger.get(), "many");
    // Walks to the last pair of a 1000-element list, so the handle is among the highest numbers
    // the larger context gave out.
    while (NBIsPair(larger.get(), NBGetCdr(larger.get(), last)))
        last = NBGetCdr(larger.get(), last);
    ExpectNeutral(context.get(), last);
}

TEST(NembHandles, NullContextAnswersNeutrally)
{
    // With a null context, the error code is non-zero, each entry point returns without failing,
    // and reading any text gives the same handle as reading "()".
    EXPECT_NE(NBError(nullptr), 0);
    NBLoad(nullptr, "whatever.nbx");
    NBDestroyContext(nullptr);
    EXPECT_EQ(NBReadFromString(nullptr, "(a)"), NBReadFromString(nullptr, "()"));
    for (const NBValue handle : {NBValue{0}, NBValue{1}, NBValue{2}, NBValue{5}, NBValue{0xFFFFFFFF}})
        ExpectNeutral(nullptr, handle);
    // The two booleans stay distinct even with no context.
    EXPECT_NE(NBMakeBoolean(nullptr, true), NBMakeBoolean(nullptr, false));
}

TEST(NembHandles, ReadFromNullTextIsEmptyList)
{
    const auto context = MakeContext();
    EXPECT_TRUE(NBEq(context.get(), NBReadFromString(context.get(), nullptr), Read(context.get(), "()")));
}

TEST(NembContexts, ShareNothing)
{
    const auto first = MakeContext();
    const auto second = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(first.get(), "(define *areas* '((*area-1* . (\"North\" #(1 2 3)))))"), 0);
    EXPECT_TRUE(NBIsPair(first.get(), Global(first.get(), "*areas*")));
    // An undefined global reads as #f, so only the first context sees *areas*.
    EXPECT_FALSE(NBIsPair(second.get(), Global(second.get(), "*areas*")));
    EXPECT_TRUE(NBEq(second.get(), Global(second.get(), "*areas*"), NBMakeBoolean(second.get(), false)));

    // A failed load of one leaves the other's error alone.
    ASSERT_EQ(files.Load(second.get(), "(oops"), 3);
    EXPECT_EQ(NBError(first.get()), 0);

    // Redefining the global in the second context changes only that context's value.
    ASSERT_EQ(files.Load(second.get(), "(define *areas* 5)"), 0);
    EXPECT_TRUE(NBIsPair(first.get(), Global(first.get(), "*areas*")));
    EXPECT_EQ(NBGetInteger(second.get(), Global(second.get(), "*areas*")), 5);
}

TEST(NembContexts, StringsStayValidUntilTheContextEnds)
{
    const auto context = MakeContext();
    const auto other = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), "(define s \"first\")"), 0);
    ASSERT_EQ(files.Load(other.get(), "(define s \"other\")"), 0);
    // These pointers are kept across many later reads and a redefinition of s; the test expects
    // each to still hold its own text.
    const char* first = NBGetString(context.get(), Global(context.get(), "s"));
    const char* fromOther = NBGetString(other.get(), Global(other.get(), "s"));
    // Enough strings, short and long, to fill many chunks of storage.
    const std::string longText(100000, 'x');
    for (int round = 0; round < 100; ++round) {
        // Each round adds a 1000-character string and a 100000-character string, so both short and
        // long strings take new storage.
        Read(context.get(), "\"" + std::string(1000, 'y') + "\"");
        Read(context.get(), "\"" + longText + "\"");
    }
    // Rebinding s must not overwrite the storage the first pointer addresses.
    ASSERT_EQ(files.Load(context.get(), "(define s \"second\")"), 0);
    EXPECT_STREQ(first, "first");
    EXPECT_STREQ(NBGetString(context.get(), Global(context.get(), "s")), "second");
    EXPECT_STREQ(fromOther, "other");
}

}  // namespace
}  // namespace nemb_test
