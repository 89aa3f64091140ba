#pragma once
// The program's season: the season service over the game data's seasons and
// the loaded player (the ascension's reset through the user-data service,
// its saves through the user service), the new-season dialog after an
// ascension that no finale presents, and the season's parts on the map: the
// map's repeater panel and the season's trades, set up and cleaned up with
// the map.
//
// Until the crates bring standalone reward items the design data can name, a
// repeater level without a reward yields kRewardLiquor liquor (its first level
// RepeaterShardRewardItem's shards), and a new player is given the unlock cost
// of the first character the shard list unlocks, once.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/CrateItemKinds.h"
#include "engine/Bundles.h"

class GameMapScreen;
class SeasonTutorials;
class GameSeasonService;
class SeasonService;
class GameUserService;
class UserDataService;

namespace BootSeason {

// The scene's map screen; null while none is open.
GameMapScreen* CurrentMap();

// The season's feature tutorials over the loaded player and the core
// configuration; their scenes play through the story.
std::unique_ptr<SeasonTutorials> MakeSeasonTutorials();

// The season service, installed; the player and the saves may be null (a
// test's screens without a player service: no reset, no save).
std::unique_ptr<GameSeasonService> MakeSeasonService(UserDataService* player, GameUserService* saves);

// Opens the new-season dialog for the current season; `closed` runs once
// when it has closed (at once when it cannot open).
void ShowNewSeasonDialog(SeasonService& seasons, std::function<void()> closed = nullptr,
                         bool dialogOverlay = true);
// What the new-season dialog asks of the running game (the screens' overlay).
void InstallDialogGame();
// The screens' overlay in opaque black, kept up; and let go (hidden, no longer kept).
void ShowBlackOverlay();
void ReleaseOverlay();

constexpr double kRewardLiquor = 2;

// The map screen's character and trade hooks. Idempotent.
void InstallMapHooks();
// A new player (no business bought yet) who has never held shards of the
// first character the shard list unlocks (and does not own it) is given its
// unlock cost, once, before the unlock offers listen.
void GiveStartingShards();
// Once the player is loaded: the repeaters' rewards, then the season's trades.
void Start();

}  // namespace BootSeason

// A repeater's liquor reward until the crates subsystem brings the crate items
// the design data can name: it grants its amount of liquor through the wallet.
// An amount that is not a finite, non-negative number grants nothing (logged).
class RepeaterLiquorRewardItem final : public Engine::Asset, public LiquorsCrateItemData {
public:
    double _amount = 0;

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    double GetRewardItemQuantity() override { return SafeAmount(); }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    UserDataCurrency GetCurrencyType() const override { return UserDataCurrency::Liquor; }
    std::string GetRewardName() const override { return "liquor"; }

private:
    double SafeAmount() const;
};

// A repeater's shard reward until crates bring the shard items the design
// data can name: kRewardShards unlock shards of the first character (in the
// shard list's order) that the player does not own yet; nothing once every
// one is owned. Its shards reach the unlock offer like any others.
class RepeaterShardRewardItem final : public Engine::Asset, public CrateItemDataBase {
public:
    static constexpr int32_t kRewardShards = 5;

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Shard; }
    double GetRewardItemQuantity() override { return kRewardShards; }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    std::string GetRewardName() const override { return "shards"; }
};
