/*
 * Builds small reward badges, holds each for a delay, flies it along a curve to a target on the
 * HUD and destroys it on landing. Make creates a badge, Setup or SetupFromEventReward fills it and
 * starts the wait, and Update drives it from Waiting through Flying to Landed, asking the subclass
 * for its target, its glow and its landing. No reward is paid here: ending the loot sequence
 * clears its offsets and takes it off the loot service's list. The HUD is reached through
 * callbacks in a shared BreakpointRewardHud, each of which may be empty.
 */
#include "rewards/presenters/BreakpointRewards.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "economy/records/BusinessData.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/loot/GameLootService.h"

namespace {

using Moorfield::Core::Debug;

// The glow and the sound come this long before the badge lands.
constexpr double kGlowLead = 0.25;
// A stand-alone badge's wait.
constexpr double kEventRewardDelay = 0.25;
// The badge's size on the map (pixels).
constexpr float kBadgeWidth = 120;
constexpr float kBadgeHeight = 150;

// Keeps a time from 0 to 60 seconds, both ends included; a negative, longer or NaN one becomes 1
// second, so a bad setting cannot leave a badge waiting for ever.
double Seconds(double value) {
    return std::isfinite(value) && value >= 0 && value <= 60 ? value : 1.0;
}

// A whole amount a badge can write: bounded, never from a value that is no number.
double WholeAmount(double amount) {
    // This catches NaN and minus infinity. Plus infinity passes on purpose and is capped by the
    // minimum at the end.
    if (!std::isfinite(amount) && !(amount > 0)) {
        Debug::LogError("[BreakpointReward] an amount that is no number shows 0");
        return 0;
    }
    if (amount < 0) {
        Debug::LogError("[BreakpointReward] a negative amount shows 0");
        return 0;
    }
    // Cuts towards zero and caps at the largest int32: 12.9 gives 12, and 3000000000 gives
    // 2147483647.
    return std::min(std::trunc(amount), double(std::numeric_limits<int32_t>::max()));
}

Engine::Image* AddImage(Engine::Node* parent, const char* name, Engine::Vector2 size, Engine::Vector2 at) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    auto* image = node->AddComponent<Engine::Image>();
    // The badge is decoration, so its parts must not catch clicks meant for what lies beneath.
    image->raycastTarget = false;
    return image;
}

Engine::RichText* AddText(Engine::Node* parent, Engine::Vector2 size, Engine::Vector2 at, float fontSize) {
    Engine::Node* node = Engine::Node::Create("Amount", parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    auto* text = node->AddComponent<Engine::RichText>();
    text->SetFontSize(fontSize);
    text->SetFontStyle(true, false);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRichText(true);
    text->raycastTarget = false;
    return text;
}

void Show(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* shown = image.Get()) {
        // A null sprite switches the image off instead of leaving an empty one on show.
        shown->SetSprite(sprite);
        shown->SetEnabled(sprite != nullptr);
    }
}

// A card's backing: without its art, a plain card of the badge's colour.
void ShowBacking(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* shown = image.Get()) {
        shown->SetSprite(sprite);
        // The colour is set in both cases, so a backing that gets its art after having been plain
        // loses the cream tint.
        shown->color = sprite != nullptr ? Engine::Color{1, 1, 1, 1} : Engine::Color{1, 0.93f, 0.75f, 1};
        shown->SetEnabled(true);
    }
}

// The card and shard badges' face: the backing, the icon on it, the amount below.
void BuildCardFace(BreakpointRewardBase& badge) {
    badge._cardBackImage = AddImage(badge.node(), "CardBack", {110, 140}, {0, 0});
    badge._iconImage = AddImage(badge.node(), "Icon", {86, 86}, {0, 18});
    Engine::RichText* text = AddText(badge.node(), {110, 44}, {0, -44}, 34);
    text->color = {0.3f, 0.18f, 0.08f, 1};
    badge._amountText = text;
}

}  // namespace

