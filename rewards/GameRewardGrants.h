#pragma once
// GameRewardGrants: the one way to grant a reward. Whatever its kind
// (currency, cards, shards, or the unlock of a character, repeater or
// costume), a reward is granted here: every grant path (a crate's items, a
// goal's claim, a story's reward, a credit, the loot that lands, a shard
// unlock's cards, the season's gifts, an ad's liquor, the social connect's
// coins) calls it instead of changing the wallet or the records itself.
//
// A grant books its change once, through the game's wallet, card record,
// shards or world record, which raise the analytics and balance events that
// change carries (the analytics texts come with the grant, so each event is
// raised once, by the one booking); then it returns what it booked, as a
// value, for the dialog or burst that shows the reward: what the dialog shows
// is what was granted, never read back from design data. Saving stays with
// the path (a crate opening, a goal's claim and the finale save before they
// confirm); a grant only books.
//
// Amounts from design data or outside are checked here, once: an amount that
// is NaN, infinite or negative is refused with a logged error (nothing is
// booked, no event raised), a count is cut toward zero and held at the 32-bit
// limit (logged), and a count of 0 books nothing. No booking port: nothing is
// granted.
//
// It holds no state but where it books (the Books its maker hands in), so a
// path keeps one or makes one over the ports its set-up handed it. Modules
// below the rewards reach it through the port RewardGrants
// (player/ports/RewardGrants.h).
//
// A new dialog that grants a reward grants through Game(), the program's
// grants over the player's wallet, cards and account (the boot installs their
// books once, with the player's services), and shows the values it returns:
// it needs nothing of the boot. A path handed its own ports (a test's, the
// simulator's) keeps one over them.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/UpgradeableType.h"
#include "player/ports/RewardGrants.h"
#include "player/records/UserProgressData.h"

class PlayerCards;
class UserData;
class Wallet;

class GameRewardGrants final : public RewardGrants {
public:
    // Where the grants book; each asked at every grant, so the services may
    // change under it. One left empty means "none".
    struct Books {
        std::function<Wallet*()> wallet{};
        std::function<PlayerCards*()> cards{};
        // The account record: its shards.
        std::function<std::shared_ptr<UserData>()> user{};
    };

    GameRewardGrants() = default;
    explicit GameRewardGrants(Books books) : _books(std::move(books)) {}
    // Over ports that outlive it; the account record is the current one.
    static GameRewardGrants Over(Wallet* wallet, PlayerCards* cards);
    // The program's grants (the wiring's): they book nothing until the boot
    // installs the player's books (Install), and again after Install({}).
    static GameRewardGrants& Game();
    static void Install(Books books);

    double GrantCurrency(UserDataCurrency currency, double amount, const CurrencyChangeOptions& options,
                         UserDataContent content = UserDataContent::None) override;
    int32_t GrantCards(const IProgressData& target, double count, const ItemAnalytics& analytics,
                       UserDataContent content = UserDataContent::None) override;
    int32_t GrantShards(const std::string& shardType, double count, const ItemAnalytics& analytics) override;
    // A character, repeater or costume added to the world's record with its
    // analytics texts (the store's state is not refreshed); a business is no
    // reward. False when refused (already owned, no item, another kind).
    bool GrantUnlock(UserProgressData& world, UpgradeableType type, const UserProgressData::ItemPtr& item,
                     const std::string& source, const std::string& subSource);

private:
    Books _books;
};
