#include "engine/Format.h"

#include <cstdio>

namespace Engine {

std::string FormatArg::ToString(std::string_view format) const {
    (void)format;
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", v);
            return buf;
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException("Input string was not in a correct format.");
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        size_t index = 0;
        bool digits = false;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + size_t(format[i] - '0');
            digits = true;
            ++i;
        }
        if (!digits) throw FormatException("Input string was not in a correct format.");
        int alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            bool negative = false;
            if (i < format.size() && format[i] == '-') {
                negative = true;
                ++i;
            }
            bool alignDigits = false;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                alignDigits = true;
                ++i;
            }
            if (!alignDigits) throw FormatException("Input string was not in a correct format.");
            if (negative) alignment = -alignment;
        }
        std::string itemFormat;
        if (i < format.size() && format[i] == ':') {
            ++i;
            while (i < format.size() && format[i] != '}') itemFormat += format[i++];
        }
        if (i >= format.size() || format[i] != '}') throw FormatException("Input string was not in a correct format.");
        ++i;
        if (index >= args.size())
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::string text = args[index].ToString(itemFormat);
        const size_t width = size_t(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            if (alignment > 0) text.insert(0, width - text.size(), ' ');
            else text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace Engine
