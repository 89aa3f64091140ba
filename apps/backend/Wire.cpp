/*
 * Builds and checks signed form bodies, and resolves one URI reference against a root address.
 * When sending, BuildSignedBody sorts the fields, encodes them, and appends a signature computed
 * over the text with its escapes in upper case. When receiving, ParseForm comes first: it splits
 * off the signature, rebuilds the signed text and decodes the pairs once; SignatureMatches then
 * recomputes the signature, and ReadFields undoes the second encoding layer that some platforms'
 * values carry. Both directions depend on the same exempt field sets and the same escape casing,
 * so a change to one side must be mirrored in the other. ResolveReference is independent of the
 * form code.
 */
#include "apps/backend/Wire.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Backend::Wire {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

// The cast matters: the character functions are undefined for a negative char, which a byte above
// 0x7F can be.
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Needs a character that IsHex accepted; anything else yields a meaningless number. 'f' and 'F'
// both give 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// A space is not reported here, since 0x20 is inside the range and absent from the list;
// FormEncode has to handle it before asking. Letters, digits and - _ . * ( ) ~ also pass
// unescaped.
bool NeedsEscape(unsigned char byte) {
    if (byte < 0x20 || byte > 0x7E)
        return true;
    static const std::string reserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    return reserved.find(static_cast<char>(byte)) != std::string::npos;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string input) {
    std::string output;
    // Moves one segment per round from input to output, so "/a/b/../c" builds "/a", then "/a/b",
    // drops back to "/a" and ends as "/a/c". Each branch shortens the input or turns it into "/",
    // which the last branch then consumes.
    while (!input.empty()) {
        if (input.rfind("../", 0) == 0) {
            input.erase(0, 3);
        } else if (input.rfind("./", 0) == 0) {
            input.erase(0, 2);
        } else if (input.rfind("/./", 0) == 0) {
            // Erases two of the three characters, because the remaining slash starts the next
            // segment.
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.rfind("/../", 0) == 0 || input == "/..") {
            input = input == "/.." ? "/" : input.substr(3);
            // Drops the last output segment together with its slash. With nothing left to drop,
            // output stays empty, so surplus ".." segments cannot climb above the root.
            const auto cut = output.rfind('/');
            output.erase(cut == std::string::npos ? 0 : cut);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search skips a leading slash so that it stays with its own segment: "/a/b" moves
            // "/a" and leaves "/b".
            const auto next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input.erase(0, next == std::string::npos ? input.size() : next);
        }
    }
    return output;
}

struct UriParts {
    std::string scheme, authority, path, query, fragment;
    // The flags tell an absent part from an empty one: "x?" has a query that is empty, "x" has
    // none, and ResolveReference writes the two back differently.
    bool hasAuthority = false, hasQuery = false, hasFragment = false;
};

// RFC 3986 appendix B, without a regular expression.
UriParts SplitUri(const std::string& text) {
    UriParts parts;
    std::string rest = text;
    const auto colon = rest.find(':');
    const auto firstDelimiter = rest.find_first_of("/?#");
    // A colon counts as the end of a scheme only before the first '/', '?' or '#', so "a/b:c" is a
    // plain path. A colon in first place gives no scheme either.
    if (colon != std::string::npos && colon > 0 &&
        (firstDelimiter == std::string::npos || colon < firstDelimiter)) {
        parts.scheme = rest.substr(0, colon);
        rest.erase(0, colon + 1);
    }
    // The fragment is cut before the query, so a '?' after the '#' stays in the fragment. With
    // both gone, the authority below can end only at a slash.
    if (const auto hash = rest.find('#'); hash != std::string::npos) {
        parts.hasFragment = true;
        parts.fragment = rest.substr(hash + 1);
        rest.erase(hash);
    }
    if (const auto question = rest.find('?'); question != std::string::npos) {
        parts.hasQuery = true;
        parts.query = rest.substr(question + 1);
        rest.erase(question);
    }
    if (rest.rfind("//", 0) == 0) {
        parts.hasAuthority = true;
        const auto slash = rest.find('/', 2);
        parts.authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        rest.erase(0, slash == std::string::npos ? rest.size() : slash);
    }
    parts.path = rest;
    return parts;
}

}  // namespace

// Names the fields whose values are encoded once rather than twice. For Other the set is empty,
// which by itself would mean that nothing is exempt, so callers must test for Other before looking
// here. The sets are static, so the returned reference stays valid.
const std::set<std::string>& ExemptFields(ClientPlatform platform) {
    static const std::set<std::string> ios = {"gameServiceId",      "receipt", "friendList", "cashPerSecond",
                                              "lifeTimeCashEarned", "email"};
    static const std::set<std::string> android = {"friendList", "cashPerSecond", "lifeTimeCashEarned",
                                                  "email"};
    static const std::set<std::string> none;
    switch (platform) {
        case ClientPlatform::Android:
            return android;
        case ClientPlatform::IOS:
            return ios;
        case ClientPlatform::Other:
            break;
    }
    return none;
}

