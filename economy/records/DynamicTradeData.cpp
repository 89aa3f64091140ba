/*
 * Turns one trade rule into concrete trades. GenerateTradeData sets up a DynamicTradeGeneration
 * over the rule and the caller's sources, and Run takes one of four branches according to which
 * sides are currencies. The branch collects candidate assets for its card sides and hands each
 * pairing to Add, which creates and names the trade. When both sides are cards, the given
 * candidates are worked out anew for each taken card through the rule's filter. Rule and sources
 * are only read, so the result depends on what the caller put into them.
 */
#include "economy/records/DynamicTradeData.h"

#include <utility>

#include "core/Debug.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "engine/Format.h"

// Defined here because it holds an asset reference by value; the header gets by with a forward
// declaration and a shared_ptr.
struct DynamicTradeData::Links {
    AssetReferenceAbstractCharacterData tradeCharacter;
};

namespace {

using Trades = std::vector<std::shared_ptr<RuntimeTradeData>>;
using ActiveBusiness = DynamicTradeData::ActiveBusiness;

void LogCostumesNotSupported(const DynamicTradeData& rule) {
    Moorfield::Core::Debug::LogErrorFormat("{0}: Costumes not supported in Trades", rule.assetName());
}

// Both ends count, so bounds of 0 and 0 accept level 0 alone, and a minimum above the maximum
// accepts nothing.
bool InRange(int32_t value, int32_t minimum, int32_t maximum) {
    return value >= minimum && value <= maximum;
}

// Matches by object identity, not by name, and the first matching entry wins. The result points
// into sources.activeBusinesses, so it holds only while that vector is left unchanged.
const ActiveBusiness* FindActive(const DynamicTradeData::Sources& sources,
                                 const AbstractBusinessData* business) {
    // Without this check a null business would match an entry whose businessData is null, and
    // callers dereference the businessData of the entry they get.
    if (business == nullptr)
        return nullptr;
    for (const ActiveBusiness& entry : sources.activeBusinesses)
        if (entry.businessData.get() == business)
            return &entry;
    return nullptr;
}

const std::vector<std::shared_ptr<CharacterData>>* AssociatedOf(const DynamicTradeData::Sources& sources,
                                                                const AbstractBusinessData& business) {
    // Calling an empty std::function throws, so an unset lookup is reported the same way as a
    // business with no list.
    return sources.associatedCharacters ? sources.associatedCharacters(business) : nullptr;
}

// One side of a trade: a currency, or an asset.
struct Side {
    // None whenever the side is an asset; Run makes a currency side only after checking that the
    // rule's currency is not None.
    UserDataCurrency currency = UserDataCurrency::None;
    std::shared_ptr<IProgressData> asset;
};

}  // namespace

// The generation of one rule: the sides it picks, one trade per pick.
class DynamicTradeGeneration {
public:
    DynamicTradeGeneration(const DynamicTradeData& rule, const DynamicTradeData::Sources& sources)
        : rule_(rule), sources_(sources) {}

    // Trades come out in the order of the source lists, taken card first and given card second. An
    // empty candidate list on either side simply yields no trades.
    Trades Run() {
        // A currency takes precedence over the card settings of the same side: its kind and rarity
        // are not read once the currency is set.
        if (rule_.TakesCurrency() && rule_.GivesCurrency()) {
            Add(Currency(rule_.takesCurrency()), Currency(rule_.givesCurrency()));
        } else if (rule_.TakesCurrency()) {
            for (const std::shared_ptr<IProgressData>& given : GivenForCurrency())
                Add(Currency(rule_.takesCurrency()), Asset(given));
        } else if (rule_.GivesCurrency()) {
            for (const std::shared_ptr<IProgressData>& taken : TakenAssets(true))
                Add(Asset(taken), Currency(rule_.givesCurrency()));
        } else {
            // The given cards depend on the taken one, so they are collected inside the loop. Two
            // taken cards with three and zero matches make three trades, not six.
            for (const std::shared_ptr<IProgressData>& taken : TakenAssets(false))
                for (const std::shared_ptr<IProgressData>& given : GivenForAsset(taken))
                    Add(Asset(taken), Asset(given));
        }
        // A member is not moved implicitly on return; std::move hands the list over without
        // copying its shared pointers.
        return std::move(trades_);
    }

private:
    using Assets = std::vector<std::shared_ptr<IProgressData>>;

