#include "save/JSONParser.h"

#include <charconv>
#include <cmath>

#include "core/crypto/Crypto.h"
#include "core/crypto/TextEncoding.h"
#include "core/types/TypeReference.h"
#include "engine/Format.h"
#include "engine/Log.h"

namespace Moorfield::GenericStore {

namespace {

using Engine::Json;

Json NullTag() {
    Json tag = Json::object();
    tag[JSONParser::kNull] = true;
    return tag;
}

// A real as the tree holds it. JSON has no NaN or infinities, so those are
// written as their text ("NaN", "Infinity", "-Infinity"), which a typed read of
// a number parses back. A float becomes the double its shortest text names, so
// the text shows the float's own digits (0.1f is written 0.1, not 0.100000001).
Json RealNode(double value) {
    if (!std::isfinite(value))
        return Engine::FormatArg(value).ToString("R");
    return value;
}

Json SingleNode(float value) {
    if (!std::isfinite(value))
        return Engine::FormatArg(value).ToString("R");
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;  // the shortest text that reads back
    return Engine::ParseDouble(std::string_view(text, size_t(end - text)));
}

std::string CharText(char16_t c) {
    std::string text;
    Core::TextEncoding::AppendUtf8(text, char32_t(c));
    return text;
}

// Scalars written as themselves; nullopt for every other kind.
std::optional<Json> ScalarNode(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<Json> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>)
                return Json(v);
            else if constexpr (std::is_same_v<V, char16_t>)
                return Json(CharText(v));
            else if constexpr (std::is_same_v<V, float>)
                return SingleNode(v);
            else if constexpr (std::is_same_v<V, double>)
                return RealNode(v);
            else if constexpr (std::is_integral_v<V>)
                return Json(v);
            else
                return std::nullopt;
        },
        value.variant());
}

std::string EnumMemberText(const EnumValue& value) {
    // A value without a member name (a combination of flags, a number out of
    // range) is written as its number, which reads back too.
    const auto name = value.type->EnumName(value.value);
    return name ? *name : std::to_string(value.value);
}

}  // namespace

