// Loading files: what definitions bind, which files fail and with which
// error, and what stays of a load that failed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NembTestSupport.h"

namespace nemb_test {
namespace {

using namespace std::string_literals;

// NBError's numbers, as nemb.h lists them.
constexpr int kUnreadableFile = 1;
constexpr int kFileTooLarge = 2;
constexpr int kMalformedText = 3;
constexpr int kUnsupportedForm = 4;
constexpr int kUnboundSymbol = 5;
constexpr int kLimitExceeded = 6;

// One file's text, the global symbol it should bind and the Shape that symbol's value must match.
// name becomes the gtest case name through the instantiation lambda, so it may hold only letters,
// digits and underscores.
struct DefinitionCase {
    const char* name;
    std::string file;
    const char* symbol;
    Shape expected;
};

// Lets gtest print a failing parameter by its short name instead of dumping the file's bytes.
std::ostream& operator<<(std::ostream& out, const DefinitionCase& definition)
{
    return out << definition.name;
}

std::vector<DefinitionCase> DefinitionCases()
{
    // Most files use CR LF line ends, inside forms as well as between them. QuotedEmptyList shows
    // that a quoted () binds the empty list, while an unquoted () is refused among the failures.
    // QuoteAsGlobalName shows that rebinding quote as a global does not change how '(quote) reads
    // and evaluates: it still gives the one-item list (quote).
    return {
        {"QuotedList", "(define *areas* '(\r\n    (*area-1* . (\"North\" #(10 20 300)))\r\n  ))\r\n", "*areas*",
         List({List({Sym("*area-1*"), Str("North"), Vec({Int(10), Int(20), Int(300)})})})},
        {"QuoteLongForm", "(define s (quote abc))", "s", Sym("abc")},
        {"QuotedSymbol", "(define s 'abc)", "s", Sym("abc")},
        {"QuotedEmptyList", "(define *links* '(\r\n  ))\r\n", "*links*", Nil()},
        {"SymbolOfEarlierGlobal", "(define a '(1 2))\r\n(define b a)", "b", List({Int(1), Int(2)})},
        {"Integer", "(define n -5)", "n", Int(-5)},
        {"String", "(define s \"a\\\"b\")", "s", Str("a\"b")},
        {"VectorElementsUnevaluated", "(define v #(1 a (b)))", "v", Vec({Int(1), Sym("a"), List({Sym("b")})})},
        {"Boolean", "(define t #t)", "t", Bool(true)},
        {"Character", "(define c #\\a)", "c", Chr('a')},
        {"RedefinitionWins", "(define x 1)\r\n(define x 2)", "x", Int(2)},
        {"CommentsAround", "; areas\r\n#| none |#\r\n(define x #;1 2) ; two", "x", Int(2)},
        {"QuoteAsGlobalName", "(define quote 5)\r\n(define y '(quote))", "y", List({Sym("quote")})},
    };
}

class Definitions : public ::testing::TestWithParam<DefinitionCase> {};

// A fresh context per case, so no global from one case can satisfy another. ASSERT stops the case
// before the global is read if the load failed.
TEST_P(Definitions, BindTheGlobal)
{
    const auto context = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), GetParam().file), 0);
    EXPECT_TRUE(Matches(context.get(), Global(context.get(), GetParam().symbol), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Nemb, Definitions, ::testing::ValuesIn(DefinitionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// depth copies of open, then inside, then depth copies of close. For example, Nested("#(", ")", 2,
// "") gives "#(#())". An empty close serves prefixes such as quotes or datum comments, as in
// Nested("#;", "", 2, "1 ") giving "#;#;1 ".
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inside)
{
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += open;
    text += inside;
    for (int level = 0; level < depth; ++level)
        text += close;
    return text;
}

// A file's text and the NBError number its load must leave; name is the case name, as in
// DefinitionCase.
struct FailureCase {
    const char* name;
    std::string file;
    int error;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& failure)
{
    return out << failure.name;
}

std::vector<FailureCase> FailureCases()
{
    // ZeroByteInString uses the s suffix so the zero byte stays inside the std::string instead of
    // ending the literal. The integer cases sit just past the 32-bit signed range on either side.
    // The TooDeep cases use 20000 levels, twice the limit tested below, and MillionOpenParentheses
    // fails on depth before the missing closers are reached.
    return {
        {"UnterminatedString", "(define s \"abc)\r\n", kMalformedText},
        {"UnterminatedList", "(define l '(a b)\r\n", kMalformedText},
        {"ParenthesisTooMany", "(define x 1))\r\n", kMalformedText},
        {"UnknownHashSyntax", "(define x #u8(1 2))", kMalformedText},
        {"Directive", "#!fold-case\r\n(define x 1)", kMalformedText},
        {"IntegerAbove32Bits", "(define x 2147483648)", kMalformedText},
        {"IntegerBelow32Bits", "(define x -2147483649)", kMalformedText},
        {"IntegerFarAbove64Bits", "(define x 123456789012345678901234567890)", kMalformedText},
        {"Decimal", "(define x 1.5)", kMalformedText},
        {"UnknownEscape", "(define s \"\\q\")", kMalformedText},
        {"HexEscapeOfZero", "(define s \"\\x0;\")", kMalformedText},
        {"HexEscapeWithoutSemicolon", "(define s \"\\x41\")", kMalformedText},
        {"ZeroByteInString", "(define s \"a\0b\")"s, kMalformedText},
        {"UnterminatedBlockComment", "#| (define x 1)", kMalformedText},
        {"DotOutsideList", "(define x '.)", kMalformedText},
        {"TwoDataAfterDot", "(define x '(a . b c))", kMalformedText},
        {"DotInVector", "(define x #(a . b))", kMalformedText},
        {"BarInSymbol", "(define |x| 1)", kMalformedText},
        {"QuoteBeforeParenthesis", "(define x ')", kMalformedText},
        {"ProcedureCall", "(define x (car '(1)))", kUnsupportedForm},
        {"TopLevelCall", "(display \"x\")", kUnsupportedForm},
        {"ProcedureDefinition", "(define (f) 1)", kUnsupportedForm},
        {"Lambda", "(define f (lambda (x) x))", kUnsupportedForm},
        {"Assignment", "(define x 1)\r\n(set! x 2)", kUnsupportedForm},
        {"DefineWithoutValue", "(define x)", kUnsupportedForm},
        {"DefineWithTwoValues", "(define x 1 2)", kUnsupportedForm},
        {"DefineOfNonSymbol", "(define 5 1)", kUnsupportedForm},
        {"DottedDefine", "(define x . 1)", kUnsupportedForm},
        {"BareDatum", "42", kUnsupportedForm},
        {"BareSymbol", "x", kUnsupportedForm},
        {"UnquotedEmptyList", "(define x ())", kUnsupportedForm},
        {"Quasiquote", "(define x `(a))", kUnsupportedForm},
        {"QuoteOfTwo", "(define x (quote a b))", kUnsupportedForm},
        {"UnboundSymbol", "(define x y)", kUnboundSymbol},
        {"SelfReference", "(define x x)", kUnboundSymbol},
        {"TooDeepList", "(define x '" + Nested("(", ")", 20000, "") + ")", kLimitExceeded},
        {"TooDeepVector", "(define x " + Nested("#(", ")", 20000, "") + ")", kLimitExceeded},
        {"TooDeepDatumComments", "(define x " + Nested("#;", "", 20000, "1 ") + "2)", kLimitExceeded},
        {"TooDeepQuotes", "(define x " + std::string(1000000, '\'') + "a)", kLimitExceeded},
        {"MillionOpenParentheses", std::string(1000000, '('), kLimitExceeded},
    };
}

class Failures : public ::testing::TestWithParam<FailureCase> {};

// Each case loads into a new context, so the error it sees comes from its own file alone.
TEST_P(Failures, SetTheError)
{
    const auto context = MakeContext();
    FileLoader files;
    EXPECT_EQ(files.Load(context.get(), GetParam().file), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Nemb, Failures, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Quotes, lists, vectors and datum comments count one level each.
TEST(NembLoad, NestingUpTo10000LevelsReadsAndOneMoreIsRefused)
{
    const auto context = MakeContext();
    // Reads 10000 lists nested around x, then walks down the car 10000 times; every step must be a
    // pair and the last must be the symbol x.
    NBValue value = Read(context.get(), Nested("(", ")", 10000, "x"));
    for (int level = 0; level < 10000; ++level) {
        ASSERT_TRUE(NBIsPair(context.get(), value)) << level;
        value = NBGetCar(context.get(), value);
    }
    EXPECT_TRUE(Matches(context.get(), value, Sym("x")));
    // One more level is refused. A refused read gives the empty list, so the result is not a pair.
    EXPECT_FALSE(NBIsPair(context.get(), Read(context.get(), Nested("(", ")", 10001, "x"))));
    // Each quote wraps its datum in (quote ...), so 9999 quotes still give a pair, while 10001 are
    // refused.
    EXPECT_TRUE(NBIsPair(context.get(), Read(context.get(), Nested("'", "", 9999, "x"))));
    EXPECT_FALSE(NBIsPair(context.get(), Read(context.get(), Nested("'", "", 10001, "x"))));
    EXPECT_FALSE(NBIsPair(context.get(), Read(context.get(), Nested("#(", ")", 10001, ""))));

    FileLoader files;
    // The define form and the quote are two of the levels.
    EXPECT_EQ(files.Load(context.get(), "(define x '" + Nested("#(", ")", 9998, "") + ")"), 0);
    // 9999 vectors plus the define and the quote make 10001 levels, one over the limit.
    EXPECT_EQ(files.Load(context.get(), "(define x '" + Nested("#(", ")", 9999, "") + ")"), kLimitExceeded);
}

TEST(NembLoad, LongFlatListLoads)
{
    const auto context = MakeContext();
    FileLoader files;
    std::string file = "(define *links* '(";
    // Each line is one pair such as (*node-0* . *node-1*), so the list is 200000 items long but
    // only three levels deep.
    for (int link = 0; link < 200000; ++link)
        file += "(*node-" + std::to_string(link) + "* . *node-" + std::to_string(link + 1) + "*)\r\n";
    // The "))" closes the quoted list and then the define form.
    ASSERT_EQ(files.Load(context.get(), file + "))"), 0);
    NBValue rest = Global(context.get(), "*links*");
    int count = 0;
    for (; NBIsPair(context.get(), rest); rest = NBGetCdr(context.get(), rest))
        ++count;
    EXPECT_EQ(count, 200000);
}

TEST(NembLoad, EmptyFileAndFileWithoutDefinitionsLoad)
{
    const auto context = MakeContext();
    FileLoader files;
    // A new context starts with no error, before any load.
    EXPECT_EQ(NBError(context.get()), 0);
    EXPECT_EQ(files.Load(context.get(), ""), 0);
    EXPECT_EQ(files.Load(context.get(), "; nothing but comments\r\n#| and |#\r\n\r\n"), 0);
    // *areas* was never bound, so Global gives what NBEval gives for an unbound symbol (#f, as the
    // NembEval test shows), which is not a pair.
    EXPECT_FALSE(NBIsPair(context.get(), Global(context.get(), "*areas*")));
}

TEST(NembLoad, FileThatCannotBeReadFails)
{
    const auto context = MakeContext();
    FileLoader files;
    // A missing file, a directory and a null path each count as unreadable.
    NBLoad(context.get(), (files.Scratch().Path() / "missing.nbx").c_str());
    EXPECT_EQ(NBError(context.get()), kUnreadableFile);
    NBLoad(context.get(), files.Scratch().Path().c_str());
    EXPECT_EQ(NBError(context.get()), kUnreadableFile);
    NBLoad(context.get(), nullptr);
    EXPECT_EQ(NBError(context.get()), kUnreadableFile);
}

TEST(NembLoad, FileAbove64MiBIsRefusedUnread)
{
    const auto context = MakeContext();
    FileLoader files;
    const std::filesystem::path path = files.Scratch().Write("large.nbx", "(define x 1)");
    // Grows the file to 64 MiB plus one byte. The size alone is refused before any text is read,
    // so the define at its start binds nothing and x stays #f.
    std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
    NBLoad(context.get(), path.c_str());
    EXPECT_EQ(NBError(context.get()), kFileTooLarge);
    EXPECT_FALSE(NBGetBoolean(context.get(), Global(context.get(), "x")));
}

TEST(NembLoad, DefinitionsBeforeAFaultStayAndLaterOnesAreNotMade)
{
    const auto context = MakeContext();
    FileLoader files;
    // The load stops at the first unsupported form. a stays bound, and b and c, after the fault,
    // evaluate as unbound symbols, which gives #f.
    ASSERT_EQ(files.Load(context.get(), "(define a 1)\r\n(define b (car x))\r\n(define c 3)\r\n"), kUnsupportedForm);
    EXPECT_EQ(NBGetInteger(context.get(), Global(context.get(), "a")), 1);
    EXPECT_TRUE(NBEq(context.get(), Global(context.get(), "b"), NBMakeBoolean(context.get(), false)));
    EXPECT_TRUE(NBEq(context.get(), Global(context.get(), "c"), NBMakeBoolean(context.get(), false)));
}

TEST(NembLoad, ErrorStaysUntilTheNextLoad)
{
    const auto context = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), "(define a \"open"), kMalformedText);
    // Neither Global (an NBEval) nor a good read resets the load's error. Only the next NBLoad
    // replaces it.
    Global(context.get(), "a");
    Read(context.get(), "(fine)");
    EXPECT_EQ(NBError(context.get()), kMalformedText);
    EXPECT_EQ(files.Load(context.get(), "(define b 2)"), 0);
    // A later load sees globals bound by an earlier successful load in the same context.
    EXPECT_EQ(files.Load(context.get(), "(define c b)"), 0);
    EXPECT_EQ(NBGetInteger(context.get(), Global(context.get(), "c")), 2);
}

TEST(NembLoad, SymbolOfEarlierGlobalGivesTheSameObject)
{
    const auto context = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), "(define a '(1 2))\r\n(define b a)"), 0);
    // b is bound to the very list a evaluates to, so NBEq holds and no copy is made.
    EXPECT_TRUE(NBEq(context.get(), Global(context.get(), "a"), Global(context.get(), "b")));
}