// --- formatting -----------------------------------------------------------

std::string BreakpointRewards::CardAmountText(double amount) {
    return "x" + FormattingUtilities::FormatDoubles(WholeAmount(amount), true, false, 0, true);
}

std::string BreakpointRewards::CurrencyAmountText(double amount) {
    // The cast cannot overflow because WholeAmount has already bounded the value; 1234.7 is
    // written as 1234, without grouping.
    return std::to_string(int64_t(WholeAmount(amount)));
}

// Gives the sideways shift that keeps a badge on its canvas. The centre is measured from the
// canvas's centre, and the extent is half the badge's width. With a canvas of 1000, a width of 150
// and an inset of 20, a centre at 480 has its edge at 555, which is 55 beyond the half of 500; the
// shift is -75 and the edge ends at 480, 20 inside.
double BreakpointRewards::InsetShift(double centreX, double extentX, double canvasWidth, double width,
                                     double inset) {
    for (const double value : {centreX, extentX, canvasWidth, width, inset})
        if (!std::isfinite(value))
            return 0;
    const double edge = std::abs(centreX) + std::abs(extentX);
    const double half = canvasWidth / 2;
    if (edge > half)
        return centreX >= 0 ? -(inset + edge - half) : inset + edge - half;
    // Still inside, but less than one badge width from the border: it moves inwards by the inset
    // alone. In the example above, a centre at 300 has its edge at 375, and 375 + 150 exceeds 500,
    // so the shift is -20; a centre at 200 stays put.
    if (edge + width > half)
        return centreX >= 0 ? -inset : inset;
    return 0;
}

// A quadratic Bézier curve, which is pulled towards the control point without reaching it. Halfway
// the weights are 0.25, 0.5 and 0.25, so (0, 0), (50, 100) and (100, 0) give (50, 50).
Engine::Vector2 BreakpointRewards::CurvePoint(Engine::Vector2 from, Engine::Vector2 control,
                                              Engine::Vector2 to, double t) {
    // Written as a negation so that a NaN also gives the start. The upper clamp below makes a late
    // frame end exactly on the target instead of past it.
    if (!(t > 0))
        return from;
    if (t >= 1)
        return to;
    const double u = 1 - t;
    return {float(u * u * from.x + 2 * u * t * control.x + t * t * to.x),
            float(u * u * from.y + 2 * u * t * control.y + t * t * to.y)};
}

// --- the badge ------------------------------------------------------------

BreakpointRewardBase::BreakpointRewardBase() {
    SetUpdateEnabled(true);
}

// Returns null without a parent. The rectangle is added before the badge because a subclass's
// Build may resize it, and the position is set here because the currency badge's Setup measures
// from it. The caller must still call a setup method to start the wait.
template <class T>
T* BreakpointRewardBase::Make(Engine::Node* parent, const Engine::Vector3& at) {
    if (parent == nullptr)
        return nullptr;
    Engine::Node* node = Engine::Node::Create(T::kNodeName, parent);
    node->AddComponent<Engine::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f},
                                                           {kBadgeWidth, kBadgeHeight}, {0, 0});
    T* badge = node->AddComponent<T>();
    // Calling through the base reaches Build whatever access the subclass gives its override.
    static_cast<BreakpointRewardBase*>(badge)->Build();
    Engine::GetTransform(node)->SetPosition({at.x, at.y, 0});
    return badge;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a new kind of badge needs its own line.
template BreakpointCardReward* BreakpointRewardBase::Make<BreakpointCardReward>(Engine::Node*,
                                                                                const Engine::Vector3&);
template BreakpointShardReward* BreakpointRewardBase::Make<BreakpointShardReward>(Engine::Node*,
                                                                                  const Engine::Vector3&);
template BreakpointCurrencyReward* BreakpointRewardBase::Make<BreakpointCurrencyReward>(
    Engine::Node*, const Engine::Vector3&);

