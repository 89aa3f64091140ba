#pragma once
// The badges that carry a breakpoint's reward from its panel to the HUD. A
// card or shard badge ("x" and the amount on a mini card backing) flies in a
// curve to the screen button where it is used; a liquor or premium-currency
// badge (the amount and the currency's icon) flies to the icon of its bar.
// Each badge waits its action delay, flies for its move duration, makes its
// target glow a quarter of a second before it lands, and on landing its
// sequence leaves the loot queue's current list (a currency's also clears
// the sequence's display offset, so the bar shows the new balance) and its
// node goes. The reward was given when its sequence was made; a badge only
// shows it, so a badge that never lands loses nothing.
//
// A badge whose delay ends while it is hidden (its panel scrolled away) flies
// when it is shown again. A badge destroyed before it lands (its panel went,
// the map closed) ends its sequence as landing would, so the queue's count
// still reaches 0. A badge made without a sequence (SetupFromEventReward)
// shows one reward at a point and leaves nothing in the queue.
//
// Badges are nodes made in code (a rectangle, the backing, the icon and the
// amount text). What they ask of the HUD comes through BreakpointRewardHud.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/UpgradeableType.h"
#include "data/records/UserDataCurrency.h"
#include "economy/records/ShardData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class CoreConfigurationData;
class CrateItemDataBase;
class GameShardCrateItem;
class LootSequence;
namespace Engine {
class Image;
class RectTransform;
class RichText;
}  // namespace Engine

// What the badges ask of the HUD; the boot fills it from the HUD manager.
// Every hook may be unset: a badge then lands where it is, nothing glows and
// nothing sounds.
struct BreakpointRewardHud {
    enum class Glow { BusinessButton, CharacterButton, StoreButton, LiquorBar, ZoltCoinBar };
    enum class Sound { CardHittingHud, LiquorHittingWallet, ZoltCoinsHittingWallet };

    // Card and shard badges fly under it (the HUD's effects container).
    std::function<Engine::Node*()> effectsContainer;
    // Currency badges fly under it (the HUD's own node).
    std::function<Engine::Node*()> hudNode;
    // Where a badge lands: the screen button of a card's kind or of a shard's
    // reward kind, the icon of a currency's bar. Null: where it is.
    std::function<Engine::RectTransform*(UpgradeableType)> cardTarget;
    std::function<Engine::RectTransform*(ShardData::RewardType)> shardTarget;
    std::function<Engine::RectTransform*(UserDataCurrency)> currencyTarget;
    std::function<void(Glow)> glow;
    std::function<void(Sound)> play;
    // The art (card backings, currency icons); null: the badge shows no picture.
    std::function<const CoreConfigurationData*()> core;
};

class BreakpointRewardBase : public Engine::Component {
public:
    enum class Phase { Waiting, Flying, Landed };

    // Seconds from set-up to the flight, and of the flight (design data of
    // the badge; a value that is no finite number, negative or over a minute is 1).
    double _actionDelay = 1;
    double _moveDuration = 1;

    Engine::Ref<Engine::RichText> _amountText;
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Image> _cardBackImage;

    // Shows the sequence's reward; the badge then belongs to the sequence
    // (interrupting it interrupts the badge and takes its node).
    void Setup(const std::shared_ptr<LootSequence>& sequence, std::shared_ptr<const BreakpointRewardHud> hud);
    // Stops the wait and the flight for good; the node stays until someone takes it.
    void InterruptSequence();
    bool IsEnabledOrActive() const;

    Phase phase() const { return _phase; }
    // The delay is over while the badge is hidden: it flies once shown.
    bool isPendingMove() const;
    const std::shared_ptr<LootSequence>& sequence() const { return _sequence; }
    // Where the flight ends (world space).
    Engine::Vector2 moveTowardsPosition() const { return _moveTowardsPosition; }

    // Makes a badge of this kind (one of the three below) under the parent
    // at a world point, its node built in code. Null without a parent.
    template <class T>
    static T* Make(Engine::Node* parent, const Engine::Vector3& at);

protected:
    BreakpointRewardBase();
    // Builds the badge's children (backing, icon, amount text).
    virtual void Build() = 0;
    virtual void OnSetup(LootSequence& sequence) = 0;
    // The glow, sound and parent of the flight; false when the badge cannot fly.
    virtual bool BeginFlight() = 0;
    // A quarter of a second before it lands.
    virtual void OnNearlyLanded() = 0;
    // On landing, before the node goes.
    virtual void OnLanded() = 0;

