/*
 * Turns request fields into a signed form body and resolves a route against the root address. Both
 * BuildSignedForm overloads take the same path: UnsignedForm sorts and encodes the fields, the
 * signature is computed over the text it returns, and AppendSignature adds it to the body, so only
 * the HMAC step differs. ResolveReference stands apart from signing and works through Split, Merge
 * and RemoveDotSegments. Calls share nothing but constant tables and the MAC state inside a
 * FormSigner.
 */
#include "backend/BackendWire.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "core/crypto/HmacSha1Stream.h"

namespace Backend {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// "%" and "+" are listed, so text that is already encoded has its escapes escaped again. "(", ")",
// "*" and "~" are not listed: form encoding leaves them alone, while the PHP style escapes them.
bool IsReserved(unsigned char c) {
    static constexpr std::string_view kReserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

// FormEncode, appended to `out`: a form's names and values go straight into its body.
void AppendFormEncoded(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || IsReserved(c)) {
            // The unsigned copy keeps both table indexes within 0 to 15; byte 0xE9 becomes "%e9".
            const char escape[3] = {'%', kLowerHex[c >> 4], kLowerHex[c & 0xF]};
            out.append(escape, 3);
        } else {
            out += ch;
        }
    }
}

// EncodeForPHP, appended to `out`.
void AppendPhpEncoded(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '_' || c == '.') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            const char escape[3] = {'%', kUpperHex[c >> 4], kUpperHex[c & 0xF]};
            out.append(escape, 3);
        }
    }
}

bool IsHex(char c) {
    // The cast is needed because isxdigit is undefined for negative values other than EOF, and
    // char may be signed.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// --- RFC 3986 -------------------------------------------------------------------

struct UriParts {
    bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
    std::string scheme, authority, path, query, fragment;
};

// Takes the scheme and authority off the front, then the fragment and query off the back; what
// remains is the path. The has flags tell an absent part from an empty one, so a bare "?" survives
// when the address is put together again.
UriParts Split(const std::string& text) {
    UriParts parts;
    std::string_view rest = text;
    const size_t colon = rest.find(':');
    const size_t stop = rest.find_first_of("/?#");
    // A colon ends a scheme only if it comes before the first "/", "?" or "#": "x:y" has the
    // scheme "x", but "a/b:c" is all path.
    if (colon != std::string_view::npos && colon > 0 && (stop == std::string_view::npos || colon < stop) &&
        std::isalpha(static_cast<unsigned char>(rest[0]))) {
        const std::string_view scheme = rest.substr(0, colon);
        const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
        if (valid) {
            parts.hasScheme = true;
            parts.scheme = std::string(scheme);
            rest.remove_prefix(colon + 1);
        }
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t end = rest.find_first_of("/?#");
        parts.hasAuthority = true;
        parts.authority = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    // The fragment has to go before the query is looked for, since a "?" after "#" belongs to the
    // fragment: "p#a?b" has no query.
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.hasFragment = true;
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.hasQuery = true;
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    parts.path = std::string(rest);
    return parts;
}

// Moves segments from input to output and drops the last one for each "..". For "/a/b/../c" the
// output grows to "/a/b", shrinks to "/a" at "/../c", and ends as "/a/c".
std::string RemoveDotSegments(std::string input) {
    std::string output;
    while (!input.empty()) {
        if (input.rfind("../", 0) == 0) {
            input.erase(0, 3);
        } else if (input.rfind("./", 0) == 0) {
            input.erase(0, 2);
        } else if (input.rfind("/./", 0) == 0) {
            // Only two characters go, so "/./x" becomes "/x" and keeps the slash that starts the
            // next segment.
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.rfind("/../", 0) == 0 || input == "/..") {
            input = input == "/.." ? "/" : input.substr(3);
            const size_t last = output.rfind('/');
            // An output without a slash is emptied, and an empty one stays empty, so surplus ".."
            // segments stop at the root: "/../x" gives "/x".
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search skips a leading slash; otherwise it would find that slash at 0, move
            // nothing and loop forever.
            const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input = next == std::string::npos ? std::string() : input.substr(next);
        }
    }
    return output;
}

// Replaces whatever follows the base path's last slash, so a trailing slash matters: "save"
// against "/api/v1" gives "/api/save", against "/api/v1/" it gives "/api/v1/save".
std::string Merge(const UriParts& base, const std::string& path) {
    if (base.hasAuthority && base.path.empty())
        return "/" + path;
    const size_t last = base.path.rfind('/');
    return last == std::string::npos ? path : base.path.substr(0, last + 1) + path;
}

}  // namespace

// The sets live until the program ends, so the returned reference can be kept. Names match with
// exact case, unlike the sort order. The empty set for Other does not mean that its values are
// pre-encoded: UnsignedForm checks for that platform itself.
const std::set<std::string>& BackendWire::ExemptFields(FormPlatform platform) {
    static const std::set<std::string> kIos = {"gameServiceId",      "receipt", "friendList", "cashPerSecond",
                                               "lifeTimeCashEarned", "email"};
    static const std::set<std::string> kAndroid = {"friendList", "cashPerSecond", "lifeTimeCashEarned",
                                                   "email"};
    static const std::set<std::string> kNone;
    switch (platform) {
        case FormPlatform::Android:
            return kAndroid;
        case FormPlatform::IOS:
            return kIos;
        case FormPlatform::Other:
            break;
    }
    return kNone;
}

std::string BackendWire::FormEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendFormEncoded(out, text);
    return out;
}