    static Side Currency(UserDataCurrency currency) { return Side{currency, nullptr}; }
    static Side Asset(std::shared_ptr<IProgressData> asset) {
        return Side{UserDataCurrency::None, std::move(asset)};
    }

    void Add(const Side& takes, const Side& gives) {
        auto trade = RuntimeTradeData::Create(rule_.tradeCharacter(), rule_.removeFromPoolWhenComplete(),
                                              rule_.takesQuantity(), takes.currency, takes.asset,
                                              rule_.givesQuantity(), gives.currency, gives.asset);
        // The name is composed from the created trade's own descriptions of its sides, so it can
        // be set only after Create.
        trade->name = rule_.GenerateTradeDataName(*trade);
        trades_.push_back(std::move(trade));
    }

    // Takes a currency, gives cards of the season's businesses or of their required characters.
    Assets GivenForCurrency() const {
        Assets out;
        switch (rule_.givesUpgradeable()) {
            case UpgradeableType::Business:
                // Walks the active entries, not all businesses, so a currency buys only what the
                // season has running.
                for (const ActiveBusiness& entry : sources_.activeBusinesses)
                    if (entry.businessData != nullptr &&
                        entry.businessData->GetRarity() == rule_.givesRarity())
                        out.push_back(entry.businessData);
                break;
            case UpgradeableType::Character:
                // There is one candidate per entry, so a character required by two active
                // businesses is listed twice.
                for (const ActiveBusiness& entry : sources_.activeBusinesses)
                    if (entry.requiredCharacter != nullptr &&
                        entry.requiredCharacter->GetRarity() == rule_.givesRarity())
                        out.push_back(entry.requiredCharacter);
                break;
            // A costume rule logs an error and ends with an empty list, so it makes no trades
            // instead of stopping the generation.
            case UpgradeableType::Costume:
                LogCostumesNotSupported(rule_);
                break;
            // Reached by a kind left at 0, which selects no cards and logs nothing.
            default:
                break;
        }
        return out;
    }

    // The taken assets of the rule's kind and rarity among all businesses or
    // all characters; for currency, characters the player can already unlock.
    Assets TakenAssets(bool forCurrency) const {
        Assets out;
        switch (rule_.takesUpgradeable()) {
            case UpgradeableType::Business:
                // A taken business need not be active in the season. Where the rule has a filter,
                // it is the filter that later drops cards of inactive businesses.
                for (const std::shared_ptr<BusinessData>& business : sources_.allBusinesses)
                    if (business != nullptr && business->GetRarity() == rule_.takesRarity())
                        out.push_back(business);
                break;
            case UpgradeableType::Character:
                // For currency, a character whose unlockSeason is 4 is left out at season index 3
                // and accepted from index 4 on. For cards the season is not checked, and
                // businesses have no such check in either case.
                for (const std::shared_ptr<AbstractCharacterData>& character : sources_.allCharacters)
                    if (character != nullptr && character->GetRarity() == rule_.takesRarity() &&
                        (!forCurrency || character->unlockSeason() <= sources_.seasonIndex))
                        out.push_back(character);
                break;
            case UpgradeableType::Costume:
                LogCostumesNotSupported(rule_);
                break;
            default:
                break;
        }
        return out;
    }

    // Called once for each taken card, so a rule that gives costumes logs once per taken card.
    Assets GivenForAsset(const std::shared_ptr<IProgressData>& taken) const {
        switch (rule_.givesUpgradeable()) {
            case UpgradeableType::Character:
                return CharactersForAsset(taken);
            case UpgradeableType::Business:
                return BusinessesForAsset(taken);
            case UpgradeableType::Costume:
                LogCostumesNotSupported(rule_);
                return {};
            default:
                return {};
        }
    }

    // The business a taken asset stands for: itself, or a character's upgrade business.
    static const AbstractBusinessData* BusinessOf(const IProgressData* taken) {
        // dynamic_cast yields null for a null pointer, so a null asset falls through both tests
        // and returns null, which FindActive accepts.
        if (const auto* business = dynamic_cast<const AbstractBusinessData*>(taken))
            return business;
        if (const auto* character = dynamic_cast<const CharacterData*>(taken))
            return character->upgradeBusinessData();
        return nullptr;
    }

