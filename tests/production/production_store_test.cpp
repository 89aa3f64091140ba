// The store's developer shortcuts in a production build: a verdict stored on
// the debug screen is never asked for, so every verification ends as the
// backend says.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "store/records/StoreDevelopmentShortcuts.h"

namespace production_store_test {

namespace {

enum class Verdict { Refund };

TEST(ProductionStore, AStoredDebugVerdictIsNeverAsked) {
    static_assert(!StoreDevelopmentShortcuts::kEnabled, "a production build has no developer shortcuts");
    int asked = 0;
    const std::function<std::optional<Verdict>()> stored = [&asked] {
        ++asked;
        return std::optional<Verdict>(Verdict::Refund);
    };
    EXPECT_FALSE(StoreDevelopmentShortcuts::Honoured(stored).has_value());
    EXPECT_EQ(asked, 0);
}

}  // namespace

}  // namespace production_store_test
