// Feeds arbitrary bytes to the interpreter's in-memory load, as a damaged or
// hostile data file would reach NBLoad, then walks every value the file
// defined through the entry points. Reads outside the data are caught by the
// sanitizers, a recursion too deep by the stack guard. The entry traps when:
// - a load gives a different outcome for the same bytes in a second context;
// - a value reached denotes nothing, or an entry point answers for it other
//   than its kind says (car of a non-pair, element of a non-vector, ...);
// - a symbol or an integer read again from its text is another handle;
// - a value written back as text does not read back as an equal value, or
//   the definitions of a file that loaded, written back, do not load.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Context.h"
#include "nemb/nemb.h"

namespace {

using nemb::Context;
using nemb::Kind;

// Values visited per input, over all checks.
constexpr std::size_t kVisitBudget = std::size_t{1} << 16;

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

NBValue ReadText(NBContext context, const std::string& text)
{
    return NBReadFromString(context, text.c_str());
}

// Strings come back with only the escapes the reader must undo: a quote, a
// backslash, and a lead byte that no trail byte follows, which would
// otherwise pair with the backslash of the next escape.
void WriteString(const char* bytes, std::string& out)
{
    out += '"';
    for (std::size_t at = 0; bytes[at] != '\0';) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (nemb::IsLeadByte(byte) && nemb::IsTrailByte(static_cast<unsigned char>(bytes[at + 1]))) {
            out.append(bytes + at, 2);
            at += 2;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (nemb::IsLeadByte(byte)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X;", byte);
            out += escape;
        } else {
            out += static_cast<char>(byte);
        }
        ++at;
    }
    out += '"';
}

// Writes a value as text; false when it holds more values than the budget.
bool Write(const Context& context, NBValue root, std::string& out, std::size_t& budget)
{
    struct Task {
        NBValue value;
        const char* text;
    };
    std::vector<Task> tasks{{root, nullptr}};
    std::vector<NBValue> items;
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        if (task.text != nullptr) {
            out += task.text;
            continue;
        }
        if (budget == 0)
            return false;
        --budget;
        const NBValue value = task.value;
        switch (context.KindOf(value)) {
        case Kind::EmptyList:
            out += "()";
            break;
        case Kind::False:
            out += "#f";
            break;
        case Kind::True:
            out += "#t";
            break;
        case Kind::Integer:
            out += std::to_string(context.Integer(value));
            break;
        case Kind::Character: {
            char text[16];
            std::snprintf(text, sizeof text, "#\\x%X", static_cast<unsigned>(context.CharacterCode(value)));
            out += text;
            break;
        }
        case Kind::String:
            WriteString(context.String(value), out);
            break;
        case Kind::Symbol:
            out += context.SymbolName(value);
            break;
        case Kind::Pair:
        case Kind::Vector: {
            items.clear();
            NBValue tail = nemb::kEmptyList;
            if (context.KindOf(value) == Kind::Vector) {
                out += "#(";
                for (std::size_t index = 0; index < context.VectorSize(value); ++index)
                    items.push_back(context.Element(value, index));
            } else {
                out += "(";
                for (tail = value; context.Is(tail, Kind::Pair); tail = context.Cdr(tail)) {
                    if (items.size() > budget)
                        return false;
                    items.push_back(context.Car(tail));
                }
            }
            tasks.push_back({0, ")"});
            if (tail != nemb::kEmptyList) {
                tasks.push_back({tail, nullptr});
                tasks.push_back({0, " . "});
            }
            for (std::size_t index = items.size(); index-- > 0;) {
                tasks.push_back({items[index], nullptr});
                if (index > 0)
                    tasks.push_back({0, " "});
            }
            break;
        }
        }
    }
    return true;
}

// Whether two values of two contexts have the same shape and contents.
bool Equal(const Context& left, NBValue leftRoot, const Context& right, NBValue rightRoot, std::size_t budget)
{
    std::vector<std::pair<NBValue, NBValue>> pending{{leftRoot, rightRoot}};
    while (!pending.empty()) {
        if (budget-- == 0)
            return true;
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (!left.Denotes(a) || !right.Denotes(b) || left.KindOf(a) != right.KindOf(b))
            return false;
        switch (left.KindOf(a)) {
        case Kind::Integer:
            if (left.Integer(a) != right.Integer(b))
                return false;
            break;
        case Kind::Character:
            if (left.CharacterCode(a) != right.CharacterCode(b))
                return false;
            break;
        case Kind::String:
            if (std::string(left.String(a)) != right.String(b))
                return false;
            break;
        case Kind::Symbol:
            if (left.SymbolName(a) != right.SymbolName(b))
                return false;
            break;
        case Kind::Pair:
            pending.push_back({left.Cdr(a), right.Cdr(b)});
            pending.push_back({left.Car(a), right.Car(b)});
            break;
        case Kind::Vector:
            if (left.VectorSize(a) != right.VectorSize(b))
                return false;
            for (std::size_t index = 0; index < left.VectorSize(a); ++index)
                pending.push_back({left.Element(a, index), right.Element(b, index)});
            break;
        default:
            break;
        }
    }
    return true;
}

