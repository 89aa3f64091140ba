#include "save/JSONParser.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/crypto/Crypto.h"
#include "core/crypto/TextEncoding.h"
#include "core/types/TypeReference.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "save/SaveJsonWriter.h"

namespace Moorfield::GenericStore {

namespace {

using Engine::Json;

constexpr const char* kTooDeep = "The save graph is nested deeper than the save format allows";

std::string CharText(char16_t c) {
    std::string text;
    Core::TextEncoding::AppendUtf8(text, char32_t(c));
    return text;
}

// A real as the save holds it. JSON has no NaN or infinities, so those are
// written as their text ("NaN", "Infinity", "-Infinity"), which the typed reads
// of a number (and of a list of reals) parse back.
std::optional<std::string> NonFiniteText(double value) {
    if (std::isfinite(value))
        return std::nullopt;
    return Engine::FormatArg(value).ToString("R");
}

// A float becomes the double its shortest text names, so the text shows the
// float's own digits (0.1f is written 0.1, not 0.100000001).
double SingleAsDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return Engine::ParseDouble(std::string_view(text, size_t(end - text)));
}

std::string EnumMemberText(const EnumValue& value) {
    // A value without a member name (a combination of flags, a number out of
    // range) is written as its number, which reads back too.
    const auto name = value.type->EnumName(value.value);
    return name ? *name : std::to_string(value.value);
}

// Builds the plain JSON tree of a save.
class TreeSink {
public:
    void BeginObject() { Open(Json::object()); }
    void BeginArray() { Open(Json::array()); }
    void End() {
        if (stack_.size() > 1)
            stack_.pop_back();
    }
    void Key(std::string_view key) { key_ = key; }
    void String(std::string_view text) { Put(Json(std::string(text))); }
    void Bool(bool value) { Put(Json(value)); }
    void Int(int64_t value) { Put(Json(value)); }
    void UInt(uint64_t value) { Put(Json(value)); }
    void Real(double value) { Put(Json(value)); }

    Json Take() { return std::move(root_); }

private:
    void Put(Json value) { Insert(std::move(value)); }
    Json* Insert(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Json& slot = top[key_];
        slot = std::move(value);
        return &slot;
    }
    void Open(Json container) { stack_.push_back(Insert(std::move(container))); }

    Json root_;
    std::vector<Json*> stack_;
    std::string key_;
};

// Writes a save's text straight from the graph, byte for byte what the text
// writer makes of the tree (WriteSaveJson).
class TextSink {
public:
    explicit TextSink(std::string& out, std::vector<JSONParser::MemberSpan>* members = nullptr)
        : out_(out), members_(members) {}

    void BeginObject() { Open('{'); }
    void BeginArray() { Open('['); }
    void End() {
        if (members_ != nullptr && closers_.size() == 1 && !members_->empty())
            members_->back().end = out_.size();
        out_ += closers_.back();
        closers_.pop_back();
        first_.pop_back();
    }
    void Key(std::string_view key) {
        const bool top = members_ != nullptr && closers_.size() == 1;
        if (top && !members_->empty())
            members_->back().end = out_.size();
        Separate();
        AppendSaveJsonString(out_, key);
        out_ += ':';
        afterKey_ = true;
        if (top)
            members_->push_back({std::string(key), out_.size(), out_.size()});
    }
    void String(std::string_view text) {
        Separate();
        AppendSaveJsonString(out_, text);
    }
    void Bool(bool value) {
        Separate();
        out_ += value ? "true" : "false";
    }
    void Int(int64_t value) {
        Separate();
        char text[24];
        out_.append(text, size_t(std::to_chars(text, text + sizeof text, value).ptr - text));
    }
    void UInt(uint64_t value) {
        Separate();
        char text[24];
        out_.append(text, size_t(std::to_chars(text, text + sizeof text, value).ptr - text));
    }
    void Real(double value) {
        Separate();
        AppendSaveJsonReal(out_, value);
    }

private:
    void Open(char opener) {
        Separate();
        out_ += opener;
        closers_.push_back(opener == '{' ? '}' : ']');
        first_.push_back(true);
    }
    // The comma before every member or element but the first of its container.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (first_.empty())
            return;
        if (first_.back())
            first_.back() = false;
        else
            out_ += ',';
    }

