/*
 * Runs the player records against design data that each test makes up, with the callbacks those
 * records depend on pointed back at the test's own fields. Items store just a name and look their
 * data up in one process-wide catalogue whenever asked, so removing an entry changes their next
 * answer. The fixture's constructor installs the callbacks and then fetches the player; its
 * destructor uninstalls them and empties the catalogue, since both outlive a single test. A test
 * steers the records by assigning the mode and clock fields and reads what they reported from the
 * list of sent changes and the captured log.
 */
#pragma once
// The frame for the player records' tests: a small catalogue of design data,
// owned items that stand in for the game's businesses, characters, repeaters
// and costumes, and the record sources installed over two fresh progress
// records (cleared again at the end of each test).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/records/IProgressData.h"
#include "economy/records/PlayerBusiness.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/records/GSObject.h"

namespace PlayerTesting {

struct FakeData final : IProgressData {
    UpgradeableType type = UpgradeableType::Character;
    ItemRarity rarity = ItemRarity::Common;
    std::string name;
    std::string cardType;

    UpgradeableType GetAssociatedUpgradeableType() const override { return type; }
    ItemRarity GetRarity() const override { return rarity; }
    std::string GetDataName() const override { return name; }
    // Falls back to the name when no card type was set: an entry added as "Smith" answers "Smith"
    // here until its cardType is filled in.
    std::string GetLegacyCardType() const override { return cardType.empty() ? name : cardType; }
};

// The design data the game "knows"; items find theirs here by kind and name.
class Catalogue {
public:
    // Adding a kind and name that already exist destroys the old record and makes a new one, so
    // references from the earlier call dangle. Adding other entries leaves a reference valid,
    // because each record has its own heap allocation.
    const FakeData& Add(UpgradeableType type, const std::string& name,
                        ItemRarity rarity = ItemRarity::Common) {
        auto& slot = data_[{type, name}];
        slot = std::make_unique<FakeData>();
        slot->type = type;
        slot->name = name;
        slot->rarity = rarity;
        return *slot;
    }
    // Destroys the record, so references and pointers to it must not be used afterwards. Removing
    // an absent entry does nothing.
    void Remove(UpgradeableType type, const std::string& name) { data_.erase({type, name}); }
    // Looks up without inserting, so asking for an unknown name gives null and leaves the
    // catalogue unchanged.
    const FakeData* Find(UpgradeableType type, const std::string& name) const {
        const auto found = data_.find({type, name});
        return found == data_.end() ? nullptr : found->second.get();
    }

private:
    std::map<std::pair<UpgradeableType, std::string>, std::unique_ptr<FakeData>> data_;
};

// The one catalogue the items read (the sources of each test point at it).
inline Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

// An owned item of one kind, naming its data under that kind's key.
template <UpgradeableType Kind>
class OwnedItem : public Moorfield::GenericStore::GSObject, public IUpgradeable {
public:
    // The key depends on the template argument alone, so it is fixed for each item class. Kinds
    // without a case of their own share the character key.
    static const char* NameKey() {
        switch (Kind) {
            case UpgradeableType::Business:
                return UserProgressData::BUSINESS_DATA_NAME_KEY;
            case UpgradeableType::Repeater:
                return UserProgressData::REPEATER_DATA_NAME_KEY;
            case UpgradeableType::Costume:
                return UserProgressData::COSTUME_DATA_NAME_KEY;
            default:
                return UserProgressData::CHARACTER_DATA_NAME_KEY;
        }
    }
    OwnedItem() = default;
    // The name goes into the property store rather than a plain field, and both name() and
    // GetDataAsset() read it back from there.
    explicit OwnedItem(const std::string& name) { SetProperty(name, NameKey()); }
    std::string name() { return GetProperty<std::string>(std::string(), NameKey()); }

    // None covers both an item without a name and a name the catalogue does not hold.
    ItemRarity GetRarity() const override {
        const IProgressData* data = GetDataAsset();
        return data ? data->GetRarity() : ItemRarity::None;
    }
    // Returns a borrowed pointer into the catalogue, valid until that entry is removed, replaced
    // or cleared. An item without a stored name gives null before any lookup; a stored value that
    // is not a string makes std::get throw.
    const IProgressData* GetDataAsset() const override {
        const auto* stored = data().TryGetValue(NameKey());
        if (stored == nullptr)
            return nullptr;
        return TheCatalogue().Find(Kind, std::get<std::string>(*stored));
    }
    UpgradeableType GetUpgradeableType() const override { return Kind; }
};

// The inherited constructors give each concrete item the one-string form that Item() in the
// fixture relies on.
class TestCharacter final : public OwnedItem<UpgradeableType::Character> {
    MOORFIELD_GSOBJECT(TestCharacter)
public:
    using OwnedItem::OwnedItem;
};
class TestRepeater final : public OwnedItem<UpgradeableType::Repeater> {
    MOORFIELD_GSOBJECT(TestRepeater)
public:
    using OwnedItem::OwnedItem;
};
class TestCostume final : public OwnedItem<UpgradeableType::Costume> {
    MOORFIELD_GSOBJECT(TestCostume)
public:
    using OwnedItem::OwnedItem;
};

// A business whose answers are fields (not saved).
class TestBusiness final : public OwnedItem<UpgradeableType::Business>, public IPlayerBusiness {
    MOORFIELD_GSOBJECT(TestBusiness)
public:
    using OwnedItem::OwnedItem;

