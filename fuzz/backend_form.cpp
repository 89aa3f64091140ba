// The backend server's reading of a request body. Any bytes must either read as
// a form or be refused, never crash; a form that reads must sign and verify the
// same way after it is written back, and a decoded value must encode back to
// text that decodes to it again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/backend/Server.h"
#include "apps/backend/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto form = Backend::Wire::ParseForm(body);
    Backend::JsonDepthWithin(body, 64);
    if (!form.error.empty())
        return 0;
    Backend::Wire::SignatureMatches(form, "fuzz-key");
    // Versions: never older than themselves, and of two never each older than the other.
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const std::string& version = form.fields[i].second;
        if (Backend::VersionOlder(version, version))
            std::abort();
        const std::string& other = form.fields[(i + 1) % form.fields.size()].second;
        if (Backend::VersionOlder(version, other) && Backend::VersionOlder(other, version))
            std::abort();
    }
    for (const auto& [name, value] : form.fields) {
        if (Backend::Wire::FormDecode(Backend::Wire::FormEncode(value)) != value)
            std::abort();
        if (Backend::Wire::FormDecode(Backend::Wire::EncodeForPhp(value)) != value)
            std::abort();
        if (name.empty())
            std::abort();
    }
    // Written back unencoded, the same fields, in the client's order, sign to a form that verifies.
    auto sorted = form.fields;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return Backend::Wire::FieldNameLess(a.first, b.first);
    });
    const std::string rebuilt =
        Backend::Wire::BuildSignedBody(form.fields, Backend::Wire::ClientPlatform::Other, "fuzz-key");
    const auto again = Backend::Wire::ParseForm(rebuilt);
    if (!again.error.empty() || again.fields != sorted || !Backend::Wire::SignatureMatches(again, "fuzz-key"))
        std::abort();
    return 0;
}
