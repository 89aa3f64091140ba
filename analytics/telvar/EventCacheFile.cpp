/*
 * Turns a list of event maps into a .NET binary serialization stream and back. The writer emits
 * references first and queues the objects they name, working through that queue until it is empty.
 * The reader makes two passes: it parses the records into objects kept by id, accepting a fixed
 * set of types and record kinds, and then resolves the root id into JSON by following the
 * references. Input that breaks one of its rules throws EventCacheFormatError.
 */
#include "analytics/telvar/EventCacheFile.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <variant>

namespace Moorfield::Services::Telvar {

namespace {

// Record kinds of the stream.
enum Record : uint8_t {
    // The values are the bytes in the stream. Kinds 2, 3, 5 and 15 are named here but have no case
    // in the reader, so a file that holds one fails.
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Member kinds of a class's type information.
enum BinaryType : uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

// PrimitiveValue reads these kinds and refuses the numbers left out. The writer emits only
// kBoolean, kDouble, kInt32, kInt64 and kUInt64.
enum Primitive : uint8_t {
    kBoolean = 1,
    kByte = 2,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
};

// The file worker reads these names on its own thread, which may still run (or
// have run unjoined) while the process ends: like the workers' lists they are
// never destroyed, so the end of the process frees nothing a worker reads.
const std::string& Kept(std::string text) {
    return *new std::string(std::move(text));
}

// The names are built from one another, and initialisation within a file runs from top to bottom,
// so this order must stay. The reader compares whole names: changing one character makes files
// already on disk unreadable.
const std::string& kLib =
    Kept(", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
const std::string& kStringType = Kept("[System.String" + kLib + "]");
const std::string& kObjectType = Kept("[System.Object" + kLib + "]");
const std::string& kDictionary =
    Kept("System.Collections.Generic.Dictionary`2[" + kStringType + "," + kObjectType + "]");
const std::string& kPair =
    Kept("System.Collections.Generic.KeyValuePair`2[" + kStringType + "," + kObjectType + "]");
const std::string& kComparer =
    Kept("System.Collections.Generic.GenericEqualityComparer`1[" + kStringType + "]");
const std::string& kListOfMaps = Kept("System.Collections.Generic.List`1[[" + kDictionary + kLib + "]]");
const std::string& kListOfObjects = Kept("System.Collections.Generic.List`1[" + kObjectType + "]");

// ---- writing -------------------------------------------------------------------

class Writer {
public:
    // Good for one call, as the buffer is moved out at the end. The events must stay in place
    // until then, because the queued steps hold pointers into them, not copies.
    std::string Finish(const std::vector<Engine::Json>& events) {
        U8(kHeader);
        // The root id. The list written below takes the first id NewId gives out, which is 1, and
        // Run starts resolving from this number.
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        std::vector<const Engine::Json*> items;
        items.reserve(events.size());
        for (const Engine::Json& event : events)
            items.push_back(&event);
        WriteList(std::move(items), true);
        // A step queues further steps when it meets nested collections, so the queue is tested
        // anew each time. Queueing instead of recursing keeps the call depth flat however deeply
        // the data nests.
        while (!_pending.empty()) {
            auto next = std::move(_pending.front());
            _pending.pop_front();
            next();
        }
        U8(kMessageEnd);
        return std::move(_out);
    }

private:
    void U8(uint8_t v) { _out.push_back(char(v)); }
    // The number goes out in the machine's own byte order, and Fixed reads it back the same way.
    void I32(int32_t v) { Raw(&v, 4); }
    void Raw(const void* p, size_t n) { _out.append(static_cast<const char*>(p), n); }
    void Text(const std::string& s) {
        // The length in bytes, seven bits at a time with the lowest first; the high bit says that
        // another byte follows. A length of 300 gives 0xAC, then 0x02.
        uint32_t n = uint32_t(s.size());
        while (n >= 0x80) {
            U8(uint8_t(n | 0x80));
            n >>= 7;
        }
        U8(uint8_t(n));
        _out += s;
    }
    // Ids start at 1. Zero is free to mean "no id given" in WriteList, and Store refuses it.
    int32_t NewId() { return ++_lastId; }

    // Writes the names, then all type bytes, then the extra type information. The reader matches
    // these by position, so each run must keep the member order. The header is repeated in full
    // for every object; the shorter kClassWithId is read but not written.
    void ClassHeader(int32_t id, const std::string& name, const std::vector<std::string>& members,
                     const std::vector<std::pair<uint8_t, std::string>>& types) {
        U8(kSystemClassWithMembersAndTypes);
        I32(id);
        Text(name);
        I32(int32_t(members.size()));
        for (const auto& m : members)
            Text(m);
        for (const auto& t : types)
            U8(t.first);
        // Only two kinds add something here. A list of maps adds its array's class name and two
        // kInt32 bytes; a pair, with a text and an object, adds nothing. Primitive members are
        // declared as kInt32, so their values must be written with I32.
        for (const auto& t : types) {
            if (t.first == kPrimitive)
                U8(kInt32);
            else if (t.first == kSystemClass)
                Text(t.second);
        }
    }

    // The list object now (id given) and its items array afterwards.
    void WriteList(std::vector<const Engine::Json*> items, bool ofMaps, int32_t id = 0) {
        // The root list comes without an id. A nested list brings the one its reference has
        // already announced.
        if (id == 0)
            id = NewId();
        const int32_t arrayId = NewId();
        const std::string element = ofMaps ? kDictionary : std::string();
        ClassHeader(id, ofMaps ? kListOfMaps : kListOfObjects, {"_items", "_size", "_version"},
                    {{ofMaps ? kSystemClass : kObjectArray, ofMaps ? kDictionary + "[]" : ""},
                     {kPrimitive, ""},
                     {kPrimitive, ""}});
        // The values follow in the order of the declared names: items, size, version.
        U8(kMemberReference);
        I32(arrayId);
        I32(int32_t(items.size()));
        // Fills _version with the size again. Resolve uses the first two members of a list and
        // ignores this one.
        I32(int32_t(items.size()));
        _pending.push_back([this, arrayId, ofMaps, items = std::move(items)] {
            // A list of maps needs an array record that names its element class; mixed content
            // goes into a plain object array, which names none.
            if (ofMaps) {
                U8(kBinaryArray);
                I32(arrayId);
                U8(0);  // single-dimensional
                I32(1);
                I32(int32_t(items.size()));
                U8(kSystemClass);
                Text(kDictionary);
            } else {
                U8(kArraySingleObject);
                I32(arrayId);
                I32(int32_t(items.size()));
            }
            // For a root list of three events this writes three references, and the maps follow
            // from the queue in the same order.
            for (const Engine::Json* item : items)
                Value(*item);
        });
    }

    void WriteMap(const Engine::Json* mapPointer, int32_t id) {
        const Engine::Json& map = *mapPointer;
        // Both ids are reserved now because the references to them go out before the objects
        // themselves.
        const int32_t comparerId = NewId();
        const int32_t pairsId = NewId();
        ClassHeader(
            id, kDictionary, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
            {{kPrimitive, ""}, {kSystemClass, kComparer}, {kPrimitive, ""}, {kSystemClass, kPair + "[]"}});
        // Version gets the entry count, as HashSize does below. Resolve takes the entries from the
        // fourth member, so neither number affects what is read back.
        I32(int32_t(map.size()));
        U8(kMemberReference);
        I32(comparerId);
        I32(int32_t(map.size()));
        U8(kMemberReference);
        I32(pairsId);
        _pending.push_back([this, comparerId, pairsId, mapPointer] {
            const Engine::Json& map = *mapPointer;
            // The comparer has no members, so this header is the whole object.
            ClassHeader(comparerId, kComparer, {}, {});
            U8(kBinaryArray);
            I32(pairsId);
            U8(0);
            I32(1);
            I32(int32_t(map.size()));
            U8(kSystemClass);
            Text(kPair);
            for (const auto& [key, value] : map.items()) {
                // Pairs stand in the array itself, unlike the maps of a list, which are only
                // referred to there. Each takes one id for itself and one for its key; a text or
                // collection as the value takes another.
                ClassHeader(NewId(), kPair, {"key", "value"}, {{kString, ""}, {kObject, ""}});
                U8(kObjectString);
                I32(NewId());
                Text(key);
                Value(value);
            }
        });
    }

    // A member or element of kind Object: inline for texts and numbers, a
    // reference for collections (written later).
    void Value(const Engine::Json& value) {
        if (value.is_null()) {
            U8(kObjectNull);
        } else if (value.is_string()) {
            U8(kObjectString);
            I32(NewId());
            Text(value.get<std::string>());
        } else if (value.is_boolean()) {
            U8(kMemberPrimitiveTyped);
            U8(kBoolean);
            U8(value.get<bool>() ? 1 : 0);
        } else if (value.is_number_unsigned() &&
                   value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
            // This case must come before the integer branch, which also accepts unsigned numbers
            // and would turn 9223372036854775808 into a negative one.
            U8(kMemberPrimitiveTyped);
            U8(kUInt64);
            const uint64_t v = value.get<uint64_t>();
            Raw(&v, 8);
        } else if (value.is_number_integer()) {
            const int64_t v = value.get<int64_t>();
            U8(kMemberPrimitiveTyped);
            // Takes the smaller size that fits: 2147483647 is written in four bytes, 2147483648 in
            // eight. Both come back as 64-bit integers.
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                U8(kInt32);
                I32(int32_t(v));
            } else {
                U8(kInt64);
                Raw(&v, 8);
            }
        } else if (value.is_number_float()) {
            // A real number keeps its kind even when it is whole, so 1.0 comes back as a real and
            // not as an integer.
            const double v = value.get<double>();
            U8(kMemberPrimitiveTyped);
            U8(kDouble);
            Raw(&v, 8);
        } else {
            // The id is handed to the queued step, so the object written later carries the number
            // this reference names.
            const int32_t id = NewId();
            U8(kMemberReference);
            I32(id);
            if (value.is_object()) {
                _pending.push_back([this, id, pointer = &value] { WriteMap(pointer, id); });
            } else {
                // An empty list counts as all maps. One text among the maps switches the whole
                // list to the object form. Both forms read back as a JSON array.
                bool allMaps = true;
                for (const Engine::Json& item : value)
                    allMaps = allMaps && item.is_object();
                std::vector<const Engine::Json*> items;
                for (const Engine::Json& item : value)
                    items.push_back(&item);
                _pending.push_back(
                    [this, id, allMaps, items = std::move(items)] { WriteList(items, allMaps, id); });
            }
        }
    }

    std::string _out;
    int32_t _lastId = 0;
    // Run first in, first out. The steps capture this, so the writer must not move before Finish
    // has emptied the queue.
    std::deque<std::function<void()>> _pending;
};

// ---- reading -------------------------------------------------------------------

[[noreturn]] void Fail(const std::string& why) {
    throw EventCacheFormatError("event cache: " + why);
}

// A member or element value: nothing, a value read in place, or a reference.
struct Slot {
    // The value matters for Inline and the ref for Ref. Texts become references too, since each
    // has an id that other members may name again.
    enum Kind { Null, Inline, Ref } kind = Null;
    Engine::Json value;
    int32_t ref = 0;
};

// One object of the stream, by the type the file gives it.
struct Object {
    // Text objects use the text field; the other kinds keep their contents in slots.
    enum Kind { Text, List, Map, Pair, Comparer, Array } kind = Text;
    std::string text;
    std::vector<Slot> slots;  // members in order (or the array's elements)
};

// The member layout of a class, kept under the id of the object that declared it so that a later
// kClassWithId record can borrow it. Both lists have one entry per member.
struct ClassShape {
    enum Kind { List, Map, Pair, Comparer } kind = List;
    std::vector<uint8_t> types;
    std::vector<uint8_t> primitives;  // the primitive kind of each primitive member
};

// Parses one stream, once. It holds a view of the bytes, not a copy, so they must outlive Run.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _in(bytes) {}