// Writes escapes in lower-case hex: "a /" becomes "a+%2f". The unsigned byte keeps the table index
// within 0 to 15 for bytes above 0x7F.
std::string FormEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out += '+';
        } else if (NeedsEscape(byte)) {
            out += '%';
            out += kLowerHex[byte >> 4];
            out += kLowerHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// The inner encoding layer: FormEncode plus four characters it leaves alone, with upper-case
// escapes, so "a/b~" becomes "a%2Fb%7E".
std::string EncodeForPhp(const std::string& text) {
    std::string out;
    for (const char c : FormEncode(text)) {
        switch (c) {
            case '~':
                out += "%7E";
                break;
            case '*':
                out += "%2A";
                break;
            case '(':
                out += "%28";
                break;
            case ')':
                out += "%29";
                break;
            default:
                out += c;
        }
    }
    return UpperCaseEscapes(out);
}

// Changes only the two hex digits after a '%', so "%2fab" becomes "%2Fab"; a '%' without two hex
// digits behind it is left as it is. The bound is written as i + 2 because size() - 2 would wrap
// around for a text shorter than two characters.
std::string UpperCaseEscapes(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i + 2 < out.size(); ++i) {
        if (out[i] == '%' && IsHex(out[i + 1]) && IsHex(out[i + 2])) {
            out[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 1])));
            out[i + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 2])));
            i += 2;
        }
    }
    return out;
}

// The secret is used twice, as the HMAC key and as the end of the message; both are needed to
// reproduce a signature. The result is base64 text.
std::string Signature(const std::string& secret, const std::string& signedText) {
    const std::string message = signedText + secret;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    // Base64 turns each started group of 3 bytes into 4 characters: the 20-byte SHA-1 digest needs
    // 4 * (22 / 3) = 28. EVP_EncodeBlock also writes a closing zero, which lands on the string's
    // own terminator and is not in its returned count.
    std::string encoded(4 * ((length + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest, length);
    encoded.resize(static_cast<std::size_t>(written));
    return encoded;
}

// Orders names without regard to case, a prefix before the longer name, and "email" before
// "Email". Equal names give false, as the sort requires. The field order is part of the signed
// text, so changing this changes signatures.
bool FieldNameLess(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Same letters: the culture order puts the lower-case form first.
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return std::islower(static_cast<unsigned char>(a[i])) != 0;
    }
    return false;
}

std::string BuildSignedBody(Fields fields, ClientPlatform platform, const std::string& secret) {
    // A stable sort keeps fields with the same name in the order the caller gave them.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return FieldNameLess(a.first, b.first); });
    const auto& exempt = ExemptFields(platform);
    std::string body;
    for (const auto& [name, value] : fields) {
        // A pre-encoded value is escaped twice: "a b" becomes "a+b", then "a%2Bb" in the body.
        // Names are encoded once.
        const bool preEncode = platform != ClientPlatform::Other && exempt.count(name) == 0;
        if (!body.empty())
            body += '&';
        body += FormEncode(name) + "=" + FormEncode(preEncode ? EncodeForPhp(value) : value);
    }
    // The signature covers the upper-case form of the escapes while the body goes out with
    // lower-case ones; ParseForm applies the same conversion before checking. The signature is
    // itself form encoded because base64 can contain '+', '/' and '='.
    const std::string signature = Signature(secret, UpperCaseEscapes(body));
    return body + (body.empty() ? "" : "&") + "signature=" + FormEncode(signature);
}

std::optional<std::string> FormDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // An escape cut off at the end, such as "%4", or one with a non-hex digit refuses the
            // whole text.
            if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2]))
                return std::nullopt;
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