    std::string& out_;
    std::vector<JSONParser::MemberSpan>* members_;
    std::vector<bool> first_;
    std::vector<char> closers_;
    bool afterKey_ = false;
};

// Fresh identities for one write. They only need to be unique within one
// document, so one seed from the system's random source serves the whole write.
class IdentitySource {
public:
    IdentitySource() {
        const Core::Bytes seed = Core::Crypto::RandomBytes(16);
        std::memcpy(state_, seed.data(), sizeof state_);
        state_[0] |= 1;
    }

    std::string Next() {
        uint8_t bytes[16];
        const uint64_t hi = Step(), lo = Step();
        std::memcpy(bytes, &hi, 8);
        std::memcpy(bytes + 8, &lo, 8);
        bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
        bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
        static constexpr char digits[] = "0123456789abcdef";
        std::string text(36, '-');
        size_t at = 0;
        for (size_t i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                ++at;
            text[at++] = digits[bytes[i] >> 4];
            text[at++] = digits[bytes[i] & 0x0F];
        }
        return text;
    }

private:
    // xoroshiro128+
    uint64_t Step() {
        const uint64_t s0 = state_[0];
        uint64_t s1 = state_[1];
        const uint64_t result = s0 + s1;
        s1 ^= s0;
        state_[0] = std::rotl(s0, 24) ^ s1 ^ (s1 << 16);
        state_[1] = std::rotl(s1, 37);
        return result;
    }
    uint64_t state_[2];
};

// One write of a graph into a sink, in the tagged form. Every object and array
// opened counts one level; a graph deeper than the reader accepts is refused.
template <class Sink>
class GraphWriter {
public:
    GraphWriter(Sink& sink, std::unordered_map<const GSObject*, std::string>& written)
        : sink_(sink), written_(written) {}

    void Record(const GSObject& record) {
        if (const auto found = written_.find(&record); found != written_.end()) {
            Open(false);
            sink_.Key(JSONParser::kRefGuid);
            sink_.String(found->second);
            Close();
            return;
        }
        // Registered before the bag is written, so every way back to this record
        // becomes a reference.
        const std::string& identity = written_.emplace(&record, ids_.Next()).first->second;
        const GSObject::Bag& bag = record.data();
        Open(false);
        // A bag entry named like a tag takes the tag's place.
        sink_.Key(JSONParser::kType);
        if (const PropertyValue* own = bag.TryGetValue(JSONParser::kType))
            Value(*own);
        else
            sink_.String(TypeName(record.GetType()));
        sink_.Key(JSONParser::kGuid);
        if (const PropertyValue* own = bag.TryGetValue(JSONParser::kGuid))
            Value(*own);
        else
            sink_.String(identity);
        for (const auto& [key, value] : bag) {
            if (key == JSONParser::kType || key == JSONParser::kGuid)
                continue;
            sink_.Key(key);
            Value(value);
        }
        Close();
    }

private:
    void Open(bool array) {
        if (++depth_ > Engine::kMaxJsonDepth)
            throw SaveGraphTooDeepException(kTooDeep);
        if (array)
            sink_.BeginArray();
        else
            sink_.BeginObject();
    }
    void Close() {
        --depth_;
        sink_.End();
    }

    const std::string& TypeName(const Core::Type& type) {
        auto found = typeNames_.find(&type);
        if (found == typeNames_.end())
            found = typeNames_.emplace(&type, type.AssemblyQualifiedName()).first;
        return found->second;
    }

    void NullTag() {
        Open(false);
        sink_.Key(JSONParser::kNull);
        sink_.Bool(true);
        Close();
    }

