#include "rewards/credits/CollectibleCredits.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyTexts.h"
#include "economy/ports/PlayerCards.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Format.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/RewardTexts.h"
#include "rewards/crates/CrateItemFallbacks.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/UnlockCrateItems.h"

namespace {

using Moorfield::Core::Debug;
using Kind = CollectibleCredit::Kind;

// The names serve in log texts and also as the key that MakeOwn hands to Adopt, so changing one
// affects more than messages.
const char* KeyOf(Kind kind) {
    switch (kind) {
        case Kind::Character:
            return "character";
        case Kind::Repeater:
            return "repeater";
        case Kind::Costume:
            return "costume";
        case Kind::Card:
            return "card";
        case Kind::Shard:
            return "shard";
    }
    return "?";
}

// A count from outside: a whole number from 1 to the largest int32; anything
// else is refused (logged) and counts 0, so the credit gives nothing.
int32_t CountFrom(const Engine::Json& value, const std::string& what) {
    if (!value.is_number())
        throw Engine::JsonException(what + ": \"amount\" is not a number: " + value.dump());
    // Whole means stored as an integer: 5 is accepted, while 5.0 held as a floating value is
    // refused along with 0, -3 and 2147483648.
    bool whole = value.is_number_integer();
    double number = 0;
    // Unsigned is tested before integer because an unsigned value also counts as an integer, and
    // one above the int64 range would be misread through int64.
    if (value.is_number_unsigned())
        number = double(value.get<uint64_t>());
    else if (value.is_number_integer())
        number = double(value.get<int64_t>());
    else
        number = value.get<double>();
    if (!whole || !(number >= 1) || number > double(std::numeric_limits<int32_t>::max())) {
        Debug::LogError("[Credits] " + what + ": the amount " + value.dump() +
                        " is refused (a whole number from 1 to " +
                        std::to_string(std::numeric_limits<int32_t>::max()) + " is needed)");
        return 0;
    }
    return int32_t(number);
}

// A fallback amount of the generator's equations (already finite and not negative), as a count.
int32_t CountOf(double amount) {
    // The fraction is cut off and large values are capped: 3.7 gives 3 and 5000000000 gives
    // 2147483647. The cap is needed because converting an out-of-range double to int32 is
    // undefined.
    if (!std::isfinite(amount) || amount <= 0)
        return 0;
    if (amount >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(amount);
}

// A missing key and a null value are treated differently: the first throws, the second gives an
// empty text, which leaves the credit without a target.
std::string TextOf(const Engine::Json& item, const char* key, const std::string& what) {
    if (!item.is_object())
        throw Engine::JsonException(what + ": the item is not an object: " + item.dump());
    const auto found = item.find(key);
    if (found == item.end())
        throw Engine::JsonException(what + ": the item has no \"" + std::string(key) + "\"");
    if (found->is_null())
        return {};
    if (!found->is_string())
        throw Engine::JsonException(what + ": \"" + std::string(key) + "\" is not a text");
    return found->get<std::string>();
}

const CrateItemFallbackGenerator* Generator(const CreditContext* context) {
    return context != nullptr && context->fallbacks ? context->fallbacks() : nullptr;
}

const UILocalizationSettings* Texts(const DataManager* data) {
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

}  // namespace

// The event mode is kept for characters and cards alone. A costume, repeater or shard credit asked
// for with TimeLimitedEvent becomes Permanent, so later code can read _content without checking
// the kind again.
CollectibleCredit::CollectibleCredit(Kind kind, UserDataContent content)
    : _kind(kind),
      _content(content == UserDataContent::TimeLimitedEvent && (kind == Kind::Character || kind == Kind::Card)
                   ? UserDataContent::TimeLimitedEvent
                   : UserDataContent::Permanent) {}

// Permanent credits always pass. An event credit needs a context that can confirm the event is
// running; if that cannot be asked, the answer is no.
bool CollectibleCredit::EventAllows() const {
    if (_content != UserDataContent::TimeLimitedEvent)
        return true;
    const CreditContext* game = context();
    return game != nullptr && game->eventIsCurrent && game->eventIsCurrent();
}

// Unlocks arrive as a bare data name, cards and shards as an object with a type and an "amount".
// Malformed input throws, whereas a well-formed name that no data has is logged and leaves an
// invalid credit.
void CollectibleCredit::Initialize(const Engine::Json& item) {
    const std::string what = std::string("a ") + KeyOf(_kind) + " credit";
    switch (_kind) {
        case Kind::Character:
        case Kind::Repeater:
        case Kind::Costume:
            if (!item.is_string())
                throw Engine::JsonException(what + ": the item is not a data name: " + item.dump());
            Resolve(item.get<std::string>());
            break;
        case Kind::Card:
        case Kind::Shard: {
            const std::string type = TextOf(item, _kind == Kind::Card ? "card" : "shard", what);
            if (type.empty())
                return;  // stays empty, never valid
            if (!item.contains("amount"))
                throw Engine::JsonException(what + ": the item has no \"amount\"");
            _amount = CountFrom(item["amount"], what);
            Resolve(type);
            break;
        }
    }
    if (_kind != Kind::Shard)
        MakeFallback();
}

void CollectibleCredit::Initialize(const std::string& type, int32_t amount) {
    _amount = amount > 0 ? amount : 0;
    if (type.empty())
        return;
    Resolve(type);
    if (_kind == Kind::Card)
        MakeFallback();
}

void CollectibleCredit::Resolve(const std::string& name) {
    // The name is stored before the look-up so that logs and texts have something to show when
    // nothing is found.
    _name = name;
    const DataManager* data = context() != nullptr ? context()->Data() : nullptr;
    if (data == nullptr) {
        Debug::LogError(std::string("[Credits] a ") + KeyOf(_kind) + " credit of " + name +
                        " finds no design data");
        return;
    }
    try {
        switch (_kind) {
            case Kind::Character:
                _target = data->GetDataFromDataName(UpgradeableType::Character, name, _content);
                break;
            case Kind::Repeater:
                _target = data->GetDataFromDataName(UpgradeableType::Repeater, name);
                break;
            case Kind::Costume:
                _target = data->GetDataFromDataName(UpgradeableType::Costume, name);
                break;
            case Kind::Card:
                // The card type does not say what kind of thing it belongs to, so the kinds are
                // tried in this order and the first match wins.
                for (UpgradeableType type : {UpgradeableType::Business, UpgradeableType::Character,
                                             UpgradeableType::Repeater, UpgradeableType::Costume}) {
                    _target = data->GetDataFromCardType<IProgressData>(type, name, _content);
                    if (_target != nullptr)
                        break;
                }
                break;
            case Kind::Shard:
                for (const std::shared_ptr<ShardData>& shard : data->allShardDatas())
                    if (shard != nullptr && shard->shardType() == name) {
                        _shard = shard;
                        break;
                    }
                break;
        }
    } catch (const std::exception& error) {
        // Both results are cleared so an error in the look-up leaves the credit plainly
        // unresolved, and the log line below still names it.
        Debug::LogException(error);
        _target = nullptr;
        _shard = nullptr;
    }
    if (_target == nullptr && _shard == nullptr)
        Debug::LogError(std::string("[Credits] a ") + KeyOf(_kind) + " credit names " + name +
                        ", which no design data has; it gives nothing");
}

// Builds a fresh crate item around the resolved data, so ownership and granting of these credits
// follow the same rules as crates. If the target is not of the expected class the cast gives null
// and the item holds no data.
std::shared_ptr<CrateItemDataBase> CollectibleCredit::Item() const {
    switch (_kind) {
        case Kind::Character:
            return std::make_shared<GameCharacterCrateItem>(
                std::dynamic_pointer_cast<CharacterData>(_target));
        case Kind::Repeater:
            return std::make_shared<GameRepeaterCrateItem>(std::dynamic_pointer_cast<RepeaterData>(_target));
        case Kind::Costume:
            return std::make_shared<GameCostumeCrateItem>(std::dynamic_pointer_cast<CostumeData>(_target));
        case Kind::Card:
            return std::make_shared<GameCardCrateItem>(_target);
        case Kind::Shard:
            return std::make_shared<GameShardCrateItem>(_shard);
    }
    return nullptr;
}

bool CollectibleCredit::Owned() const {
    if (_target == nullptr)
        return false;
    // Event ownership is read from the event's own progress, not the permanent one. Without that
    // progress the target counts as not owned.
    if (_content == UserDataContent::TimeLimitedEvent) {
        const CreditContext* game = context();
        const std::shared_ptr<UserProgressData> progress =
            game != nullptr && game->progress ? game->progress(_content) : nullptr;
        return progress != nullptr && progress->HasUnlockedAbstractCharacter(*_target);
    }
    // For cards the question is whether the thing the cards belong to is owned, not whether the
    // player has some cards.
    if (_kind == Kind::Card)
        return CrateItemFallbacks::CurrentProgress()(_target->GetAssociatedUpgradeableType(), *_target);
    // An unlock item can be given exactly while it is not owned.
    const std::shared_ptr<CrateItemDataBase> item = Item();
    return item != nullptr && !item->CanReward(UserDataContent::Permanent);
}

std::shared_ptr<CollectibleCredit> CollectibleCredit::MakeOwn(Kind kind, const std::string& type,
                                                              int32_t amount) const {
    // An event credit's fallback gives into the event too (shards belong to the player).
    auto made = std::make_shared<CollectibleCredit>(kind, _content);
    // Read from the new credit, not from this one, since its constructor may have turned the event
    // mode into Permanent. An event card that becomes a character gets the key "eventCharacter".
    const bool event = made->content() == UserDataContent::TimeLimitedEvent;
    // Adopt has to come before Initialize: without the context Resolve would find no design data.
    made->Adopt(event ? (kind == Kind::Card ? "eventCard" : "eventCharacter") : KeyOf(kind), sharedContext());
    made->Initialize(type, amount);
    return made;
}

void CollectibleCredit::MakeFallback() {
    if (_fallback != nullptr || _target == nullptr)
        return;
    const CrateItemFallbackGenerator* generator = Generator(context());
    try {
        switch (_kind) {
            case Kind::Character:
            case Kind::Repeater:
                // The unlock can still be given as it is, so no replacement is needed.
                if (!Owned())
                    return;
                if (generator == nullptr) {
                    Debug::LogError("[Credits] no crate fallback generator: an owned " + _name +
                                    " gives nothing in its place");
                    return;
                }
                // An owned unlock becomes cards of the same character or repeater, with the amount
                // taken from the fallback equations and cut to a whole count.
                _fallback = MakeOwn(Kind::Card, _target->GetLegacyCardType(),
                                    CountOf(_kind == Kind::Character
                                                ? CrateItemFallbacks::GetCharacterFallbackAmount(*generator)
                                                : CrateItemFallbacks::GetRepeaterFallbackAmount(*generator)));
                break;
            case Kind::Card: {
                // Cards are given as they are once their owner is unlocked.
                if (Owned())
                    return;
                const UpgradeableType type = _target->GetAssociatedUpgradeableType();
                if (type == UpgradeableType::Character) {
                    // The card count is not carried over: 20 cards of a character not yet owned
                    // become that character, once.
                    _fallback = MakeOwn(Kind::Character, _target->GetDataName(), 1);
                } else if (type == UpgradeableType::Repeater) {
                    auto* repeater = dynamic_cast<AbstractCharacterData*>(_target.get());
                    const std::shared_ptr<ShardData> shards =
                        repeater != nullptr ? repeater->shardData() : nullptr;
                    if (shards == nullptr || generator == nullptr)
                        return;
                    _fallback = MakeOwn(Kind::Shard, shards->shardType(),
                                        CrateItemFallbacks::GetCardFallbackAmount(*generator, _amount));
                }
                break;
            }
            case Kind::Costume:
            case Kind::Shard:
                break;
        }
    } catch (const std::exception& error) {
        Debug::LogException(error);
        _fallback = nullptr;
    }
}

void CollectibleCredit::EnsureShardFallback() const {
    if (_kind != Kind::Shard || _shardFallbackDecided || _shard == nullptr)
        return;
    // Set before the work starts, so an early return or an exception counts as decided and is not
    // tried again. A shard that was not resolved returns above and stays undecided.
    _shardFallbackDecided = true;
    if (_shard->rewardType() != ShardData::RewardType::Unlock)
        return;
    try {
        // Shards towards something already unlocked would have no use, so they become cards of it.
        const std::shared_ptr<AbstractCharacterData> unlocks = _shard->unlockData().abstractCharacterData();
        if (unlocks == nullptr || !unlocks->IsUnlocked())
            return;
        const CrateItemFallbackGenerator* generator = Generator(context());
        if (generator == nullptr)
            return;
        _fallback = MakeOwn(Kind::Card, unlocks->GetLegacyCardType(),
                            CrateItemFallbacks::GetShardFallbackAmount(*generator, _amount));
    } catch (const std::exception& error) {
        Debug::LogException(error);
        _fallback = nullptr;
    }
}

const CollectibleCredit* CollectibleCredit::fallback() const {
    EnsureShardFallback();
    return _fallback.get();
}

bool CollectibleCredit::isValid() const {
    if (const CollectibleCredit* instead = fallback())
        return instead->isValid();
    switch (_kind) {
        case Kind::Character:
        case Kind::Repeater:
        case Kind::Costume:
            return _target != nullptr && !Owned() && EventAllows();
        case Kind::Card:
            return _target != nullptr && _amount > 0 && Owned() && EventAllows();
        case Kind::Shard:
            return _shard != nullptr && _amount > 0;
    }
    return false;
}

// Validity is checked again right before granting, because the player's progress may have changed
// since the credit was made: a character unlocked in the meantime is logged and not given.
void CollectibleCredit::Give() {
    if (CollectibleCredit* instead = const_cast<CollectibleCredit*>(fallback())) {
        instead->Give();
        return;
    }
    if (!isValid()) {
        Debug::LogError(std::string("[Credits] a ") + KeyOf(_kind) + " credit of " + _name +
                        " that cannot be given now is not given");
        return;
    }
    // Cards are granted directly to the resolved target with the credit's amount and content mode,
    // without building a crate item.
    if (_kind == Kind::Card) {
        const LootPorts ports = context() != nullptr ? context()->Ports() : LootPorts{};
        GameRewardGrants::Over(ports.wallet, ports.cards)
            .GrantCards(*_target, _amount, {true, "Credit", source(), "", "", 0}, _content);
        return;
    }
    const std::shared_ptr<CrateItemDataBase> item = Item();
    // Unlocks are always given as one; the amount has a meaning for shards alone here.
    if (item != nullptr)
        item->RewardPlayer(_kind == Kind::Shard ? _amount : 1, "Credit", source(), "", "", 0, _content);
}

// A permanent card keeps the card priority even when a character stands in for it; an event card
// in the same position sorts as a character.
int32_t CollectibleCredit::priority() const {
    // An event card takes its fallback's place in the order.
    if (_kind == Kind::Card && _content == UserDataContent::TimeLimitedEvent)
        if (const CollectibleCredit* instead = fallback())
            return instead->priority();
    switch (_kind) {
        case Kind::Character:
            return CreditConstants::CHAR_CREDIT_PRIORITY;
        case Kind::Repeater:
            return CreditConstants::REPEATER_CREDIT_PRIORITY;
        case Kind::Costume:
            return CreditConstants::COSTUME_CREDIT_PRIORITY;
        case Kind::Card:
            return CreditConstants::CARD_CREDIT_PRIORITY;
        case Kind::Shard:
            return CreditConstants::SHARD_CREDIT_PRIORITY;
    }
    return CreditConstants::CARD_CREDIT_PRIORITY;
}

// Tries the localized line for the kind and falls back to a plain text when the settings are
// absent, the line is empty or formatting throws. For 5 cards that plain text is "5 x " and the
// name; for an unlock it is the name alone.
std::string CollectibleCredit::GetCreditText() const {
    if (const CollectibleCredit* instead = fallback())
        return instead->GetCreditText();
    const UILocalizationSettings* texts = Texts(context() != nullptr ? context()->Data() : nullptr);
    std::string name = DisplayName();
    // Generic shards are shown under the common currency name instead of the shard's own display
    // name.
    if (_kind == Kind::Shard && _shard != nullptr && _shard->rewardType() == ShardData::RewardType::Generic &&
        texts != nullptr)
        name = texts->Get(EconomyTexts::currencyShards).GetLocalized();
    std::string line;
    try {
        if (texts != nullptr)
            switch (_kind) {
                case Kind::Character:
                    line = texts->Get(RewardTexts::creditDialogCharacter).FormatLocalized(name);
                    break;
                case Kind::Repeater:
                    line = texts->Get(RewardTexts::creditDialogRepeater).FormatLocalized(name);
                    break;
                case Kind::Costume:
                    line = texts->Get(RewardTexts::creditDialogCostume).FormatLocalized(name);
                    break;
                case Kind::Card:
                    line = texts->Get(RewardTexts::creditDialogCardAmount).FormatLocalized(name, _amount);
                    break;
                case Kind::Shard:
                    line = texts->Get(RewardTexts::creditDialogShardAmount).FormatLocalized(name, _amount);
                    break;
            }
    } catch (const std::exception& error) {
        Debug::LogException(error);
        line.clear();
    }
    if (!line.empty())
        return line;
    return _kind == Kind::Card || _kind == Kind::Shard ? std::to_string(_amount) + " x " + name : name;
}

// Falls back to the raw name from the credit when nothing was resolved, so the texts are not left
// without a name.
std::string CollectibleCredit::DisplayName() const {
    if (_kind == Kind::Shard)
        return _shard != nullptr ? _shard->GetDisplayName() : _name;
    return _target != nullptr ? _target->GetDisplayName() : _name;
}

std::string CollectibleCredit::GetDeeplinkCreditText() const {
    if (const CollectibleCredit* instead = fallback())
        return instead->GetDeeplinkCreditText();
    const UILocalizationSettings* texts = Texts(context() != nullptr ? context()->Data() : nullptr);
    // Unlocks have no amount of their own and are counted as 1.
    const int32_t count = _kind == Kind::Card || _kind == Kind::Shard ? _amount : 1;
    try {
        if (texts != nullptr) {
            const std::string line =
                Engine::Format(texts->Get(RewardTexts::DeeplinkRewardDialogDescriptionText).value_or(""),
                               count, DisplayName());
            if (!line.empty())
                return line;
        }
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    // Used when the localized text is absent, empty or cannot be formatted: 5 cards read as "5 "
    // and the name.
    return std::to_string(count) + " " + DisplayName();
}

std::shared_ptr<const Engine::Sprite> CollectibleCredit::GetCreditIcon() const {
    if (const CollectibleCredit* instead = fallback())
        return instead->GetCreditIcon();
    if (_kind == Kind::Shard)
        return _shard != nullptr ? _shard->GetDisplayIcon() : nullptr;
    return _target != nullptr ? _target->GetDisplayIcon() : nullptr;
}

void CollectibleCredit::CreateRewardEffect() {
    // Called here because _fallback is read directly below, to get a shared pointer and not the
    // raw one fallback() returns.
    EnsureShardFallback();
    // Held: the fallback's effect may run game code that drops this credit.
    if (const std::shared_ptr<CollectibleCredit> instead = _fallback) {
        instead->CreateRewardEffect();
        return;
    }
    const CreditContext* game = context();
    if (game == nullptr || _target == nullptr)
        return;
    // The reveal waits a second after what is queued before it.
    constexpr float kWaitSeconds = 1;
    constexpr float kWaitTimeoutSeconds = 240;
    switch (_kind) {
        case Kind::Character:
        case Kind::Repeater:
            if (const auto character = std::dynamic_pointer_cast<AbstractCharacterData>(_target);
                character != nullptr && game->revealCharacter) {
                // The wait is queued only when a reveal is sure to follow, so a missing reveal
                // hook does not leave an empty pause in the queue.
                if (game->queueWait)
                    game->queueWait(kWaitSeconds, kWaitTimeoutSeconds);
                game->revealCharacter(character);
            }
            return;
        case Kind::Costume:
            if (const auto costume = std::dynamic_pointer_cast<CostumeData>(_target);
                costume != nullptr && game->revealCostume) {
                if (game->queueWait)
                    game->queueWait(kWaitSeconds, kWaitTimeoutSeconds);
                game->revealCostume(costume);
            }
            return;
        // Cards and shards have no reveal of their own.
        case Kind::Card:
        case Kind::Shard:
            return;
    }
}

// The makers return blank credits of a fixed kind and content mode; one can give nothing until it
// has its context and Initialize has resolved its item.
std::unique_ptr<Credit> MakeCharacterCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Character);
}
std::unique_ptr<Credit> MakeRepeaterCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Repeater);
}
std::unique_ptr<Credit> MakeCostumeCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Costume);
}
std::unique_ptr<Credit> MakeCardCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Card);
}
std::unique_ptr<Credit> MakeShardCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Shard);
}
// The event versions share the class with the permanent ones. The content mode alone switches them
// to the event's progress and to the check that the event is running.
std::unique_ptr<Credit> MakeEventCharacterCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Character, UserDataContent::TimeLimitedEvent);
}
std::unique_ptr<Credit> MakeEventCardCredit() {
    return std::make_unique<CollectibleCredit>(Kind::Card, UserDataContent::TimeLimitedEvent);
}
