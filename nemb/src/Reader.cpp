/*
 * Turns bytes into data one at a time. Next skips blanks and comments, then either opens a frame
 * (list, vector, quote-like prefix or datum comment) or reads one atom. Each finished datum goes
 * to Deliver, which wraps it for a prefix, drops it for a datum comment, or stacks it as an item
 * until Close builds the frame's pairs or vector. Frames and items live in the Reader, so nesting
 * never recurses. Bad text throws Fault with kMalformedText through Malformed, and a bound reached
 * throws kLimitExceeded.
 */
#include "Reader.h"

#include <cstring>

namespace nemb {
namespace {

bool IsWhitespace(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == '\v';
}

bool IsDelimiter(unsigned char byte)
{
    return IsWhitespace(byte) || byte == '(' || byte == ')' || byte == '"' || byte == ';';
}

bool IsDigit(unsigned char byte)
{
    return byte >= '0' && byte <= '9';
}

int HexDigit(unsigned char byte)
{
    if (IsDigit(byte))
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

bool IsSymbolByte(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || IsDigit(byte))
        return true;
    // The zero test matters because strchr finds the string's own terminator, which would make a
    // zero byte count as a symbol byte.
    return byte != '\0' && std::strchr("!$%&*/:<=>?^_~+-.@", byte) != nullptr;
}

[[noreturn]] void Malformed()
{
    throw Fault{kMalformedText};
}

// Decimal only, with an optional sign; a value beyond 32 bits is refused
// rather than wrapped, since a wrapped coordinate would pass unnoticed.
bool ParseInteger(std::string_view token, int32_t& value)
{
    // The token is never empty here: ReadAtom is only reached at a byte that is not a delimiter.
    const bool negative = token[0] == '-';
    const std::size_t first = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    // A lone sign is not an integer; "+" and "-" then fail LooksNumeric too and become symbols.
    if (first == token.size())
        return false;
    for (std::size_t at = first; at < token.size(); ++at)
        if (!IsDigit(static_cast<unsigned char>(token[at])))
            return false;
    // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is
    // refused.
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    uint64_t magnitude = 0;
    for (std::size_t at = first; at < token.size(); ++at) {
        // The check after every digit keeps magnitude at most limit * 10 + 9, far inside 64 bits,
        // however long the token.
        magnitude = magnitude * 10 + static_cast<uint64_t>(token[at] - '0');
        if (magnitude > limit)
            Malformed();
    }
    // Negating in 64 bits avoids overflow for a magnitude of exactly 2^31.
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

// Decimals, fractions and exponents start like this; none is supported.
bool LooksNumeric(std::string_view token)
{
    // Bytes past the end read as zero, so short tokens such as "+" or "." are tested without
    // bounds checks.
    const auto byte = [&](std::size_t at) { return at < token.size() ? static_cast<unsigned char>(token[at]) : 0; };
    if (IsDigit(byte(0)))
        return true;
    if (byte(0) == '.')
        return IsDigit(byte(1));
    if (byte(0) == '+' || byte(0) == '-')
        return IsDigit(byte(1)) || (byte(1) == '.' && IsDigit(byte(2)));
    return false;
}

struct NamedCharacter {
    const char* name;
    uint32_t code;
};

constexpr NamedCharacter kNamedCharacters[] = {
    {"space", ' '},     {"newline", '\n'}, {"tab", '\t'},    {"return", '\r'},  {"linefeed", '\n'},
    {"nul", 0},         {"null", 0},       {"alarm", 7},     {"backspace", 8},  {"delete", 0x7F},
    {"escape", 0x1B},
};

}  // namespace

Reader::Reader(Context& context, const char* data, std::size_t size) : context_(context), data_(data), size_(size) {}

// Opening tokens continue the loop without a datum. Only when Deliver reports a complete top-level
// datum does Next return, so a datum dropped by a datum comment just keeps the loop going.
bool Reader::Next(NBValue& value)
{
    for (;;) {
        SkipAtmosphere();
        if (AtEnd()) {
            // End of text inside any open frame is malformed, for example "(a" or a trailing "'".
            if (!frames_.empty())
                Malformed();
            return false;
        }
        NBValue datum = kEmptyList;
        switch (Peek()) {
        case '(':
            ++position_;
            Push(FrameType::List);
            continue;
        case ')':
            ++position_;
            datum = Close();
            break;
        case '\'':
            ++position_;
            Push(FrameType::Prefix, context_.quote());
            continue;
        case '`':
            ++position_;
            Push(FrameType::Prefix, context_.quasiquote());
            continue;
        case ',':
            // ",@" must be tested before the plain comma, or it would read as unquote applied to
            // "@".
            if (Peek(1) == '@') {
                position_ += 2;
                Push(FrameType::Prefix, context_.unquoteSplicing());
            } else {
                ++position_;
                Push(FrameType::Prefix, context_.unquote());
            }
            continue;
        case '"':
            datum = ReadString();
            break;
        case '#':
            if (Peek(1) == '(') {
                position_ += 2;
                Push(FrameType::Vector);
                continue;
            }
            if (Peek(1) == ';') {
                position_ += 2;
                Push(FrameType::Skip);
                continue;
            }
            datum = Peek(1) == '\\' ? ReadCharacter() : ReadHashToken();
            break;
        case '.':
            // Only a dot followed by a delimiter or the end is the pair marker. Tokens like "..."
            // become symbols, while ".5" is refused as numeric.
            if (!HasAhead(1) || IsDelimiter(Peek(1))) {
                ++position_;
                Dot();
                continue;
            }
            datum = ReadAtom();
            break;
        default:
            datum = ReadAtom();
            break;
        }
        if (Deliver(datum, value))
            return true;
    }
}

void Reader::Push(FrameType type, NBValue prefix)
{
    // Every frame counts, prefixes and datum comments included, so "''''..." is bounded as well as
    // "((((...".
    if (frames_.size() >= kMaxDepth)
        throw Fault{kLimitExceeded};
    // start records the current item count, so Close and Dot know which items belong to this
    // frame.
    frames_.push_back(Frame{type, items_.size(), kNoDot, prefix});
}

bool Reader::Deliver(NBValue datum, NBValue& value)
{
    for (;;) {
        if (frames_.empty()) {
            value = datum;
            return true;
        }
        Frame& frame = frames_.back();
        switch (frame.type) {
        case FrameType::Prefix:
            // 'x becomes (quote x). The loop then goes on with the wrapped datum, so ''x yields
            // (quote (quote x)).
            datum = context_.MakePair(frame.prefix, context_.MakePair(datum, kEmptyList));
            frames_.pop_back();
            continue;
        case FrameType::Skip:
            // Returning false lets Next keep reading. In "#;'a" the prefix wraps a first, and only
            // then is it dropped.
            frames_.pop_back();
            return false;
        case FrameType::List:
            // Exactly one datum follows a dot.
            if (frame.dot != kNoDot && items_.size() - frame.start > frame.dot)
                Malformed();
            break;
        case FrameType::Vector:
            break;
        }
        // Each item becomes a pair or an element: more could never be built.
        if (items_.size() >= kMaxValues)
            throw Fault{kLimitExceeded};
        items_.push_back(datum);
        return false;
    }
}

void Reader::Dot()
{
    if (frames_.empty())
        Malformed();
    Frame& frame = frames_.back();
    const std::size_t count = items_.size() - frame.start;
    // Refuses "(. a)", "#(a . b)" and a second dot as in "(a . b . c)".
    if (frame.type != FrameType::List || frame.dot != kNoDot || count == 0)
        Malformed();
    frame.dot = count;
}

NBValue Reader::Close()
{
    // A parenthesis too many, or one that closes a quote or a datum comment
    // before its datum.
    if (frames_.empty())
        Malformed();
    const Frame frame = frames_.back();
    if (frame.type != FrameType::List && frame.type != FrameType::Vector)
        Malformed();
    const std::size_t count = items_.size() - frame.start;
    NBValue result = kEmptyList;
    if (frame.type == FrameType::Vector) {
        // An empty vector passes nullptr, since &items_[frame.start] would index one past the end.
        result = context_.MakeVector(count > 0 ? &items_[frame.start] : nullptr, count);
    } else {
        std::size_t proper = count;
        if (frame.dot != kNoDot) {
            // Exactly one item must follow the dot: "(a .)" has count 1 and dot 1, so it is
            // refused.
            if (count != frame.dot + 1)
                Malformed();
            // For "(a b . c)", dot is 2: result starts as c, then the loop builds (b . c) and then
            // (a b . c).
            result = items_.back();
            proper = frame.dot;
        }
        for (std::size_t at = proper; at-- > 0;)
            result = context_.MakePair(items_[frame.start + at], result);
    }
    // Drops this frame's items, restoring the item stack to what the enclosing frame had.
    items_.resize(frame.start);
    frames_.pop_back();
    return result;
}

void Reader::SkipAtmosphere()
{
    while (!AtEnd()) {
        const unsigned char byte = Peek();
        if (IsWhitespace(byte)) {
            ++position_;
        } else if (byte == ';') {
            // No trail byte is a line ending, so the comment needs no pairing.
            while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
                ++position_;
        } else if (byte == '#' && Peek(1) == '|') {
            // A comment's text stops before the line end; the next pass then consumes that line
            // end as whitespace.
            SkipBlockComment();
        } else {
            return;
        }
    }
}

// Block comments nest; a trail byte 0x7C is not the bar of a closing "|#".
void Reader::SkipBlockComment()
{
    // Steps past the opening "#|", which SkipAtmosphere only peeked at.
    position_ += 2;
    std::size_t depth = 1;
    while (depth > 0) {
        if (AtEnd())
            Malformed();
        // The two-byte test comes first, so a trail byte equal to '|' followed by '#' never closes
        // the comment.
        if (AtDoubleByte()) {
            position_ += 2;
        } else if (Peek() == '|' && Peek(1) == '#') {
            position_ += 2;
            --depth;
        } else if (Peek() == '#' && Peek(1) == '|') {
            position_ += 2;
            ++depth;
        } else {
            ++position_;
        }
    }
}

NBValue Reader::ReadString()
{
    ++position_;
    // scratch_ is reused for every string, so it is cleared each time.
    scratch_.clear();
    for (;;) {
        if (AtEnd())
            Malformed();
        // Copying a two-byte character whole keeps a trail byte that equals a backslash from
        // starting an escape.
        if (AtDoubleByte()) {
            scratch_.append(data_ + position_, 2);
            position_ += 2;
            continue;
        }
        const unsigned char byte = Peek();
        ++position_;
        if (byte == '"')
            break;
        // NBGetString hands strings out zero-terminated: a zero byte inside
        // would cut them short unseen.
        if (byte == '\0')
            Malformed();
        if (byte != '\\') {
            scratch_.push_back(static_cast<char>(byte));
            continue;
        }
        if (AtEnd())
            Malformed();
        const unsigned char escape = Peek();
        ++position_;
        switch (escape) {
        case 'a':
            scratch_.push_back('\a');
            break;
        case 'b':
            scratch_.push_back('\b');
            break;
        case 't':
            scratch_.push_back('\t');
            break;
        case 'n':
            scratch_.push_back('\n');
            break;
        case 'r':
            scratch_.push_back('\r');
            break;
        case '"':
        case '\\':
        case '|':
            scratch_.push_back(static_cast<char>(escape));
            break;
        case 'x': {
            // \xHH; stands for one byte; the string holds bytes, not code points.
            uint32_t code = 0;
            std::size_t digits = 0;
            // Peek returns zero at the end, and zero is not a hex digit, so a cut-off escape stops
            // here and fails the ';' test.
            while (HexDigit(Peek()) >= 0) {
                code = code * 16 + static_cast<uint32_t>(HexDigit(Peek()));
                // Testing after each digit allows leading zeros, as in "\x0041;", while refusing
                // anything above one byte.
                if (code > 0xFF)
                    Malformed();
                ++digits;
                ++position_;
            }
            if (digits == 0 || Peek() != ';' || code == 0)
                Malformed();
            ++position_;
            scratch_.push_back(static_cast<char>(code));
            break;
        }
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            // A backslash at the end of a line joins it to the next, leading
            // blanks of the next line dropped.
            --position_;
            while (Peek() == ' ' || Peek() == '\t')
                ++position_;
            if (Peek() == '\r') {
                ++position_;
                if (Peek() == '\n')
                    ++position_;
            } else if (Peek() == '\n') {
                ++position_;
            } else {
                // Blanks after a backslash that do not reach a line end are malformed.
                Malformed();
            }
            while (Peek() == ' ' || Peek() == '\t')
                ++position_;
            break;
        default:
            Malformed();
        }
    }
    return context_.MakeString(scratch_);
}

std::string_view Reader::Token()
{
    const std::size_t start = position_;
    // Steps over two-byte characters whole, so a token never ends between a lead byte and its
    // trail.
    while (!AtEnd()) {
        if (AtDoubleByte())
            position_ += 2;
        else if (IsDelimiter(Peek()))
            break;
        else
            ++position_;
    }
    return std::string_view(data_ + start, position_ - start);
}

// #\a, #\( , a two-byte character, #\space and the other names, #\x41.
NBValue Reader::ReadCharacter()
{
    // Steps over "#\", which Next only peeked at.
    position_ += 2;
    if (AtEnd())
        Malformed();
    const std::size_t start = position_;
    uint32_t code = 0;
    if (AtDoubleByte()) {
        // The lead byte goes high and the trail low: bytes 0x82 0xA0 give 0x82A0.
        code = static_cast<uint32_t>(Peek()) << 8 | Peek(1);
        position_ += 2;
    } else {
        code = Peek();
        ++position_;
        // The character itself may be a delimiter: #\( and #\space-like #\ .
        if (IsDelimiter(static_cast<unsigned char>(code)))
            return context_.MakeCharacter(code);
    }
    // Rewinds to read the whole token, which tells "#\a" apart from a name such as "#\alarm".
    position_ = start;
    const std::string_view name = Token();
    // A token exactly one character wide is that character. Codes above 0xFF came from a two-byte
    // pair, so they need a width of 2.
    if (name.size() == (code > 0xFF ? 2u : 1u))
        return context_.MakeCharacter(code);
    for (const NamedCharacter& named : kNamedCharacters)
        if (name == named.name)
            return context_.MakeCharacter(named.code);
    // A lone "x" was already taken as the character above, so this sees at most four hex digits:
    // "#\x41" gives 0x41, "#\xz" is refused.
    if (name[0] == 'x' && name.size() <= 5) {
        uint32_t hex = 0;
        for (std::size_t at = 1; at < name.size(); ++at) {
            const int digit = HexDigit(static_cast<unsigned char>(name[at]));
            if (digit < 0)
                Malformed();
            hex = hex * 16 + static_cast<uint32_t>(digit);
        }
        return context_.MakeCharacter(hex);
    }
    Malformed();
}

NBValue Reader::ReadHashToken()
{
    const std::string_view token = Token();
    // The booleans are the only '#' tokens accepted; they map to the shared constants rather than
    // new values.
    if (token == "#t" || token == "#true")
        return kTrue;
    if (token == "#f" || token == "#false")
        return kFalse;
    // #u8( bytevectors, #x numbers, #! directives and the like.
    Malformed();
}

NBValue Reader::ReadAtom()
{
    const std::string_view token = Token();
    int32_t integer = 0;
    // Integers are tried first. Tokens that fail yet look numeric, such as "1.5", "-.5" or "1e3",
    // are refused rather than read as symbols.
    if (ParseInteger(token, integer))
        return context_.MakeInteger(integer);
    if (LooksNumeric(token))
        Malformed();
    for (std::size_t at = 0; at < token.size();) {
        const unsigned char byte = static_cast<unsigned char>(token[at]);
        // A lead byte with a valid trail is taken as a pair, and any other high byte is taken
        // alone. An ASCII byte outside the symbol set, such as '#', '\'' or '|', makes the token
        // malformed.
        if (IsLeadByte(byte) && at + 1 < token.size() && IsTrailByte(static_cast<unsigned char>(token[at + 1]))) {
            at += 2;
        } else if (byte >= 0x80 || IsSymbolByte(byte)) {
            ++at;
        } else {
            Malformed();
        }
    }
    return context_.MakeSymbol(token);
}

}  // namespace nemb