    // A character with influence on one business that the season has active.
    const ActiveBusiness* UpgradeBusinessEntry(const IProgressData* taken) const {
        // Stricter than BusinessOf: a business card or a character with any other influence finds
        // no entry. A returned entry always has a non-null businessData, because FindActive
        // matched it against a non-null pointer; callers rely on that.
        const auto* character = dynamic_cast<const CharacterData*>(taken);
        if (character == nullptr || character->businessInfluence != BusinessInfluence::One)
            return nullptr;
        return FindActive(sources_, character->upgradeBusinessData());
    }

    // The taken asset's business is active and its entry's level is within the takes bounds.
    bool PassesTakesBounds(const IProgressData* taken) const {
        // The level compared is the one the active entry requires, not a level the player has
        // reached. With takes bounds 2 to 5, a card whose business entry requires level 5 passes
        // and one requiring 6 fails. The influence of a character is not looked at here.
        const ActiveBusiness* entry = FindActive(sources_, BusinessOf(taken));
        return entry != nullptr &&
               InRange(entry->requiredCharacterLevel, rule_._minTakesUpgradeableBusinessAutomationLevel,
                       rule_._maxTakesUpgradeableBusinessAutomationLevel);
    }

    bool InGivesBounds(const ActiveBusiness& entry) const {
        return InRange(entry.requiredCharacterLevel, rule_._minGivesUpgradeableBusinessAutomationLevel,
                       rule_._maxGivesUpgradeableBusinessAutomationLevel);
    }

    // Appends the business's associated characters of the given rarity. The except pointer keeps a
    // character from being offered for itself; passing nullptr excludes no one, since null
    // characters are skipped before the comparison.
    void AddAssociated(Assets& out, const AbstractBusinessData& business, const IProgressData* except) const {
        const auto* associated = AssociatedOf(sources_, business);
        if (associated == nullptr)
            return;
        for (const std::shared_ptr<CharacterData>& character : *associated)
            if (character != nullptr && character->GetRarity() == rule_.givesRarity() &&
                character.get() != except)
                out.push_back(character);
    }

    Assets CharactersForAsset(const std::shared_ptr<IProgressData>& takenAsset) const {
        const IProgressData* taken = takenAsset.get();
        Assets out;
        // Tests the type of the card itself, whatever kind the rule names for the taken side.
        if (dynamic_cast<const CostumeData*>(taken) != nullptr) {
            LogCostumesNotSupported(rule_);
            return out;
        }
        // Shared by the two filters that draw from the entries' required characters. It leaves out
        // the taken card, which may itself be the character an entry requires.
        auto addRequired = [&](const ActiveBusiness& entry) {
            if (entry.requiredCharacter != nullptr &&
                entry.requiredCharacter->GetRarity() == rule_.givesRarity() &&
                entry.requiredCharacter.get() != taken)
                out.push_back(entry.requiredCharacter);
        };
        switch (rule_.filterType()) {
            case DynamicTradeData::FilterType::TargetSameBusiness:
                // A business card gives the characters associated with that business, provided the
                // season has it active. No exception is needed, as the taken card is not a
                // character.
                if (const auto* business = dynamic_cast<const AbstractBusinessData*>(taken)) {
                    if (FindActive(sources_, business) != nullptr)
                        AddAssociated(out, *business, nullptr);
                } else if (const ActiveBusiness* entry = UpgradeBusinessEntry(taken)) {
                    // A character card gives the other characters associated with its upgrade
                    // business, so the taken one is passed as the exception.
                    AddAssociated(out, *entry->businessData, taken);
                }
                break;
            case DynamicTradeData::FilterType::TargetDifferentAutomationLevels:
                // The takes bounds concern the taken card alone, so one failed test settles the
                // result before any entry is visited. With takes bounds 1 to 2 and gives bounds 3
                // to 4, a card from a level 1 business can bring the required characters of
                // entries at level 3 or 4.
                if (!PassesTakesBounds(taken))
                    break;
                for (const ActiveBusiness& entry : sources_.activeBusinesses)
                    if (InGivesBounds(entry))
                        addRequired(entry);
                break;
            case DynamicTradeData::FilterType::None:
                for (const ActiveBusiness& entry : sources_.activeBusinesses)
                    addRequired(entry);
                break;
        }
        return out;
    }

