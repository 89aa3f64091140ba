#pragma once
// The backend's wire form: how a request's fields become the signed form body
// that the server checks, and how a route is joined to the root address.
//
// The body is the fields sorted by name, each value pre-encoded in PHP's style
// unless the build's platform exempts its name, then form encoded; the signature
// covers that body with its escapes upper-cased, followed by the secret, and is
// appended as the last field.
//
// Threading: any thread; pure functions.

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Backend {

using FormField = std::pair<std::string, std::string>;
using FormFields = std::vector<FormField>;

// Which field names a build sends without pre-encoding.
enum class FormPlatform { Android, IOS, Other };

class BackendWire {
public:
    static const std::set<std::string>& ExemptFields(FormPlatform platform);

    // The body encoding of one name or value: a space is "+"; control bytes,
    // bytes above 0x7E and the reserved punctuation are "%" and two lower-case
    // hex digits; everything else stays.
    static std::string FormEncode(const std::string& text);
    // PHP's urlencode: letters, digits, "-", "_" and "." stay, a space is "+",
    // every other byte is "%" and two upper-case hex digits.
    static std::string EncodeForPHP(const std::string& text);
    // Every "%" followed by two hex digits gets the digits in upper case.
    static std::string UpperCaseEscapes(const std::string& text);
    // Base64 of HMAC-SHA1 keyed with the secret over the signed text followed by
    // the secret.
    static std::string GetSignature(const std::string& secret, const std::string& signedText);
    // The order of the fields: alphabetical without regard to case, a name
    // before every longer name that begins with it, lower case first on a tie.
    static bool FieldNameLess(const std::string& a, const std::string& b);

    struct SignedForm {
        std::string body;        // what is posted, "signature" last
        std::string signedText;  // what the signature covers
        std::string signature;
    };
    // Sorts the fields, pre-encodes the values the platform does not exempt,
    // encodes the body and signs it.
    static SignedForm BuildSignedForm(FormFields fields, FormPlatform platform, const std::string& secret);

    // RFC 3986 reference resolution of `reference` against the absolute address
    // `root`. Throws std::invalid_argument when the root is empty or has no scheme.
    static std::string ResolveReference(const std::string& root, const std::string& reference);
};

}  // namespace Backend