ParsedForm ParseForm(const std::string& body) {
    ParsedForm form;
    // Takes the last "signature=" and requires it to start a field, so "a=1&mysignature=x" counts
    // as unsigned. On any refusal error is set and the form comes back partly filled.
    const auto marker = body.rfind("signature=");
    if (marker == std::string::npos || (marker != 0 && body[marker - 1] != '&')) {
        form.error = "the form has no signature";
        return form;
    }
    // Leaves out the '&' before the signature, as BuildSignedBody signs the body before adding it.
    // The 10 below is the length of "signature=".
    const std::string signedBody = body.substr(0, marker == 0 ? 0 : marker - 1);
    const std::string signatureText = body.substr(marker + 10);
    if (signatureText.find('&') != std::string::npos) {
        form.error = "the signature is not the last field";
        return form;
    }
    const auto signature = FormDecode(signatureText);
    if (!signature) {
        form.error = "the signature is not form encoded";
        return form;
    }
    form.signature = *signature;
    form.signedText = UpperCaseEscapes(signedBody);
    std::size_t start = 0;
    // The <= lets a trailing '&' produce one more, empty pair, which is then refused: for "a=1&"
    // start reaches 4, equal to the size. An empty signed part skips the loop and gives a form
    // without fields.
    while (!signedBody.empty() && start <= signedBody.size()) {
        auto end = signedBody.find('&', start);
        if (end == std::string::npos)
            end = signedBody.size();
        const std::string pair = signedBody.substr(start, end - start);
        const auto equals = pair.find('=');
        const auto name = FormDecode(pair.substr(0, equals));
        const auto value = FormDecode(equals == std::string::npos ? "" : pair.substr(equals + 1));
        if (equals == std::string::npos || !name || !value || name->empty()) {
            form.error = "a field is not a form-encoded name=value pair";
            return form;
        }
        // Compared after decoding, so an escaped spelling of the name is caught as well.
        if (*name == "signature") {
            form.error = "the form holds a second signature";
            return form;
        }
        form.fields.emplace_back(*name, *value);
        start = end + 1;
    }
    return form;
}

// Applies the second decoding to the values BuildSignedBody pre-encodes, turning "a+b" into "a b";
// exempt values are taken as ParseForm left them. A malformed inner escape or a repeated name
// yields none, although ParseForm accepts repeats.
std::optional<std::map<std::string, std::string>> ReadFields(const ParsedForm& form,
                                                             ClientPlatform platform) {
    const auto& exempt = ExemptFields(platform);
    std::map<std::string, std::string> fields;
    for (const auto& [name, value] : form.fields) {
        std::optional<std::string> decoded = value;
        if (platform != ClientPlatform::Other && exempt.count(name) == 0)
            decoded = FormDecode(value);
        if (!decoded || !fields.emplace(name, *decoded).second)
            return std::nullopt;
    }
    return fields;
}

bool SignatureMatches(const ParsedForm& form, const std::string& secret) {
    const std::string expected = Signature(secret, form.signedText);
    // The sizes must agree first, since CRYPTO_memcmp reads the same number of bytes from both. It
    // takes a time that does not depend on where the bytes differ, unlike ==.
    return expected.size() == form.signature.size() &&
           CRYPTO_memcmp(expected.data(), form.signature.data(), expected.size()) == 0;
}

std::string ResolveReference(const std::string& root, const std::string& reference) {
    const UriParts base = SplitUri(root);
    if (base.scheme.empty())
        throw std::invalid_argument("the root address is not absolute");
    const UriParts ref = SplitUri(reference);
    UriParts target;
    if (!ref.scheme.empty()) {
        target = ref;
        target.path = RemoveDotSegments(ref.path);
    } else {
        target.scheme = base.scheme;
        if (ref.hasAuthority) {
            target.authority = ref.authority;
            target.hasAuthority = true;
            target.path = RemoveDotSegments(ref.path);
            target.query = ref.query;
            target.hasQuery = ref.hasQuery;
        } else {
            target.authority = base.authority;
            target.hasAuthority = base.hasAuthority;
            if (ref.path.empty()) {
                target.path = base.path;
                target.query = ref.hasQuery ? ref.query : base.query;
                target.hasQuery = ref.hasQuery || base.hasQuery;
            } else {
                if (ref.path[0] == '/') {
                    target.path = RemoveDotSegments(ref.path);
                } else {
                    std::string merged;
                    if (base.hasAuthority && base.path.empty()) {
                        merged = "/" + ref.path;
                    } else {
                        const auto slash = base.path.rfind('/');
                        // Replaces what follows the root path's last slash: "/a/b" with "../c"
                        // merges to "/a/../c", which reduces to "/c".
                        merged =
                            (slash == std::string::npos ? "" : base.path.substr(0, slash + 1)) + ref.path;
                    }
                    target.path = RemoveDotSegments(merged);
                }
                target.query = ref.query;
                target.hasQuery = ref.hasQuery;
            }
        }
        target.fragment = ref.fragment;
        target.hasFragment = ref.hasFragment;
    }
    std::string out = target.scheme + ":";
    if (target.hasAuthority)
        out += "//" + target.authority;
    out += target.path;
    if (target.hasQuery)
        out += "?" + target.query;
    if (target.hasFragment)
        out += "#" + target.fragment;
    return out;
}

}  // namespace Backend::Wire