    Assets BusinessesForAsset(const std::shared_ptr<IProgressData>& takenAsset) const {
        const IProgressData* taken = takenAsset.get();
        Assets out;
        if (dynamic_cast<const CostumeData*>(taken) != nullptr) {
            LogCostumesNotSupported(rule_);
            return out;
        }
        // Also guards the pointer, so entries that pass can have their businessData pushed without
        // another null check.
        auto ofRarity = [&](const ActiveBusiness& entry) {
            return entry.businessData != nullptr && entry.businessData->GetRarity() == rule_.givesRarity();
        };
        switch (rule_.filterType()) {
            case DynamicTradeData::FilterType::TargetSameBusiness:
                // A business card gives nothing under this filter, because the only business it
                // could match is itself. A character card gives its upgrade business if that is
                // active and of the given rarity.
                if (dynamic_cast<const AbstractBusinessData*>(taken) == nullptr)
                    if (const ActiveBusiness* entry = UpgradeBusinessEntry(taken);
                        entry != nullptr && ofRarity(*entry))
                        out.push_back(entry->businessData);
                break;
            case DynamicTradeData::FilterType::TargetDifferentAutomationLevels:
                if (!PassesTakesBounds(taken))
                    break;
                // The takes and gives bounds may overlap, so the taken business can fall within
                // the gives bounds too; the last test keeps it from being offered for itself.
                for (const ActiveBusiness& entry : sources_.activeBusinesses)
                    if (InGivesBounds(entry) && ofRarity(entry) && entry.businessData.get() != taken)
                        out.push_back(entry.businessData);
                break;
            case DynamicTradeData::FilterType::None:
                for (const ActiveBusiness& entry : sources_.activeBusinesses)
                    if (ofRarity(entry))
                        out.push_back(entry.businessData);
                break;
        }
        return out;
    }

    // Both are references, so the rule and the sources must outlive the generation.
    // GenerateTradeData meets this by running a temporary inside a single expression.
    const DynamicTradeData& rule_;
    const DynamicTradeData::Sources& sources_;
    Trades trades_;
};

// Allocates the link block at once, because tradeCharacter() and RuntimeDynamicTradeData::Create
// dereference it without a check.
DynamicTradeData::DynamicTradeData() : _links(std::make_shared<Links>()) {}
DynamicTradeData::~DynamicTradeData() = default;

std::shared_ptr<AbstractCharacterData> DynamicTradeData::tradeCharacter() const {
    return _links->tradeCharacter.asset();
}

DynamicTradeData::FilterType DynamicTradeData::filterType() const {
    if (_upgradeableForUpgradeableTargetSameBusiness)
        return FilterType::TargetSameBusiness;
    if (_upgradeableForUpgradeableBusinessAutomationLevelRange)
        return FilterType::TargetDifferentAutomationLevels;
    return FilterType::None;
}

std::string DynamicTradeData::assetName() const {
    return std::string(DataListDetail::FileStem(name));
}

std::string DynamicTradeData::GenerateTradeDataName(const TradeData& trade) const {
    // The placeholders are numbered: the rule name is argument 0 but is printed last. A rule R
    // that takes "5 X" and gives "1 Y" yields "5 X -> 1 Y (R)".
    return Engine::Format("{1} -> {2} ({0})", assetName(), trade.GetTakesDescription(),
                          trade.GetGivesDescription());
}

std::vector<std::shared_ptr<RuntimeTradeData>> DynamicTradeData::GenerateTradeData(
    const Sources& sources) const {
    return DynamicTradeGeneration(*this, sources).Run();
}

