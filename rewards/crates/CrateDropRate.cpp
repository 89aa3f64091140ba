/*
 * Turns a crate's rows into groups of display elements, each with its percentage of one weighted
 * draw. The constructor first weighs the whole set, because a share needs the total, then hands
 * the rows one at a time to ProcessWeightedContents, which classifies a row, finds or opens its
 * group and adds its chance there. Sorting comes last, when no more groups can appear. A group is
 * created with its first element and nothing is removed, so front() is valid wherever it is
 * called.
 */
#include "rewards/crates/CrateDropRate.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CrateItemKinds.h"
#include "economy/records/CharacterData.h"

namespace {

// The costume is recognised by its address, not by its name, so the caller must pass the very
// object that the characters' costume lists hold; an equal copy finds no wearer. The first match
// in list order wins.
const IProgressData* PermanentWearerOf(const IProgressData& costume) {
    DataManager* data = DataManager::instance();
    if (data == nullptr)
        return nullptr;
    for (const std::shared_ptr<AbstractCharacterData>& character : data->allPermanentCharactersData()) {
        if (!character)
            continue;
        for (const std::shared_ptr<CostumeData>& worn : character->allCostumeData())
            if (worn.get() == &costume)
                return character.get();
    }
    return nullptr;
}

// Currency groups first, then specific items, then random cards; equal ranks
// keep their order.
int GroupRank(const DropRate& first) {
    if (first.currency != UserDataCurrency::None)
        return 0;
    return first.IsRandomCard() ? 2 : 1;
}

}  // namespace

// An empty lookup is replaced by PermanentWearerOf, so _wearerOf can be called without a check
// while the rows are processed.
CrateDropRate::CrateDropRate(const CrateData::Rows& rows, WearerLookup wearerOf)
    : _wearerOf(wearerOf ? std::move(wearerOf) : WearerLookup(PermanentWearerOf)) {
    std::vector<double> weights;
    double total = 0;
    double largest = 0;
    size_t weightedRows = 0;
    for (const WeightedCrateContents& row : rows) {
        weights.push_back(CrateData::RowWeight(row));
        total += weights.back();
        largest = std::max(largest, weights.back());
        weightedRows += row.weight ? 1 : 0;
    }
    // Weights whose sum overflows are scaled down together; only ratios count.
    if (!std::isfinite(total)) {
        // Two rows of 1.5e308 each sum to infinity and would both show 0 %. Divided by the largest
        // they become 1 and 1 with a total of 2, and each shows 50 %.
        total = 0;
        for (double& weight : weights)
            total += weight /= largest;
    }
    for (size_t i = 0; i < rows.size(); ++i)
        ProcessWeightedContents(total, weightedRows, rows[i], weights[i]);
    std::stable_sort(_dropRates.begin(), _dropRates.end(),
                     [](const std::vector<DropRate>& x, const std::vector<DropRate>& y) {
                         return GroupRank(x.front()) < GroupRank(y.front());
                     });
}

CrateDropRate CrateDropRate::GenerateCrateDropRates(const CrateData& crate, bool ignoreUnlockFiltering,
                                                    WearerLookup wearerOf) {
    return CrateDropRate(crate.GetValidContents(ignoreUnlockFiltering), std::move(wearerOf));
}

void CrateDropRate::ProcessWeightedContents(double total, size_t weightedRows,
                                            const WeightedCrateContents& row, double weight) {
    if (!row.item)
        return;
    const CrateItemDataBase& item = *row.item;
    const IProgressData* progress = item.GetProgressData();
    // A costume takes on its wearer's progress data so that its row can join the character's
    // group. The base type below is still read from the item, so the row keeps its own kind.
    if (progress != nullptr && progress->GetAssociatedUpgradeableType() == UpgradeableType::Costume) {
        if (const IProgressData* wearer = _wearerOf(*progress))
            progress = wearer;
        else
            Moorfield::Core::Debug::LogWarning("[CrateDropRate] No permanent character wears the costume \"" +
                                               progress->GetDataName() + "\"; it is listed on its own");
    }
    DropRate rate(GetDropItemBaseType(item), item.GetRarity(), progress, item.GetCurrencyType());
    // The share of one weighted draw; once no weight is left each weighted row
    // is as likely as the next, as in the draw.
    if (total > 0)
        rate.chance = weight / total * 100;
    else if (row.weight && weightedRows > 0)
        rate.chance = 100.0 / double(weightedRows);

    auto group = std::find_if(
        _dropRates.begin(), _dropRates.end(),
        [&](const std::vector<DropRate>& candidate) { return candidate.front().MatchesGroup(rate); });
    if (group == _dropRates.end()) {
        _dropRates.push_back({rate});
        return;
    }
    // Rows that give the same thing share one element: with a total of 120, equal rows of weight
    // 10 and 20 show as a single 25 %.
    auto same = std::find_if(group->begin(), group->end(), [&](const DropRate& x) { return x.Equals(rate); });
    if (same != group->end())
        same->chance += rate.chance;
    else
        group->push_back(rate);
}

CrateDropItemBaseType CrateDropRate::GetDropItemBaseType(const CrateItemDataBase& item) {
    using Type = CrateDropItemBaseType;
    // The flags are tested in a fixed order and the first one set decides, so a random item that
    // includes both business and character cards is listed as business cards.
    if (const auto* random = dynamic_cast<const RandomCardCrateItemData*>(&item)) {
        if (random->_includeBusinessCards)
            return Type::BusinessCards;
        if (random->_includeCharacterCards)
            return Type::CharacterCards;
        if (random->_includeRepeaterCards)
            return Type::RepeaterCards;
        if (random->_includeCharacterCostumeCards || random->_includeRepeaterCostumeCards)
            return Type::CostumeCards;
        return Type::Character;
    }
    if (const auto* card = dynamic_cast<const CardCrateItemData*>(&item)) {
        const IProgressData* target = card->asset();
        switch (target ? target->GetAssociatedUpgradeableType() : UpgradeableType(0)) {
            case UpgradeableType::Business:
                return Type::BusinessCards;
            case UpgradeableType::Character:
                return Type::CharacterCards;
            case UpgradeableType::Repeater:
                return Type::RepeaterCards;
            case UpgradeableType::Costume:
                return Type::CostumeCards;
            default:
                return Type::Character;
        }
    }
    switch (item.GetCrateContentType()) {
        case CrateContentType::Cash:
        case CrateContentType::ZoltCoins:
        case CrateContentType::Liquors:
            return Type::Currency;
        case CrateContentType::Costume:
            return Type::Costume;
        case CrateContentType::Repeater:
            return Type::Repeater;
        default:
            return Type::Character;
    }
}