void BreakpointRewardBase::Setup(const std::shared_ptr<LootSequence>& sequence,
                                 std::shared_ptr<const BreakpointRewardHud> hud) {
    // The HUD is stored first because OnSetup reads its art and containers.
    _hud = std::move(hud);
    _sequence = sequence;
    if (sequence != nullptr) {
        // The sequence may outlive the badge, so the callback holds a weak reference and does
        // nothing once the badge is gone.
        sequence->AddReward([self = Engine::Ref<BreakpointRewardBase>(this)] {
            if (BreakpointRewardBase* badge = self.Get())
                badge->InterruptSequence();
        });
        sequence->AddNode(node());
        OnSetup(*sequence);
    }
    StartWaiting();
}

void BreakpointRewardBase::StartWaiting() {
    // The times are cleaned on each start, after a setup method may have changed the delay, so
    // Update and Fly can rely on them.
    _actionDelay = Seconds(_actionDelay);
    _moveDuration = Seconds(_moveDuration);
    _phase = Phase::Waiting;
    _waiting = true;
    _due = Engine::Time::time() + _actionDelay;
}

// Freezes the badge where it is without destroying it or ending its sequence. The phase is left
// alone, so OnDestroy still ends the sequence later.
void BreakpointRewardBase::InterruptSequence() {
    _interrupted = true;
    _waiting = false;
    SetUpdateEnabled(false);
}

bool BreakpointRewardBase::IsEnabledOrActive() const {
    return node() != nullptr && !node()->IsDestroyRequested() && isActiveAndEnabled();
}

// True for a badge whose delay has run out while it was hidden: Update does not run then, so the
// flight could not start. A badge due at 10.25 and still hidden at 11 is pending; a shown one is
// not, since its next Update starts it.
bool BreakpointRewardBase::isPendingMove() const {
    return _waiting && !_interrupted && _phase == Phase::Waiting && Engine::Time::time() >= _due &&
           !IsEnabledOrActive();
}

void BreakpointRewardBase::Update() {
    if (_interrupted || !_waiting)
        return;
    const double now = Engine::Time::time();
    if (_phase == Phase::Waiting) {
        // Update runs only while the badge is shown: a delay that ended while
        // it was hidden starts the flight here, once it is shown again.
        if (now >= _due)
            Fly();
        return;
    }
    if (_phase != Phase::Flying)
        return;
    const double elapsed = now - _flightStarted;
    // A duration of zero counts as finished at once, which avoids the division by zero.
    const double t = _moveDuration > 0 ? elapsed / _moveDuration : 1;
    const Engine::Vector2 at = BreakpointRewards::CurvePoint(_from, _control, _moveTowardsPosition, t);
    if (Engine::Node* self = node())
        Engine::GetTransform(self)->SetPosition({at.x, at.y, 0});
    // Fires once, a fixed lead before the end: a flight of 1 second triggers it at 0.75. With a
    // duration of 0.25 or less it fires on the first flying frame, and a long frame that skips to
    // the end still passes here before landing.
    if (!_nearlyLanded && elapsed >= _moveDuration - kGlowLead) {
        _nearlyLanded = true;
        OnNearlyLanded();
        // The glow and sound callbacks run code outside the badge, which may interrupt it; an
        // interrupted badge must not go on to land.
        if (_interrupted)
            return;
    }
    if (elapsed >= _moveDuration)
        Land();
}