    // Numbers, booleans, characters and strings as themselves; false for every other kind.
    bool Scalar(const PropertyValue& value) {
        return std::visit(
            [this](const auto& v) -> bool {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    sink_.Bool(v);
                else if constexpr (std::is_same_v<V, std::string>)
                    sink_.String(v);
                else if constexpr (std::is_same_v<V, char16_t>)
                    sink_.String(CharText(v));
                else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
                    if (const auto text = NonFiniteText(double(v)))
                        sink_.String(*text);
                    else if constexpr (std::is_same_v<V, float>)
                        sink_.Real(SingleAsDouble(v));
                    else
                        sink_.Real(v);
                } else if constexpr (std::is_same_v<V, uint64_t>)
                    sink_.UInt(v);
                else if constexpr (std::is_integral_v<V>)
                    sink_.Int(int64_t(v));
                // Its exact digits, as text: a JSON number would come back a double.
                else if constexpr (std::is_same_v<V, Decimal>)
                    sink_.String(v.ToString());
                else
                    return false;
                return true;
            },
            value.variant());
    }

    void Value(const PropertyValue& value) {
        if (const auto* list = std::get_if<PropertyListPtr>(&value)) {
            Open(true);
            if (*list)
                for (const PropertyValue& element : **list)
                    Element(element);
            Close();
            return;
        }
        if (value.IsAbsent())
            return NullTag();
        if (const auto* record = std::get_if<GSObjectPtr>(&value))
            return Record(**record);
        if (const auto* enumValue = std::get_if<EnumValue>(&value)) {
            Open(false);
            sink_.Key(JSONParser::kEnum);
            sink_.String(TypeName(*enumValue->type));
            sink_.Key(JSONParser::kEnumValue);
            sink_.String(EnumMemberText(*enumValue));
            Close();
            return;
        }
        if (const auto* date = std::get_if<Engine::DateTime>(&value)) {
            Open(false);
            sink_.Key(JSONParser::kDateTicks);
            sink_.Int(date->Ticks());
            Close();
            return;
        }
        Scalar(value);
    }

    void Element(const PropertyValue& element) {
        if (const auto* record = std::get_if<GSObjectPtr>(&element))
            return Record(**record);
        if (const auto* enumValue = std::get_if<EnumValue>(&element))
            return sink_.Int(enumValue->value);
        if (const auto* date = std::get_if<Engine::DateTime>(&element))
            return sink_.String(date->ToString());
        if (element.IsAbsent())
            return NullTag();
        if (Scalar(element))
            return;
        // A list inside a list has no fields of its own to write.
        Open(false);
        Close();
    }

    Sink& sink_;
    std::unordered_map<const GSObject*, std::string>& written_;
    std::unordered_map<const Core::Type*, std::string> typeNames_;
    IdentitySource ids_;
    int depth_ = 0;
};

}  // namespace

// --- writing -------------------------------------------------------------------

Json JSONParser::RootSerialize(const GSObject& record) {
    _serializingObjectReferences.clear();
    TreeSink sink;
    GraphWriter<TreeSink>(sink, _serializingObjectReferences).Record(record);
    return sink.Take();
}

std::string JSONParser::RootSerializeToText(const GSObject& record) {
    std::vector<MemberSpan> members;
    return RootSerializeToText(record, members);
}

std::string JSONParser::RootSerializeToText(const GSObject& record, std::vector<MemberSpan>& members) {
    _serializingObjectReferences.clear();
    members.clear();
    std::string text;
    TextSink sink(text, &members);
    GraphWriter<TextSink>(sink, _serializingObjectReferences).Record(record);
    return text;
}

// --- reading -------------------------------------------------------------------

namespace {

// Owns a read graph for whoever holds the record RootDeserialize returned: the
// handles share this owner, and when the last one goes the graph's cycles are
// broken, so records that hold each other are freed too.
struct LoadedGraph {
    explicit LoadedGraph(GSObjectPtr root) : root(std::move(root)) {}
    ~LoadedGraph() {
        try {
            GSObject::BreakCycles(root.get(), 1);
        } catch (const std::exception& e) {
            Engine::Log(Engine::LogType::Error,
                        std::string("Could not free a dropped save graph: ") + e.what());
        }
    }
    GSObjectPtr root;
};

// A string node's text: moved out of a document the reader owns, copied otherwise.
std::string TakeText(Json& node) {
    return std::move(node.get_ref<std::string&>());
}
std::string TakeText(const Json& node) {
    return node.get<std::string>();
}

// A node of a document the reader owns is freed as soon as it is read, while
// it is still in the cache, rather than in one more walk at the end.
void Release(Json& node) {
    // Emptied first: the library frees a container through a stack of its
    // members, made even when they are freed already.
    if (node.is_object())
        node.get_ref<Json::object_t&>().clear();
    else if (node.is_array())
        node.get_ref<Json::array_t&>().clear();
    node = nullptr;
}
void Release(const Json&) {}

}  // namespace

