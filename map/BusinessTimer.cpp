/*
 * Binds the general map timer to one business. The overrides answer the base class's questions
 * from the bound business, or with a neutral value (0, 1.0, false or null) when there is none.
 * Setup binds the business and subscribes to its finished cycles and to the inputs of the cycle
 * formula, Update steps the timer while a business is bound, and Cleanup lets go of it all. The
 * PlayPermanentBonus overloads turn an upgrade into an icon and a pair of new and old multiplier
 * texts for the base to play.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "map/BusinessTimer.h"

#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UpgradePerkType.h"
#include "economy/business/Business.h"
#include "economy/ports/ICharacter.h"
#include "economy/records/BusinessData.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyVariable.h"

namespace {

const DataManager* GameData() {
    return DataManager::instance();
}

const CoreConfigurationData* Configuration() {
    const DataManager* data = GameData();
    return data ? data->coreConfigurationData() : nullptr;
}

// Null when the game data or its configuration is not there yet; the bonus is then still played,
// with its texts and no icon.
std::shared_ptr<const Engine::Sprite> PerkIcon(UpgradePerkType perkType) {
    const CoreConfigurationData* configuration = Configuration();
    return configuration ? configuration->GetIconBasedOnUpgradePerkType(perkType, UserDataCurrency::Cash,
                                                                        UserDataContent::None, nullptr)
                         : nullptr;
}

// The false here is the reverse of a "show decimals" flag: the overload that takes showDecimals
// passes its negation, so these texts match its showDecimals = true.
std::string Multiplier(double value) {
    return "x" + FormattingUtilities::GetFormattedMultiplier(value, false);
}

}  // namespace

BusinessTimer::BusinessTimer() {
    // Updates are on from the start; Update itself does nothing until Setup has bound a business.
    SetUpdateEnabled(true);
}

BusinessTimer::~BusinessTimer() = default;

void BusinessTimer::Setup(std::shared_ptr<Business> business) {
    business_ = std::move(business);
    if (business_ == nullptr)
        return;
    // The handler captures the timer directly, so the subscription must not outlive it; it is held
    // in a member and dropped in Cleanup.
    production_ = business_->onProductionCompleted.Subscribe([this](Business&) { InvokeOnTimerComplete(); });
    // Comes after business_ is set, so that any override the base calls during its setup already
    // answers for the new business.
    MapItemTimer::Setup();
    // Cleared first, so a second Setup does not listen twice to the same variables.
    subscribedEconomyVariables_.clear();
    // The cycle length depends on each variable of the formula, so a change in one of them marks
    // the inputs as changed. With no equation there is nothing to follow.
    if (EconomyEquation* cycle = BusinessData::GetTimerEquation(Configuration()))
        for (EconomyVariable* variable : cycle->referencedEconomyVariables())
            subscribedEconomyVariables_.push_back(variable->onDependencyValueChanged.Subscribe(
                [this](IEconomyDependency&) { MarkTimerInputsChanged(); }));
}

void BusinessTimer::Cleanup() {
    // The base cleans up while the business is still bound, so the overrides can still answer. The
    // business goes last, after the subscription to its event, because this may be the last
    // reference to it.
    MapItemTimer::Cleanup();
    subscribedEconomyVariables_.clear();
    production_ = Engine::Subscription();
    business_.reset();
}

void BusinessTimer::Update() {
    if (business_ != nullptr)
        StepTimer();
}

// Meant to be called after the level has risen: the old value is read at level - 1, so at level 4
// the text for level 4 plays against the one for level 3. Perks other than these two play nothing.
void BusinessTimer::PlayPermanentBonus(Business& business, UpgradePerkType perkType, bool playFast) {
    const int32_t level = business.GetUpgradeLevel();
    switch (perkType) {
        case UpgradePerkType::TimerReduction:
            PlayPermanentBonusDisplay(
                PerkIcon(perkType), Multiplier(business.GetBusinessTimerReductionMultiplier(level)),
                Multiplier(business.GetBusinessTimerReductionMultiplier(level - 1)), playFast);
            break;
        case UpgradePerkType::Payout:
            PlayPermanentBonusDisplay(PerkIcon(perkType),
                                      Multiplier(business.GetBusinessPayoutMultiplier(level)),
                                      Multiplier(business.GetBusinessPayoutMultiplier(level - 1)), playFast);
            break;
        default:
            break;
    }
}

// A character reports its previous multipliers itself, so no level is worked out here. Unlike the
// business overload this one also plays TapPower.
void BusinessTimer::PlayPermanentBonus(ICharacter& character, UpgradePerkType perkType, bool playFast) {
    switch (perkType) {
        case UpgradePerkType::Payout:
            PlayPermanentBonusDisplay(PerkIcon(perkType), Multiplier(character.GetPayoutMultiplier()),
                                      Multiplier(character.GetPreviousPayoutMultiplier()), playFast);
            break;
        case UpgradePerkType::TimerReduction:
            PlayPermanentBonusDisplay(PerkIcon(perkType), Multiplier(character.GetTimerReductionMultiplier()),
                                      Multiplier(character.GetPreviousTimerReductionMultiplier()), playFast);
            break;
        case UpgradePerkType::TapPower:
            PlayPermanentBonusDisplay(PerkIcon(perkType), Multiplier(character.GetTapPowerMultiplier()),
                                      Multiplier(character.GetPreviousTapPowerMultiplier()), playFast);
            break;
        default:
            break;
    }
}

void BusinessTimer::PlayPermanentBonus(UpgradePerkType perkType, double multiplier, double oldMultiplier,
                                       bool showDecimals, bool playFast) {
    PlayPermanentBonusDisplay(
        PerkIcon(perkType), "x" + FormattingUtilities::GetFormattedMultiplier(multiplier, !showDecimals),
        "x" + FormattingUtilities::GetFormattedMultiplier(oldMultiplier, !showDecimals), playFast);
}

std::shared_ptr<const Engine::Sprite> BusinessTimer::GetMapItemIcon() {
    // The business's current skin's (an event's business wears its event skin), else its own.
    const BusinessData* data = business_ ? business_->businessData() : nullptr;
    if (data == nullptr)
        return nullptr;
    const DataManager* game = GameData();
    // A skin without a small icon falls through to the business's own icon, as does having no
    // skin.
    if (const std::shared_ptr<IBusinessSkin> skin = game != nullptr ? game->EnteredSkin(data) : nullptr)
        if (std::shared_ptr<Engine::Sprite> sprite = skin->smallIconSprite())
            return sprite;
    return data->smallIconSprite();
}

double BusinessTimer::GetMapItemPayout() {
    return business_ ? business_->GetCurrentPayout() : 0.0;
}

int32_t BusinessTimer::GetMapItemLevel() {
    return business_ ? business_->level() : 0;
}

double BusinessTimer::GetTimerReductionMultiplier() {
    // 1.0 is the factor that changes nothing.
    return business_ ? business_->timerReductionMultiplier() : 1.0;
}

double BusinessTimer::GetTimerDuration() {
    const BusinessData* data = business_ ? business_->businessData() : nullptr;
    // A data record is found only through a bound business, so business_ needs no second check
    // here.
    return data ? data->GetTimerDuration(Configuration(), business_->level(),
                                         business_->timerReductionMultiplier())
                : 0.0;
}

float BusinessTimer::GetTimerCompletePercent() {
    if (business_ == nullptr)
        return 0;
    // Waiting cash shows a full ring whatever the production percentage says.
    return business_->IsCashWaiting() ? 1.0f : business_->ProductionCompletionPercent();
}

bool BusinessTimer::IsMapItemBuilt() {
    return business_ != nullptr && business_->isBuilt();
}

bool BusinessTimer::IsTimerComplete() {
    return business_ != nullptr && business_->IsCashWaiting();
}

bool BusinessTimer::IsTimerInProgress() {
    return business_ != nullptr && business_->IsProducing();
}

bool BusinessTimer::MapItemCanAutoComplete(double timerDuration) {
    // Needs automatic collection and a cycle no longer than the minimum collection time; a cycle
    // of exactly that length counts.
    return business_ != nullptr && business_->hasAutoCollect() &&
           timerDuration <= Business::MIN_COLLECTION_TIME;
}

bool BusinessTimer::HasValidStaticData() {
    return business_ != nullptr && business_->businessData() != nullptr;
}

std::shared_ptr<const Engine::Sprite> BusinessTimer::GetLootRewardIcon() {
    const CoreConfigurationData* configuration = Configuration();
    // GameData() needs no check here: a configuration can only have come from an existing data
    // manager.
    return configuration ? configuration->GetCurrencySpriteFromCurrency(UserDataCurrency::Cash,
                                                                        GameData()->contentMode(), nullptr)
                         : nullptr;
}

void BusinessTimer::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<BusinessTimer, Engine::SerializableComponent>("BusinessTimer",
                                                                               TimerFields());
        return true;
    }();
    (void)once;
}