void BreakpointRewardBase::Fly() {
    _phase = Phase::Flying;
    _flightStarted = Engine::Time::time();
    const Engine::Vector3 at = Engine::GetTransform(node())->position();
    _from = {at.x, at.y};
    // The target starts out as the badge's own place, so a flight that is refused has a valid one.
    _moveTowardsPosition = _from;
    if (!BeginFlight()) {
        // Nothing to fly to: it lands where it is, its reward already given.
        Land();
        return;
    }
    // The curve bends through the side of its container's centre that the
    // flight heads to, a tenth of the container's height out.
    Engine::Node* parent = node()->parent();
    // The parent is read after BeginFlight, which may have moved the badge under another
    // container. For one centred on (500, 500) and 1000 high, a target to the right gives the
    // control point (600, 500), one to the left (400, 500). Without a usable height the offset is
    // 100.
    const Engine::RectTransform* area = parent != nullptr ? Engine::RectTransform::Of(parent) : nullptr;
    const Engine::Rect bounds = area != nullptr ? area->WorldBounds() : Engine::Rect{};
    const float unit = bounds.height > 0 && std::isfinite(bounds.height) ? bounds.height / 10 : 100;
    const Engine::Vector2 centre = area != nullptr ? bounds.center() : _from;
    _control = {centre.x + (_moveTowardsPosition.x >= _from.x ? unit : -unit), centre.y};
}

void BreakpointRewardBase::Land() {
    if (_phase == Phase::Landed)
        return;
    // Marked before OnLanded runs, so a repeated call returns at once and the later OnDestroy does
    // not end the sequence itself.
    _phase = Phase::Landed;
    _waiting = false;
    SetUpdateEnabled(false);
    // OnLanded may lead to the badge's destruction, so from here on the node is reached through a
    // weak reference and no member is touched.
    const Engine::Ref<Engine::Node> self(node());
    OnLanded();
    if (Engine::Node* alive = self.Get())
        if (!alive->IsDestroyRequested())
            Engine::Node::Destroy(alive);
}

// An interrupted badge also takes this path, since its phase never became Landed; EndSequence
// ignores the call if the sequence has already ended.
void BreakpointRewardBase::OnDestroy() {
    // Gone before landing: the sequence ends as landing would end it (its
    // reward was given when it was made), so nothing waits for it for ever.
    if (_phase != Phase::Landed)
        EndSequence(true);
    InterruptSequence();
}

void BreakpointRewardBase::MoveUnder(Engine::Node* parent) {
    Engine::Node* self = node();
    if (parent == nullptr || self == nullptr || parent == self->parent())
        return;
    // Changing the parent could shift the badge on the screen, so its world position is put back
    // afterwards. That also keeps the flight's recorded start valid.
    const Engine::Vector3 at = Engine::GetTransform(self)->position();
    self->SetParent(parent);
    Engine::GetTransform(self)->SetPosition(at);
}

// Does nothing for event badges, which have no sequence, or on a second call. The flag is set
// before the calls out, so one that leads back here stops at once.
void BreakpointRewardBase::EndSequence(bool clearOffsets) {
    if (_ended || _sequence == nullptr)
        return;
    _ended = true;
    // The local copy keeps the sequence alive until the service has removed it, even if the badge
    // goes away meanwhile.
    const std::shared_ptr<LootSequence> held = _sequence;
    if (clearOffsets)
        held->ClearAnyOffsets();
    if (GameLootService* service = held->service())
        service->RemoveBreakpointSequenceData(held);
}

Engine::Vector2 BreakpointRewardBase::TargetPosition(Engine::RectTransform* target) const {
    // A missing target gives the flight's start, so the badge ends where it began. Fly sets that
    // start, so this belongs in BeginFlight and not in the setup.
    if (target == nullptr)
        return _from;
    return target->WorldBounds().center();
}

// --- cards ----------------------------------------------------------------

void BreakpointCardReward::Build() {
    BuildCardFace(*this);
}

void BreakpointCardReward::OnSetup(LootSequence& sequence) {
    const CrateItemDataBase* item = sequence.rewardItem().get();
    // An item of another content type is passed on as null, which SetupCard logs; the badge then
    // lands without flying, but its amount is still written.
    SetupCard(item != nullptr && item->GetCrateContentType() == CrateContentType::Card ? item : nullptr);
    if (Engine::RichText* text = _amountText.Get())
        text->SetText(BreakpointRewards::CardAmountText(sequence.rewardAmount()));
}

