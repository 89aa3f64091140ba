/*
 * Filters a crate's rows to those that can be given, draws items from them by weight, and resolves
 * the drawn items into rewards with quantities. GetCrateWeightedContents and GetCrateContents pass
 * the same two gates, GetValidContents and then IsCrateContentsCorrect, and put the cash item
 * first; GetRewardItems takes the finished list. The single-row draws go through PickIndex and
 * differ by filter. The label limits read the design rows directly, without the validity filter.
 * The cash factory and the row reader live in wired slots, so they have to be installed before
 * they are needed.
 */
#include "rewards/records/CrateData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Debug.h"
#include "data/records/CrateItemKinds.h"
#include "engine/Random.h"
#include "engine/Wiring.h"

namespace {

using Moorfield::Core::Debug;

// Returns the slot itself by reference: SetCashItemFactory assigns through it and MakeCashItem
// reads the same function.
CrateData::CashItemFactory& CashFactory() {
    return Engine::Wired<CrateData::CashItemFactory, struct CrateDataCashItemFactoryTable>("rewards");
}

const char* RarityName(ItemRarity rarity) {
    const char* name = ItemRarityName(rarity);
    return name != nullptr ? name : "Unknown";
}

// A design value brought to a whole count for a label: nearest integer, halves
// up, 0 for what is no finite number of 0 or more, capped at the type's limit.
int64_t RoundedCount(double value) {
    // The negated test also catches NaN, which a plain "value <= 0" would let through to the
    // integer cast.
    if (!(value > 0) || !std::isfinite(value))
        return 0;
    // Tested before the half is added, so the cast below works on a value that fits.
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // 2.5 becomes 3.0 and gives 3; 2.4 becomes 2.9 and gives 2.
    return int64_t(value + 0.5);
}

// Caps the upper end alone; the callers here pass sums of counts that are 0 or more.
int32_t ClampToInt32(int64_t value) {
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

namespace {
CrateData::RowItemReader& RowReader() {
    return Engine::Wired<CrateData::RowItemReader, struct CrateDataRowItemReaderTable>("rewards");
}
}  // namespace

void CrateData::SetRowItemReader(RowItemReader reader) {
    RowReader() = std::move(reader);
}

// The function is empty until SetRowItemReader has run, so test it before calling: an empty
// std::function throws.
const CrateData::RowItemReader& CrateData::rowItemReader() {
    return RowReader();
}

void CrateData::SetCashItemFactory(CashItemFactory factory) {
    CashFactory() = std::move(factory);
}

double CrateData::EvaluateOrZero(EconomyEquation* equation) {
    if (equation == nullptr)
        return 0;
    const double value = equation->Evaluate();
    return std::isfinite(value) ? value : 0;
}

double CrateData::RowWeight(const WeightedCrateContents& row) {
    if (!row.weight)
        return 0;
    const double value = row.weight->Evaluate();
    // NaN fails the comparison and infinity fails isfinite, so both reach the log and count as 0.
    if (value >= 0 && std::isfinite(value))
        return value;
    Debug::LogError(
        "[CrateData] The weight of a crate row is negative or not a finite number; it counts as 0");
    return 0;
}

double CrateData::MaxQuantityOf(CrateItemDataBase& item) {
    const double value = item.GetMaxRewardQuantity();
    return value >= 0 && std::isfinite(value) ? value : 0;
}

std::vector<CrateWeightedDropItem> CrateData::GetWeightedItems() const {
    std::vector<CrateWeightedDropItem> items;
    items.reserve(_contents.size());
    for (const WeightedCrateContents& row : _contents) {
        // Capped before narrowing, because converting a double beyond the float range is
        // undefined: a weight of 1e300 becomes about 3.4e38.
        const double weight = std::min(RowWeight(row), double(std::numeric_limits<float>::max()));
        items.emplace_back(float(weight), row.item);
    }
    return items;
}

// Returns copies of the rows, so a caller can erase from its pool without changing the crate's
// design data.
CrateData::Rows CrateData::GetValidContents(bool ignoreUnlockFiltering) const {
    Rows valid;
    for (const WeightedCrateContents& row : _contents)
        if (row.item && row.item->IsValidCrateContent(ignoreUnlockFiltering))
            valid.push_back(row);
    return valid;
}

bool CrateData::CanGiveCrate(bool ignoreUnlockFiltering) const {
    return IsCrateContentsCorrect(GetValidContents(ignoreUnlockFiltering));
}

bool CrateData::IsCrateContentsCorrect(const Rows& rows) const {
    if (rows.size() >= size_t(numberOfRewards()))
        return true;
    // Cash alone can make a crate valid, so a list that passes may hold fewer rows than
    // numberOfRewards, or none; the draw loops have to cope with that.
    return _maximumCashReward && EvaluateOrZero(_maximumCashReward.get()) > 0;
}

double CrateData::CashBound(EconomyEquation* equation, const char* which) const {
    // A value that is not finite has already become 0 here without a message, so the log below
    // reports negative bounds alone.
    const double value = EvaluateOrZero(equation);
    if (value >= 0)
        return value;
    Debug::LogError("[CrateData] The " + std::string(which) + " cash of the crate \"" + name +
                    "\" is below zero; it counts as 0");
    return 0;
}

double CrateData::CashBetween(double minimum, double maximum, double r) {
    // minimum + (maximum - minimum) * r passes the largest double for bounds far
    // apart (0 to 1e308 and beyond); the interpolation stays between them.
    const double low = std::min(minimum, maximum);
    // std::clamp needs its lower limit not above its upper one, so the bounds are put in order
    // first.
    const double high = std::max(minimum, maximum);
    return std::clamp(std::lerp(minimum, maximum, r), low, high);
}

CrateData::CashBounds CrateData::OpeningCashBounds() const {
    const double minimum = CashBound(_minimumCashReward.get(), "minimum");
    const double maximum = CashBound(_maximumCashReward.get(), "maximum");
    if (maximum < minimum)
        return {};
    return {minimum, maximum};
}

double CrateData::GetCrateRewardCash() const {
    const CashBounds bounds = OpeningCashBounds();
    const double r = double(Engine::Random::value());
    return CashBetween(bounds.minimum, bounds.maximum, r);
}

double CrateData::GenerateCashReward() const {
    // A missing equation on either side gives 0 here, while GetCrateRewardCash reads a missing
    // minimum as 0 and still draws up to the maximum.
    if (!_minimumCashReward || !_maximumCashReward)
        return 0;
    const double maximum = CashBound(_maximumCashReward.get(), "maximum");
    if (maximum == 0)
        return 0;
    const double minimum = CashBound(_minimumCashReward.get(), "minimum");
    return CashBetween(minimum, maximum, double(Engine::Random::value()));
}

// Collects the eligible row indices and their weights in two parallel lists, then walks the
// running total until it reaches a random target. With weights 2, 0 and 3 the sum is 5; a random
// value of 0.5 sets the target to 2.5, the first total of 2 falls short, the second row is
// skipped, and the total of 5 picks index 2.
int32_t CrateData::PickIndex(const Rows& rows, const std::function<bool(const CrateItemDataBase&)>& keep) {
    std::vector<int32_t> candidates;
    std::vector<double> weights;
    for (size_t i = 0; i < rows.size(); ++i) {
        const WeightedCrateContents& row = rows[i];
        if (!row.weight || !row.item || (keep && !keep(*row.item)))
            continue;
        // Rows weighing 0 stay candidates, because they become drawable once no positive weight is
        // left.
        candidates.push_back(int32_t(i));
        weights.push_back(RowWeight(row));
    }
    if (candidates.empty())
        return -1;
    double sum = 0;
    double largest = 0;
    for (const double weight : weights) {
        sum += weight;
        largest = std::max(largest, weight);
    }
    // Weights whose sum overflows are scaled down together; only ratios count.
    if (!std::isfinite(sum)) {
        sum = 0;
        for (double& weight : weights) {
            // Two weights of 1e308 add up to infinity; divided by the largest they become 1 and 1,
            // with a sum of 2. The largest is finite because RowWeight lets nothing else through.
            weight /= largest;
            sum += weight;
        }
    }
    // With no weight left, each candidate is equally likely.
    if (!(sum > 0))
        return candidates[size_t(Engine::Random::Range(0, int32_t(candidates.size())))];
    const double target = sum * double(Engine::Random::value());
    double running = 0;
    int32_t last = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Without this skip, a random value of 0 would give a target of 0 and pick a leading row
        // of weight 0.
        if (!(weights[i] > 0))
            continue;
        running += weights[i];
        last = candidates[i];
        if (target <= running)
            return last;
    }
    return last;  // rounding left the target above the last total
}

// The result points into the caller's list, so it holds until that list is changed or destroyed.
// The two filtered variants below work the same way.
const WeightedCrateContents* CrateData::GetCrateItemData(const Rows& rows) {
    const int32_t index = PickIndex(rows, nullptr);
    return index < 0 ? nullptr : &rows[size_t(index)];
}

const WeightedCrateContents* CrateData::GetCrateItemDataOfRarity(const Rows& rows, ItemRarity rarity) {
    // The filter runs before the weights are summed, so a lone qualifying row of weight 0 is still
    // drawn, even beside heavier rows of lower rarity.
    const int32_t index = PickIndex(
        rows, [rarity](const CrateItemDataBase& item) { return item.IsRarityEqualOrBetter(rarity); });
    return index < 0 ? nullptr : &rows[size_t(index)];
}

const WeightedCrateContents* CrateData::GetCrateItemDataOfType(const Rows& rows, CrateContentType type) {
    const int32_t index =
        PickIndex(rows, [type](const CrateItemDataBase& item) { return item.GetCrateContentType() == type; });
    return index < 0 ? nullptr : &rows[size_t(index)];
}

// The factory receives the equations, not the amount its callers drew; that amount decides only
// whether a cash item is added. On null, the callers go on without cash.
std::shared_ptr<CrateItemDataBase> CrateData::MakeCashItem() const {
    if (!CashFactory()) {
        Debug::LogError("[CrateData] No cash item can be made; the crate \"" + name + "\" gives no cash");
        return nullptr;
    }
    return CashFactory()(_minimumCashReward, _maximumCashReward);
}

CrateData::Items CrateData::GetCrateWeightedContents(bool ignoreUnlockFiltering) const {
    if (_numberOfRewards < 0 || _numberOfGuaranteedRarityRewards < 0)
        Debug::LogError("[CrateData] The crate \"" + name + "\" has a negative reward count; it counts as 0");
    Rows pool = GetValidContents(ignoreUnlockFiltering);
    if (!IsCrateContentsCorrect(pool)) {
        Debug::LogErrorFormat("Not enough items in the crate contents. Should have at least {0}",
                              numberOfRewards());
        return {};
    }
    Items result;
    std::shared_ptr<CrateItemDataBase>
        slots[3];  // costume, repeater, character: the order they are appended in
    if (GetCrateRewardCash() > 0)
        if (std::shared_ptr<CrateItemDataBase> cash = MakeCashItem())
            result.push_back(std::move(cash));

    const int32_t guaranteed = numberOfGuaranteedRarityRewards();
    // The pool can run out early, since an unlock removes its whole kind. With 3 rewards and a
    // pool of two costumes and a card, drawing a costume first clears both costumes, the card
    // follows, and the loop ends after two items.
    for (int32_t i = 0; i < numberOfRewards() && !pool.empty(); ++i) {
        const WeightedCrateContents* drawn = nullptr;
        if (i < guaranteed) {
            // Guaranteed draws come first, while the pool is fullest. When no row qualifies, the
            // whole opening comes back empty, including cash and earlier draws.
            drawn = GetCrateItemDataOfRarity(pool, _guaranteedRarity);
            if (drawn == nullptr) {
                Debug::LogErrorFormat(
                    "No item of guaranteed rarity \"{0}\" or better exists in the crate contents.",
                    RarityName(_guaranteedRarity));
                return {};
            }
        } else {
            drawn = GetCrateItemData(pool);
            if (drawn == nullptr) {
                Debug::LogError("No items exist in the crate contents.");
                return {};
            }
        }
        // Copied before the erase, because drawn points into the pool and is invalid afterwards.
        std::shared_ptr<CrateItemDataBase> item = drawn->item;
        pool.erase(pool.begin() + (drawn - pool.data()));
        const CrateItemDataBase::UnlockSlot slot = item->GetUnlockSlot();
        if (slot == CrateItemDataBase::UnlockSlot::None) {
            result.push_back(std::move(item));
            continue;
        }
        // One unlock of each kind per opening: the others of its kind go.
        std::erase_if(pool,
                      [slot](const WeightedCrateContents& row) { return row.item->GetUnlockSlot() == slot; });
        // None was handled above; a slot that is neither Costume nor Repeater lands in the last
        // place.
        const size_t index = slot == CrateItemDataBase::UnlockSlot::Costume    ? 0
                             : slot == CrateItemDataBase::UnlockSlot::Repeater ? 1
                                                                               : 2;
        slots[index] = std::move(item);
    }
    for (std::shared_ptr<CrateItemDataBase>& unlock : slots)
        if (unlock)
            result.push_back(std::move(unlock));
    return result;
}

CrateData::Items CrateData::GetCrateContents(bool ignoreUnlockFiltering) const {
    const Rows pool = GetValidContents(ignoreUnlockFiltering);
    if (!IsCrateContentsCorrect(pool)) {
        Debug::LogErrorFormat("Not enough items in the crate contents. Should have at least {0}",
                              numberOfRewards());
        return {};
    }
    Items result;
    if (GetCrateRewardCash() > 0)
        if (std::shared_ptr<CrateItemDataBase> cash = MakeCashItem())
            result.push_back(std::move(cash));
    // The pool may be shorter than the reward count when cash made the crate valid.
    const size_t count = std::min(pool.size(), size_t(numberOfRewards()));
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<CrateItemDataBase> item = pool[i].item;
        // Random cards and costumes are shown as what they give; random
        // characters and repeaters stay random.
        const bool resolveHere =
            item->IsRandomItem() && (item->GetUnlockSlot() == CrateItemDataBase::UnlockSlot::None ||
                                     item->GetUnlockSlot() == CrateItemDataBase::UnlockSlot::Costume);
        if (resolveHere) {
            item = item->GenerateReward();
            // A random item that yields nothing is dropped and no later row takes its place, so
            // the list can be shorter than count.
            if (!item)
                continue;
        }
        result.push_back(std::move(item));
    }
    return result;
}

