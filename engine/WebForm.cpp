/*
 * Stores fields as raw bytes and encodes them only when data() is called, so the form's final
 * state picks the format for all of them. One AddBinaryData call turns the whole form into
 * multipart, including text fields added earlier. data() and contentType() share multipart_ and
 * boundary_ and must be read from the same form state to agree.
 */
#include "engine/WebForm.h"

#include <random>

namespace Engine {

namespace {

std::string MakeBoundary() {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device device;
    // Both bounds are inclusive: the array is 62 characters and a terminator, so sizeof is 63 and
    // the highest index is 61, the final letter.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kDigits)) - 2);
    std::string boundary = "moorfield-";
    for (int i = 0; i < 32; ++i)
        boundary += kDigits[pick(device)];
    return boundary;
}

void Append(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

WebForm::WebForm() : boundary_(MakeBoundary()) {}

void WebForm::AddField(const std::string& name, const std::string& value) {
    fields_.push_back({name, std::vector<uint8_t>(value.begin(), value.end()), "", "", false});
}

void WebForm::AddBinaryData(const std::string& name, std::vector<uint8_t> contents,
                            const std::string& fileName, const std::string& mimeType) {
    fields_.push_back({name, std::move(contents), fileName, mimeType, true});
    multipart_ = true;
}

std::string WebForm::Escape(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that a byte above 0x7F shifts to an index of 8 to 15 and not to a negative one:
    // the bytes C3 A9 become "%c3%a9".
    for (const unsigned char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '*';
        if (kept) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::vector<uint8_t> WebForm::data() const {
    std::vector<uint8_t> out;
    if (!multipart_) {
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (i > 0)
                out.push_back('&');
            Append(out, Escape(fields_[i].name));
            out.push_back('=');
            // Only text fields get here, because a binary one would have set multipart_.
            Append(out, Escape(std::string(fields_[i].value.begin(), fields_[i].value.end())));
        }
        return out;
    }
    for (const Field& field : fields_) {
        Append(out, "--" + boundary_ + "\r\n");
        std::string disposition = "Content-Disposition: form-data; name=\"" + field.name + "\"";
        if (!field.fileName.empty())
            disposition += "; filename=\"" + field.fileName + "\"";
        Append(out, disposition + "\r\n");
        std::string type = field.mimeType;
        if (type.empty())
            type = field.binary ? "application/octet-stream" : "text/plain; charset=utf-8";
        Append(out, "Content-Type: " + type + "\r\n\r\n");
        out.insert(out.end(), field.value.begin(), field.value.end());
        // This line break belongs to the delimiter that follows, not to the value, so the value's
        // bytes arrive unchanged.
        Append(out, "\r\n");
    }
    Append(out, "--" + boundary_ + "--\r\n");
    return out;
}

std::string WebForm::contentType() const {
    return multipart_ ? "multipart/form-data; boundary=" + boundary_ : "application/x-www-form-urlencoded";
}

}  // namespace Engine