// Shows a badge with no loot sequence behind it. The HUD must be stored before SetupCard, which
// looks up the backing through it, and the delay must be set before StartWaiting turns it into a
// due time.
void BreakpointCardReward::SetupFromEventReward(double quantity, const CrateItemDataBase& cardItem,
                                                std::shared_ptr<const BreakpointRewardHud> hud) {
    _hud = std::move(hud);
    _actionDelay = kEventRewardDelay;
    if (Engine::RichText* text = _amountText.Get())
        text->SetText(BreakpointRewards::CardAmountText(quantity));
    SetupCard(&cardItem);
    StartWaiting();
}

bool BreakpointCardReward::SetupCard(const CrateItemDataBase* cardItem) {
    // Cleared first, so each early return leaves a badge that BeginFlight refuses to fly.
    _known = false;
    const IProgressData* progress = cardItem != nullptr ? cardItem->GetProgressData() : nullptr;
    if (progress == nullptr) {
        Debug::LogError("[BreakpointReward] a card badge without its card's data lands where it is");
        return false;
    }
    ItemRarity rarity = ItemRarity::None;
    try {
        _upgradeableType = progress->GetAssociatedUpgradeableType();
    } catch (const std::exception&) {
        Debug::LogError("[BreakpointReward] a card of no upgradeable kind lands where it is");
        return false;
    }
    switch (_upgradeableType) {
        case UpgradeableType::Business: {
            // A business keeps its rarity in its own record; progress data that is no such record
            // counts as having none.
            const auto* business = dynamic_cast<const BusinessData*>(progress);
            rarity = business != nullptr ? business->businessRarity() : ItemRarity::None;
            break;
        }
        case UpgradeableType::Character:
        case UpgradeableType::Repeater:
        case UpgradeableType::Costume:
            rarity = progress->GetRarity();
            break;
        default:
            Debug::LogError("[BreakpointReward] a card of a kind with no screen button lands where it is");
            return false;
    }
    Show(_iconImage, progress->GetDisplayIcon());
    std::shared_ptr<Engine::Sprite> backing;
    // No HUD, no core callback, a null configuration and a failed lookup all leave the backing
    // null, which ShowBacking draws as a plain card.
    if (const CoreConfigurationData* core = _hud && _hud->core ? _hud->core() : nullptr) {
        try {
            backing = core->GetPermanentModeCardBackingMiniForRarity(_upgradeableType, rarity);
        } catch (const std::exception&) {
            Debug::LogWarning("[BreakpointReward] no card backing for the card's rarity");
        }
    }
    ShowBacking(_cardBackImage, backing);
    _known = true;
    return true;
}

bool BreakpointCardReward::BeginFlight() {
    // Refusing makes Fly land the badge at once, with no glow and no hitting sound.
    if (!_known)
        return false;
    MoveUnder(_hud && _hud->effectsContainer ? _hud->effectsContainer() : nullptr);
    _moveTowardsPosition =
        TargetPosition(_hud && _hud->cardTarget ? _hud->cardTarget(_upgradeableType) : nullptr);
    return true;
}

void BreakpointCardReward::OnNearlyLanded() {
    if (_hud == nullptr)
        return;
    // The glow callback may destroy the badge, so the HUD is held locally and the sound is played
    // without touching a member.
    const std::shared_ptr<const BreakpointRewardHud> hud = _hud;
    if (hud->glow)
        hud->glow(_upgradeableType == UpgradeableType::Business ? BreakpointRewardHud::Glow::BusinessButton
                                                                : BreakpointRewardHud::Glow::CharacterButton);
    if (hud->play)
        hud->play(BreakpointRewardHud::Sound::CardHittingHud);
}

// --- shards ---------------------------------------------------------------

void BreakpointShardReward::Build() {
    BuildCardFace(*this);
}

