#pragma once

// The interpreter's core: the values of one context, the loader and the
// bounds that keep a hostile file from exhausting the stack or the memory.
// The entry points of nemb.h are thin wrappers over it; the fuzz target and
// the corpus replay compile it in directly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "nemb/nemb.h"

namespace nemb {

// Why a load failed; NBError returns these numbers.
enum Error : int {
    kNoError = 0,
    kUnreadableFile = 1,
    kFileTooLarge = 2,
    kMalformedText = 3,
    kUnsupportedForm = 4,
    kUnboundSymbol = 5,
    kLimitExceeded = 6,
    kOutOfMemory = 7,
};

// A file above this size is refused before any of it is read.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;
// Lists, vectors and quotes nested deeper than this are refused. The reader
// keeps its own stack, so the bound protects nothing but the memory.
constexpr std::size_t kMaxDepth = 10000;
// Values a context holds, and vector elements, at most: about 200 MiB of
// tables, far above what a 64 MiB file of real data needs.
constexpr std::size_t kMaxValues = std::size_t{1} << 24;
constexpr std::size_t kMaxVectorElements = std::size_t{1} << 24;

// The same in every context, so that NBMakeBoolean needs no table.
constexpr NBValue kEmptyList = 0;
constexpr NBValue kFalse = 1;
constexpr NBValue kTrue = 2;

enum class Kind : uint8_t { EmptyList, False, True, Pair, Integer, Character, String, Symbol, Vector };

// Thrown inside the library only; the entry points catch it.
struct Fault {
    int error;
};

// Shift-JIS: a lead byte followed by a trail byte is one character, whose
// trail may look like a backslash, a bar or a bracket.
inline bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
inline bool IsTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Open addressing over handles, for interned symbols, integers and
// characters: a few bytes per entry where a node-based map would spend
// dozens, which matters for a file of millions of distinct names.
class InternTable {
public:
    // The handle of that hash for which `same` holds; kEmptyList when none
    // (the empty list is never interned).
    template <class Same>
    NBValue Find(uint32_t hash, Same same) const
    {
        if (slots_.empty())
            return kEmptyList;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.handle == kEmptyList)
                return kEmptyList;
            if (slot.hash == hash && same(slot.handle))
                return slot.handle;
        }
    }
    // Makes room for one more entry; the only step of an insertion that can
    // fail, so that a failed allocation leaves the table as it was.
    void Reserve();
    void Insert(uint32_t hash, NBValue handle);

private:
    struct Slot {
        NBValue handle;
        uint32_t hash;
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

class Context {
public:
    // Throws std::bad_alloc when memory is short.
    Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Reads and evaluates every top-level form of the bytes. Each definition
    // takes effect as it is read, so those before a fault stay. Returns the
    // error, which LastError repeats until the next load.
    int Load(const char* data, std::size_t size);
    int LoadFile(const char* path);
    int LastError() const { return error_; }

    // The first datum of the text, unevaluated; kEmptyList when the text
    // holds none or is malformed. Leaves LastError alone.
    NBValue Read(const char* text, std::size_t size);
    // Never fails: a symbol gives its global value (#f while unbound), a
    // quote form its datum, anything else itself; a handle that denotes
    // nothing gives #f.
    NBValue Evaluate(NBValue value) const;

    bool Denotes(NBValue value) const { return value < objects_.size(); }
    bool Is(NBValue value, Kind kind) const { return Denotes(value) && objects_[value].kind == kind; }
    // The kind of a value the context holds.
    Kind KindOf(NBValue value) const { return objects_[value].kind; }
    std::size_t ValueCount() const { return objects_.size(); }

    // Accessors for values of the right kind only.
    NBValue Car(NBValue pair) const { return objects_[pair].first; }
    NBValue Cdr(NBValue pair) const { return objects_[pair].second; }
    int32_t Integer(NBValue integer) const { return static_cast<int32_t>(objects_[integer].first); }
    uint32_t CharacterCode(NBValue character) const { return objects_[character].first; }
    const char* String(NBValue string) const;
    std::size_t VectorSize(NBValue vector) const { return objects_[vector].second; }
    NBValue Element(NBValue vector, std::size_t index) const { return elements_[objects_[vector].first + index]; }
    std::string_view SymbolName(NBValue symbol) const;

    // Makers throw Fault when a bound is reached and std::bad_alloc when
    // memory is short, leaving the tables consistent either way.
    NBValue MakePair(NBValue car, NBValue cdr);
    NBValue MakeInteger(int32_t value);
    NBValue MakeCharacter(uint32_t code);
    // The bytes must hold no zero byte.
    NBValue MakeString(std::string_view bytes);
    NBValue MakeSymbol(std::string_view name);
    NBValue MakeVector(const NBValue* elements, std::size_t count);

    bool IsBound(NBValue symbol) const { return objects_[symbol].second != kUnbound; }
    NBValue GlobalValue(NBValue symbol) const { return objects_[symbol].second; }
    // The symbols that have a global value, in the order they got it first.
    const std::vector<NBValue>& DefinedSymbols() const { return defined_; }

    // The symbols the reader and the loader treat specially.
    NBValue quote() const { return quote_; }
    NBValue quasiquote() const { return quasiquote_; }
    NBValue unquote() const { return unquote_; }
    NBValue unquoteSplicing() const { return unquoteSplicing_; }

private:
    static constexpr uint32_t kUnbound = UINT32_MAX;

    struct Object {
        Kind kind;
        uint32_t first;
        uint32_t second;
    };

    void Execute(NBValue form);
    NBValue EvaluateExpression(NBValue expression) const;
    // Makes room for one more object; throws before anything changes.
    void ReserveObject();
    NBValue AddObject(Kind kind, uint32_t first, uint32_t second);
    NBValue InternAtom(Kind kind, uint32_t payload);

    std::vector<Object> objects_;
    std::vector<NBValue> elements_;
    // Symbol names, each followed by a zero byte; symbols keep offsets, so
    // the buffer may move.
    std::vector<char> names_;
    // String bytes in chunks that never move: NBGetString hands out pointers
    // that stay valid as long as the context.
    std::vector<std::unique_ptr<char[]>> chunks_;
    static constexpr std::size_t kNoChunk = SIZE_MAX;
    std::size_t currentChunk_ = kNoChunk;
    std::size_t chunkUsed_ = 0;
    InternTable symbols_;
    InternTable atoms_;
    std::vector<NBValue> defined_;
    int error_ = kNoError;
    NBValue quote_ = kEmptyList;
    NBValue quasiquote_ = kEmptyList;
    NBValue unquote_ = kEmptyList;
    NBValue unquoteSplicing_ = kEmptyList;
    NBValue define_ = kEmptyList;
};

}  // namespace nemb

// The context behind an NBContext handle.
struct NBContextData {
    nemb::Context core;
};
