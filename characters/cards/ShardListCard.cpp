/*
 * Adds a shard count to the picture card of a character. Refresh finds the shard kind, caches it
 * with the amount held and the unlock cost, and draws the label, bar and pulse from that cache.
 * The pulse and the new-shard badge read the cache later, so they show the state of the last
 * Refresh, while the affordable badge looks the shards up again. Setup runs the base first,
 * because the lookup depends on the character it is given.
 */
#include "characters/cards/ShardListCard.h"

#include <algorithm>
#include <utility>

#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/ShardData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/records/Shards.h"
#include "ui/PulseUI.h"

// Returned by reference, so the query can be installed through it. Calling an empty std::function
// throws, which is why users test it first.
LockedCharacterUnlockedShardsCardDisplay::NewShardQuery&
LockedCharacterUnlockedShardsCardDisplay::isNewShard() {
    return Engine::Wired<NewShardQuery, struct NewShardQueryTable>("characters");
}

// A character unlocked with generic shards uses the shared pool, found by its type name; others
// use the shard data they carry. The result may be null, and callers check for that.
std::shared_ptr<ShardData> LockedCharacterUnlockedShardsCardDisplay::FindShardData() const {
    const std::shared_ptr<AbstractCharacterData>& data = abstractCharacterData();
    if (!data)
        return nullptr;
    if (data->ShardType() == ShardData::RewardType::Generic)
        return ShardUtilities::GetShardData(std::string(ShardData::GENERIC_SHARD_TYPE));
    return data->shardData();
}

void LockedCharacterUnlockedShardsCardDisplay::Setup(std::shared_ptr<IProgressData> data, Config config) {
    UnlockedCostumeCardDisplay::Setup(std::move(data), config);
    const std::shared_ptr<ShardData> own = FindShardData();
    if (Engine::Image* icon = _shardIcon.Get())
        icon->SetSprite(own ? own->GetSmallDisplayIcon() : nullptr);
    Refresh();
    // Comes last so the shard backing replaces whatever background was set before. It applies to
    // the Unlocked state alone; in other states the background is left as it was.
    if (Engine::Image* background = _background.Get();
        background != nullptr && config.state == State::Unlocked) {
        const DataManager* game = CardPorts::data();
        const CoreConfigurationData* core = game != nullptr ? game->coreConfigurationData() : nullptr;
        if (core != nullptr)
            background->SetSprite(core->GetCardBackingForShards());
    }
}

void LockedCharacterUnlockedShardsCardDisplay::Refresh() {
    _cachedShardData = FindShardData();
    if (_cachedShardData) {
        // A negative amount counts as 0, so the label and bar never go below empty.
        _cachedShardAmount = std::max(0, ShardUtilities::GetShardAmount(_cachedShardData->shardType()));
        _cachedRequiredShardAmount =
            ShardUtilities::GetRequiredShards(*_cachedShardData, abstractCharacterData().get());
        // A cost of 0 or less, or of INT32_MAX, cannot be counted toward. The label then shows the
        // bare amount and the bar stays empty, which also keeps the division below away from zero.
        // Holding 30 of 120 gives "30/120" and 0.25; holding 150 gives "150/120" with the bar held
        // at 1; holding 30 with no reachable cost gives "30" and 0.
        const bool reachable = _cachedRequiredShardAmount > 0 && _cachedRequiredShardAmount < INT32_MAX;
        if (Engine::RichText* count = _cardCountText.Get())
            count->SetText(reachable
                               ? Engine::Format("{0}/{1}", _cachedShardAmount, _cachedRequiredShardAmount)
                               : std::to_string(_cachedShardAmount));
        if (Engine::Slider* bar = _cardCountProgressBar.Get())
            bar->SetValue(
                reachable
                    ? std::clamp(float(double(_cachedShardAmount) / _cachedRequiredShardAmount), 0.0f, 1.0f)
                    : 0.0f);
        UpdateProgressBarPulse();
    }
    // Runs after the cache is filled, so a badge update made from the base reads the new shard
    // data.
    UnlockedCostumeCardDisplay::Refresh();
}

