/*
 * Builds a small world in which the data load can run from start to end inside a test. SetUp
 * resets the modules, registers the counting record types and makes the node that runs routines. A
 * test then fills the bundles with AddContent, loads them with StartBundles and drives the load
 * with RunDataLoad. The fields skip and coreSettings shape the content and must be set before
 * AddContent, while abTestsReady and bootBundles are read live through the conditions. Results are
 * left in stages, bootStateReadyCalls and the static counters.
 */
#pragma once
// The fixture of the data-load tests: a small default-content-like set of
// design data in bundles made by the packer ("data", "eventcommon",
// "eventbalance"), the built-in loot resource, the boot state the load waits
// for (as conditions answered from fields), a player-state service and a
// player service, and a scene object to run the load on.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "boot/ModuleSetUps.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "events/records/EventData.h"
#include "goals/records/SeasonData.h"
#include "support/DataBundles.h"
#include "support/FakeUserDataService.h"
#include "support/FakeUserService.h"

namespace Testing {

// Milestone settings that count what the data load asks of them.
class CountingMilestoneSettings : public EventMilestoneSettings {
public:
    // The counters are static because the instances are created from JSON by type name, so a test
    // holds no pointer to them.
    static int setups;
    static int preloads;
    void Setup() override { ++setups; }
    // The empty handle means that no routine was started; the count is the whole effect.
    Engine::RoutineHandle Preload() override {
        ++preloads;
        return {};
    }
};

// A season that counts the preloads the content switch starts on it.
class CountingSeason : public SeasonData {
public:
    // Counts calls over all instances of the type; in the content below, Season2 is the one asset
    // that uses it.
    static int goalTargets;
    static int activeBusinesses;
    Engine::RoutineHandle PreloadGoalTargetData() override {
        ++goalTargets;
        return {};
    }
    Engine::RoutineHandle PreloadActiveBusinessData() override {
        ++activeBusinesses;
        return {};
    }
};

// What the load showed each frame, stage by stage.
struct StageRecord {
    // The stage text as the data manager gave it; a change in this text is what starts a new
    // record.
    std::string stage;
    // The file total last seen during the stage, which may differ from the one it began with.
    int32_t total = 0;
    // The largest loaded count seen at the end of a frame, kept even if the counter drops again
    // within the stage.
    int32_t highest = 0;
};

class PipelineTest : public ::testing::Test {
protected:
    static constexpr const char* kDataStageText = "Gathering the crew";
    static constexpr const char* kEventStageText = "Setting up the fair";

    void SetUp() override;
    void TearDown() override;

    // Reference JSON of an asset path (bundle-wide search).
    static std::string Ref(const std::string& path) { return R"({"_path":")" + path + R"("})"; }
    static std::string Refs(const std::vector<std::string>& paths);

    // The permanent and event content; `withEvent` adds the event bundles.
    void AddContent(bool withEvent);
    // Packs, starts the asset manager and loads every bundle; the boot state
    // lists them as its bundles to load.
    void StartBundles();
    // What the load waits for, answered from abTestsReady and bootBundles (a
    // generator's bundles are those whose name contains it, loaded when the
    // asset manager has them); onBootStateReady counts into bootStateReadyCalls.
    DataLoadConditions Conditions();
    // Runs LoadDataAsync on the host to its end (bounded), recording the stages.
    bool RunDataLoad(int frames = 500);
    // Steps frames until the condition holds or the frames run out, and returns whether it holds.
    bool StepUntil(const std::function<bool()>& done, int frames = 500);