// DynamicTradeData cannot be copied, so the settings are carried over one by one. A field added to
// the rule must be added here as well, or copies will silently keep its default.
std::shared_ptr<RuntimeDynamicTradeData> RuntimeDynamicTradeData::Create(
    std::shared_ptr<AbstractCharacterData> character, const DynamicTradeData& source) {
    auto rule = std::make_shared<RuntimeDynamicTradeData>();
    // Keeping the source's name means trades generated from the copy carry the same rule name as
    // those of the source.
    rule->name = source.name;
    // Copies the reference into the new rule's own block instead of sharing the block, so a later
    // change to one rule's reference leaves the other alone.
    rule->_links->tradeCharacter = source._links->tradeCharacter;
    rule->_removeFromPoolWhenComplete = source._removeFromPoolWhenComplete;
    rule->_takesQuantity = source._takesQuantity;
    rule->_takesCurrency = source._takesCurrency;
    rule->_givesQuantity = source._givesQuantity;
    rule->_givesCurrency = source._givesCurrency;
    rule->_takesUpgradeable = source._takesUpgradeable;
    rule->_givesUpgradeable = source._givesUpgradeable;
    rule->_takesRarity = source._takesRarity;
    rule->_givesRarity = source._givesRarity;
    rule->_upgradeableForUpgradeableTargetSameBusiness = source._upgradeableForUpgradeableTargetSameBusiness;
    rule->_upgradeableForUpgradeableBusinessAutomationLevelRange =
        source._upgradeableForUpgradeableBusinessAutomationLevelRange;
    rule->_minTakesUpgradeableBusinessAutomationLevel = source._minTakesUpgradeableBusinessAutomationLevel;
    rule->_maxTakesUpgradeableBusinessAutomationLevel = source._maxTakesUpgradeableBusinessAutomationLevel;
    rule->_minGivesUpgradeableBusinessAutomationLevel = source._minGivesUpgradeableBusinessAutomationLevel;
    rule->_maxGivesUpgradeableBusinessAutomationLevel = source._maxGivesUpgradeableBusinessAutomationLevel;
    // The overridden tradeCharacter() returns this member and not the link copied above, so
    // generated trades get the character passed in, even if it is null.
    rule->_tradeCharacter = std::move(character);
    return rule;
}

void RegisterDynamicTradeDataType() {
    // The initialiser of a function-local static runs once, which makes repeated calls harmless.
    static const bool once = [] {
        using Engine::Fields;
        using D = DynamicTradeData;
        Engine::RegisterBuiltInAssetTypes();
        // The strings are the keys the fields are registered under, separate from the C++ member
        // names. Renaming a member is free, but changing a string changes the key. The defaults
        // given for the enums equal the member initialisers in the class.
        Fields::Register<D, Engine::Asset>(
            "DynamicTradeData",
            {LinkedField("_tradeCharacterAssetReference", &D::_links, &D::Links::tradeCharacter),
             Fields::Field("_removeFromPoolWhenComplete", &D::_removeFromPoolWhenComplete),
             Fields::Field("_takesQuantity", &D::_takesQuantity),
             Fields::Field("_takesCurrency", &D::_takesCurrency, UserDataCurrency::None),
             Fields::Field("_givesQuantity", &D::_givesQuantity),
             Fields::Field("_givesCurrency", &D::_givesCurrency, UserDataCurrency::None),
             Fields::Field("_takesUpgradeable", &D::_takesUpgradeable, UpgradeableType(0)),
             Fields::Field("_givesUpgradeable", &D::_givesUpgradeable, UpgradeableType(0)),
             Fields::Field("_takesRarity", &D::_takesRarity, ItemRarity::Common),
             Fields::Field("_givesRarity", &D::_givesRarity, ItemRarity::Common),
             Fields::Field("_upgradeableForUpgradeableTargetSameBusiness",
                           &D::_upgradeableForUpgradeableTargetSameBusiness),
             Fields::Field("_upgradeableForUpgradeableBusinessAutomationLevelRange",
                           &D::_upgradeableForUpgradeableBusinessAutomationLevelRange),
             Fields::Field("_minTakesUpgradeableBusinessAutomationLevel",
                           &D::_minTakesUpgradeableBusinessAutomationLevel),
             Fields::Field("_maxTakesUpgradeableBusinessAutomationLevel",
                           &D::_maxTakesUpgradeableBusinessAutomationLevel),
             Fields::Field("_minGivesUpgradeableBusinessAutomationLevel",
                           &D::_minGivesUpgradeableBusinessAutomationLevel),
             Fields::Field("_maxGivesUpgradeableBusinessAutomationLevel",
                           &D::_maxGivesUpgradeableBusinessAutomationLevel)});
        // Registered after its base and with no fields of its own, so _tradeCharacter is not known
        // to the registry.
        Fields::Register<RuntimeDynamicTradeData, D>("RuntimeDynamicTradeData", {});
        return true;
    }();
    (void)once;
}
