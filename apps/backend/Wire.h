#pragma once
// The backend's wire form, as the game's client writes it: the form encoding of
// the body, the PHP-style pre-encoding of values, the order of the fields, the
// HMAC-SHA1 signature over the body and the joining of a route to a root. The
// server reads requests with it; the tests and the admin tools write requests
// with it. Pure functions, any thread.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Backend::Wire {

using Field = std::pair<std::string, std::string>;
using Fields = std::vector<Field>;

// Which field names a build sends without pre-encoding.
enum class ClientPlatform { Android, IOS, Other };
const std::set<std::string>& ExemptFields(ClientPlatform platform);

// The body encoding: a space becomes "+", bytes below 0x20 or above 0x7E and the
// reserved punctuation become "%" with two lower-case hex digits.
std::string FormEncode(const std::string& text);
// PHP's urlencode: letters, digits, "-", "_" and "." stay, a space is "+", every
// other byte "%" with two upper-case hex digits.
std::string EncodeForPhp(const std::string& text);
// Every "%" followed by two hex digits gets the digits in upper case.
std::string UpperCaseEscapes(const std::string& text);
// Base64 of HMAC-SHA1 over (signed text + secret) keyed with the secret.
std::string Signature(const std::string& secret, const std::string& signedText);
// The order the client sorts its fields in: alphabetical without regard to case,
// a name before every longer name it begins; lower case first on a tie.
bool FieldNameLess(const std::string& a, const std::string& b);

// The whole body a client sends: the fields sorted, values pre-encoded unless the
// platform exempts their name, form encoded, and "signature" appended last.
std::string BuildSignedBody(Fields fields, ClientPlatform platform, const std::string& secret);

// A request body read back. `error` is empty when it is well formed.
struct ParsedForm {
    Fields fields;           // decoded once, in body order, without "signature"
    std::string signature;   // the decoded "signature" value
    std::string signedText;  // what the signature covers
    std::string error;
};
// Splits and decodes a body; "signature" must be the last field and appear once.
ParsedForm ParseForm(const std::string& body);
// Decodes one form-encoded text; none when an escape is cut short or not hex.
std::optional<std::string> FormDecode(const std::string& text);
// The values as the client meant them: decoded a second time unless the platform
// sends the name without pre-encoding. None when a value does not decode or a
// name comes twice.
std::optional<std::map<std::string, std::string>> ReadFields(const ParsedForm& form, ClientPlatform platform);
// Whether the signature of a parsed form is the one the secret makes.
bool SignatureMatches(const ParsedForm& form, const std::string& secret);

// RFC 3986 reference resolution of a route against an absolute root address.
// Throws std::invalid_argument when the root has no scheme.
std::string ResolveReference(const std::string& root, const std::string& reference);

}  // namespace Backend::Wire