std::string BackendWire::EncodeForPHP(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendPhpEncoded(out, text);
    return out;
}

std::string BackendWire::UpperCaseEscapes(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i + 2 < out.size(); ++i) {
        // In "%252f" only "%25" is an escape; the "2f" after it has no "%" of its own and stays
        // lower case.
        if (out[i] == '%' && IsHex(out[i + 1]) && IsHex(out[i + 2])) {
            out[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 1])));
            out[i + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 2])));
            i += 2;
        }
    }
    return out;
}

std::string BackendWire::GetSignature(const std::string& secret, const std::string& signedText) {
    // FormSigner::Sign feeds the same two pieces in the same order, so a change to the message
    // must be made in both.
    const std::string message = signedText + secret;
    const auto mac = Moorfield::Core::Crypto::HmacSha1(Moorfield::Core::Crypto::AsBytes(secret),
                                                       Moorfield::Core::Crypto::AsBytes(message));
    return Moorfield::Core::Base64::Encode(mac);
}

bool BackendWire::FieldNameLess(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Comparing lowered letters puts "alpha" before "Zeta", although "Z" has the smaller byte
        // value.
        const char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Same letters: lower case sorts first, at the first place they differ.
    for (size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return std::islower(static_cast<unsigned char>(a[i])) != 0;
    // Equal names must compare as not less, because sorting requires a strict order.
    return false;
}

// The MAC's key is read from secret_, not from the parameter, which has been moved from by then.
// This relies on secret_ being declared before mac_.
FormSigner::FormSigner(std::string secret)
    : secret_(std::move(secret)),
      mac_(std::make_unique<Moorfield::Core::HmacSha1Stream>(Moorfield::Core::Crypto::AsBytes(secret_))) {}

// Defined here because the header only declares HmacSha1Stream, and unique_ptr needs the complete
// type to delete it.
FormSigner::~FormSigner() = default;

std::string FormSigner::Sign(std::string_view signedText) {
    // Restarted every time, so a form that failed midway leaves nothing behind.
    mac_->Restart();
    // Two updates hash the same bytes as the joined text and secret, without building that string.
    mac_->Update(Moorfield::Core::Crypto::AsBytes(signedText));
    mac_->Update(Moorfield::Core::Crypto::AsBytes(secret_));
    return Moorfield::Core::Base64::Encode(mac_->Final());
}

namespace {

// The body and the signed text of the fields, the signature left to the caller.
BackendWire::SignedForm UnsignedForm(FormFields& fields, FormPlatform platform) {
    // Sorts the caller's vector in place; the public overloads pass their own by-value copy. The
    // sort is stable, so fields with the same name keep the order they were given in.
    std::stable_sort(fields.begin(), fields.end(), [](const FormField& a, const FormField& b) {
        return BackendWire::FieldNameLess(a.first, b.first);
    });
    const auto& exempt = BackendWire::ExemptFields(platform);
    BackendWire::SignedForm form;
    size_t length = 0;
    for (const auto& [name, value] : fields)
        length += name.size() + value.size() + 2;
    // Room for the common case (few escapes) and the signature; escapes grow it as they must.
    form.body.reserve(length + length / 2 + 48);
    std::string preEncoded;
    for (const auto& [name, value] : fields) {
        const bool preEncode = platform != FormPlatform::Other && exempt.count(name) == 0;
        if (!form.body.empty())
            form.body += '&';
        AppendFormEncoded(form.body, name);
        form.body += '=';
        // Pre-encoded values are escaped twice: "a b/c" becomes "a+b%2Fc", then "a%2bb%252Fc" in
        // the body. An exempt name, or any name on Other, sends "a+b%2fc".
        if (preEncode) {
            preEncoded.clear();
            AppendPhpEncoded(preEncoded, value);
            AppendFormEncoded(form.body, preEncoded);
        } else {
            AppendFormEncoded(form.body, value);
        }
    }
    // Taken before the signature is appended, so it covers every field but not itself. Only this
    // copy gets upper-case escapes; the posted body keeps the lower-case ones.
    form.signedText = BackendWire::UpperCaseEscapes(form.body);
    return form;
}

// Needs form.signature to be set already. Base64 can contain "+", "/" and "=", which have meanings
// of their own in a form or address, so the value is encoded too; "=" is sent as "%3d".
void AppendSignature(BackendWire::SignedForm& form) {
    if (!form.body.empty())
        form.body += '&';
    form.body += "signature=";
    AppendFormEncoded(form.body, form.signature);
}

}  // namespace

BackendWire::SignedForm BackendWire::BuildSignedForm(FormFields fields, FormPlatform platform,
                                                     const std::string& secret) {
    SignedForm form = UnsignedForm(fields, platform);
    form.signature = GetSignature(secret, form.signedText);
    AppendSignature(form);
    return form;
}

BackendWire::SignedForm BackendWire::BuildSignedForm(FormFields fields, FormPlatform platform,
                                                     FormSigner& signer) {
    SignedForm form = UnsignedForm(fields, platform);
    form.signature = signer.Sign(form.signedText);
    AppendSignature(form);
    return form;
}

std::string BackendWire::ResolveReference(const std::string& root, const std::string& reference) {
    const UriParts base = Split(root);
    if (root.empty() || !base.hasScheme)
        throw std::invalid_argument("the backend's root address is not an absolute address: \"" + root +
                                    "\"");
    const UriParts ref = Split(reference);
    UriParts target;
    if (ref.hasScheme) {
        // A reference with its own scheme takes nothing from the root.
        target = ref;
        target.path = RemoveDotSegments(ref.path);
    } else {
        target.hasScheme = true;
        target.scheme = base.scheme;
        if (ref.hasAuthority) {
            target.hasAuthority = true;
            target.authority = ref.authority;
            target.path = RemoveDotSegments(ref.path);
            target.hasQuery = ref.hasQuery;
            target.query = ref.query;
        } else {
            target.hasAuthority = base.hasAuthority;
            target.authority = base.authority;
            // An empty reference path keeps the root's path untouched, and the root's query too
            // unless the reference has one: "?a=1" changes only the query.
            if (ref.path.empty()) {
                target.path = base.path;
                target.hasQuery = ref.hasQuery || base.hasQuery;
                target.query = ref.hasQuery ? ref.query : base.query;
            } else {
                target.path = RemoveDotSegments(ref.path[0] == '/' ? ref.path : Merge(base, ref.path));
                target.hasQuery = ref.hasQuery;
                target.query = ref.query;
            }
        }
        // The root's own fragment is never carried over.
        target.hasFragment = ref.hasFragment;
        target.fragment = ref.fragment;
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

}  // namespace Backend
