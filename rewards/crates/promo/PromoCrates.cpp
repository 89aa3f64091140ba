#include "rewards/crates/promo/PromoCrates.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Debug.h"
#include "economy/records/EconomyEquation.h"
#include "rewards/records/CrateItemGenerator.h"

using Moorfield::Core::Debug;

namespace Features::Crates {

namespace {

// An unlock (a character, costume or repeater), which cannot be given twice.
bool IsUnlockKind(const CrateItemDataBase& item) {
    // The item's own answer comes first; the content type is the second test, for items that do
    // not report themselves as unlocks.
    if (item.IsUnlock())
        return true;
    switch (item.GetCrateContentType()) {
        case CrateContentType::Character:
        case CrateContentType::Costume:
        case CrateContentType::Repeater:
            return true;
        default:
            return false;
    }
}

// Each row gets the same weight of 1, so no row is favoured over another.
WeightedCrateContents Row(std::shared_ptr<CrateItemDataBase> item) {
    return WeightedCrateContents(EconomyEquation::Create("Weight", "1"), std::move(item));
}

}  // namespace

PromoCrate::PromoCrate(std::string name, int32_t mainContentCount, UserDataContent contentMode)
    : _name(std::move(name)), _contentMode(contentMode), _mainContentCount(mainContentCount) {
    if (_mainContentCount < 0) {
        Debug::LogError("[PromoCrate] a main item count below zero counts as 0");
        _mainContentCount = 0;
    }
}

// The first pair that mentions the index decides. With {0: [2]}, index 0 may be a main item and
// index 2 may not. An index that is both key and fallback depends on the order: in {0: [1], 1:
// [2]} index 1 is refused, in {1: [2], 0: [1]} it is allowed.
bool PromoCrate::CanUseReward(int32_t index, const PromoFallbacks& fallbacks) {
    for (const auto& [key, list] : fallbacks) {
        if (key == index)
            return true;
        if (std::find(list.begin(), list.end(), index) != list.end())
            return false;
    }
    return true;
}

void PromoCrate::PopulateCrateContents(const std::vector<Reward>& rewards, const PromoFallbacks& fallbacks) {
    const std::unique_ptr<CrateItemGenerator> generator = CrateItemGenerator::Create();
    std::vector<WeightedCrateContents> candidates;
    std::set<int32_t> used;
    // Being unable to reward bars an item only when it is an unlock; other kinds are kept
    // regardless.
    const auto acceptable = [this](const std::shared_ptr<CrateItemDataBase>& item) {
        return item != nullptr && (item->CanReward(_contentMode) || !IsUnlockKind(*item));
    };
    const int32_t count = int32_t(std::min<size_t>(rewards.size(), size_t(INT32_MAX)));
    for (int32_t index = 0; index < count; ++index) {
        if (used.count(index) != 0 || !CanUseReward(index, fallbacks))
            continue;
        std::shared_ptr<CrateItemDataBase> item = generator->GenerateItem(rewards[size_t(index)]);
        if (acceptable(item)) {
            candidates.push_back(Row(std::move(item)));
            continue;
        }
        for (const auto& [key, list] : fallbacks) {
            if (key != index)
                continue;
            for (const int32_t fallback : list) {
                if (fallback < 0 || fallback >= count)
                    continue;
                std::shared_ptr<CrateItemDataBase> replacement =
                    generator->GenerateItem(rewards[size_t(fallback)]);
                if (!acceptable(replacement))
                    continue;
                candidates.push_back(Row(std::move(replacement)));
                // Keeps a fallback that has been taken from also becoming a main row later. With
                // {1: [2], 0: [1]}, if reward 0 is replaced by reward 1, index 1 is skipped when
                // the loop reaches it.
                used.insert(fallback);
                break;
            }
            break;
        }
    }
    // The cut comes after replacement, so an item that was dropped does not use up a place: of
    // four candidates and a main count of 3, the first three stay.
    const size_t kept = std::min(candidates.size(), size_t(_mainContentCount));
    _contents.assign(candidates.begin(), candidates.begin() + std::ptrdiff_t(kept));
    _items.clear();
}

const std::vector<std::shared_ptr<CrateItemDataBase>>& PromoCrate::contents() const {
    // The list is rebuilt on each call into a member so a reference can be returned. Its elements
    // are replaced by the next call, so callers should not hold on to them.
    _items = GetCrateContents();
    return _items;
}

PromoCrate::Items PromoCrate::GetCrateContents(bool) const {
    Items items;
    for (const WeightedCrateContents& row : _contents)
        items.push_back(row.item);
    return items;
}

PromoCrate::Items PromoCrate::GetCrateWeightedContents(bool ignoreUnlockFiltering) const {
    return GetCrateContents(ignoreUnlockFiltering);
}

PromoCrate::Items PromoCrate::GetRewardItems(const Items& items) {
    Items rewards;
    for (const auto& item : items) {
        if (item == nullptr)
            continue;
        std::shared_ptr<CrateItemDataBase> generated = item->GenerateReward();
        // An item that generates nothing stands for itself, so the result has one entry for each
        // item that is not null.
        rewards.push_back(generated != nullptr ? std::move(generated) : item);
    }
    return rewards;
}

double PromoCrate::GetMaximumCardRewardCount() const {
    double total = 0;
    for (const WeightedCrateContents& row : _contents) {
        const double most = row.item != nullptr ? row.item->GetMaxRewardQuantity() : 0;
        // A most that is no number, or below zero, counts as nothing.
        if (std::isfinite(most) && most > 0)
            total += most;
    }
    // Finite rows can still add up to infinity, which is reported as 0.
    return std::isfinite(total) ? total : 0;
}

}  // namespace Features::Crates