void BreakpointShardReward::OnSetup(LootSequence& sequence) {
    // The cast gives null for a missing item and for one of another kind; SetupCard handles both.
    SetupCard(dynamic_cast<const GameShardCrateItem*>(sequence.rewardItem().get()));
    if (Engine::RichText* text = _amountText.Get())
        text->SetText(BreakpointRewards::CardAmountText(sequence.rewardAmount()));
}

void BreakpointShardReward::SetupFromEventReward(double quantity, const GameShardCrateItem& shardItem,
                                                 std::shared_ptr<const BreakpointRewardHud> hud) {
    _hud = std::move(hud);
    _actionDelay = kEventRewardDelay;
    if (Engine::RichText* text = _amountText.Get())
        text->SetText(BreakpointRewards::CardAmountText(quantity));
    SetupCard(&shardItem);
    StartWaiting();
}

bool BreakpointShardReward::SetupCard(const GameShardCrateItem* shardItem) {
    _known = false;
    const ShardData* shard = shardItem != nullptr ? shardItem->shardData().get() : nullptr;
    if (shard == nullptr) {
        Debug::LogError("[BreakpointReward] a shard badge without its shards' data lands where it is");
        return false;
    }
    _rewardType = shard->rewardType();
    // Only the listed kinds may fly. A new kind needs a case here and a choice of glow in
    // OnNearlyLanded.
    switch (_rewardType) {
        case ShardData::RewardType::Unlock:
        case ShardData::RewardType::TrunkOpening:
        case ShardData::RewardType::Generic:
            break;
        default:
            Debug::LogError("[BreakpointReward] shards of a kind with no screen button land where they are");
            return false;
    }
    Show(_iconImage, shard->GetSmallDisplayIcon());
    std::shared_ptr<Engine::Sprite> backing;
    if (const CoreConfigurationData* core = _hud && _hud->core ? _hud->core() : nullptr) {
        try {
            backing =
                core->GetCardBackingMiniForCrateItemData(shardItem, UserDataContent::Permanent, nullptr);
        } catch (const std::exception&) {
            Debug::LogWarning("[BreakpointReward] no card backing for the shards");
        }
    }
    ShowBacking(_cardBackImage, backing);
    _known = true;
    return true;
}

bool BreakpointShardReward::BeginFlight() {
    if (!_known)
        return false;
    MoveUnder(_hud && _hud->effectsContainer ? _hud->effectsContainer() : nullptr);
    _moveTowardsPosition =
        TargetPosition(_hud && _hud->shardTarget ? _hud->shardTarget(_rewardType) : nullptr);
    return true;
}

void BreakpointShardReward::OnNearlyLanded() {
    if (_hud == nullptr)
        return;
    // Held for the same reason as in the card badge. Generic shards skip the glow but still play
    // the sound.
    const std::shared_ptr<const BreakpointRewardHud> hud = _hud;
    // Generic shards glow nowhere.
    if (hud->glow && _rewardType != ShardData::RewardType::Generic)
        hud->glow(_rewardType == ShardData::RewardType::TrunkOpening
                      ? BreakpointRewardHud::Glow::StoreButton
                      : BreakpointRewardHud::Glow::CharacterButton);
    if (hud->play)
        hud->play(BreakpointRewardHud::Sound::CardHittingHud);
}

// --- liquor and premium currency ------------------------------------------

void BreakpointCurrencyReward::Build() {
    // Replaces the upright 120 by 150 that Make gave with a wide 150 by 90, which relies on Make
    // having added the rectangle first.
    node()->GetComponent<Engine::RectTransform>()->SetSizeDelta({kBadgeHeight, 90});
    _currencyImage = AddImage(node(), "Currency", {64, 64}, {0, 16});
    _amountText = AddText(node(), {kBadgeHeight, 40}, {0, -28}, 34);
}

