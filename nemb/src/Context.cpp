/*
 * Keeps every value of a context in one objects_ table indexed by handle, with string bytes in
 * chunks, symbol names in one byte array and vector elements in one shared array; integers,
 * characters and symbols are interned through open-addressing hash tables. The Make functions
 * append objects, and their failures come out as Fault or bad_alloc, which Load, LoadFile and Read
 * catch and turn into an error code or the empty list. LoadFile reads the bytes, Load runs a
 * Reader over them and passes each top-level form to Execute. Execute binds a symbol by storing
 * the value's handle in the symbol object's second field.
 */
#include "Context.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "Reader.h"

namespace nemb {
namespace {

// String bytes go into chunks of this size; a longer string gets a chunk of
// its own so that little of a chunk is left unused.
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

// Grows a vector's room geometrically before an insertion, so that the
// insertion itself cannot throw.
template <class T>
void MakeRoom(std::vector<T>& vector, std::size_t extra)
{
    // Room is made before any push, so a bad_alloc comes before anything has changed. Example:
    // size 16, capacity 16, extra 1 gives 32; extra 40 gives 56, since doubling is too little.
    if (vector.capacity() - vector.size() >= extra)
        return;
    std::size_t capacity = vector.capacity() < 16 ? 16 : vector.capacity() * 2;
    if (capacity < vector.size() + extra)
        capacity = vector.size() + extra;
    vector.reserve(capacity);
}

uint32_t HashBytes(std::string_view bytes)
{
    // 32-bit FNV-1a over the name's bytes.
    uint32_t hash = 2166136261u;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

uint32_t HashAtom(Kind kind, uint32_t payload)
{
    // The kind goes into the top bits so integer 5 and character 5 hash apart; the high bits are
    // then folded down because a slot is chosen by the low bits (hash & mask).
    uint32_t hash = (payload ^ (static_cast<uint32_t>(kind) << 28)) * 0x9E3779B1u;
    return hash ^ (hash >> 15);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void InternTable::Reserve()
{
    // Keeps the table at most half full: 64 slots hold 32 entries, and a 33rd grows the table to
    // 128. Sizes stay powers of two so the mask works.
    if ((count_ + 1) * 2 <= slots_.size())
        return;
    std::vector<Slot> larger(slots_.empty() ? 64 : slots_.size() * 2, Slot{kEmptyList, 0});
    const std::size_t mask = larger.size() - 1;
    for (const Slot& slot : slots_) {
        // kEmptyList marks a free slot; it is never interned, so it cannot clash with a stored
        // handle. Rehashing uses the stored hash, so no object is looked up.
        if (slot.handle == kEmptyList)
            continue;
        std::size_t at = slot.hash & mask;
        while (larger[at].handle != kEmptyList)
            at = (at + 1) & mask;
        larger[at] = slot;
    }
    slots_.swap(larger);
}

// Reserve must come first: linear probing needs a free slot and a nonzero size.
void InternTable::Insert(uint32_t hash, NBValue handle)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].handle != kEmptyList)
        at = (at + 1) & mask;
    slots_[at] = Slot{handle, hash};
    ++count_;
}

Context::Context()
{
    // These three objects come first, so they get the fixed handles every context shares.
    AddObject(Kind::EmptyList, 0, 0);
    AddObject(Kind::False, 0, 0);
    AddObject(Kind::True, 0, 0);
    // The keywords are interned here, so a symbol read later as quote or define is the same handle
    // that Evaluate and Execute compare against.
    quote_ = MakeSymbol("quote");
    quasiquote_ = MakeSymbol("quasiquote");
    unquote_ = MakeSymbol("unquote");
    unquoteSplicing_ = MakeSymbol("unquote-splicing");
    define_ = MakeSymbol("define");
}

void Context::ReserveObject()
{
    // Checked before growing, so the limit gives error 6 and not an allocation.
    if (objects_.size() >= kMaxValues)
        throw Fault{kLimitExceeded};
    MakeRoom(objects_, 1);
}

NBValue Context::AddObject(Kind kind, uint32_t first, uint32_t second)
{
    ReserveObject();
    objects_.push_back(Object{kind, first, second});
    return static_cast<NBValue>(objects_.size() - 1);
}

const char* Context::String(NBValue string) const
{
    // A string is found by the chunk index and offset stored in its object.
    const Object& object = objects_[string];
    return chunks_[object.first].get() + object.second;
}

std::string_view Context::SymbolName(NBValue symbol) const
{
    // The name runs to the zero byte MakeSymbol wrote after it.
    return std::string_view(names_.data() + objects_[symbol].first);
}

NBValue Context::MakePair(NBValue car, NBValue cdr)
{
    return AddObject(Kind::Pair, car, cdr);
}

NBValue Context::InternAtom(Kind kind, uint32_t payload)
{
    const uint32_t hash = HashAtom(kind, payload);
    // The kind and payload are compared because equal hashes need not mean equal atoms; kEmptyList
    // means not found.
    const NBValue found = atoms_.Find(hash, [&](NBValue handle) {
        return objects_[handle].kind == kind && objects_[handle].first == payload;
    });
    if (found != kEmptyList)
        return found;
    // Both reservations come before AddObject and Insert, so a throw leaves no object without its
    // table entry.
    ReserveObject();
    atoms_.Reserve();
    const NBValue handle = AddObject(kind, payload, 0);
    atoms_.Insert(hash, handle);
    return handle;
}

NBValue Context::MakeInteger(int32_t value)
{
    return InternAtom(Kind::Integer, static_cast<uint32_t>(value));
}

NBValue Context::MakeCharacter(uint32_t code)
{
    return InternAtom(Kind::Character, code);
}

NBValue Context::MakeString(std::string_view bytes)
{
    ReserveObject();
    const std::size_t need = bytes.size() + 1;
    std::size_t chunk = 0;
    std::size_t offset = 0;
    // Strings needing over a quarter chunk (16,384 bytes) get an exact chunk: 20,000 bytes take a
    // chunk of 20,001 and leave the current chunk alone. A 100-byte string when 65,500 bytes are
    // used needs 101, passes 65,536 and starts a new chunk.
    if (need > kChunkBytes / 4) {
        MakeRoom(chunks_, 1);
        chunks_.push_back(std::unique_ptr<char[]>(new char[need]));
        chunk = chunks_.size() - 1;
    } else {
        if (currentChunk_ == kNoChunk || chunkUsed_ + need > kChunkBytes) {
            MakeRoom(chunks_, 1);
            chunks_.push_back(std::unique_ptr<char[]>(new char[kChunkBytes]));
            currentChunk_ = chunks_.size() - 1;
            chunkUsed_ = 0;
        }
        chunk = currentChunk_;
        offset = chunkUsed_;
        chunkUsed_ += need;
    }
    char* target = chunks_[chunk].get() + offset;
    std::memcpy(target, bytes.data(), bytes.size());
    target[bytes.size()] = '\0';
    return AddObject(Kind::String, static_cast<uint32_t>(chunk), static_cast<uint32_t>(offset));
}

NBValue Context::MakeSymbol(std::string_view name)
{
    const uint32_t hash = HashBytes(name);
    const NBValue found = symbols_.Find(hash, [&](NBValue handle) { return SymbolName(handle) == name; });
    if (found != kEmptyList)
        return found;
    // Name offsets are 32 bits wide, so a name that would push the array past UINT32_MAX is
    // refused.
    if (names_.size() + name.size() + 1 > UINT32_MAX)
        throw Fault{kLimitExceeded};
    ReserveObject();
    symbols_.Reserve();
    MakeRoom(names_, name.size() + 1);
    const uint32_t offset = static_cast<uint32_t>(names_.size());
    names_.insert(names_.end(), name.begin(), name.end());
    names_.push_back('\0');
    const NBValue handle = AddObject(Kind::Symbol, offset, kUnbound);
    symbols_.Insert(hash, handle);
    return handle;
}

NBValue Context::MakeVector(const NBValue* elements, std::size_t count)
{
    // Written as a subtraction so that adding count cannot overflow.
    if (count > kMaxVectorElements - elements_.size())
        throw Fault{kLimitExceeded};
    ReserveObject();
    MakeRoom(elements_, count);
    const uint32_t start = static_cast<uint32_t>(elements_.size());
    elements_.insert(elements_.end(), elements, elements + count);
    return AddObject(Kind::Vector, start, static_cast<uint32_t>(count));
}

int Context::Load(const char* data, std::size_t size)
{
    // Reset first so an earlier failure does not stick; definitions executed before a fault stay
    // bound.
    error_ = kNoError;
    try {
        Reader reader(*this, data, size);
        NBValue form = kEmptyList;
        // Each form is executed as soon as it is read, so an error later in the file leaves
        // earlier definitions in place.
        while (reader.Next(form))
            Execute(form);
    } catch (const Fault& fault) {
        error_ = fault.error;
    } catch (const std::bad_alloc&) {
        error_ = kOutOfMemory;
    } catch (const std::length_error&) {
        error_ = kOutOfMemory;
    }
    return error_;
}

int Context::LoadFile(const char* path)
{
    error_ = kNoError;
    std::vector<char> bytes;
    try {
        if (path == nullptr)
            return error_ = kUnreadableFile;
        // Directories and devices open as files but give no bytes, or never
        // end; only regular files are read.
        std::error_code failure;
        // Only a regular file passes; a missing path or a directory gives code 1.
        if (!std::filesystem::is_regular_file(path, failure))
            return error_ = kUnreadableFile;
        const std::uintmax_t size = std::filesystem::file_size(path, failure);
        if (failure)
            return error_ = kUnreadableFile;
        // Refused by its stated size, before any byte is read.
        if (size > kMaxFileSize)
            return error_ = kFileTooLarge;
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
        if (!file)
            return error_ = kUnreadableFile;
        // The file may grow between the size check and the read: read one
        // byte beyond the limit at most.
        bytes.resize(static_cast<std::size_t>(size) + 1);
        std::size_t total = 0;
        for (;;) {
            if (total == bytes.size()) {
                if (bytes.size() > kMaxFileSize)
                    return error_ = kFileTooLarge;
                bytes.resize(bytes.size() * 2 > kMaxFileSize + 1 ? kMaxFileSize + 1 : bytes.size() * 2);
            }
            const std::size_t read = std::fread(bytes.data() + total, 1, bytes.size() - total, file.get());
            total += read;
            // fread answers 0 at the end of the file or on an error; ferror tells them apart
            // below.
            if (read == 0)
                break;
        }
        if (std::ferror(file.get()))
            return error_ = kUnreadableFile;
        bytes.resize(total);
    } catch (const std::bad_alloc&) {
        return error_ = kOutOfMemory;
    } catch (const std::length_error&) {
        return error_ = kOutOfMemory;
    }
    // Load catches its own failures, so it runs outside this try.
    return Load(bytes.data(), bytes.size());
}

NBValue Context::Read(const char* text, std::size_t size)
{
    // Every failure gives the empty list, and error_ is left untouched.
    try {
        Reader reader(*this, text, size);
        NBValue value = kEmptyList;
        if (reader.Next(value))
            return value;
    } catch (const Fault&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return kEmptyList;
}

NBValue Context::Evaluate(NBValue value) const
{
    // Checked before KindOf, which would index objects_ with a handle it does not hold.
    if (!Denotes(value))
        return kFalse;
    switch (KindOf(value)) {
    case Kind::Symbol:
        return IsBound(value) ? GlobalValue(value) : kFalse;
    case Kind::Pair:
        // Only a quote form with exactly one datum is unwrapped; (quote a b) comes back as it is.
        if (Car(value) == quote_ && Is(Cdr(value), Kind::Pair) && Cdr(Cdr(value)) == kEmptyList)
            return Car(Cdr(value));
        return value;
    default:
        return value;
    }
}

// Only (define name expression) is run; anything else would be code.
void Context::Execute(NBValue form)
{
    // Requires exactly (define symbol expression); (define (f x) y) fails because the name is then
    // a pair.
    if (!Is(form, Kind::Pair) || Car(form) != define_)
        throw Fault{kUnsupportedForm};
    const NBValue afterKeyword = Cdr(form);
    if (!Is(afterKeyword, Kind::Pair) || !Is(Car(afterKeyword), Kind::Symbol))
        throw Fault{kUnsupportedForm};
    const NBValue name = Car(afterKeyword);
    const NBValue afterName = Cdr(afterKeyword);
    if (!Is(afterName, Kind::Pair) || Cdr(afterName) != kEmptyList)
        throw Fault{kUnsupportedForm};
    // Evaluated before binding, so (define a a) with a unbound faults with code 5 instead of
    // binding a to itself.
    const NBValue value = EvaluateExpression(Car(afterName));
    // defined_ lists each symbol once, at its first binding; redefining only replaces the value.
    if (!IsBound(name)) {
        MakeRoom(defined_, 1);
        defined_.push_back(name);
    }
    objects_[name].second = value;
}

NBValue Context::EvaluateExpression(NBValue expression) const
{
    // Symbols must be bound (code 5), a quote form yields its datum, other pairs and () give code
    // 4, and every other kind stands for itself.
    switch (KindOf(expression)) {
    case Kind::Symbol:
        if (!IsBound(expression))
            throw Fault{kUnboundSymbol};
        return GlobalValue(expression);
    case Kind::Pair:
        if (Car(expression) == quote_ && Is(Cdr(expression), Kind::Pair) && Cdr(Cdr(expression)) == kEmptyList)
            return Car(Cdr(expression));
        throw Fault{kUnsupportedForm};
    case Kind::EmptyList:
        // () is not an expression in Scheme; '() is.
        throw Fault{kUnsupportedForm};
    default:
        return expression;
    }
}

}  // namespace nemb
