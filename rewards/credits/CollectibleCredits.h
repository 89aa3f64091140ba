#pragma once
// The credits that grant collectibles of the main game: a character, a
// repeater, a costume, cards of one upgradeable, or shards. Each gives
// through the crate item of its kind (rewards/crates/), so a credit and a
// crate give in one way.
//
// A credit whose target the player cannot take as it is becomes another
// credit, its fallback, with the crate fallback generator's amounts:
//   - a character or repeater already owned: cards of it;
//   - cards of a character not owned: the character;
//   - cards of a repeater not owned: shards of its shard kind;
//   - unlock shards of an owned character or repeater: its cards.
// With a fallback, validity, giving, the line, the icon and the effect are
// the fallback's. A costume has none: an owned costume is not given.
//
// Item forms: a data name (text) for the character, repeater and costume
// kinds; {"card": card type, "amount": whole number} and {"shard": shard
// type, "amount": whole number}. An item of another JSON type, or without
// its keys, drops the whole entry; an amount that is not a whole number
// from 1 to the largest count (fractions, negatives, NaN, infinities, past
// 32 bits) is refused with a logged error and the credit gives nothing. A
// name that matches no design data makes the credit invalid.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "rewards/credits/Credit.h"

class CrateItemDataBase;
class IProgressData;
class ShardData;

class CollectibleCredit : public Credit {
public:
    enum class Kind { Character, Repeater, Costume, Card, Shard };

    // The event's content gives into the running event's progress (characters
    // and cards only); such a credit is valid only while the player's event is
    // the running one.
    explicit CollectibleCredit(Kind kind, UserDataContent content = UserDataContent::Permanent);

    void Initialize(const Engine::Json& item) override;
    // Builds a card credit (of a legacy card type) or a shard credit (of a
    // shard type) directly, as another credit's fallback.
    void Initialize(const std::string& type, int32_t amount);

    bool isValid() const override;
    void Give() override;
    int32_t priority() const override;
    std::string GetCreditText() const override;
    // The count (1 for an unlock) and the name.
    std::string GetDeeplinkCreditText() const override;
    std::shared_ptr<const Engine::Sprite> GetCreditIcon() const override;
    // After the dialog: a character, repeater or costume given is revealed,
    // a second after what the queue holds; with a fallback, the fallback's
    // effect. Cards and shards show none yet.
    void CreateRewardEffect() override;

    Kind kind() const { return _kind; }
    UserDataContent content() const { return _content; }
    // The design data it grants (or whose cards it grants); null when none matched.
    const std::shared_ptr<IProgressData>& target() const { return _target; }
    const std::shared_ptr<ShardData>& shard() const { return _shard; }
    int32_t amount() const { return _amount; }
    // The credit given in its place; null when it gives itself.
    const CollectibleCredit* fallback() const;

private:
    void Resolve(const std::string& name);
    void MakeFallback();
    // The shard kind decides its fallback when first asked (ownership may change before).
    void EnsureShardFallback() const;
    bool Owned() const;
    std::string DisplayName() const;
    std::shared_ptr<CrateItemDataBase> Item() const;
    std::shared_ptr<CollectibleCredit> MakeOwn(Kind kind, const std::string& type, int32_t amount) const;

    bool EventAllows() const;

    Kind _kind;
    UserDataContent _content;
    std::string _name;
    int32_t _amount = 0;
    std::shared_ptr<IProgressData> _target;
    std::shared_ptr<ShardData> _shard;
    mutable std::shared_ptr<CollectibleCredit> _fallback;
    mutable bool _shardFallbackDecided = false;
};

std::unique_ptr<Credit> MakeCharacterCredit();
std::unique_ptr<Credit> MakeRepeaterCredit();
std::unique_ptr<Credit> MakeCostumeCredit();
std::unique_ptr<Credit> MakeCardCredit();
std::unique_ptr<Credit> MakeShardCredit();
std::unique_ptr<Credit> MakeEventCharacterCredit();
std::unique_ptr<Credit> MakeEventCardCredit();
