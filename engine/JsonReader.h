#pragma once
// JsonReader: one JSON text read front to back, value by value, with no
// document built, for reads that put each value straight where it belongs (a
// record's fields, see Fields::FromJsonText).
//
// It accepts no text that ParseJson refuses and reads every value as ParseJson
// would hold it: the same kinds (a whole number that fits no 64-bit integer is
// a real), the same decoded strings. Where it cannot promise that, it gives up
// by throwing JsonReader::GiveUp, and the caller reads the text the document
// way, which reports what is wrong: text that is not JSON, nesting deeper than
// kMaxDepth, a real out of a double's range, a byte order mark. The caller
// peeks at a value's kind before it reads it; a read of another kind gives up
// too.
//
// Views it hands out (strings, keys, raw values) point into the text or into
// the reader's own buffer and hold until the next call on the reader.
//
// Threading: one reader is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class JsonReader {
public:
    // Thrown where the reader gives up; carries nothing, as the document read
    // that follows says what is wrong.
    struct GiveUp {};

    enum class Kind : uint8_t { Null, Bool, Natural, Real, String, Object, Array };

    // A number as the document holds it: a non-negative whole number that fits
    // 64 bits unsigned, a negative one that fits 64 bits signed, else a real.
    struct Number {
        enum class Type : uint8_t { Unsigned, Integer, Real };
        Type type = Type::Unsigned;
        uint64_t unsignedValue = 0;
        int64_t integerValue = 0;
        double realValue = 0;
        // Every number as a double, as the document gives it.
        double AsDouble() const {
            return type == Type::Unsigned  ? static_cast<double>(unsignedValue)
                   : type == Type::Integer ? static_cast<double>(integerValue)
                                           : realValue;
        }
    };

    // The deepest nesting of objects and arrays read; deeper text gives up.
    static constexpr int kMaxDepth = 128;

    explicit JsonReader(std::string_view text);

    // The kind of the next value. Gives up when none starts there.
    Kind Peek();
    // The kind's name in messages, as JsonKindName gives it.
    static std::string_view KindName(Kind kind);

    // Each reads the next value, which is of that kind.
    void ReadNull();
    bool ReadBool();
    Number ReadNumber();
    std::string_view ReadString();

    // Enters the object that comes next; NextMember then gives each member's
    // key, the member's value to be read (or skipped) next, and false, past the
    // closing brace, at the end.
    void EnterObject();
    bool NextMember(std::string_view& key);
    // The same for an array: NextElement is true while an element follows.
    void EnterArray();
    bool NextElement();
    // The elements left in the array just entered, counted without reading
    // them (right after EnterArray; exact for any text that reads through).
    size_t CountElements() const;
    // Skips the rest of the innermost open array or object, its close included.
    void SkipRest();

    // Skips the next value, checked as it is read; gives its text.
    std::string_view Skip();

    // Checks that nothing but whitespace follows.
    void Finish();

private:
    [[noreturn]] static void Fail();
    void SkipSpace();
    void Lex();  // reads the number at at_ into number_
    void ReadStringBody(std::string_view& out);

    const char* at_;
    const char* end_;
    int depth_ = 0;
    bool first_[kMaxDepth + 1] = {};  // no member or element read yet at that depth
    bool array_[kMaxDepth + 1] = {};  // the container open at that depth is an array
    const char* numberAt_ = nullptr;  // where number_ was read, once peeked
    const char* numberEnd_ = nullptr;
    Number number_;
    std::string buffer_;  // strings with escapes, decoded
};

}  // namespace Engine
