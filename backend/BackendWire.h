#pragma once
// The backend's wire form: how a request's fields become the signed form body
// that the server checks, and how a route is joined to the root address.
//
// The body is the fields sorted by name, each value pre-encoded in PHP's style
// unless the build's platform exempts its name, then form encoded; the signature
// covers that body with its escapes upper-cased, followed by the secret, and is
// appended as the last field.
//
// Threading: any thread; pure functions. A FormSigner is used by one thread at
// a time.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Moorfield::Core {
class HmacSha1Stream;
}

namespace Backend {

using FormField = std::pair<std::string, std::string>;
using FormFields = std::vector<FormField>;

// Signs with one secret, its key prepared once for every form it signs: the
// preparation (the library's look-ups of the MAC and the hash, the key's two
// blocks) costs more than the short form itself. Throws CryptographicException
// when the library fails.
class FormSigner {
public:
    explicit FormSigner(std::string secret);
    ~FormSigner();
    FormSigner(const FormSigner&) = delete;
    FormSigner& operator=(const FormSigner&) = delete;

    const std::string& secret() const { return secret_; }
    // The same text as BackendWire::GetSignature(secret(), signedText).
    std::string Sign(std::string_view signedText);

private:
    std::string secret_;
    std::unique_ptr<Moorfield::Core::HmacSha1Stream> mac_;
};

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
    // The same form, signed by a signer kept for the next forms.
    static SignedForm BuildSignedForm(FormFields fields, FormPlatform platform, FormSigner& signer);

    // RFC 3986 reference resolution of `reference` against the absolute address
    // `root`. Throws std::invalid_argument when the root is empty or has no scheme.
    static std::string ResolveReference(const std::string& root, const std::string& reference);
};

}  // namespace Backend
