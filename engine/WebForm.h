#pragma once
// Engine::WebForm: the body of a form post — text fields and raw-byte sections
// in the order they were added — and its encoded bytes.
//
// A form of text fields only is encoded as "application/x-www-form-urlencoded":
// name=value pairs joined by "&", letters, digits and "-_.*" kept, a space as
// "+", every other byte as a per-cent escape with LOWER-case hex digits ("%2f").
// (Servers that sign the body need upper-case escapes; see WebFormExtensions.)
// A form with any raw-byte section is encoded as "multipart/form-data" with a
// boundary chosen when the form is made.
//
// Threading: one thread at a time; a value type.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// One part of a multipart body, as callers hand it over.
struct MultipartFormSection {
    std::string name;
    std::vector<uint8_t> data;
    std::string fileName;     // empty: a plain field
    std::string contentType;  // empty: "application/octet-stream" when there is a file name
};

class WebForm {
public:
    WebForm();

    void AddField(const std::string& name, const std::string& value);
    void AddBinaryData(const std::string& name, std::vector<uint8_t> contents,
                       const std::string& fileName = "", const std::string& mimeType = "");

    // The encoded body.
    std::vector<uint8_t> data() const;
    // The Content-Type header value that goes with data().
    std::string contentType() const;
    bool isMultipart() const { return multipart_; }
    size_t fieldCount() const { return fields_.size(); }

    // Percent-encodes text the way this form encodes its fields.
    static std::string Escape(const std::string& text);

private:
    struct Field {
        std::string name;
        std::vector<uint8_t> value;
        std::string fileName;
        std::string mimeType;
        bool binary = false;
    };
    std::vector<Field> fields_;
    std::string boundary_;
    bool multipart_ = false;
};

}  // namespace Engine
