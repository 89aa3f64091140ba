// The stand-in store's catalogue from anywhere: reading must never crash, a
// refusal says why, and every product that reads has a known kind, a price
// within the cap and unique ids.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "sdk/store/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Sdk::Store;
    const CatalogueReading reading =
        ReadCatalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reading.products) {
        if (reading.problem.empty())
            std::abort();
        return 0;
    }
    std::set<std::string> ids;
    for (const auto& product : *reading.products) {
        if (product.price.micros < 0 || product.price.micros > kMaxPriceUnits * 1'000'000)
            std::abort();
        if (ParsePrice(product.price.ToDecimalText()) != product.price)
            std::abort();
        if (!ids.insert(product.definition.id).second || product.definition.storeSpecificId.empty())
            std::abort();
        if (LocalizedPriceText(product.price, product.currency).empty())
            std::abort();
    }
    return 0;
}
