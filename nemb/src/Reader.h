#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Context.h"

namespace nemb {

// Reads data one after another from bytes, making their values in a
// context. Nesting is kept on an explicit stack, never on the call stack,
// so a deeply nested file costs memory only up to kMaxDepth frames.
//
// Shift-JIS: in strings, symbols, characters and comments a lead byte
// followed by a valid trail byte is one character, kept as it is; a lead
// byte followed by anything else stands alone, so that a string whose text
// was cut after a lead byte still ends at its closing quote.
class Reader {
public:
    Reader(Context& context, const char* data, std::size_t size);

    // Reads the next datum; false at the end of the text. Throws Fault on
    // malformed text or a bound reached.
    bool Next(NBValue& value);

private:
    enum class FrameType : uint8_t { List, Vector, Prefix, Skip };
    struct Frame {
        FrameType type;
        // Where the frame's items start on the item stack.
        std::size_t start;
        // For a list: the number of items before its dot, or kNoDot.
        std::size_t dot;
        // For a prefix: the symbol the next datum is wrapped with.
        NBValue prefix;
    };
    static constexpr std::size_t kNoDot = SIZE_MAX;

    void Push(FrameType type, NBValue prefix = kEmptyList);
    // Hands a finished datum to the innermost frame; true when it is a
    // whole top-level datum, then in `value`.
    bool Deliver(NBValue datum, NBValue& value);
    void Dot();
    NBValue Close();

    void SkipAtmosphere();
    void SkipBlockComment();
    NBValue ReadString();
    NBValue ReadCharacter();
    NBValue ReadHashToken();
    NBValue ReadAtom();
    // The bytes from the position up to the next delimiter, Shift-JIS aware.
    std::string_view Token();

    bool AtEnd() const { return position_ >= size_; }
    unsigned char Peek(std::size_t ahead = 0) const
    {
        return position_ + ahead < size_ ? static_cast<unsigned char>(data_[position_ + ahead]) : 0;
    }
    bool HasAhead(std::size_t ahead) const { return position_ + ahead < size_; }
    // Whether a two-byte character starts at the position.
    bool AtDoubleByte() const { return IsLeadByte(Peek()) && HasAhead(1) && IsTrailByte(Peek(1)); }

    Context& context_;
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::vector<Frame> frames_;
    std::vector<NBValue> items_;
    std::string scratch_;
};

}  // namespace nemb
