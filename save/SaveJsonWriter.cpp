/*
 * Walks a JSON tree depth first and appends its text to one string that is passed down by
 * reference. Append recurses through objects and arrays, hands strings and reals to the two public
 * helpers, and leaves the other kinds to the library's dump.
 */
#include "save/SaveJsonWriter.h"

#include <cmath>

#include "engine/Format.h"

namespace Moorfield::GenericStore {

namespace {

// Plain printable ASCII needs no escaping: the common case of keys, names and
// identities, written without a detour through the JSON library.
bool NeedsEscaping(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up take the library's path because their UTF-8 has to be checked, even
        // though valid text comes out unescaped.
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\')
            return true;
    }
    return false;
}

void Append(std::string& out, const Engine::Json& node, int depth) {
    // The root is depth 1 and a scalar counts as a level, so a value at exactly kMaxJsonDepth is
    // still written.
    if (depth > Engine::kMaxJsonDepth)
        throw Engine::JsonException("The save tree is nested too deeply to write");
    switch (node.type()) {
        case Engine::Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first)
                    out += ',';
                first = false;
                AppendSaveJsonString(out, key);
                out += ':';
                Append(out, value, depth + 1);
            }
            out += '}';
            return;
        }
        case Engine::Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Engine::Json& element : node) {
                if (!first)
                    out += ',';
                first = false;
                Append(out, element, depth + 1);
            }
            out += ']';
            return;
        }
        case Engine::Json::value_t::number_float:
            AppendSaveJsonReal(out, node.get<double>());
            return;
        case Engine::Json::value_t::string:
            AppendSaveJsonString(out, node.get_ref<const std::string&>());
            return;
        default:
            out += node.dump();
            return;
    }
}

}  // namespace

void AppendSaveJsonString(std::string& out, std::string_view text) {
    if (!NeedsEscaping(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Engine::Json(std::string(text)).dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
}

void AppendSaveJsonReal(std::string& out, double value) {
    if (!std::isfinite(value)) {  // JSON has no text for these
        out += "null";
        return;
    }
    // The search below must begin at this number: a '.' or 'E' in earlier text would otherwise
    // count, and 5.0, formatted as "5", would lose its ".0".
    const size_t start = out.size();
    out += Engine::FormatArg(value).ToString("R");
    if (out.find_first_of(".E", start) == std::string::npos)
        out += ".0";
}

std::string WriteSaveJson(const Engine::Json& tree) {
    std::string out;
    Append(out, tree, 1);
    return out;
}

}  // namespace Moorfield::GenericStore