    Engine::Testing::FrameDriver driver;
    DataBundles bundles;
    // Set to false before the run to hold the load at its wait for the tests; it can be flipped
    // between frames.
    bool abTestsReady = true;
    // Filled by StartBundles from the packed names. A test may change it afterwards to alter what
    // the conditions answer.
    std::vector<std::string> bootBundles;
    int bootStateReadyCalls = 0;
    FakeUserDataService users;
    FakeUserService user;
    Engine::Node* host = nullptr;
    Engine::Component* runner = nullptr;
    std::vector<StageRecord> stages;
    // Compared with the full path, for example "Assets/AssetBundles/Data/Shards/ShardA.asset".
    std::set<std::string> skip;       // asset paths left out of the content
    std::string coreSettings = "{}";  // the core configuration's JSON
};

// --- implementation -------------------------------------------------------------

inline int CountingMilestoneSettings::setups = 0;
// These definitions are inline because the header may be included by several test sources of one
// program, which would otherwise define the same symbol more than once.
inline int CountingMilestoneSettings::preloads = 0;
inline int CountingSeason::goalTargets = 0;
inline int CountingSeason::activeBusinesses = 0;

namespace PipelineDetail {
// An otherwise empty component: it gives the node something concrete to start routines on.
class Host : public Engine::Component {};
}  // namespace PipelineDetail

// Joins the references into a JSON array. The opening bracket makes the length 1, so the first
// path gets no comma and the later ones do: two paths give [ref,ref], and an empty list gives [].
inline std::string PipelineTest::Refs(const std::vector<std::string>& paths) {
    std::string out = "[";
    for (const auto& path : paths)
        out += (out.size() > 1 ? "," : "") + Ref(path);
    return out + "]";
}

inline void PipelineTest::SetUp() {
    // The steps run here as well as in TearDown, so a test does not depend on an earlier one
    // having cleaned up.
    ResetQueue::RunResetSteps();
    SetUpModules();
    // Registered under its own name with the base type beside it, so that content naming
    // "CountingMilestoneSettings" yields the counting class where the base settings are expected.
    Engine::Fields::Register<CountingMilestoneSettings, EventMilestoneSettings>("CountingMilestoneSettings",
                                                                                {});
    Engine::Fields::Register<CountingSeason, SeasonData>("CountingSeason", {});
    // Static counters outlive the fixture object, so without this a test would see the calls of
    // the tests before it.
    CountingSeason::goalTargets = 0;
    CountingSeason::activeBusinesses = 0;
    CountingMilestoneSettings::setups = 0;
    CountingMilestoneSettings::preloads = 0;
    host = Engine::Node::Create("Preloader");
    runner = host->AddComponent<PipelineDetail::Host>();
    // The loot settings are written as a plain file below the resources path instead of going into
    // a bundle. The $type entry carries the record type that the add calls pass as an argument for
    // bundled assets.
    Engine::Files::WriteAtomic(Engine::Application::resourcesPath() + "/Data/Settings/LootSettings.json",
                               R"({"$type":"LootConfigurationSettings"})");
}

inline void PipelineTest::TearDown() {
    ResetQueue::RunResetSteps();
}

inline void PipelineTest::AddContent(bool withEvent) {
    // Leaves out just the asset itself. References to it stay in the lists, so skipping Bo.asset
    // gives a character list that points at an asset no bundle holds, which is how a test can
    // produce a missing asset.
    auto add = [this](const std::string& bundle, const std::string& path, const std::string& type,
                      const std::string& json) {
        if (!skip.count(path))
            bundles.Add(bundle, path, type, json);
    };
    const std::string data = "Assets/AssetBundles/Data/";
    // The stage texts come from the fixture's constants, so a test can compare recorded stages
    // with the same constants.
    add("data", data + "Settings/UILocalizationSettings.asset", "UILocalizationSettings",
        std::string(R"({"_loadingDatas":{"_text":")") + kDataStageText + R"("},"_loadingEvents":{"_text":")" +
            kEventStageText + R"("}})");
    // Each of these records is an empty object, so its fields keep their defaults; the assets only
    // have to exist under the right name and type.
    const std::pair<const char*, const char*> settings[] = {
        {"MapSettings.asset", "MapConfigurationData"},
        {"DefaultAdBonus.asset", "AdBonusData"},
        {"PromoSettings.asset", "PromoConfigurationData"},
        {"GlobalPromoConfigurationData.asset", "GlobalPromoConfigurationData"},
        {"StoreSettings.asset", "StoreConfigurationData"},
        {"PurchaseSettings.asset", "PurchaseConfigurationData"},
        {"NotificationSettings.asset", "NotificationConfigurationData"},
        {"BossSettings.asset", "BossConfigurationData"},
        {"AudioSettings.asset", "AudioConfigurationData"},
        {"AdMediationSettings.asset", "AdMediationConfigurationData"},
        {"OfferwallSettings.asset", "OfferwallConfigurationData"},
        {"DeeplinkConfigurationData.asset", "DeeplinkConfigurationData"},
        {"ShareSettings.asset", "ShareConfigurationData"},
        {"FacebookFriendsSettings.asset", "FacebookFriendsConfigurationData"},
        {"LeaderboardConfigurationData.asset", "LeaderboardConfigurationData"},
        {"Main.asset", "Economy"},
    };
    for (const auto& [name, type] : settings)
        add("data", data + "Settings/" + name, type, "{}");
    // Kept out of the table because its JSON comes from the test through coreSettings.
    add("data", data + "Settings/CoreSettings.asset", "CoreConfigurationData", coreSettings);

    const std::string characters = data + "Characters/";
    // The characters differ on purpose in shape: Ava refers to two costumes, Bo to one, and Rex is
    // a repeater without any. Costumes other than Ava's hat carry no _dataName.
    add("data", characters + "Ava.asset", "CharacterData",
        R"({"_cardType":"ava","_dataName":"Ava","_costumes":)" +
            Refs({characters + "AvaHat.asset", characters + "AvaCoat.asset"}) + "}");
    add("data", characters + "Bo.asset", "CharacterData",
        R"({"_cardType":"bo","_dataName":"Bo","_costumes":)" + Refs({characters + "BoHat.asset"}) + "}");
    add("data", characters + "Rex.asset", "RepeaterData", R"({"_cardType":"rex","_dataName":"Rex"})");
    add("data", characters + "AvaHat.asset", "CostumeData",
        R"({"_cardType":"ava_hat","_dataName":"Ava Hat"})");
    add("data", characters + "AvaCoat.asset", "CostumeData", R"({"_cardType":"ava_coat"})");
    add("data", characters + "BoHat.asset", "CostumeData", R"({"_cardType":"bo_hat"})");
    // The list mixes two record types, CharacterData and RepeaterData, behind the same kind of
    // reference.
    add("data", data + "Lists/CharacterDataList.asset", "CharacterAssetReferenceDataList",
        R"({"_dataList":)" +
            Refs({characters + "Ava.asset", characters + "Bo.asset", characters + "Rex.asset"}) + "}");

    const std::string businesses = data + "Businesses/";
    add("data", businesses + "Diner.asset", "BusinessData",
        R"({"_cardType":"diner","_dataName":"Diner","_associatedCharactersAssetReference":)" +
            Refs({characters + "Ava.asset"}) + "}");
    // Unlike the diner, the garage names no associated characters, which covers the case of the
    // absent field.
    add("data", businesses + "Garage.asset", "BusinessData",
        R"({"_cardType":"garage","_dataName":"Garage"})");
    add("data", data + "Lists/BusinessDataList.asset", "BusinessAssetReferenceDataList",
        R"({"_dataList":)" + Refs({businesses + "Diner.asset", businesses + "Garage.asset"}) + "}");

    add("data", data + "Seasons/Season1.asset", "SeasonData", "{}");
    // Only the second season counts its preloads, so the counters stay at zero if just the first
    // season is preloaded.
    add("data", data + "Seasons/Season2.asset", "CountingSeason", "{}");
    add("data", data + "Lists/SeasonDataList.asset", "SeasonAssetReferenceDataList",
        R"({"_dataList":)" + Refs({data + "Seasons/Season1.asset", data + "Seasons/Season2.asset"}) + "}");
    add("data", data + "Shards/ShardA.asset", "ShardData", R"({"_shardType":"shard_a"})");
    add("data", data + "Shards/ShardB.asset", "ShardData", R"({"_shardType":"shard_b"})");
    add("data", data + "Lists/ShardDataList.asset", "ShardsAssetReferenceDataList",
        R"({"_dataList":)" + Refs({data + "Shards/ShardA.asset", data + "Shards/ShardB.asset"}) + "}");
    // Without the event neither the "eventcommon" nor the "eventbalance" bundle gets any asset
    // from here.
    if (!withEvent)
        return;

    const std::string common = "Assets/AssetBundles/Events/Common/";
    const std::string fair = "Assets/AssetBundles/Events/Fair/";
    // The root of the event content. It lies in "eventcommon" but refers to an asset in
    // "eventbalance", so following the reference needs both bundles.
    add("eventcommon", common + "EventManager.asset", "EventManagerData",
        R"({"_event":)" + Ref(fair + "Fair.asset") + "}");
    add("eventcommon", common + "EventCommonSettings.asset", "EventCommonData", "{}");
    // The event's index pairs: its first character dressed by the skin's first
    // character skin; its first business with that character at its first slot.
    add("eventbalance", fair + "Fair.asset", "ScheduledEventData",
        R"({"_balance":)" + Ref(fair + "FairBalance.asset") + R"(,"_skin":)" + Ref(fair + "FairSkin.asset") +
            R"(,"_rewards":)" + Ref(fair + "FairMilestones.asset") +
            R"(,"_mappings":{"characters":[{"balance":0,"skin":0}],)" +
            R"("businesses":[{"business":{"balance":0,"skin":0},"characters":[0,-1]}]}})");
    // The balance record is the hub: economy, seasons, promos, ad bonus, businesses and characters
    // are all reached through its references.
    add("eventbalance", fair + "FairBalance.asset", "EventBalanceData",
        R"({"_economy":)" + Ref(fair + "FairEconomy.asset") + R"(,"_seasons":)" +
            Ref(fair + "FairSeasons.asset") + R"(,"_promoConfiguration":)" + Ref(fair + "FairPromo.asset") +
            R"(,"_globalPromoConfiguration":)" + Ref(fair + "FairGlobalPromo.asset") + R"(,"_adBonusData":)" +
            Ref(fair + "FairAdBonus.asset") + R"(,"_businesses":)" + Ref(fair + "FairBusinesses.asset") +
            R"(,"_characters":)" + Ref(fair + "FairCharacters.asset") + "}");
    add("eventbalance", fair + "FairSkin.asset", "EventSkin",
        R"({"_characterSkinData":)" + Refs({fair + "FairAvaSkin.asset"}) + "}");
    // Reached through the event's _rewards reference, so Setup and Preload on the event's
    // milestones land in the static counters.
    add("eventbalance", fair + "FairMilestones.asset", "CountingMilestoneSettings", "{}");
    add("eventbalance", fair + "FairEconomy.asset", "Economy", "{}");
    add("eventbalance", fair + "FairPromo.asset", "PromoConfigurationData", "{}");
    add("eventbalance", fair + "FairGlobalPromo.asset", "GlobalPromoConfigurationData", "{}");
    add("eventbalance", fair + "FairAdBonus.asset", "AdBonusData", "{}");
    add("eventbalance", fair + "FairSeason.asset", "SeasonData", "{}");
    add("eventbalance", fair + "FairSeasons.asset", "SeasonAssetReferenceDataList",
        R"({"_dataList":)" + Refs({fair + "FairSeason.asset"}) + "}");
    add("eventbalance", fair + "FairAva.asset", "CharacterData",
        R"({"_cardType":"fair_ava","_dataName":"Ava","_costumes":)" + Refs({fair + "FairAvaHat.asset"}) +
            "}");
    // Repeats the card type "ava_hat" of the permanent costume under another path, as the event's
    // diner below does with "diner". Look-ups by card type can therefore meet both sets, while
    // fair_ava is the event's own.
    add("eventbalance", fair + "FairAvaHat.asset", "CostumeData", R"({"_cardType":"ava_hat"})");
    add("eventbalance", fair + "FairAvaSkin.asset", "CharacterSkinData", "{}");
    add("eventbalance", fair + "FairDiner.asset", "BusinessData",
        R"({"_cardType":"diner","_dataName":"Diner"})");
    add("eventbalance", fair + "FairCharacters.asset", "CharacterAssetReferenceDataList",
        R"({"_dataList":)" + Refs({fair + "FairAva.asset"}) + "}");
    add("eventbalance", fair + "FairBusinesses.asset", "BusinessAssetReferenceDataList",
        R"({"_dataList":)" + Refs({fair + "FairDiner.asset"}) + "}");
}

