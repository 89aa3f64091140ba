// The signature of a save file's subtree, checked against the plain rule: every
// leaf text joined after sorting in the en-US collation order (ICU's own
// comparison, ties in byte order). Any document must either sign the same way
// or fail cleanly.

#include <unicode/ucol.h>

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

UCollator* Collator() {
    static UCollator* const collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("en_US", &status);
        if (U_FAILURE(status))
            std::abort();
        return opened;
    }();
    return collator;
}

bool PlainLess(const std::string& a, const std::string& b) {
    UErrorCode error = U_ZERO_ERROR;
    const UCollationResult order =
        ucol_strcollUTF8(Collator(), a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &error);
    return order != UCOL_EQUAL ? order == UCOL_LESS : a < b;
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
