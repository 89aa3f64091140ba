// The signature of a save file's subtree, checked against the plain rule: every
// leaf text joined after sorting with the culture-like comparison. Any document
// must either sign the same way or fail cleanly.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "save/LocalStoreService.h"

namespace {

bool PlainLess(const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char fa = fold(static_cast<unsigned char>(a[i]));
        const unsigned char fb = fold(static_cast<unsigned char>(b[i]));
        if (fa != fb)
            return fa < fb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]);
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Moorfield::GenericStore::LocalStoreService;
    auto document = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    LocalStoreService::SetFileSigningKey("FuzzK3yF0rS1gn1ngF1l3s");
    std::string signature;
    std::vector<std::string> leaves;
    try {
        signature = LocalStoreService::GenerateUserHash(*document);
        LocalStoreService::StringifyJsonValues(std::nullopt, *document, leaves);
    } catch (const std::exception&) {
        return 0;
    }
    std::sort(leaves.begin(), leaves.end(), PlainLess);
    std::string joined;
    for (const std::string& leaf : leaves)
        joined += leaf + "|";
    if (LocalStoreService::ComputeHash(joined) != signature)
        std::abort();
    return 0;
}
