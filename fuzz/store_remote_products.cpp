// The backend's list of extra store products: any text either reads into at
// most the bounded number of distinct, non-empty product ids or is refused;
// it never crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "store/RemoteStoreProductSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const auto json = Engine::TryParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    try {
        const RemoteStoreConfig config = RemoteStoreProductsJsonParser::Parse(*json);
        if (config._products.size() > kMaxRemoteProducts)
            std::abort();
        std::set<std::string> seen;
        for (const auto& product : config._products)
            if (product.productId().empty() || !seen.insert(product.productId()).second)
                std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