DrawnCrateItems CrateData::GetRewardItems(const Items& crateItems) {
    DrawnCrateItems result;
    for (const std::shared_ptr<CrateItemDataBase>& item : crateItems) {
        if (!item)
            continue;
        std::shared_ptr<CrateItemDataBase> reward = item->GenerateReward();
        // For an item that is not random, null means that the item itself is the reward.
        if (!reward) {
            if (item->IsRandomItem())
                continue;  // no candidate to give
            reward = item;
        }
        result.push_back(DrawCrateItem(std::move(reward)));
    }
    return result;
}

double CrateData::GetMaximumCardRewardCount() const {
    double sum = 0;
    for (const WeightedCrateContents& row : _contents) {
        if (!row.item || !HasPositiveWeight(row))
            continue;
        const CrateItemDataBase& item = *row.item;
        // A character unlock counts towards the cards, whatever the class of its item.
        const bool counts = dynamic_cast<const CardCrateItemData*>(&item) != nullptr ||
                            dynamic_cast<const RandomCardCrateItemData*>(&item) != nullptr ||
                            item.GetUnlockSlot() == CrateItemDataBase::UnlockSlot::Character;
        if (counts)
            sum += MaxQuantityOf(*row.item);
    }
    return sum;
}

double CrateData::GetMaximumZoltCoinRewardCount() const {
    return GetMaximumItemRewardCount<ZoltCoinsCrateItemData>();
}