std::string NewGuid() {
    Core::Bytes bytes = Core::Crypto::RandomBytes(16);
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    const std::string hex = Core::Crypto::ToHex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

// --- writing -------------------------------------------------------------------

Json JSONParser::RootSerialize(const GSObject& record) {
    _serializingObjectReferences.clear();
    return SerializeGSObject(record);
}

Json JSONParser::SerializeGSObject(const GSObject& record) {
    if (const auto found = _serializingObjectReferences.find(&record);
        found != _serializingObjectReferences.end()) {
        Json reference = Json::object();
        reference[kRefGuid] = found->second;
        return reference;
    }
    const std::string guid = NewGuid();
    Json node = Json::object();
    node[kType] = record.GetType().AssemblyQualifiedName();
    node[kGuid] = guid;
    // Registered before the bag is written, so every way back to this record
    // becomes a reference.
    _serializingObjectReferences.emplace(&record, guid);
    Json bag = Serialize(record.data());
    for (auto& [key, value] : bag.items())
        node[key] = std::move(value);
    return node;
}

Json JSONParser::Serialize(const GSObject::Bag& bag) {
    Json node = Json::object();
    for (const auto& [key, value] : bag)
        node[key] = SerializeValue(value);
    return node;
}

Json JSONParser::SerializeValue(const PropertyValue& value) {
    if (const auto* list = std::get_if<PropertyListPtr>(&value)) {
        Json array = Json::array();
        for (const PropertyValue& element : **list)
            array.push_back(SerializeElement(element));
        return array;
    }
    if (value.IsAbsent())
        return NullTag();
    if (const auto* record = std::get_if<GSObjectPtr>(&value))
        return SerializeGSObject(**record);
    if (const auto* enumValue = std::get_if<EnumValue>(&value)) {
        Json tag = Json::object();
        tag[kEnum] = enumValue->type->AssemblyQualifiedName();
        tag[kEnumValue] = EnumMemberText(*enumValue);
        return tag;
    }
    if (const auto* date = std::get_if<Engine::DateTime>(&value)) {
        Json tag = Json::object();
        tag[kDateTicks] = date->Ticks();
        return tag;
    }
    return *ScalarNode(value);
}

Json JSONParser::SerializeElement(const PropertyValue& element) {
    if (const auto* record = std::get_if<GSObjectPtr>(&element))
        return SerializeGSObject(**record);
    if (const auto* enumValue = std::get_if<EnumValue>(&element))
        return enumValue->value;
    if (const auto* date = std::get_if<Engine::DateTime>(&element))
        return date->ToString();
    if (element.IsAbsent())
        return NullTag();
    if (auto scalar = ScalarNode(element))
        return std::move(*scalar);
    // A list inside a list has no fields of its own to write.
    return Json::object();
}

// --- reading -------------------------------------------------------------------

GSObjectPtr JSONParser::RootDeserialize(const Json& document) {
    _propertiesToSet.clear();
    _deserializingObjectReferences.clear();
    const ReferenceOrValue root = Deserialize(document);
    for (const PropertyAssignment& assignment : _propertiesToSet)
        assignment.Assign(*this);
    _propertiesToSet.clear();
    if (root.list || root.referenceGuid)
        return nullptr;
    const auto* record = std::get_if<GSObjectPtr>(&root.value);
    return record ? *record : nullptr;
}

JSONParser::ReferenceOrValue JSONParser::Deserialize(const Json& node) {
    ReferenceOrValue result;
    switch (node.type()) {
        case Json::value_t::null:
            throw Engine::JsonException("A JSON null where a saved value was expected");
        case Json::value_t::object: {
            if (const auto ticks = node.find(kDateTicks); ticks != node.end()) {
                if (!ticks->is_number_integer())
                    throw Engine::JsonException(std::string(kDateTicks) + " holds no tick count");
                result.value = Engine::DateTime(ticks->get<int64_t>());
                return result;
            }
            if (const auto isNull = node.find(kNull);
                isNull != node.end() && isNull->is_boolean() && isNull->get<bool>())
                return result;
            if (node.contains(kType))
                return DeserializeRecord(node);
            if (const auto reference = node.find(kRefGuid); reference != node.end()) {
                if (!reference->is_string())
                    throw Engine::JsonException(std::string(kRefGuid) + " holds no identity");
                result.referenceGuid = reference->get<std::string>();
                return result;
            }
            const auto enumName = node.find(kEnum);
            const auto memberName = node.find(kEnumValue);
            if (enumName != node.end() && memberName != node.end()) {
                const Core::Type* type = enumName->is_string()
                                             ? Core::TypeRegistry::GetType(enumName->get<std::string>())
                                             : nullptr;
                if (type == nullptr || !type->IsEnum())
                    throw Core::TypeLoadException("Could not load the enumeration type " + enumName->dump());
                if (!memberName->is_string())
                    throw Core::ArgumentException("Requested value " + memberName->dump() +
                                                  " was not found.");
                const std::string member = memberName->get<std::string>();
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
            result.list.emplace();
            result.list->reserve(node.size());
            for (const Json& element : node)
                result.list->push_back(Deserialize(element));
            return result;
        }
        case Json::value_t::boolean:
            result.value = node.get<bool>();
            return result;
        case Json::value_t::number_integer:
            result.value = node.get<int64_t>();
            return result;
        // Beyond the signed range: kept whole rather than rounded to a double.
        case Json::value_t::number_unsigned:
            if (node.get<uint64_t>() <= uint64_t(INT64_MAX))
                result.value = node.get<int64_t>();
            else
                result.value = node.get<uint64_t>();
            return result;
        case Json::value_t::number_float:
            result.value = node.get<double>();
            return result;
        case Json::value_t::string:
            result.value = node.get<std::string>();
            return result;
        default:
            return result;
    }
}

JSONParser::ReferenceOrValue JSONParser::DeserializeRecord(const Json& node) {
    ReferenceOrValue result;
    const Json& typeName = node.at(kType);
    const Core::Type* type =
        typeName.is_string() ? Core::TypeRegistry::GetType(typeName.get<std::string>()) : nullptr;
    if (type == nullptr || !GSObjectTypes::IsRecordType(*type))
        return result;
    GSObjectPtr record = IGSObjectStore::Current().InstantiateType(*type);
    if (!record)
        return result;

    const auto guidNode = node.find(kGuid);
    if (guidNode == node.end() || !guidNode->is_string())
        throw Engine::JsonException("A saved record without " + std::string(kGuid) + ": " + typeName.dump());
    const std::string guid = guidNode->get<std::string>();
    if (_deserializingObjectReferences.count(guid))
        Engine::Log(Engine::LogType::Warning,
                    "Discarded duplicate key " + guid + " for object " + record->GetType().FullName());
    else
        _deserializingObjectReferences.emplace(guid, record);

    for (const auto& [key, child] : node.items()) {
        if (key == kType || key == kRefGuid || key == kGuid)
            continue;
        PropertyAssignment assignment{record, key, Deserialize(child)};
        for (const SaveConverter& converter : _saveConverters) {
            if (!converter.UsesKey(key))
                continue;
            const auto* text = std::get_if<std::string>(&assignment.value.value);
            if (text == nullptr || assignment.value.list || assignment.value.referenceGuid)
                throw Core::InvalidCastException("The saved value under \"" + key + "\" is not a name");
            assignment.value.value = converter.GetName(*text);
            break;
        }
        _propertiesToSet.push_back(std::move(assignment));
    }
    result.value = std::move(record);
    return result;
}

PropertyValue JSONParser::Resolve(const ReferenceOrValue& node) const {
    if (node.referenceGuid) {
        const auto found = _deserializingObjectReferences.find(*node.referenceGuid);
        if (found == _deserializingObjectReferences.end())
            throw Core::KeyNotFoundException("The saved reference " + *node.referenceGuid +
                                             " names no record");
        return found->second;
    }
    if (node.list) {
        auto list = std::make_shared<PropertyList>();
        list->reserve(node.list->size());
        for (const ReferenceOrValue& element : *node.list)
            list->push_back(Resolve(element));
        return list;
    }
    return node.value;
}

void JSONParser::PropertyAssignment::Assign(const JSONParser& parser) const {
    PropertyValue resolved = parser.Resolve(value);
    if (value.list)
        target->SetListProperty(std::get<PropertyListPtr>(resolved), propertyOrField);
    else
        target->SetProperty(resolved, propertyOrField);
}

}  // namespace Moorfield::GenericStore