    void Update() override;
    void OnDestroy() override;

    // The setting a stand-alone badge shares with a sequence's.
    void StartWaiting();
    void MoveUnder(Engine::Node* parent);
    void EndSequence(bool clearOffsets);
    Engine::Vector2 TargetPosition(Engine::RectTransform* target) const;

    std::shared_ptr<LootSequence> _sequence;
    std::shared_ptr<const BreakpointRewardHud> _hud;
    Engine::Vector2 _moveTowardsPosition;

private:
    void Fly();
    void Land();

    Phase _phase = Phase::Waiting;
    bool _waiting = false;
    bool _ended = false;
    bool _nearlyLanded = false;
    bool _interrupted = false;
    double _due = 0;
    double _flightStarted = 0;
    Engine::Vector2 _from, _control;
};

class BreakpointCardReward final : public BreakpointRewardBase {
public:
    static constexpr const char* kNodeName = "BreakpointCardReward";
    UpgradeableType _upgradeableType = UpgradeableType::Character;

    // A badge of one reward at a point, with no sequence: it flies after a
    // quarter of a second and leaves nothing in the loot queue.
    void SetupFromEventReward(double quantity, const CrateItemDataBase& cardItem,
                              std::shared_ptr<const BreakpointRewardHud> hud);
    // The card's art and where it flies; false (logged) for a card of a kind
    // that has no screen button.
    bool SetupCard(const CrateItemDataBase* cardItem);

protected:
    void Build() override;
    void OnSetup(LootSequence& sequence) override;
    bool BeginFlight() override;
    void OnNearlyLanded() override;
    void OnLanded() override { EndSequence(false); }

private:
    bool _known = false;
};

class BreakpointShardReward final : public BreakpointRewardBase {
public:
    static constexpr const char* kNodeName = "BreakpointShardReward";
    ShardData::RewardType _rewardType = ShardData::RewardType::Unlock;

    void SetupFromEventReward(double quantity, const GameShardCrateItem& shardItem,
                              std::shared_ptr<const BreakpointRewardHud> hud);
    bool SetupCard(const GameShardCrateItem* shardItem);

protected:
    void Build() override;
    void OnSetup(LootSequence& sequence) override;
    bool BeginFlight() override;
    void OnNearlyLanded() override;
    void OnLanded() override { EndSequence(false); }

private:
    bool _known = false;
};

// Liquor and premium currency (cash bursts into coins instead).
class BreakpointCurrencyReward final : public BreakpointRewardBase {
public:
    static constexpr const char* kNodeName = "BreakpointCurrencyReward";
    UserDataCurrency _currency = UserDataCurrency::Liquor;
    double _insetPixels = 20;
    bool _useAltCurrencyImage = false;

    Engine::Ref<Engine::Image> _currencyImage;

protected:
    void Build() override;
    void OnSetup(LootSequence& sequence) override;
    bool BeginFlight() override;
    void OnNearlyLanded() override;
    void OnLanded() override;
};

namespace BreakpointRewards {
// "x{0}": a whole amount; an amount that is no finite number or negative
// shows 0 (logged), one beyond the 32-bit range its limit.
std::string CardAmountText(double amount);
// A currency's badge: the whole amount, then the currency's tag in a smaller
// size. The same bounds as cards.
std::string CurrencyAmountText(double amount);
// How far a badge moves sideways to stay on its canvas, towards the
// canvas's centre: its far edge e = |centre x| + |extent x| (relative to the
// canvas's centre) beyond half the canvas width W moves it in by the inset
// plus the overshoot; else a badge whose far edge plus its width w passes
// W / 2 moves in by the inset; else 0. Values that are no numbers give 0.
double InsetShift(double centreX, double extentX, double canvasWidth, double width, double inset);
// The point of the curved flight at t in [0, 1] (a quadratic curve through
// the control point; the start at 0, exactly the end at 1).
Engine::Vector2 CurvePoint(Engine::Vector2 from, Engine::Vector2 control, Engine::Vector2 to, double t);
}  // namespace BreakpointRewards
