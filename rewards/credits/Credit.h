#pragma once
// A credit: one typed grant of a credit entry that the backend hands over
// under a reply's "credits" key. Each kind reads its own item, says whether
// it can be given now, gives with the analytics source "Credit" and the
// entry's source as sub-source, and describes its line.
//
// The currency kinds: cash and liquor of the main game or of the running
// event, and the premium currency shared by both. An amount from outside is
// used only when it is a finite number above 0; any other amount makes the
// credit invalid (logged), so it is neither given nor listed.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Json.h"
#include "rewards/loot/LootTypes.h"

class AbstractCharacterData;
class CostumeData;
class CrateItemFallbackGenerator;
class DataManager;
class UserProgressData;

namespace Engine {
class Sprite;
}

// Lower is given and listed first.
struct CreditConstants {
    static constexpr int32_t ZOLT_CREDIT_PRIORITY = 1;
    static constexpr int32_t LIQUOR_CREDIT_PRIORITY = 2;
    static constexpr int32_t CASH_CREDIT_PRIORITY = 3;
    static constexpr int32_t GOAL_CREDIT_PRIORITY = 4;
    static constexpr int32_t CHAR_CREDIT_PRIORITY = 5;
    static constexpr int32_t COSTUME_CREDIT_PRIORITY = 5;
    static constexpr int32_t REPEATER_CREDIT_PRIORITY = 5;
    static constexpr int32_t CARD_CREDIT_PRIORITY = 6;
    static constexpr int32_t SHARD_CREDIT_PRIORITY = 6;
};

// What a credit gives into and asks of the game.
struct CreditContext {
    std::function<LootPorts()> ports;
    // Whether the player's event summary belongs to the scheduled event; no event without it.
    std::function<bool()> eventIsCurrent;
    // The credit icon of a currency; none without it.
    std::function<std::shared_ptr<const Engine::Sprite>(UserDataCurrency)> currencyIcon;
    // The design data (characters, shards, the fallback amounts, the texts); none without it.
    std::function<const DataManager*()> data;
    // The crate fallback generator whose amounts an owned target's fallback takes; none without it.
    std::function<const CrateItemFallbackGenerator*()> fallbacks;
    // The player's progress of a content (its goal tracks); none without it.
    std::function<std::shared_ptr<UserProgressData>(UserDataContent)> progress;
    // Queues a sequence that only waits `seconds` (it gives up after
    // `timeoutSeconds`); none: nothing waits before a reveal.
    std::function<void(float seconds, float timeoutSeconds)> queueWait;
    // Starts the reveal of a character (or repeater) and of a costume, which
    // play in the sequence queue after what is queued before them; none: no
    // reveal shows.
    std::function<void(std::shared_ptr<AbstractCharacterData>)> revealCharacter;
    std::function<void(std::shared_ptr<CostumeData>)> revealCostume;
    LootPorts Ports() const { return ports ? ports() : LootPorts{}; }
    const DataManager* Data() const { return data ? data() : nullptr; }
};

class Credit {
public:
    virtual ~Credit() = default;

    // Reads the item; throws Engine::JsonException (or a json error) for an
    // item of the wrong form, which drops the whole entry.
    virtual void Initialize(const Engine::Json& item) = 0;
    virtual void Give() = 0;
    virtual bool isValid() const = 0;
    virtual int32_t priority() const = 0;
    // The line of the credit dialog.
    virtual std::string GetCreditText() const = 0;
    // Its line in the deep-link reward dialog; the credit dialog's line by default.
    virtual std::string GetDeeplinkCreditText() const { return GetCreditText(); }
    // The image of its line; none by default.
    virtual std::shared_ptr<const Engine::Sprite> GetCreditIcon() const { return nullptr; }
    // Hides a currency grant from the HUD until its effect lands; nothing for other kinds.
    virtual void ApplyOffset() {}
    // The reward effect after the dialog closes; nothing by default.
    virtual void CreateRewardEffect() {}

    const std::string& source() const { return _source; }
    const std::string& kindKey() const { return _kindKey; }
    int32_t groupRewardId = -1;

    // A new credit of the factory's kind, with its source set, read from the item.
    using Factory = std::function<std::unique_ptr<Credit>()>;
    static std::shared_ptr<Credit> Create(const std::string& kindKey, const Factory& factory,
                                          const Engine::Json& item, const std::string& source,
                                          std::shared_ptr<const CreditContext> context);

protected:
    const CreditContext* context() const { return _context.get(); }
    const std::shared_ptr<const CreditContext>& sharedContext() const { return _context; }
    // For a credit one credit makes in place of itself: no source of its own, the same context.
    void Adopt(const std::string& kindKey, std::shared_ptr<const CreditContext> context) {
        _kindKey = kindKey;
        _context = std::move(context);
    }

private:
    std::string _source;
    std::string _kindKey;
    std::shared_ptr<const CreditContext> _context;
};

class CurrencyCredit : public Credit {
public:
    CurrencyCredit(UserDataCurrency currency, UserDataContent content, int32_t priority)
        : _currency(currency), _content(content), _priority(priority) {}

    void Initialize(const Engine::Json& item) override;
    void Give() override;
    bool isValid() const override;
    int32_t priority() const override { return _priority; }
    std::string GetCreditText() const override;
    // Cash: the amount alone; liquor and premium coins: the amount and the currency's name.
    std::string GetDeeplinkCreditText() const override;
    void ApplyOffset() override;
    std::shared_ptr<const Engine::Sprite> GetCreditIcon() const override;

    double amount = 0;
    UserDataCurrency currency() const { return _currency; }
    // The content the grant goes to: Permanent, TimeLimitedEvent, or None for the shared premium currency.
    UserDataContent content() const { return _content; }

private:
    UserDataCurrency _currency;
    UserDataContent _content;
    int32_t _priority;
};

// The kinds by class name, as the kind table builds them.
std::unique_ptr<Credit> MakeCashCredit();
std::unique_ptr<Credit> MakeEventCashCredit();
std::unique_ptr<Credit> MakeLiquorCredit();
std::unique_ptr<Credit> MakeEventLiquorCredit();
std::unique_ptr<Credit> MakeZoltCoinsCredit();
