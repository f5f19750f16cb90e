// The reader's data forms, read by NBReadFromString and again from a file
// through NBLoad, which must agree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NembTestSupport.h"

namespace nemb_test {
namespace {

// The text to read and the Shape its datum must match. name serves as the case name for both tests
// below.
struct ReadCase {
    const char* name;
    std::string text;
    Shape expected;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& readCase)
{
    return out << readCase.name;
}

// Shift-JIS bytes, written out: the sources are compiled to CP932.
const std::string kOmote = "\x95\x5C";     // 表, trail byte 0x5C (backslash)
const std::string kPo = "\x83\x7C";        // ポ, trail byte 0x7C (bar)
const std::string kNoryo = "\x94\x5C";     // 能, trail byte 0x5C
// A single byte, so a backslash right after it starts an escape, unlike the trail bytes above.
const std::string kKanaA = "\xB1";          // half-width ｱ, a single byte

std::vector<ReadCase> ReadCases()
{
    // The Shift-JIS cases check that a trail byte equal to a backslash or a bar stays part of its
    // character, in strings, symbols and block comments alike. LeadByteCutBeforeQuote shows that a
    // lead byte just before the closing quote does not swallow the quote. DottedPairWithoutSpaces
    // reads .b as a symbol, not as a dot. DotBeforeList shows that (a . (b c)) reads as (a b c).
    return {
        {"Symbol", "*node-3*", Sym("*node-3*")},
        {"PeculiarSymbols", "(+ - ... ->x .a a.b <=? !$%&*/:<=>?^_~@)",
         List({Sym("+"), Sym("-"), Sym("..."), Sym("->x"), Sym(".a"), Sym("a.b"), Sym("<=?"),
               Sym("!$%&*/:<=>?^_~@")})},
        {"Integers", "(0 300 -5 +7 007 -0 2147483647 -2147483648)",
         List({Int(0), Int(300), Int(-5), Int(7), Int(7), Int(0), Int(2147483647), Int(-2147483647 - 1)})},
        {"Booleans", "(#t #f #true #false)", List({Bool(true), Bool(false), Bool(true), Bool(false)})},
        {"EmptyList", "()", Nil()},
        {"EmptyListWithSpace", "(  \r\n )", Nil()},
        {"ProperList", "(a b c)", List({Sym("a"), Sym("b"), Sym("c")})},
        {"DottedPair", "(*node-3* . *node-4*)", Dotted({Sym("*node-3*")}, Sym("*node-4*"))},
        {"DottedPairWithoutSpaces", "(a .b)", List({Sym("a"), Sym(".b")})},
        {"DottedList", "(1 2 . 3)", Dotted({Int(1), Int(2)}, Int(3))},
        {"DotBeforeList", "(*area-1* . (\"North\" #(10 20 300)))",
         List({Sym("*area-1*"), Str("North"), Vec({Int(10), Int(20), Int(300)})})},
        {"NestedLists", "((a) (b (c)) ())", List({List({Sym("a")}), List({Sym("b"), List({Sym("c")})}), Nil()})},
        {"Vector", "#(10 20 300)", Vec({Int(10), Int(20), Int(300)})},
        {"EmptyVector", "#()", Vec({})},
        {"VectorsAndListsInside", "(#(1 (2 . 3) #(x)) y)",
         List({Vec({Int(1), Dotted({Int(2)}, Int(3)), Vec({Sym("x")})}), Sym("y")})},
        {"Quote", "'x", Quoted(Sym("x"))},
        {"QuotedList", "'(a 'b)", Quoted(List({Sym("a"), Quoted(Sym("b"))}))},
        {"QuasiquoteForms", "`(a ,b ,@c)",
         List({Sym("quasiquote"), List({Sym("a"), List({Sym("unquote"), Sym("b")}),
                                        List({Sym("unquote-splicing"), Sym("c")})})})},
        {"String", "\"North\"", Str("North")},
        {"EmptyString", "\"\"", Str("")},
        {"QuoteAndBackslashEscapes", "\"say \\\"hi\\\" C:\\\\dir\\\\\"", Str("say \"hi\" C:\\dir\\")},
        {"ControlEscapes", "\"\\a\\b\\t\\n\\r\\|\"", Str("\a\b\t\n\r|")},
        {"HexEscapes", "\"\\x41;\\x7e;\\xFF;\"", Str("A~\xFF")},
        {"LineContinuation", "\"ab\\  \r\n   cd\\\n\tef\"", Str("abcdef")},
        {"LineBreaksKept", "\"a\r\nb\nc\"", Str("a\r\nb\nc")},
        {"ShiftJisTrail5C", "\"" + kOmote + "\"", Str(kOmote)},
        {"ShiftJisTrail5CBeforeText", "\"" + kNoryo + "x" + kOmote + "\"", Str(kNoryo + "x" + kOmote)},
        {"ShiftJisTrail7C", "\"" + kPo + "\"", Str(kPo)},
        {"ShiftJisThenEscapes", "\"" + kOmote + "\\\"" + kOmote + "\\\\\"", Str(kOmote + "\"" + kOmote + "\\")},
        {"HalfWidthKana", "\"" + kKanaA + "\\\\\"", Str(kKanaA + "\\")},
        {"LeadByteCutBeforeQuote", "\"ab\x95\"", Str("ab\x95")},
        {"ShiftJisSymbol", "*" + kOmote + kPo + "*", Sym("*" + kOmote + kPo + "*")},
        {"Characters", "(#\\a #\\A #\\space #\\newline #\\tab #\\( #\\) #\\x41 #\\x #\\nul)",
         List({Chr('a'), Chr('A'), Chr(' '), Chr('\n'), Chr('\t'), Chr('('), Chr(')'), Chr('A'), Chr('x'), Chr(0)})},
        {"ShiftJisCharacter", "#\\" + kOmote, Chr(0x955C)},
        {"LineComments", "; first\r\n(a ; inner \"not a string\r\n b) ; after", List({Sym("a"), Sym("b")})},
        {"BlockComments", "#| outer #| inner |# still outer |# (a #| x |# b)", List({Sym("a"), Sym("b")})},
        {"BlockCommentWithTrail7C", "#| " + kPo + "# |# x", Sym("x")},
        {"DatumComments", "(a #;(b c) d #; e)", List({Sym("a"), Sym("d")})},
        {"DatumCommentFirst", "#;skipped kept", Sym("kept")},
        {"Whitespace", "\t\f\v(a\r\nb\tc)\r\n", List({Sym("a"), Sym("b"), Sym("c")})},
    };
}

class ReaderForms : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderForms, ReadFromString)
{
    const auto context = MakeContext();
    // The first path: NBReadFromString on the bare text.
    EXPECT_TRUE(Matches(context.get(), Read(context.get(), GetParam().text), GetParam().expected));
}

TEST_P(ReaderForms, LoadedFromAFile)
{
    const auto context = MakeContext();
    FileLoader files;
    // The second path wraps the text in a quoted define. The line break before the closing
    // parenthesis keeps a trailing line comment in the text, such as "; after", from swallowing
    // that parenthesis.
    ASSERT_EQ(files.Load(context.get(), "(define *value* '" + GetParam().text + "\r\n)\r\n"), 0);
    EXPECT_TRUE(Matches(context.get(), Global(context.get(), "*value*"), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Nemb, ReaderForms, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NembReader, TextOfSeveralDataGivesTheFirst)
{
    const auto context = MakeContext();
    // Only the first datum is read. Text after it, even an unmatched ")", is ignored.
    EXPECT_TRUE(Matches(context.get(), Read(context.get(), "first second"), Sym("first")));
    EXPECT_TRUE(Matches(context.get(), Read(context.get(), "(a) )"), List({Sym("a")})));
}

TEST(NembReader, SymbolsAreCaseSensitive)
{
    const auto context = MakeContext();
    EXPECT_FALSE(NBEq(context.get(), Read(context.get(), "Node"), Read(context.get(), "node")));
    // Two reads of the same name give one object, while a change of case gives another symbol.
    EXPECT_TRUE(NBEq(context.get(), Read(context.get(), "node"), Read(context.get(), "node")));
}

TEST(NembReader, SameSymbolIsSameHandleWhereverItIsRead)
{
    const auto context = MakeContext();
    const NBValue pair = Read(context.get(), "(*node-3* . *node-3*)");
    const NBValue alone = Read(context.get(), "*node-3*");
    // EXPECT_EQ compares raw handles, so the symbol read inside a pair must be the same handle as
    // one read alone.
    EXPECT_EQ(NBGetCar(context.get(), pair), alone);
    EXPECT_EQ(NBGetCdr(context.get(), pair), alone);
    EXPECT_NE(Read(context.get(), "*node-4*"), alone);
}

// Integers and characters are one object per value; strings and pairs are
// new objects each time they are read.
TEST(NembReader, EqualIntegersAreEqButEqualStringsAreNot)
{
    const auto context = MakeContext();
    // Different spellings of one value, such as +300 and 300 or #\A and #\x41, give the same
    // object.
    EXPECT_TRUE(NBEq(context.get(), Read(context.get(), "300"), Read(context.get(), "+300")));
    EXPECT_TRUE(NBEq(context.get(), Read(context.get(), "#\\A"), Read(context.get(), "#\\x41")));
    EXPECT_FALSE(NBEq(context.get(), Read(context.get(), "\"a\""), Read(context.get(), "\"a\"")));
    EXPECT_FALSE(NBEq(context.get(), Read(context.get(), "(a)"), Read(context.get(), "(a)")));
    EXPECT_TRUE(NBEq(context.get(), Read(context.get(), "#f"), NBMakeBoolean(context.get(), false)));
}

// Text that is no datum reads as the empty list, and leaves the load's
// error as it was.
TEST(NembReader, MalformedTextReadsAsEmptyList)
{
    const auto context = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), "(define x 1)"), 0);
    // Each text is empty, cut off, wrongly dotted, or uses syntax the reader refuses, and each
    // must read as the very empty-list object.
    for (const char* text : {"", "   ; only a comment", "(a b", "\"abc", ")", "(a . )", "( . a)", "(a . b c)",
                             "#(a . b)", "#u8(1 2)", "#x1F", "1.5", "1/2", "2147483648", "\"\\q\"", "\"\\0\"",
                             "#\\bogus", "a|b", "[a]", "#| open", "'", "#;", "#", "#tru"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(NBEq(context.get(), Read(context.get(), text), Read(context.get(), "()")));
    }
    // Failed reads set no error: the earlier successful load's 0 remains.
    EXPECT_EQ(NBError(context.get()), 0);
    // 3 is kMalformedText from LoadTest. The good read that follows does not clear it.
    ASSERT_EQ(files.Load(context.get(), "(define x"), 3);
    EXPECT_TRUE(NBIsPair(context.get(), Read(context.get(), "(a)")));
    EXPECT_EQ(NBError(context.get()), 3);
}

}  // namespace
}  // namespace nemb_test
