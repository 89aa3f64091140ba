/*
 * Turns typed lines into business actions and words each outcome as text for the terminal.
 * RunBusinessCommand splits a line, picks the verb's handler and has Find resolve the number to a
 * data record and its live business; the handler then checks its refusals, acts, and judges
 * success from what the business reports afterwards. The services in DeskServices may be null or
 * unset, so they are tested before use. PlayerStatus and ReadPlayerStatus walk the same list, one
 * as text and one as plain values, and have to choose the same entries.
 */
#include "apps/game/BusinessDesk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "apps/game/LowerCase.h"
#include "data/records/UserDataCurrency.h"
#include "economy/business/Business.h"
#include "economy/ports/LootService.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"
#include "map/BuyAutoCollectDialog.h"
#include "map/GameMapScreen.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenPanelList.h"
#include "player/ports/PlayerCollection.h"
#include "ui/GameScreenManager.h"

namespace Game {

namespace {

// A cash amount as the terminal prints it (the status line's form).
std::string Cash(double amount) {
    // Positive infinity reads as "more than can be counted"; negative infinity and NaN both fail
    // the comparison and read as "no amount".
    if (!std::isfinite(amount))
        return amount > 0 ? "more than can be counted" : "no amount";
    char text[64];
    // Below 1e15 the amount has two decimals (1234.5 gives "1234.50"); from there on four
    // significant digits, so 2.5e15 gives "2.5e+15". This keeps huge amounts short and well inside
    // the buffer.
    if (std::fabs(amount) < 1e15)
        std::snprintf(text, sizeof text, "%.2f", amount);
    else
        std::snprintf(text, sizeof text, "%.4g", amount);
    return text;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        // The cast matters: isspace is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        if (std::isspace((unsigned char)c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is cleared before the next word
            // is built in it.
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it to push it.
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Null when there is no ownership service, no record for this data, or a record that is not a
// Business; callers treat all three as "not open".
std::shared_ptr<Business> RecordOf(const DeskServices& services, const BusinessData& data) {
    return services.owned ? std::dynamic_pointer_cast<Business>(services.owned->GetBusinessFromData(data))
                          : nullptr;
}

// The current season's own entry for a business, which carries its automation terms; null without
// a running season or when the season does not list it.
std::shared_ptr<ActiveBusinessData> SeasonEntry(const DeskServices& services, const BusinessData& data) {
    const std::shared_ptr<SeasonData> season =
        services.seasons ? services.seasons->currentSeasonData() : nullptr;
    return season ? season->GetActiveBusinessData(data) : nullptr;
}

double StoredCash(const DeskServices& services) {
    return services.wallet ? services.wallet->cash() : 0;
}

// An empty text means nothing is in the way; a missing busy hook counts as that too.
std::string Busy(const DeskServices& services) {
    return services.busy ? services.busy() : std::string();
}

void Changed(const DeskServices& services, const BusinessData& data) {
    if (services.changed)
        services.changed(data);
}

// The business a command names, or why there is none.
struct Target {
    std::shared_ptr<BusinessData> data;
    std::shared_ptr<Business> business;
    std::string name;  // "[N] Name"
    std::string number;
    // Empty exactly when both data and business are set. The handlers dereference both unchecked,
    // so they may run only on a Target without a refusal.
    std::string refusal;
};

// Resolves the typed number to a list position, filling the target step by step and stopping at
// the first refusal. The range text is prepared first because several refusals quote it.
Target Find(const DeskServices& services, const std::string& verb, const std::vector<std::string>& words) {
    Target target;
    const size_t count = services.businesses.size();
    const std::string range = count == 0 ? std::string("the map has no business yet")
                                         : "1 to " + std::to_string(count) + "; list shows them";
    if (words.size() != 2) {
        target.refusal = verb + " takes one business number: " + verb + " N (" + range + ")";
        return target;
    }
    const std::string& number = words[1];
    // Digits only, so "-1" and "2x" are refused, and at most six of them, so stoul below can
    // neither throw nor overflow.
    const bool digits =
        !number.empty() && number.size() <= 6 &&
        std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    // Unreadable input becomes 0, which the range check refuses along with a typed 0. "007" is
    // read as 7.
    const size_t n = digits ? size_t(std::stoul(number)) : 0;
    if (n < 1 || n > count || services.businesses[n - 1] == nullptr) {
        target.refusal = "no business number " + number + " (" + range + ")";
        return target;
    }
    target.data = services.businesses[n - 1];
    // Rebuilt from the parsed value, so a later hint says "buy 7" even when "007" was typed.
    target.number = std::to_string(n);
    target.name = "[" + std::to_string(n) + "] " + target.data->GetDataName();
    // Looked up last: the name is already set, so the refusal for an unopened business can say
    // which one it is.
    target.business = RecordOf(services, *target.data);
    if (target.business == nullptr)
        target.refusal = target.name + " is not open yet";
    return target;
}

std::string Refused(const std::string& verb, const std::string& why) {
    return "  (" + verb + " refused: " + why + ")";
}

std::string Done(const std::string& what) {
    return "[Map] " + what;
}

// One verb covers two steps. An unpurchased business is purchased; one that is purchased but not
// built is built. If a purchase leaves the business unbuilt, the next "buy N" builds it.
std::string Buy(const DeskServices& services, const Target& at) {
    Business& business = *at.business;
    if (business.purchased() && business.isBuilt())
        return Refused("buy",
                       at.name + " is bought already (level " + std::to_string(business.level()) + ")");
    if (const std::string busy = Busy(services); !busy.empty())
        return Refused("buy", busy);
    const double cost = at.data->buyingCost();
    // Taken before acting, because afterwards it could no longer be told whether this command
    // bought or built.
    const bool wasPurchased = business.purchased();
    // As the panel's buy button does: buy, or build what is bought; the business checks the cash.
    if (wasPurchased)
        business.Build(true, false);
    else
        business.Purchase();
    if (services.loot)
        services.loot->InterruptBreakpointSequences();
    // Success is the change of state, not a return value: from unpurchased to purchased, or from
    // purchased to built. If neither happened, the code below looks for the reason.
    const bool bought = !wasPurchased && business.purchased(), built = wasPurchased && business.isBuilt();
    if (bought || built) {
        Changed(services, *at.data);
        return Done((bought ? "bought " : "built ") + at.name + " for " + Cash(cost) + " cash");
    }
    const double cash = StoredCash(services);
    // Written as a negation so that a NaN on either side also counts as not enough.
    if (!(cash >= cost))
        return Refused("buy",
                       "not enough cash: " + at.name + " costs " + Cash(cost) + ", you have " + Cash(cash));
    return Refused("buy", at.name + " cannot be bought now");
}

// Buys as many levels as the multi-buy mode gives, at its total price. It needs both the multi-buy
// service and the wallet, so it refuses when either is missing.
std::string LevelUp(const DeskServices& services, const Target& at) {
    Business& business = *at.business;
    if (!business.purchased() || !business.isBuilt())
        return Refused("level", at.name + " is not built yet (buy " + at.number + " first)");
    if (const std::string busy = Busy(services); !busy.empty())
        return Refused("level", busy);
    if (services.multiBuy == nullptr || services.wallet == nullptr)
        return Refused("level", "levels cannot be bought yet");
    // The panel's price: the multi-buy mode's levels, priced against the cash the HUD shows.
    int32_t quantity = 0;
    // GetCost also fills quantity. Below 1, no level can be bought now, and the cost is then
    // reported as the price of the next level.
    const double cost = services.multiBuy->GetCost(business, true, quantity);
    const double cash = services.wallet->GetCurrencyQuantityWithOffset(UserDataCurrency::Cash);
    if (quantity < 1)
        return Refused("level", "not enough cash: the next level of " + at.name + " costs " + Cash(cost) +
                                    ", you have " + Cash(StoredCash(services)));
    // The level before and after is the only proof of success. With level 4, quantity 3, cost 50
    // and cash 20, AddCustomers is skipped, the level is still 4 and the command is refused; a
    // call that changes nothing ends in the same refusal.
    const int32_t before = business.level();
    if (cost <= cash)
        business.AddCustomers(quantity, cost);
    if (business.level() == before)
        return Refused("level", "not enough cash: " + std::to_string(quantity) + " level(s) of " + at.name +
                                    " cost " + Cash(cost) + ", you have " + Cash(StoredCash(services)));
    Changed(services, *at.data);
    return Done("levelled " + at.name + " up to level " + std::to_string(business.level()) + " for " +
                Cash(cost) + " cash");
}

std::string Collect(const DeskServices& services, const Target& at) {
    Business& business = *at.business;
    if (!business.purchased() || !business.isBuilt())
        return Refused("collect", at.name + " is not built yet");
    // Waiting cash is tested first, so an automated business with cash waiting can still be
    // collected by hand. Only without waiting cash do the refusals tell automated, producing and
    // idle apart.
    if (!business.IsCashWaiting()) {
        if (business.hasAutoCollect())
            return Refused("collect", at.name + " is automated: it collects by itself");
        if (business.IsProducing())
            return Refused("collect",
                           "no cash waits at " + at.name + " yet (" +
                               std::to_string(int(std::ceil(
                                   std::max(0.0, business.RemainingTimeBeforeCompletion().TotalSeconds())))) +
                               " s left)");
        return Refused("collect", "no cash waits at " + at.name);
    }
    // As the panel's collect button: the business books the cash with its checks, then starts the next cycle.
    const double amount = business.CollectProduction(true);
    // The next cycle starts, and the panel is refreshed, before the amount is judged, so both
    // happen even when nothing was booked.
    business.StartProduction();
    Changed(services, *at.data);
    if (!(amount > 0))
        return Refused("collect", "the cash of " + at.name + " could not be booked");
    return Done("collected " + Cash(amount) + " cash at " + at.name);
}

// Repeats the offer dialog's conditions one by one so that each has its own refusal, from the
// season's offer through goals, story and requirement to the price. Nothing is spent until all
// have passed.
std::string Automate(const DeskServices& services, const Target& at) {
    Business& business = *at.business;
    if (!business.purchased() || !business.isBuilt())
        return Refused("automate", at.name + " is not built yet");
    if (business.hasAutoCollect())
        return Refused("automate", at.name + " is automated already");
    const std::shared_ptr<ActiveBusinessData> entry = SeasonEntry(services, *at.data);
    if (entry == nullptr || !entry->canAutoCollect)
        return Refused("automate", "this season offers no automation for " + at.name);
    // Without a goal service no goals count as completed, so an entry with a minimum goal stays
    // closed.
    const int32_t completed = services.goals ? services.goals->completedGoals() : 0;
    // A minimum below 1 means no goal is required. With a minimum of 5 and 3 completed goals, the
    // command is refused and quotes both numbers.
    if (entry->autoCollectMinimumGoal >= 1 && completed < entry->autoCollectMinimumGoal)
        return Refused("automate", "automation opens after " + std::to_string(entry->autoCollectMinimumGoal) +
                                       " completed goals (you have " + std::to_string(completed) + ")");
    if (services.goals && services.goals->goalPlotPointPending())
        return Refused("automate", "a goal's story waits to be shown first");
    if (const std::string busy = Busy(services); !busy.empty())
        return Refused("automate", busy);
    // The requirement and the price the offer dialog checks.
    const int32_t held = BuyAutoCollectDialog::RequirementLevel(*entry, business, services.collection);
    // The requirement is a character's level when the entry names one, otherwise the level of the
    // business itself; the text follows the same split.
    const std::string needs = entry->requiredCharacter
                                  ? entry->requiredCharacter->GetDataName() + " at level " +
                                        std::to_string(entry->requiredCharacterLevel)
                                  : at.name + " at level " + std::to_string(entry->requiredBusinessLevel);
    if (!entry->DoesMeetAutoCollectRequirements(completed, held))
        return Refused("automate", "automation needs " + needs + " (now " + std::to_string(held) + ")");
    const double cost = BuyAutoCollectDialog::AutomationCost(*entry);
    // A negative cost stands for "no price"; a cost of 0 is allowed and means free.
    if (cost < 0)
        return Refused("automate", "the automation of " + at.name + " has no price");
    const double cash = StoredCash(services);
    // The wallet is tested apart from the cash because StoredCash gives 0 without one, which would
    // be enough for a free automation.
    if (services.wallet == nullptr || !(cash >= cost))
        return Refused("automate", "not enough cash: automating " + at.name + " costs " + Cash(cost) +
                                       ", you have " + Cash(cash));
    business.PurchaseAutoCollect();
    // The flag, not the call, tells whether the purchase went through.
    if (!business.hasAutoCollect())
        return Refused("automate", at.name + " cannot be automated now");
    Changed(services, *at.data);
    return Done("automated " + at.name + " for " + Cash(cost) + " cash: it collects by itself");
}

std::string List(const DeskServices& services) {
    if (services.businesses.empty())
        return "  (the map has no business yet)";
    std::string text = "[Map] the season's businesses (cash " + Cash(StoredCash(services)) + "):";
    for (size_t i = 0; i < services.businesses.size(); ++i) {
        const std::shared_ptr<BusinessData>& data = services.businesses[i];
        // Empty slots are skipped but keep their number: with the second of three missing, the
        // list shows [1] and [3], and "collect 3" still reaches the third.
        if (data == nullptr)
            continue;
        text += "\n  [" + std::to_string(i + 1) + "] " + data->GetDataName() + ": " +
                BusinessState(RecordOf(services, *data), *data, true);
    }
    return text;
}

}  // namespace

// Gathers the running game's services into one value. The business list is taken at the time of
// the call, so a value kept across a season change would still number the old list.
DeskServices RunningServices() {
    DeskServices services;
    services.wallet = Wallet::instance();
    services.owned = PlayerBusinesses::instance();
    services.multiBuy = MultiBuyService::instance();
    services.seasons = SeasonService::instance();
    services.goals = GoalProgress::instance();
    services.collection = PlayerCollection::instance();
    services.loot = LootService::instance();
    // The map's own list: its hook, else the season's.
    if (GameMapScreen::hooks().activeBusinesses) {
        services.businesses = GameMapScreen::hooks().activeBusinesses();
    } else if (services.seasons != nullptr) {
        if (const std::shared_ptr<SeasonData> season = services.seasons->currentSeasonData())
            services.businesses = season->activeBusinessDatas();
    }
    // The two hooks capture nothing and look up the map and screens when called, so they stay
    // valid if the map appears or goes away after this function returns.
    services.busy = [] {
        const GameMapScreen* map = GameMapScreen::instance();
        if (map != nullptr && (!map->canUseScreenButtons() || map->businessSparkleSequenceActive()))
            return std::string("the map takes no taps now (a presentation plays); try again in a moment");
        // Checked even without a map, since these sequences are tracked by the screen manager.
        if (const GameScreenManager* screens = GameScreenManager::instance())
            if (screens->inCharacterRevealSequence || screens->inBusinessSparkleSequence)
                return std::string("a presentation plays; try again in a moment");
        return std::string();
    };
    services.changed = [](const BusinessData& data) {
        const GameMapScreen* map = GameMapScreen::instance();
        const MapScreenPanelList* panels = map ? map->mapBusinessList.Get() : nullptr;
        // The panel is looked up by the address of the data, so handlers must pass on the object
        // from the list, not a copy. With no map, panel or item, nothing is refreshed.
        if (const MapScreenPanelList::Panel* panel = panels ? panels->GetMapPanel(&data) : nullptr)
            if (MapPanelItem* item = panel->item.Get())
                item->UpdateDisplay(true);
    };
    return services;
}

const std::vector<TypedCommand>& BusinessCommands() {
    // Descriptions only: RunBusinessCommand matches its verbs itself, so a new command has to be
    // added in both places.
    static const std::vector<TypedCommand> commands = {
        {"list", "the season's businesses by number, with their state"},
        {"buy N", "buys business N (or builds it when bought)"},
        {"level N", "buys business N's next level(s), as its panel's level-up button (x1 or MAX)"},
        {"collect N", "collects the cash waiting at business N"},
        {"automate N", "buys business N's automation: it then collects by itself"},
    };
    return commands;
}

// No value means the line is not a business command at all; a known verb with a bad number still
// returns a text, its refusal. The verb is matched in lower case, so "BUY 2" works.
std::optional<std::string> RunBusinessCommand(const std::string& line, const DeskServices& services) {
    const std::vector<std::string> words = Words(line);
    if (words.empty())
        return std::nullopt;
    const std::string verb = Lower(words[0]);
    if (verb == "list")
        return words.size() == 1 ? List(services) : Refused("list", "list takes nothing after it");
    using Action = std::string (*)(const DeskServices&, const Target&);
    Action action = nullptr;
    if (verb == "buy")
        action = Buy;
    else if (verb == "level")
        action = LevelUp;
    else if (verb == "collect")
        action = Collect;
    else if (verb == "automate")
        action = Automate;
    // Decided before Find, so an unknown verb followed by a number gives no value rather than a
    // refusal about the number.
    if (action == nullptr)
        return std::nullopt;
    const Target target = Find(services, verb, words);
    if (!target.refusal.empty())
        return Refused(verb, target.refusal);
    return action(services, target);
}

// Goes through the stages in order, returning at the first one not reached: opened, purchased,
// built. Only a built business has a level and a production state. ReadPlayerStatus reads the same
// stages and has to follow changes made here.
std::string BusinessState(const std::shared_ptr<Business>& business, const BusinessData& data,
                          bool withTimer) {
    if (business == nullptr)
        return "not opened";
    if (!business->purchased())
        return "for sale at " + Cash(data.buyingCost());
    if (!business->isBuilt())
        return "bought, not built";
    std::string state = "level " + std::to_string(business->level());
    // Waiting cash wins over producing, so the two are never shown together.
    if (business->IsCashWaiting()) {
        state += ", cash waiting";
    } else if (business->IsProducing()) {
        state += ", producing";
        if (withTimer) {
            char left[48];
            std::snprintf(left, sizeof left, " (%.0f s left)",
                          std::max(0.0, business->RemainingTimeBeforeCompletion().TotalSeconds()));
            state += left;
        }
    } else {
        state += ", idle";
    }
    if (business->hasAutoCollect())
        state += ", automated";
    return state;
}

// Each part starts with " | ", so the result can be appended to a line already begun; without a
// wallet and businesses it is empty.
std::string PlayerStatus(const DeskServices& services) {
    std::string text;
    if (services.wallet != nullptr)
        text += " | cash " + Cash(services.wallet->cash());
    bool forSaleShown = false;
    for (size_t i = 0; i < services.businesses.size(); ++i) {
        const std::shared_ptr<BusinessData>& data = services.businesses[i];
        if (data == nullptr)
            continue;
        const std::shared_ptr<Business> business = RecordOf(services, *data);
        // A business without a record counts as for sale too. For bought, unopened, bought, for
        // sale, the line shows the first three and drops the fourth.
        const bool bought = business != nullptr && business->purchased();
        // Of the businesses still for sale, the first: the one the player buys next.
        if (!bought && forSaleShown)
            continue;
        forSaleShown = forSaleShown || !bought;
        text += " | [" + std::to_string(i + 1) + "] " + data->GetDataName() + ": " +
                BusinessState(business, *data, false);
    }
    return text;
}

// Fills the same choice of entries as plain values, without building the status text. Given
// records, it also remembers each business between calls to spare the lookup.
void ReadPlayerStatus(const DeskServices& services, PlayerStatusReading& reading,
                      PlayerStatusRecords* records) {
    reading.hasWallet = services.wallet != nullptr;
    reading.cash = reading.hasWallet ? services.wallet->cash() : 0;
    // Entries keep the positions of the list, empty slots included, so an index here matches the
    // number a command takes, less one.
    reading.businesses.resize(services.businesses.size());
    if (records != nullptr)
        records->held.resize(services.businesses.size());
    bool forSaleShown = false;
    for (size_t i = 0; i < services.businesses.size(); ++i) {
        PlayerStatusReading::Entry& entry = reading.businesses[i];
        const BusinessData* data = services.businesses[i].get();
        // The reading is reused between calls, so old values are wiped first; the early exits
        // below would otherwise leave them standing.
        entry = {};
        entry.data = data;
        if (data == nullptr)
            continue;
        // As PlayerStatus and BusinessState read them, missing keys (stored
        // when first read) included.
        std::shared_ptr<Business> business;
        // A remembered business counts only if its slot still holds the same data and the business
        // is still alive. One that was not found is remembered as empty, so lock gives null and it
        // is looked up again on each call until it opens.
        if (records != nullptr && records->held[i].first == data)
            business = records->held[i].second.lock();
        if (business == nullptr) {
            business = RecordOf(services, *data);
            if (records != nullptr)
                records->held[i] = {data, business};
        }
        entry.known = business != nullptr;
        entry.bought = business != nullptr && business->purchased();
        // A later business for sale keeps its data, known and bought values, but shown stays false
        // and the name and price stay unset.
        if (!entry.bought && forSaleShown)
            continue;
        forSaleShown = forSaleShown || !entry.bought;
        entry.shown = true;
        entry.name = data->GetDataName();
        if (business == nullptr)
            continue;
        if (!business->purchased()) {
            entry.price = data->buyingCost();
            continue;
        }
        entry.built = business->isBuilt();
        if (!entry.built)
            continue;
        entry.level = business->level();
        entry.waiting = business->IsCashWaiting();
        // Mirrors BusinessState, where waiting cash hides producing.
        entry.producing = !entry.waiting && business->IsProducing();
        entry.automated = business->hasAutoCollect();
    }
}

}  // namespace Game
