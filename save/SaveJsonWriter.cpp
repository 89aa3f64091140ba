#include "save/SaveJsonWriter.h"

#include <cmath>

#include "engine/Format.h"

namespace Moorfield::GenericStore {

namespace {

void AppendText(std::string& out, const std::string& text) {
    out += Engine::Json(text).dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
}

void Append(std::string& out, const Engine::Json& node) {
    switch (node.type()) {
        case Engine::Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first)
                    out += ',';
                first = false;
                AppendText(out, key);
                out += ':';
                Append(out, value);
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
                Append(out, element);
            }
            out += ']';
            return;
        }
        case Engine::Json::value_t::number_float: {
            const double value = node.get<double>();
            if (!std::isfinite(value)) {  // JSON has no text for these
                out += "null";
                return;
            }
            std::string text = Engine::FormatArg(value).ToString("R");
            if (text.find('.') == std::string::npos && text.find('E') == std::string::npos)
                text += ".0";
            out += text;
            return;
        }
        case Engine::Json::value_t::string:
            AppendText(out, node.get<std::string>());
            return;
        default:
            out += node.dump();
            return;
    }
}

}  // namespace

std::string WriteSaveJson(const Engine::Json& tree) {
    std::string out;
    Append(out, tree);
    return out;
}

}  // namespace Moorfield::GenericStore
