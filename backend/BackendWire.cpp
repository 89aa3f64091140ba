#include "backend/BackendWire.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"

namespace Backend {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

bool IsReserved(unsigned char c) {
    static constexpr std::string_view kReserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHex(char c) {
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

UriParts Split(const std::string& text) {
    UriParts parts;
    std::string_view rest = text;
    const size_t colon = rest.find(':');
    const size_t stop = rest.find_first_of("/?#");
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

std::string RemoveDotSegments(std::string input) {
    std::string output;
    while (!input.empty()) {
        if (input.rfind("../", 0) == 0) {
            input.erase(0, 3);
        } else if (input.rfind("./", 0) == 0) {
            input.erase(0, 2);
        } else if (input.rfind("/./", 0) == 0) {
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.rfind("/../", 0) == 0 || input == "/..") {
            input = input == "/.." ? "/" : input.substr(3);
            const size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input = next == std::string::npos ? std::string() : input.substr(next);
        }
    }
    return output;
}

std::string Merge(const UriParts& base, const std::string& path) {
    if (base.hasAuthority && base.path.empty())
        return "/" + path;
    const size_t last = base.path.rfind('/');
    return last == std::string::npos ? path : base.path.substr(0, last + 1) + path;
}

}  // namespace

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
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || IsReserved(c)) {
            out += '%';
            out += kLowerHex[c >> 4];
            out += kLowerHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string BackendWire::EncodeForPHP(const std::string& text) {
    std::string out;
    for (const char ch : FormEncode(text)) {
        switch (ch) {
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
                out += ch;
        }
    }
    return UpperCaseEscapes(out);
}

std::string BackendWire::UpperCaseEscapes(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i + 2 < out.size(); ++i) {
        if (out[i] == '%' && IsHex(out[i + 1]) && IsHex(out[i + 2])) {
            out[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 1])));
            out[i + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 2])));
            i += 2;
        }
    }
    return out;
}

std::string BackendWire::GetSignature(const std::string& secret, const std::string& signedText) {
    const std::string message = signedText + secret;
    const auto mac = Moorfield::Core::Crypto::HmacSha1(Moorfield::Core::Crypto::AsBytes(secret),
                                                       Moorfield::Core::Crypto::AsBytes(message));
    return Moorfield::Core::Base64::Encode(mac);
}

bool BackendWire::FieldNameLess(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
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
    return false;
}

BackendWire::SignedForm BackendWire::BuildSignedForm(FormFields fields, FormPlatform platform,
                                                     const std::string& secret) {
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FormField& a, const FormField& b) { return FieldNameLess(a.first, b.first); });
    const auto& exempt = ExemptFields(platform);
    SignedForm form;
    for (const auto& [name, value] : fields) {
        const bool preEncode = platform != FormPlatform::Other && exempt.count(name) == 0;
        if (!form.body.empty())
            form.body += '&';
        form.body += FormEncode(name) + "=" + FormEncode(preEncode ? EncodeForPHP(value) : value);
    }
    form.signedText = UpperCaseEscapes(form.body);
    form.signature = GetSignature(secret, form.signedText);
    if (!form.body.empty())
        form.body += '&';
    form.body += "signature=" + FormEncode(form.signature);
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