// A failed ASSERT returns from this function only, not from the test that called it. A caller that
// must stop there has to check for a fatal failure itself.
inline void PipelineTest::StartBundles() {
    ASSERT_TRUE(bundles.Start(driver));
    ASSERT_TRUE(bundles.LoadAll(driver));
    // Taken after loading, so the boot list names the packed bundles, event bundles included if
    // they were added.
    bootBundles = bundles.names();
}

// The lambdas capture the fixture and read its fields at each call, so changes made between frames
// take effect at once. The conditions must not be used after the fixture is gone.
inline DataLoadConditions PipelineTest::Conditions() {
    DataLoadConditions conditions;
    conditions.abTestsSettled = [this] { return abTestsReady; };
    conditions.generatorLoaded = [this](const std::string& generator) {
        // Matching is by substring: "event" covers both "eventcommon" and "eventbalance", and one
        // of them not yet loaded is enough for false. A generator that matches no name counts as
        // loaded.
        for (const std::string& name : bootBundles)
            if (name.find(generator) != std::string::npos &&
                !Moorfield::Services::AssetManagement::AssetManager::Instance().IsBundleLoaded(name))
                return false;
        return true;
    };
    conditions.bundlesToLoad = [this] { return bootBundles; };
    conditions.onBootStateReady = [this] { ++bootStateReadyCalls; };
    return conditions;
}