// Every value reached from the root through the entry points.
void CheckValues(NBContext context, NBValue root, std::size_t& budget)
{
    const Context& core = context->core;
    std::vector<NBValue> pending{root};
    while (!pending.empty() && budget > 0) {
        --budget;
        const NBValue value = pending.back();
        pending.pop_back();
        Require(core.Denotes(value));
        Require(NBEq(context, value, value));
        Require(NBGetBoolean(context, value) == (value != nemb::kFalse));
        const Kind kind = core.KindOf(value);
        Require(NBIsPair(context, value) == (kind == Kind::Pair));
        if (kind != Kind::Pair)
            Require(NBGetCar(context, value) == nemb::kEmptyList && NBGetCdr(context, value) == nemb::kEmptyList);
        if (kind != Kind::Vector)
            Require(NBGetElement(context, value, 0) == nemb::kFalse);
        if (kind != Kind::Integer)
            Require(NBGetInteger(context, value) == 0);
        if (kind != Kind::String)
            Require(*NBGetString(context, value) == '\0');
        switch (kind) {
        case Kind::EmptyList:
            Require(value == nemb::kEmptyList);
            break;
        case Kind::False:
            Require(value == nemb::kFalse && value == NBMakeBoolean(context, false));
            break;
        case Kind::True:
            Require(value == nemb::kTrue && value == NBMakeBoolean(context, true));
            break;
        case Kind::Pair:
            Require(NBGetCar(context, value) == core.Car(value) && NBGetCdr(context, value) == core.Cdr(value));
            pending.push_back(core.Cdr(value));
            pending.push_back(core.Car(value));
            break;
        case Kind::Vector: {
            const int size = static_cast<int>(core.VectorSize(value));
            Require(NBGetElement(context, value, size) == nemb::kFalse);
            Require(NBGetElement(context, value, -1) == nemb::kFalse);
            for (int index = 0; index < size; ++index) {
                Require(NBGetElement(context, value, index) == core.Element(value, static_cast<std::size_t>(index)));
                pending.push_back(core.Element(value, static_cast<std::size_t>(index)));
            }
            break;
        }
        case Kind::Integer:
            Require(NBGetInteger(context, value) == core.Integer(value));
            Require(ReadText(context, std::to_string(core.Integer(value))) == value);
            break;
        case Kind::Character:
            Require(core.CharacterCode(value) <= 0xFFFF);
            break;
        case Kind::String:
            Require(NBGetString(context, value) == core.String(value));
            break;
        case Kind::Symbol:
            Require(!core.SymbolName(value).empty());
            Require(ReadText(context, std::string(core.SymbolName(value))) == value);
            break;
        }
    }
}

// Handle numbers the context never gave out answer neutrally.
void CheckGarbageHandle(NBContext context, NBValue garbage)
{
    Require(!NBIsPair(context, garbage));
    Require(NBGetCar(context, garbage) == nemb::kEmptyList && NBGetCdr(context, garbage) == nemb::kEmptyList);
    Require(NBGetElement(context, garbage, 0) == nemb::kFalse);
    Require(NBGetInteger(context, garbage) == 0 && *NBGetString(context, garbage) == '\0');
    Require(!NBGetBoolean(context, garbage) && !NBEq(context, garbage, garbage));
    Require(NBEval(context, garbage) == nemb::kFalse);
}

// Symbols, pairs and the empty list need a quote to stand for themselves.
bool NeedsQuote(const Context& context, NBValue value)
{
    const Kind kind = context.KindOf(value);
    return kind == Kind::Symbol || kind == Kind::Pair || kind == Kind::EmptyList;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    NBContext context = NBCreateContext();
    Require(context != nullptr);
    Context& core = context->core;
    const int error = core.Load(text, size);
    Require(error == nemb::kNoError || (error >= nemb::kMalformedText && error <= nemb::kOutOfMemory));
    Require(NBError(context) == error);

    // The reader is deterministic, so a second context makes the same
    // handles, and sees nothing of the first.
    Context again;
    Require(again.Load(text, size) == error);
    Require(again.ValueCount() == core.ValueCount());
    Require(again.DefinedSymbols() == core.DefinedSymbols());

    std::size_t budget = kVisitBudget;
    std::string definitions;
    bool written = true;
    for (const NBValue symbol : core.DefinedSymbols()) {
        Require(core.Is(symbol, Kind::Symbol) && core.IsBound(symbol));
        Require(again.SymbolName(symbol) == core.SymbolName(symbol));
        const NBValue value = core.GlobalValue(symbol);
        Require(NBEval(context, symbol) == value);
        Require(Equal(core, value, again, again.GlobalValue(symbol), kVisitBudget));
        CheckValues(context, value, budget);

        definitions += "(define ";
        definitions += core.SymbolName(symbol);
        definitions += NeedsQuote(core, value) ? " '" : " ";
        std::string valueText;
        std::size_t writeBudget = kVisitBudget;
        if (!Write(core, value, valueText, writeBudget)) {
            written = false;
            continue;
        }
        definitions += valueText;
        definitions += ")\r\n";

        Context copy;
        const NBValue reread = copy.Read(valueText.data(), valueText.size());
        Require(Equal(core, value, copy, reread, kVisitBudget));
    }
    CheckGarbageHandle(context, static_cast<NBValue>(core.ValueCount()));
    CheckGarbageHandle(context, UINT32_MAX);

    if (error == nemb::kNoError && written) {
        Context copy;
        Require(copy.Load(definitions.data(), definitions.size()) == nemb::kNoError);
        Require(copy.DefinedSymbols().size() == core.DefinedSymbols().size());
        for (const NBValue symbol : core.DefinedSymbols()) {
            const std::string_view name = core.SymbolName(symbol);
            const NBValue same = copy.Read(name.data(), name.size());
            Require(copy.Is(same, Kind::Symbol) && copy.IsBound(same));
            Require(Equal(core, core.GlobalValue(symbol), copy, copy.GlobalValue(same), kVisitBudget));
        }
    }
    NBDestroyContext(context);
    return 0;
}