    std::vector<Engine::Json> Run() {
        if (_in.size() > EventCacheFile::kMaxFileBytes)
            Fail("file too large");
        if (U8() != kHeader)
            Fail("no stream header");
        const int32_t root = I32();
        // The second header number is read only to move past it; its value is not checked.
        I32();
        if (I32() != 1 || I32() != 0)
            Fail("unknown stream version");
        for (;;) {
            const uint8_t record = U8();
            if (record == kMessageEnd)
                break;
            ReadTopRecord(record);
        }
        if (_pos != _in.size())
            Fail("bytes after the end of the stream");
        // Resolving has to wait for the end of the parse, because references may point forward to
        // objects later in the stream, as they do in files from the writer above.
        Engine::Json list = Resolve(Slot{Slot::Ref, {}, root}, 0);
        if (!list.is_array())
            Fail("the root is not a list");
        std::vector<Engine::Json> events;
        events.reserve(list.size());
        for (Engine::Json& event : list) {
            if (!event.is_object())
                Fail("a list element is not a map");
            events.push_back(std::move(event));
        }
        return events;
    }

private:
    size_t Left() const { return _in.size() - _pos; }
    void Need(size_t n) const {
        // Compares with the bytes left instead of adding to the position, so a huge length cannot
        // overflow the sum.
        if (Left() < n)
            Fail("stream ends early");
    }
    uint8_t U8() {
        Need(1);
        return uint8_t(_in[_pos++]);
    }
    // Copies the bytes out because a value may start at an address that is not aligned for its
    // type.
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, _in.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return v;
    }
    int32_t I32() { return Fixed<int32_t>(); }
    int32_t Count() {
        const int32_t n = I32();
        // Each member takes at least one byte, so a count above the bytes left cannot be true.
        // Refusing it here keeps it from sizing the lists in ReadValueRecord.
        if (n < 0 || size_t(n) > Left())
            Fail("count out of range");
        return n;
    }
    std::string Text() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // At most five length bytes are read, at shifts 0, 7, 14, 21 and 28; a sixth fails.
            if (shift > 28)
                Fail("bad text length");
            const uint8_t b = U8();
            length |= uint32_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                break;
        }
        Need(length);
        std::string s(_in.substr(_pos, length));
        _pos += length;
        return s;
    }

    // A repeated id fails instead of replacing the earlier object, so a reference has one possible
    // target.
    void Store(int32_t id, Object object) {
        if (id <= 0 || !_objects.emplace(id, std::move(object)).second)
            Fail("bad or repeated object id");
    }

    // The complete set of classes the reader accepts. The match covers the whole name, assembly
    // part included, and no type is created from the name: it only selects one of four fixed
    // kinds.
    static ClassShape ShapeOf(const std::string& name) {
        if (name == kListOfMaps || name == kListOfObjects)
            return {ClassShape::List, {}, {}};
        if (name == kDictionary)
            return {ClassShape::Map, {}, {}};
        if (name == kPair)
            return {ClassShape::Pair, {}, {}};
        if (name == kComparer)
            return {ClassShape::Comparer, {}, {}};
        Fail("type not allowed in the cache: " + name.substr(0, 120));
    }

    // Integers widen to signed 64 bits, except kUInt64, which stays unsigned to keep its upper
    // half. A 5 stored in one byte and a 5 stored in eight come back the same.
    Engine::Json PrimitiveValue(uint8_t kind) {
        switch (kind) {
            case kBoolean:
                return U8() != 0;
            case kByte:
                return int64_t(U8());
            case kSByte:
                return int64_t(int8_t(U8()));
            case kInt16:
                return int64_t(Fixed<int16_t>());
            case kUInt16:
                return int64_t(Fixed<uint16_t>());
            case kInt32:
                return int64_t(Fixed<int32_t>());
            case kUInt32:
                return int64_t(Fixed<uint32_t>());
            case kInt64:
                return Fixed<int64_t>();
            case kUInt64:
                return Fixed<uint64_t>();
            case kSingle:
                return double(Fixed<float>());
            case kDouble:
                return Fixed<double>();
            default:
                Fail("value kind not allowed in the cache");
        }
    }

    void ReadTopRecord(uint8_t record) {
        switch (record) {
            case kBinaryLibrary:
                I32();
                Text();
                return;  // a library's name alone builds nothing; its classes are refused
            case kSystemClassWithMembersAndTypes:
            case kClassWithId:
            case kObjectString:
            case kBinaryArray:
            case kArraySingleObject:
            case kArraySingleString: {
                // The slot itself is not kept: the object in the record has already been stored
                // under its id, where Resolve will find it.
                Slot slot = ReadValueRecord(record);
                if (slot.kind == Slot::Inline)
                    Fail("a loose value outside any object");
                return;
            }
            default:
                Fail("record kind not allowed at the top: " + std::to_string(record));
        }
    }

    // A record where a value of kind Object may stand.
    Slot ReadValueRecord(uint8_t record) {
        // Reads one whole record, stores the object it holds, if there is one, and returns the way
        // to reach it. Objects written inline are read by recursion: an array of pairs goes
        // through ReadElements, back here for each pair, and on to ReadMembers.
        switch (record) {
            case kObjectNull:
                return {};
            case kMemberReference: {
                Slot s;
                s.kind = Slot::Ref;
                s.ref = I32();
                return s;
            }
            case kMemberPrimitiveTyped: {
                Slot s;
                s.kind = Slot::Inline;
                s.value = PrimitiveValue(U8());
                return s;
            }
            case kObjectString: {
                const int32_t id = I32();
                Object o;
                o.kind = Object::Text;
                o.text = Text();
                Store(id, std::move(o));
                return {Slot::Ref, {}, id};
            }
            case kSystemClassWithMembersAndTypes: {
                const int32_t id = I32();
                const std::string name = Text();
                ClassShape shape = ShapeOf(name);
                const int32_t members = Count();
                // The member names are read and dropped. From here on members are known by
                // position, and Resolve checks how many there are.
                for (int32_t i = 0; i < members; ++i)
                    Text();
                shape.types.resize(size_t(members));
                for (auto& t : shape.types)
                    t = U8();
                // Members that are not primitive keep a zero, so both lists share one index.
                shape.primitives.assign(shape.types.size(), 0);
                // The extra information comes after all the type bytes and must be consumed
                // exactly, or every later read would start at the wrong byte. Texts, plain objects
                // and arrays of either carry none.
                for (size_t i = 0; i < shape.types.size(); ++i) {
                    const uint8_t t = shape.types[i];
                    if (t == kPrimitive)
                        shape.primitives[i] = U8();
                    else if (t == kPrimitiveArray)
                        Fail("primitive arrays are not allowed in the cache");
                    else if (t == kSystemClass)
                        ShapeOfMember(Text());
                    else if (t == kClass)
                        Fail("a class of a library is not allowed in the cache");
                    else if (t > kPrimitiveArray)
                        Fail("unknown member kind");
                }
                // Stored before the members are read, because a member may be a kClassWithId
                // record that already names this class.
                _shapes[id] = shape;
                ReadMembers(id, shape);
                return {Slot::Ref, {}, id};
            }
            case kClassWithId: {
                const int32_t id = I32();
                const int32_t metadata = I32();
                const auto found = _shapes.find(metadata);
                if (found == _shapes.end())
                    Fail("class metadata not found");
                // A copy, since a record nested in the members can assign to this same entry while
                // they are being read.
                const ClassShape shape = found->second;
                ReadMembers(id, shape);
                return {Slot::Ref, {}, id};
            }
            case kBinaryArray: {
                const int32_t id = I32();
                if (U8() != 0)
                    Fail("only single-dimensional arrays");
                if (I32() != 1)
                    Fail("only rank 1");
                const int32_t length = I32();
                // The length is not compared with the bytes left, because a run of nulls covers
                // many elements cheaply: five bytes can stand for a thousand. A fixed limit of
                // 16777216 elements applies instead.
                if (length < 0 || length > (1 << 24))
                    Fail("array length out of range");
                const uint8_t type = U8();
                if (type == kSystemClass)
                    ShapeOfMember(Text());
                else if (type == kClass)
                    Fail("a class of a library is not allowed in the cache");
                else if (type == kPrimitive || type == kPrimitiveArray)
                    Fail("primitive arrays are not allowed in the cache");
                ReadElements(id, length);
                return {Slot::Ref, {}, id};
            }
            case kArraySingleObject:
            case kArraySingleString: {
                const int32_t id = I32();
                const int32_t length = I32();
                if (length < 0 || length > (1 << 24))
                    Fail("array length out of range");
                ReadElements(id, length);
                return {Slot::Ref, {}, id};
            }
            default:
                Fail("record kind not allowed here: " + std::to_string(record));
        }
    }

    // A member type naming a system class: only the collection kinds above, or
    // arrays of them.
    void ShapeOfMember(const std::string& name) {
        // Takes off one pair of brackets, so the pair class followed by "[]" is checked as the
        // pair class. An array of arrays still ends in "[]" afterwards and fails.
        const std::string base = name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0
                                     ? name.substr(0, name.size() - 2)
                                     : name;
        ShapeOf(base);
    }

    void ReadMembers(int32_t id, const ClassShape& shape) {
        Object o;
        o.kind = shape.kind == ClassShape::List   ? Object::List
                 : shape.kind == ClassShape::Map  ? Object::Map
                 : shape.kind == ClassShape::Pair ? Object::Pair
                                                  : Object::Comparer;
        for (size_t i = 0; i < shape.types.size(); ++i) {
            // A primitive member has no record byte, as its kind was given with the class. The
            // other members start with one.
            if (shape.types[i] == kPrimitive) {
                Slot s;
                s.kind = Slot::Inline;
                s.value = PrimitiveValue(shape.primitives[i]);
                o.slots.push_back(std::move(s));
            } else {
                o.slots.push_back(ReadValueRecord(U8()));
            }
        }
        // References are not followed yet, so an object that refers back to itself is stored
        // without complaint; the limits in Resolve deal with it.
        Store(id, std::move(o));
    }

    void ReadElements(int32_t id, int32_t length) {
        Object o;
        o.kind = Object::Array;
        // Counts slots, not records, because one record can stand for several nulls.
        while (int32_t(o.slots.size()) < length) {
            const uint8_t record = U8();
            if (record == kObjectNullMultiple256 || record == kObjectNullMultiple) {
                const int32_t nulls = record == kObjectNullMultiple256 ? int32_t(U8()) : I32();
                // Compared with the free places only: with 7 of 10 elements read, a run of 3 fits
                // and a run of 4 fails. The slots added below are Null by default.
                if (nulls < 0 || nulls > length - int32_t(o.slots.size()))
                    Fail("too many nulls");
                o.slots.resize(o.slots.size() + size_t(nulls));
            } else {
                o.slots.push_back(ReadValueRecord(record));
            }
        }
        Store(id, std::move(o));
    }

    const Object& Find(int32_t id) const {
        const auto found = _objects.find(id);
        if (found == _objects.end())
            Fail("reference to a missing object");
        return found->second;
    }

    // For places where the format requires a collection part: null, an inline value or an object
    // of another kind fails here.
    const Object& FindKind(const Slot& slot, Object::Kind kind) const {
        if (slot.kind != Slot::Ref)
            Fail("a collection member is not a reference");
        const Object& o = Find(slot.ref);
        if (o.kind != kind)
            Fail("an object of the wrong kind");
        return o;
    }

    static int64_t Int(const Slot& slot) {
        if (slot.kind != Slot::Inline || !slot.value.is_number_integer())
            Fail("a count is not an integer");
        return slot.value.get<int64_t>();
    }

    Engine::Json Resolve(const Slot& slot, int depth) {
        // This also ends cycles, since a list that contains itself goes one level deeper on each
        // round.
        if (depth > EventCacheFile::kMaxDepth)
            Fail("nested too deep");
        // Shared references could make a small file resolve into a huge tree:
        // no file resolves into more values than it has bytes.
        if (++_resolved > 2 * _in.size() + 1024)
            Fail("more values than the file can hold");
        if (slot.kind == Slot::Null)
            return nullptr;
        if (slot.kind == Slot::Inline)
            return slot.value;
        const Object& o = Find(slot.ref);
        switch (o.kind) {
            case Object::Text:
                return o.text;
            case Object::List: {
                if (o.slots.size() != 3)
                    Fail("a list of the wrong shape");
                const Object& items = FindKind(o.slots[0], Object::Array);
                const int64_t size = Int(o.slots[1]);
                // The array may be longer than the list, as .NET lists keep spare capacity: size 3
                // over an array of 4 gives three values, and the fourth slot is ignored.
                if (size < 0 || size_t(size) > items.slots.size())
                    Fail("a list size beyond its items");
                Engine::Json out = Engine::Json::array();
                for (int64_t i = 0; i < size; ++i)
                    out.push_back(Resolve(items.slots[size_t(i)], depth + 1));
                return out;
            }
            case Object::Map: {
                if (o.slots.size() != 4)
                    Fail("a map of the wrong shape");
                Engine::Json out = Engine::Json::object();
                // A map without a pairs array is an empty map, whatever its HashSize says.
                if (o.slots[3].kind == Slot::Null)
                    return out;
                const Object& pairs = FindKind(o.slots[3], Object::Array);
                for (const Slot& pairSlot : pairs.slots) {
                    const Object& pair = FindKind(pairSlot, Object::Pair);
                    if (pair.slots.size() != 2)
                        Fail("a pair of the wrong shape");
                    const Engine::Json key = Resolve(pair.slots[0], depth + 1);
                    if (!key.is_string())
                        Fail("a map key is not a text");
                    // When a key appears twice, the later value replaces the earlier one.
                    out[key.get<std::string>()] = Resolve(pair.slots[1], depth + 1);
                }
                return out;
            }
            default:
                // Pairs, comparers and arrays count only as parts of a collection, so a reference
                // that reaches one as a value fails.
                Fail("an object that is not a value");
        }
    }

    std::string_view _in;
    size_t _pos = 0;
    // Counts the calls of Resolve over the whole run, map keys and repeated visits included. A
    // stream of 100 bytes allows 2 * 100 + 1024 = 1224 of them, and the next one fails.
    size_t _resolved = 0;
    std::unordered_map<int32_t, Object> _objects;
    std::unordered_map<int32_t, ClassShape> _shapes;
};

}  // namespace

std::string EventCacheFile::Write(const std::vector<Engine::Json>& events) {
    // A new writer for each call starts the ids at 1 again, which the fixed root id in the header
    // relies on.
    return Writer().Finish(events);
}

std::vector<Engine::Json> EventCacheFile::Read(std::string_view bytes) {
    // The returned events own their data, so the bytes may go once this returns. A failure throws
    // and hands back no partial list.
    return Reader(bytes).Run();
}

}  // namespace Moorfield::Services::Telvar