int32_t CrateData::GetMaxLiquor() const {
    std::vector<int64_t> maxima;
    for (const WeightedCrateContents& row : _contents) {
        if (!row.item || row.item->GetCrateContentType() != CrateContentType::Liquors ||
            !HasPositiveWeight(row))
            continue;
        auto* liquor = dynamic_cast<LiquorsCrateItemData*>(row.item.get());
        maxima.push_back(
            RoundedCount(liquor ? liquor->GetDisplayedMaxRewardQuantity() : MaxQuantityOf(*row.item)));
    }
    // An opening draws at most numberOfRewards rows, so only that many of the largest maxima are
    // added: 10, 40 and 25 with two rewards give 65.
    std::sort(maxima.begin(), maxima.end(), std::greater<>());
    int64_t sum = 0;
    for (size_t i = 0; i < maxima.size() && i < size_t(numberOfRewards()); ++i)
        sum += maxima[i];
    return ClampToInt32(sum);
}

int32_t CrateData::GetMaxCards() const {
    int64_t sum = 0;
    for (const WeightedCrateContents& row : _contents) {
        if (!row.item || !HasPositiveWeight(row))
            continue;
        const CrateContentType type = row.item->GetCrateContentType();
        // Whatever is not one of these three currencies counts as cards. Each row is rounded
        // before adding, so maxima of 5 and 2.5 give 8, and the number of rewards does not limit
        // the sum.
        if (type == CrateContentType::Cash || type == CrateContentType::ZoltCoins ||
            type == CrateContentType::Liquors)
            continue;
        sum += RoundedCount(MaxQuantityOf(*row.item));
    }
    return ClampToInt32(sum);
}

int32_t CrateData::GetRemainingDuplicateCount(const DrawnCrateItems& items, const CrateItemDataBase& refItem,
                                              int32_t startIndex) {
    const CrateContentType type = refItem.GetCrateContentType();
    if (type != CrateContentType::Card && type != CrateContentType::Liquors &&
        type != CrateContentType::ZoltCoins)
        return 0;
    const std::string rewardName = refItem.GetRewardName();
    int64_t sum = 0;
    // A negative start counts as 0, and a start past the end gives 0.
    for (size_t i = size_t(std::max(startIndex, 0)); i < items.size(); ++i) {
        const CrateItemDataBase* item = items[i].item.get();
        if (item == nullptr || item->GetCrateContentType() != type || item->GetRewardName() != rewardName)
            continue;
        const double quantity = items[i].quantity;
        // Fractions are cut off, so 2.9 adds 2. Each addend is capped and the sum is 64-bit, which
        // leaves the final limit to ClampToInt32.
        if (quantity > 0 && std::isfinite(quantity))
            sum += quantity >= double(std::numeric_limits<int32_t>::max())
                       ? std::numeric_limits<int32_t>::max()
                       : int64_t(quantity);
    }
    return ClampToInt32(sum);
}