TEST(NembEval, EvaluatesSymbolsAndQuotesAndGivesOtherDataBack)
{
    const auto context = MakeContext();
    FileLoader files;
    ASSERT_EQ(files.Load(context.get(), "(define x 7)"), 0);
    const NBContext c = context.get();
    // An unbound symbol gives #f rather than an error. A quote form gives its datum. Any other
    // form, a call or (quote a b) included, comes back as the same handle, which EXPECT_EQ checks
    // directly.
    EXPECT_EQ(NBGetInteger(c, NBEval(c, Read(c, "x"))), 7);
    EXPECT_TRUE(NBEq(c, NBEval(c, Read(c, "unbound")), NBMakeBoolean(c, false)));
    EXPECT_TRUE(Matches(c, NBEval(c, Read(c, "'(a b)")), List({Sym("a"), Sym("b")})));
    EXPECT_TRUE(Matches(c, NBEval(c, Read(c, "'x")), Sym("x")));
    const NBValue call = Read(c, "(car x)");
    EXPECT_EQ(NBEval(c, call), call);
    const NBValue quoteOfTwo = Read(c, "(quote a b)");
    EXPECT_EQ(NBEval(c, quoteOfTwo), quoteOfTwo);
    const NBValue number = Read(c, "42");
    EXPECT_EQ(NBEval(c, number), number);
    // None of these evaluations sets NBError.
    EXPECT_EQ(NBError(c), 0);
}

}  // namespace
}  // namespace nemb_test