    // The defaults describe a built, self-collecting business with data, one customer and no
    // income, so a test sets just what it wants to differ.
    bool built = true;
    bool autoCollect = true;
    bool hasData = true;
    double current = 0;
    double potential = 0;
    int32_t customers = 1;
    // One list for all four actions below, so a test can check their order as well as their
    // number.
    std::vector<std::string> calls;
    Engine::Event<> inputsChanged;

    bool IsBuilt() override { return built; }
    bool HasAutoCollect() override { return autoCollect; }
    bool HasBusinessData() override { return hasData; }
    double CurrentCashPerSecond() override { return current; }
    double PotentialCashPerSecond() override { return potential; }
    int32_t Customers() override { return customers; }
    // The cast drops the fraction: 2.9 hours is recorded as "skip 2".
    void SkipHours(double hours) override { calls.push_back("skip " + std::to_string(int(hours))); }
    void PerformBreakpointUnlockActions() override { calls.push_back("perform"); }
    void UndoBreakpointUnlockActions() override { calls.push_back("undo"); }
    void ResetProgress() override { calls.push_back("reset"); }
    // Hands the subscription to the caller and keeps no copy. A test raises inputsChanged to act
    // out a change in the business's income.
    std::vector<Engine::Subscription> FollowCashPerSecondInputs(std::function<void()> changed) override {
        std::vector<Engine::Subscription> follows;
        follows.push_back(inputsChanged.Subscribe(std::move(changed)));
        return follows;
    }
};

class PlayerRecordsTest : public ::testing::Test {
protected:
    // The member initialisers have already built both records and the user when this body runs.
    // The player is fetched after Install, so the sources are in place by then.
    PlayerRecordsTest() {
        permanent->contentMode = UserDataContent::Permanent;
        event->contentMode = UserDataContent::TimeLimitedEvent;
        PlayerRecordSources sources;
        // The parameter hides the fixture's own mode field here. Any content other than
        // TimeLimitedEvent, Both included, resolves to the permanent record.
        sources.progress = [this](UserDataContent mode) {
            return mode == UserDataContent::TimeLimitedEvent ? event : permanent;
        };
        // Reads the field at each call, so assigning mode in the middle of a test takes effect at
        // once.
        sources.contentMode = [this] { return mode; };
        sources.gameClockNow = [this] { return clock; };
        sources.dataExists = [](UpgradeableType type, const std::string& name) {
            return TheCatalogue().Find(type, name) != nullptr;
        };
        sources.findData = [](UpgradeableType type, const std::string& name) -> const IProgressData* {
            return TheCatalogue().Find(type, name);
        };
        sources.sendItemChange = [this](const PlayerItemChange& change) { sent.push_back(change); };
        PlayerRecordSources::Install(std::move(sources));
        player = user->userData();
    }
    // The installed callbacks hold this fixture's address, so they are replaced here, while its
    // members still exist. Resetting the catalogue then ends the life of every reference Add
    // returned.
    ~PlayerRecordsTest() override {
        PlayerRecordSources::Install({});
        TheCatalogue() = Catalogue();
    }

    // Makes `record` the current world, as the content switch does.
    void MakeCurrent(const std::shared_ptr<UserProgressData>& record) {
        // The old record must be unsubscribed before the pointer to it is overwritten, or the
        // player would go on following both worlds.
        if (player->currentUserDataProgress)
            player->Unsubscribe(player->currentUserDataProgress);
        player->currentUserDataProgress = record;
        // Set before subscribing, so that a record asking for the content mode from then on sees
        // the new world.
        mode = record->contentMode;
        player->Subscribe(record);
    }

    template <class T>
    static std::shared_ptr<T> Item(const std::string& name) {
        return std::make_shared<T>(name);
    }

    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    UserDataContent mode = UserDataContent::Permanent;
    std::optional<Engine::DateTime> clock;
    // Grows through the whole test; clear it before a step whose own reports are to be counted.
    std::vector<PlayerItemChange> sent;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserData> player;
    // Declared last, so capture begins once the records are built and ends before they are
    // destroyed.
    Engine::Testing::LogCapture log;
};

}  // namespace PlayerTesting
