#include "economy/formula/PowerTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "economy/formula/SyntaxTree.h"
#include "engine/Wiring.h"

namespace Moorfield::Frameworks::Corvane {

PowerTable::PowerTable(double base) {
    for (size_t i = 0; i < kSize; ++i)
        values_[i] = SyntaxTree::Power(base, static_cast<double>(i));
}

std::shared_ptr<const PowerTable> PowerTable::For(double base) {
    // The tables made, by base, each kept while a formula holds it.
    struct Made {
        std::mutex mutex;
        std::unordered_map<uint64_t, std::weak_ptr<const PowerTable>> tables;
        size_t pruneAt = 64;
    };
    Made& made = Engine::Wired<Made>("economy");
    auto& tables = made.tables;
    size_t& pruneAt = made.pruneAt;
    const auto bits = std::bit_cast<uint64_t>(base);
    const std::lock_guard lock(made.mutex);
    if (auto table = tables[bits].lock())
        return table;
    auto table = std::make_shared<const PowerTable>(base);
    tables[bits] = table;
    // The entries of bases that no formula uses any more leave now and then.
    if (tables.size() >= pruneAt) {
        std::erase_if(tables, [](const auto& entry) { return entry.second.expired(); });
        pruneAt = std::max<size_t>(64, 2 * tables.size());
    }
    return table;
}

}  // namespace Moorfield::Frameworks::Corvane