// The condition is tested before each step and once more at the end, so it must bear repeated
// calls. With frames at 0 nothing is stepped and the current state is returned.
inline bool PipelineTest::StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i)
        driver.Step();
    return done();
}

// Returns false if the load is still unfinished after the given number of frames. The stages are
// not cleared first, so a second run in one test adds to the records of the first.
inline bool PipelineTest::RunDataLoad(int frames) {
    DataManager* data = DataManager::instance();
    Engine::RoutineHandle load = runner->StartRoutine(data->LoadDataAsync(Conditions()));
    auto record = [&] {
        // Only the last record is compared, so a stage that comes back after another one gets a
        // second record, which keeps the order of the stages visible.
        if (stages.empty() || stages.back().stage != data->loadStage())
            stages.push_back({data->loadStage(), data->totalFilesLoading(), data->currentFilesLoaded()});
        StageRecord& current = stages.back();
        // The total follows the latest value while the highest only grows: loaded counts of 0, 2
        // and 1 within a stage leave a highest of 2.
        current.total = data->totalFilesLoading();
        current.highest = std::max(current.highest, data->currentFilesLoaded());
    };
    // Records once before the first step, so what the manager shows right after the start of the
    // routine is not lost.
    record();
    for (int i = 0; i < frames && !load.IsDone(); ++i) {
        driver.Step();
        record();
    }
    return load.IsDone();
}

}  // namespace Testing