// Enabling brings the pulse in line with the cached amounts without fetching them again. Before
// the first Setup there is no cached shard data and nothing happens.
void LockedCharacterUnlockedShardsCardDisplay::OnEnable() {
    UpdateProgressBarPulse();
}

void LockedCharacterUnlockedShardsCardDisplay::UpdateProgressBarPulse() {
    PulseUI* pulse = _cardCountPulseUI.Get();
    if (!_cachedShardData || pulse == nullptr)
        return;
    // Play and Stop are called on a change only, so another Refresh with the same outcome does not
    // restart a running pulse.
    const bool enough = _cachedShardAmount >= _cachedRequiredShardAmount;
    if (enough && !pulse->isPlaying())
        pulse->Play();
    else if (!enough && pulse->isPlaying())
        pulse->Stop();
}

void LockedCharacterUnlockedShardsCardDisplay::UpdateNewNotificationState() {
    // The new-costume badge of the picture card, then the new-shard badge.
    bool anyNewCostume = false;
    // Without an installed query the badge is switched off. After the first new costume the ||
    // stops further queries.
    if (const NewCostumeQuery& query = isNewCostume())
        for (const std::shared_ptr<CostumeData>& costume : UnlockedCostumes())
            anyNewCostume = anyNewCostume || (costume && query(*costume));
    if (Engine::Node* badge = _newCostumeBadge.Get())
        badge->SetActive(anyNewCostume);
    bool newShards = false;
    // A player with no entry for this shard kind has nothing new, so the badge is hidden.
    if (_cachedShardData)
        if (const std::shared_ptr<Shard> entry = ShardUtilities::GetShard(*_cachedShardData))
            newShards = isNewShard() && isNewShard()(*entry);
    SetNewShardNotificationState(newShards);
}

// SetNewNotificationState forwards here, so a notification from outside drives the shard badge and
// not the costume badge.
void LockedCharacterUnlockedShardsCardDisplay::SetNewShardNotificationState(bool state) {
    if (Engine::Node* badge = _newShardBadge.Get())
        badge->SetActive(state);
}

void LockedCharacterUnlockedShardsCardDisplay::SetAffordableNotificationState(bool state) {
    if (Engine::Node* badge = _affordableBadge.Get())
        badge->SetActive(state);
}

// Does not use the cache, so it is correct even if the shards changed since the last Refresh. A
// missing character or shard kind hides the badge; the null test on own also guards data, since
// own is null whenever data is.
void LockedCharacterUnlockedShardsCardDisplay::UpdateAffordableNotificationState() {
    const std::shared_ptr<AbstractCharacterData>& data = abstractCharacterData();
    const std::shared_ptr<ShardData> own = data ? FindShardData() : nullptr;
    SetAffordableNotificationState(own != nullptr && ShardUtilities::CanAfford(own.get(), data.get()));
}

void LockedCharacterUnlockedShardsCardDisplay::Cleanup() {
    UnlockedCostumeCardDisplay::Cleanup();
    // The amounts are reset with the shard data, so the accessors report 0 until the next Refresh.
    _cachedShardData.reset();
    _cachedShardAmount = 0;
    _cachedRequiredShardAmount = 0;
}

void LockedCharacterUnlockedShardsCardDisplay::RegisterType() {
    static const bool once = [] {
        UnlockedCostumeCardDisplay::RegisterType();
        // The pulse type is registered before the field that refers to it.
        PulseUI::RegisterFields();
        using F = Engine::Fields;
        using D = LockedCharacterUnlockedShardsCardDisplay;
        F::Register<D, UnlockedCostumeCardDisplay>(
            "LockedCharacterUnlockedShardsCardDisplay",
            {F::Field("_cardCountText", &D::_cardCountText),
             F::Field("_cardCountProgressBar", &D::_cardCountProgressBar),
             F::Field("_cardCountPulseUI", &D::_cardCountPulseUI),
             F::Field("_newShardBadge", &D::_newShardBadge),
             F::Field("_affordableBadge", &D::_affordableBadge), F::Field("_background", &D::_background),
             F::Field("_shardIcon", &D::_shardIcon)});
        return true;
    }();
    (void)once;
}