void BreakpointCurrencyReward::OnSetup(LootSequence& sequence) {
    const CrateItemDataBase* item = sequence.rewardItem().get();
    // Without an item the currency is None, which BeginFlight later refuses.
    _currency = item != nullptr ? item->GetCurrencyType() : UserDataCurrency::None;
    if (Engine::RichText* text = _amountText.Get())
        text->SetText(BreakpointRewards::CurrencyAmountText(sequence.rewardAmount()));
    std::shared_ptr<Engine::Sprite> sprite;
    if (const CoreConfigurationData* core = _hud && _hud->core ? _hud->core() : nullptr) {
        try {
            sprite =
                _useAltCurrencyImage
                    ? core->GetAltCurrencySpriteFromCurrency(_currency, UserDataContent::Permanent, nullptr)
                    : core->GetCurrencySpriteFromCurrency(_currency, UserDataContent::Permanent, nullptr);
        } catch (const std::exception&) {
            Debug::LogWarning("[BreakpointReward] no icon for the currency");
        }
    }
    Show(_currencyImage, sprite);
    // Keep the badge on its canvas (the HUD's effects container).
    Engine::Node* canvas = _hud && _hud->effectsContainer ? _hud->effectsContainer() : nullptr;
    const Engine::RectTransform* area = canvas != nullptr ? Engine::RectTransform::Of(canvas) : nullptr;
    const Engine::RectTransform* own = Engine::RectTransform::Of(node());
    if (area != nullptr && own != nullptr) {
        const Engine::Rect room = area->WorldBounds();
        const Engine::Rect mine = own->WorldBounds();
        // The badge's centre is made relative to the canvas's centre, as InsetShift expects, and
        // its full width doubles as the margin near the border.
        const double shift = BreakpointRewards::InsetShift(mine.center().x - room.center().x, mine.width / 2,
                                                           room.width, mine.width, _insetPixels);
        if (shift != 0) {
            Engine::Vector3 at = Engine::GetTransform(node())->position();
            at.x += float(shift);
            Engine::GetTransform(node())->SetPosition(at);
        }
    }
}

bool BreakpointCurrencyReward::BeginFlight() {
    // Liquor and ZoltCoins are the two currencies with a bar to fly to; this test must agree with
    // the one in OnLanded, which picks the sound.
    if (_currency != UserDataCurrency::Liquor && _currency != UserDataCurrency::ZoltCoins) {
        Debug::LogError("[BreakpointReward] a currency badge of no bar lands where it is");
        return false;
    }
    // Unlike cards and shards, which fly under the effects container, a currency badge moves under
    // the HUD's own node.
    MoveUnder(_hud && _hud->hudNode ? _hud->hudNode() : nullptr);
    _moveTowardsPosition =
        TargetPosition(_hud && _hud->currencyTarget ? _hud->currencyTarget(_currency) : nullptr);
    return true;
}

void BreakpointCurrencyReward::OnNearlyLanded() {
    if (_hud != nullptr && _hud->glow)
        _hud->glow(_currency == UserDataCurrency::ZoltCoins ? BreakpointRewardHud::Glow::ZoltCoinBar
                                                            : BreakpointRewardHud::Glow::LiquorBar);
}

void BreakpointCurrencyReward::OnLanded() {
    const std::shared_ptr<const BreakpointRewardHud> hud = _hud;
    // Judged by the currency and not by the flight itself: a badge that BeginFlight refused lands
    // without a sound.
    const bool flew = _currency == UserDataCurrency::Liquor || _currency == UserDataCurrency::ZoltCoins;
    if (flew && hud != nullptr && hud->play)
        hud->play(_currency == UserDataCurrency::ZoltCoins
                      ? BreakpointRewardHud::Sound::ZoltCoinsHittingWallet
                      : BreakpointRewardHud::Sound::LiquorHittingWallet);
    // Runs for a refused flight too, so the offsets are cleared and the service lets go of the
    // sequence however the badge came to land. OnDestroy will not do it, since the phase is
    // already Landed.
    EndSequence(true);
}
