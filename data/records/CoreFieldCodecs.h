#pragma once
// The stored forms of the core library's value types inside design-data
// records: a LocalizableString is its {"_guid", "_text"} object (an overwrite
// changes only the members it names), a TypeReference is the qualified name of
// its class, a Color its {"r", "g", "b", "a"} object (absent channels keep
// their value), a SerializableTimeSpan its {"_seconds", "_minutes", "_hours",
// "_days"} object (an overwrite changes only the members it names; a member
// that is no 32-bit whole number refuses the value).
//
// Threading: as Engine::Fields.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/text/LocalizableString.h"
#include "core/time/SerializableTimeSpan.h"
#include "core/types/TypeReference.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace Engine::Detail {

template <>
struct FieldCodec<Moorfield::Services::Localization::LocalizableString> {
    using Text = Moorfield::Services::Localization::LocalizableString;
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string element() { return {}; }
    static Json Write(const Text& value) { return value.ToJson(); }
    static bool Read(Text& value, const Json& json, bool merge) {
        if (!json.is_object())
            return false;
        auto member = [&](const char* key,
                          const std::optional<std::string>& kept) -> std::optional<std::string> {
            auto it = json.find(key);
            if (it == json.end())
                return merge ? kept : std::nullopt;
            if (it->is_string())
                return it->get<std::string>();
            return std::nullopt;
        };
        value = Text(member("_text", value.text()), member("_guid", value.guid()));
        return true;
    }
    // The same from a text. A member named twice counts as the document
    // counts it: its last value.
    static bool ReadFrom(Text& value, JsonReader& in, bool merge) {
        if (in.Peek() != JsonReader::Kind::Object) {
            in.Skip();
            return false;
        }
        std::optional<std::string> text = merge ? value.text() : std::nullopt;
        std::optional<std::string> guid = merge ? value.guid() : std::nullopt;
        in.EnterObject();
        std::string_view key;
        while (in.NextMember(key)) {
            std::optional<std::string>* slot = key == "_text" ? &text : key == "_guid" ? &guid : nullptr;
            if (slot != nullptr && in.Peek() == JsonReader::Kind::String) {
                *slot = std::string(in.ReadString());
                continue;
            }
            in.Skip();
            if (slot != nullptr)
                *slot = std::nullopt;
        }
        value = Text(std::move(text), std::move(guid));
        return true;
    }
};

template <>
struct FieldCodec<Moorfield::Core::TypeReference> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string element() { return {}; }
    static Json Write(const Moorfield::Core::TypeReference& value) { return value.typeName(); }
    static bool Read(Moorfield::Core::TypeReference& value, const Json& json, bool) {
        if (!json.is_string())
            return false;
        value = Moorfield::Core::TypeReference(json.get<std::string>());
        return true;
    }
};

template <>
struct FieldCodec<Moorfield::Core::SerializableTimeSpan> {
    using Span = Moorfield::Core::SerializableTimeSpan;
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string element() { return {}; }
    static Json Write(const Span& value) { return value.ToJson(); }
    static bool Read(Span& value, const Json& json, bool merge) {
        if (!json.is_object())
            return false;
        Json merged = merge ? value.ToJson() : Json::object();
        for (auto it = json.begin(); it != json.end(); ++it)
            merged[it.key()] = it.value();
        try {
            value = Span::FromJson(merged);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
};

}  // namespace Engine::Detail