GSObjectPtr JSONParser::RootDeserialize(const Json& document) {
    return Read(document);
}
GSObjectPtr JSONParser::RootDeserialize(Json&& document) {
    return Read(document);
}

template <class Document>
GSObjectPtr JSONParser::Read(Document& document) {
    _propertiesToSet.clear();
    _deserializingObjectReferences.clear();
    _readRecords.clear();
    // Drops this read's bookkeeping; after a failed read also empties every
    // record it filled, so records that came to hold each other are freed.
    const auto forget = [this](bool failed) {
        if (failed) {
            for (const GSObjectPtr& record : _readRecords) {
                GSObject::Bag dropped;
                std::swap(dropped, record->data());
            }
        }
        _propertiesToSet.clear();
        _deserializingObjectReferences.clear();
        _readRecords.clear();
    };
    ReferenceOrValue root;
    try {
        root = Deserialize(document, 1);
        // References are filled in once the whole document is read, so one may
        // come before the record it names.
        for (const PropertyAssignment& assignment : _propertiesToSet)
            assignment.Assign(*this);
    } catch (...) {
        forget(true);
        throw;
    }
    const auto* record = root.referenceGuid ? nullptr : std::get_if<GSObjectPtr>(&root.value);
    if (record == nullptr || !*record) {
        forget(true);
        return nullptr;
    }
    // Reading writes the records' bags: one mark of the store for the read.
    if (!_readRecords.empty())
        IGSObjectStore::Current().SetDirty(record->get());
    auto graph = std::make_shared<LoadedGraph>(*record);
    root = ReferenceOrValue();
    forget(false);
    return GSObjectPtr(graph, graph->root.get());
}

template <class Node>
JSONParser::ReferenceOrValue JSONParser::Deserialize(Node& node, int depth) {
    ReferenceOrValue result;
    if ((node.is_object() || node.is_array()) && depth > Engine::kMaxJsonDepth)
        throw Engine::JsonException("A saved document nested deeper than " +
                                    std::to_string(Engine::kMaxJsonDepth) + " levels");
    switch (node.type()) {
        case Json::value_t::null:
            throw Engine::JsonException("A JSON null where a saved value was expected");
        case Json::value_t::object: {
            // The tags, found in one pass over the keys (only keys that begin
            // with "~" can be one).
            const Json* ticks = nullptr;
            const Json* isNull = nullptr;
            const Json* reference = nullptr;
            const Json* enumName = nullptr;
            const Json* memberName = nullptr;
            bool typed = false;
            for (auto it = node.begin(); it != node.end(); ++it) {
                const std::string& key = it.key();
                if (key.empty() || key[0] != '~')
                    continue;
                const Json* value = &*it;
                if (key == kDateTicks)
                    ticks = ticks ? ticks : value;
                else if (key == kNull)
                    isNull = isNull ? isNull : value;
                else if (key == kType)
                    typed = true;
                else if (key == kRefGuid)
                    reference = reference ? reference : value;
                else if (key == kEnum)
                    enumName = enumName ? enumName : value;
                else if (key == kEnumValue)
                    memberName = memberName ? memberName : value;
            }
            if (ticks != nullptr) {
                if (!ticks->is_number_integer())
                    throw Engine::JsonException(std::string(kDateTicks) + " holds no tick count");
                result.value = Engine::DateTime(ticks->template get<int64_t>());
                return result;
            }
            if (isNull != nullptr && isNull->is_boolean() && isNull->template get<bool>())
                return result;
            if (typed)
                return DeserializeRecord(node, depth);
            if (reference != nullptr) {
                if (!reference->is_string())
                    throw Engine::JsonException(std::string(kRefGuid) + " holds no identity");
                result.referenceGuid = reference->template get<std::string>();
                return result;
            }
            if (enumName != nullptr && memberName != nullptr) {
                const Core::Type* type =
                    enumName->is_string() ? Core::TypeRegistry::GetType(enumName->template get<std::string>())
                                          : nullptr;
                if (type == nullptr || !type->IsEnum())
                    throw Core::TypeLoadException("Could not load the enumeration type " + enumName->dump());
                if (!memberName->is_string())
                    throw Core::ArgumentException("Requested value " + memberName->dump() +
                                                  " was not found.");
                const std::string member = memberName->template get<std::string>();
                std::optional<int64_t> number = type->EnumValue(member);
                if (!number) {
                    int64_t parsed = 0;
                    const auto [end, error] =
                        std::from_chars(member.data(), member.data() + member.size(), parsed);
                    if (error == std::errc() && end == member.data() + member.size() && !member.empty())
                        number = parsed;
                }
                if (!number)
                    throw Core::ArgumentException("Requested value '" + member + "' was not found.");
                result.value = EnumValue{type, *number};
            }
            return result;  // untagged: absent
        }
        case Json::value_t::array: {
            auto list = std::make_shared<PropertyList>();
            list->reserve(node.size());
            for (auto& element : node) {
                ReferenceOrValue item = Deserialize(element, depth + 1);
                Release(element);
                if (item.referenceGuid) {
                    // Filled in once the document is read.
                    _propertiesToSet.push_back({nullptr, {}, std::move(item), list, list->size()});
                    list->emplace_back();
                } else {
                    list->push_back(std::move(item.value));
                }
            }
            result.value = std::move(list);
            return result;
        }
        case Json::value_t::boolean:
            result.value = node.template get<bool>();
            return result;
        case Json::value_t::number_integer:
            result.value = node.template get<int64_t>();
            return result;
        // Beyond the signed range: kept whole rather than rounded to a double.
        case Json::value_t::number_unsigned:
            if (node.template get<uint64_t>() <= uint64_t(INT64_MAX))
                result.value = node.template get<int64_t>();
            else
                result.value = node.template get<uint64_t>();
            return result;
        case Json::value_t::number_float:
            result.value = node.template get<double>();
            return result;
        case Json::value_t::string:
            result.value = TakeText(node);
            return result;
        default:
            return result;
    }
}

template <class Node>
JSONParser::ReferenceOrValue JSONParser::DeserializeRecord(Node& node, int depth) {
    ReferenceOrValue result;
    const auto& typeName = node.at(kType);
    const Core::Type* type =
        typeName.is_string() ? Core::TypeRegistry::GetType(typeName.template get_ref<const std::string&>())
                             : nullptr;
    if (type == nullptr || !GSObjectTypes::IsRecordType(*type))
        return result;
    GSObjectPtr record = IGSObjectStore::Current().InstantiateType(*type);
    if (!record)
        return result;
    _readRecords.push_back(record);

    const auto guidNode = node.find(kGuid);
    if (guidNode == node.end() || !guidNode->is_string())
        throw Engine::JsonException("A saved record without " + std::string(kGuid) + ": " + typeName.dump());
    const std::string& guid = guidNode->template get_ref<const std::string&>();
    if (!_deserializingObjectReferences.emplace(guid, record).second)
        Engine::Log(Engine::LogType::Warning,
                    "Discarded duplicate key " + guid + " for object " + record->GetType().FullName());

    GSObject::Bag& bag = record->data();
    bag.Reserve(bag.Count() + node.size());
    for (auto& [key, child] : node.items()) {
        if (!key.empty() && key[0] == '~' && (key == kType || key == kRefGuid || key == kGuid))
            continue;
        ReferenceOrValue read = Deserialize(child, depth + 1);
        Release(child);
        for (const SaveConverter& converter : _saveConverters) {
            if (!converter.UsesKey(key))
                continue;
            const auto* text = std::get_if<std::string>(&read.value);
            if (text == nullptr || read.referenceGuid)
                throw Core::InvalidCastException("The saved value under \"" + key + "\" is not a name");
            read.value = converter.GetName(*text);
            break;
        }
        if (read.referenceGuid) {
            // Holds the key's place in the bag until the reference is filled in.
            bag.Set(key, PropertyValue());
            _propertiesToSet.push_back({record, key, std::move(read), nullptr, 0});
        } else {
            bag.Set(key, std::move(read.value));
        }
    }
    result.value = std::move(record);
    return result;
}

void JSONParser::PropertyAssignment::Assign(const JSONParser& parser) const {
    const auto found = parser._deserializingObjectReferences.find(*value.referenceGuid);
    if (found == parser._deserializingObjectReferences.end())
        throw Core::KeyNotFoundException("The saved reference " + *value.referenceGuid + " names no record");
    if (list)
        (*list)[listIndex] = found->second;
    else
        target->data().Set(propertyOrField, found->second);
}

}  // namespace Moorfield::GenericStore
