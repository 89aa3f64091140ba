/*
 * Runs the DataManager's load from start to end on bundles built by the fixture and checks the
 * data, progress counts and log entries it leaves. A test adds content with AddContent, where true
 * includes the event side, then calls StartBundles and drives the load, either through RunDataLoad
 * or by starting LoadDataAsync itself and stepping it. Tests that change settings or leave assets
 * out do so before AddContent, and log captures are opened before the load they watch. The results
 * are read from the shared DataManager instance, which a reset replaces.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/AdBonusData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/PromoConfigurationData.h"
#include "economy/EconomyContent.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/testing/LogCapture.h"
#include "events/records/EventData.h"
#include "goals/records/SeasonData.h"
#include "platform/DeeplinkData.h"
#include "rewards/LootData.h"
#include "tests/data/PipelineFixture.h"

namespace pipeline_load_test {

namespace {

using Engine::LogType;
using Testing::PipelineTest;

TEST_F(PipelineTest, StagesRunInOrderAndCountTheirSteps) {
    AddContent(false);
    StartBundles();
    DataManager* data = DataManager::instance();
    // Before a load the stage text is empty and the total is 0, so code that shows progress has to
    // cope with a total of zero.
    EXPECT_EQ(data->loadStage(), "");
    EXPECT_EQ(data->totalFilesLoading(), 0);
    // With the boot state ready, the first step of the load starts the text stage.
    ASSERT_TRUE(RunDataLoad());
    // Without event content there are two stages, the text stage and the data stage; an event
    // stage would be a third.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].stage, "Knock Knock...");
    EXPECT_EQ(stages[0].total, 1);
    EXPECT_LE(stages[0].highest, 1);
    EXPECT_EQ(stages[1].stage, kDataStageText);
    // Every step counts once at its end, the three lists once more.
    EXPECT_EQ(data->totalFilesLoading(), 21);
    // 21 steps plus 3 lists make 24, so the loaded count ends above the total of 21. A progress
    // share worked out from the two can pass 1 and needs a cap.
    EXPECT_EQ(data->currentFilesLoaded(), 24);
    EXPECT_TRUE(data->isLocalizationInitialized());
    EXPECT_TRUE(data->allDataLoaded());
    // Loaded and initialized are separate states: the load alone sets only the first.
    EXPECT_FALSE(data->isInitialized());
}

TEST_F(PipelineTest, TheEventStageFollowsTheDataStage) {
    AddContent(true);
    StartBundles();
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[1].stage, kDataStageText);
    EXPECT_EQ(stages[1].total, 21);
    EXPECT_EQ(stages[2].stage, kEventStageText);
    // The counters start again with each stage, so after the event stage they show its 3 steps and
    // not the 21 of the data stage. The loaded count again ends three above the total.
    EXPECT_EQ(data->totalFilesLoading(), 3);
    EXPECT_EQ(data->currentFilesLoaded(), 6);
    EXPECT_TRUE(data->allDataLoaded());
}

TEST_F(PipelineTest, PermanentContentIsLoadedIndexedAndSkinned) {
    AddContent(false);
    StartBundles();
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();

    ASSERT_EQ(data->allPermanentCharactersData().size(), 3u);
    EXPECT_EQ(data->allPermanentCharactersData()[0]->GetLegacyCardType(), "ava");
    ASSERT_EQ(data->allPermanentCostumesData().size(), 3u);
    EXPECT_EQ(data->allPermanentCostumesData()[1]->GetLegacyCardType(), "ava_coat");
    ASSERT_EQ(data->allPermanentBusinessesData().size(), 2u);
    for (const auto& business : data->allPermanentBusinessesData())
        EXPECT_EQ(business->CollectionMode, UserDataContent::Permanent);
    EXPECT_EQ(data->allShardDatas().size(), 2u);
    EXPECT_EQ(data->allPermanentSeasonsData.size(), 2u);
    ASSERT_NE(data->permanentAdBonusData, nullptr);
    EXPECT_EQ(data->permanentAdBonusData->contentMode, UserDataContent::Permanent);
    EXPECT_NE(data->permanentEconomy, nullptr);
    EXPECT_NE(LoadedLootConfiguration(*data), nullptr);
    EXPECT_NE(data->coreConfigurationData(), nullptr);
    EXPECT_NE(data->leaderboardConfigurationData, nullptr);
    EXPECT_NE(Features::Deeplink::LoadedDeeplinkConfiguration(*data), nullptr);

    // Characters, costumes and businesses are their own skins.
    const auto& ava = data->allPermanentCharactersData()[0];
    // The skin is an ICharacterSkin, so the character is cast to that base before the comparison;
    // both sides then point to the same part of the same object.
    EXPECT_EQ(EconomyContent::GetSkin(*data, ava).get(), static_cast<ICharacterSkin*>(ava.get()));
    const auto diner = data->allPermanentBusinessesData()[0];
    const auto* associated = data->GetAssociatedCharacters(diner.get());
    // A null result and an empty list are different answers, so the pointer is checked before the
    // size.
    ASSERT_NE(associated, nullptr);
    ASSERT_EQ(associated->size(), 1u);
    EXPECT_EQ((*associated)[0]->GetLegacyCardType(), "ava");
    // A loaded business without characters still has a list, an empty one, which is why the result
    // can be used without a null check here.
    EXPECT_EQ(data->GetAssociatedCharacters(data->allPermanentBusinessesData()[1].get())->size(), 0u);
}

// Two data loads on one instance, side by side, would each add every list's
// entries: the second start is refused.
TEST_F(PipelineTest, ASecondDataLoadOnTheSameInstanceIsRefusedAndLoadsNothing) {
    AddContent(false);
    StartBundles();
    DataManager* data = DataManager::instance();
    Engine::Testing::LogCapture log;
    // Only starts the first load. It is still under way when the second is started on the same
    // instance.
    Engine::RoutineHandle first = runner->StartRoutine(data->LoadDataAsync(Conditions()));
    ASSERT_TRUE(RunDataLoad());  // the second start, while the first runs
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "started again"));
    // The refusal must not harm the load already running: it still reaches its end.
    ASSERT_TRUE(StepUntil([&] { return first.IsDone(); }));
    EXPECT_TRUE(data->allDataLoaded());
    // These are the counts of a single load. If both had filled the lists, there would be 6
    // characters, 6 costumes and 4 businesses.
    EXPECT_EQ(data->allPermanentCharactersData().size(), 3u);
    EXPECT_EQ(data->allPermanentCostumesData().size(), 3u);
    EXPECT_EQ(data->allPermanentBusinessesData().size(), 2u);
    EXPECT_EQ(data->allShardDatas().size(), 2u);
    EXPECT_EQ(data->allPermanentSeasonsData.size(), 2u);
}

TEST_F(PipelineTest, TheEventChainFillsTheEventSide) {
    AddContent(true);
    StartBundles();
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();

    ASSERT_NE(data->scheduledEventData, nullptr);
    EXPECT_EQ(data->scheduledEventData->eventID(), "Fair");
    EXPECT_NE(data->eventBalance, nullptr);
    EXPECT_NE(data->eventSkin, nullptr);
    EXPECT_NE(data->eventCommonData, nullptr);
    EXPECT_NE(data->eventEconomy, nullptr);
    // The event has an economy of its own, not a second pointer to the permanent one.
    EXPECT_NE(data->eventEconomy, data->permanentEconomy);
    EXPECT_EQ(data->allEventSeasonsData.size(), 1u);
    EXPECT_NE(data->eventPromoConfigurationData, nullptr);
    EXPECT_NE(data->eventGlobalPromoConfigurationData, nullptr);
    ASSERT_NE(data->eventAdBonusData, nullptr);
    EXPECT_EQ(data->eventAdBonusData->contentMode, UserDataContent::TimeLimitedEvent);
    // The counters belong to the class and not to one object, so a value of 1 also relies on their
    // being zero when the test starts.
    EXPECT_EQ(Testing::CountingMilestoneSettings::setups, 1);
    EXPECT_EQ(Testing::CountingMilestoneSettings::preloads, 1);

    ASSERT_EQ(data->allEventCharactersData().size(), 1u);
    ASSERT_EQ(data->allEventCostumesData().size(), 1u);
    ASSERT_EQ(data->allEventBusinessesData().size(), 1u);
    EXPECT_EQ(data->allEventBusinessesData()[0]->CollectionMode, UserDataContent::TimeLimitedEvent);

    // Event data gets the skins of the event's mappings, not itself.
    const auto& fairAva = data->allEventCharactersData()[0];
    // Permanent characters are their own skins. Here the skin must exist and be another object, so
    // both null and the character itself would be wrong.
    auto skin = EconomyContent::GetSkin(*data, fairAva);
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin.get(), static_cast<ICharacterSkin*>(fairAva.get()));
    const auto* associated = data->GetAssociatedCharacters(data->allEventBusinessesData()[0].get());
    ASSERT_NE(associated, nullptr);
    ASSERT_EQ(associated->size(), 1u);
    // The link leads to the event's own character object; a permanent character would fail this
    // comparison.
    EXPECT_EQ((*associated)[0], fairAva);
}

TEST_F(PipelineTest, ContentWithoutEventBundlesLoadsWithEmptyEventLists) {
    AddContent(false);
    StartBundles();
    // Opened before the load, so the zero errors expected below cover all of it: missing event
    // content is a normal case and not a failure.
    Engine::Testing::LogCapture logs;
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();
    EXPECT_TRUE(data->allDataLoaded());
    EXPECT_EQ(data->loadStage(), kDataStageText);
    EXPECT_EQ(data->eventManagerData, nullptr);
    EXPECT_EQ(data->scheduledEventData, nullptr);
    EXPECT_TRUE(data->allEventBusinessesData().empty());
    EXPECT_TRUE(data->allEventCharactersData().empty());
    EXPECT_TRUE(data->allEventCostumesData().empty());
    EXPECT_EQ(logs.Count(LogType::Error), 0u);

    // Switches the user to the event. The accessors that depend on the current content now answer
    // from the empty event side and do not fall back to the permanent data, although that is
    // loaded.
    users.content = UserDataContent::TimeLimitedEvent;
    EXPECT_TRUE(data->allBusinessDatas().empty());
    EXPECT_EQ(data->economy(), nullptr);
    EXPECT_EQ(data->eventMilestoneSettings(), nullptr);
}

TEST_F(PipelineTest, OnlyTheBalanceBundleGoesOnAndReportsTheMissingManager) {
    AddContent(true);
    StartBundles();
    // The boot lists the event bundles, but only the balance bundle is loaded.
    Moorfield::Services::AssetManagement::AssetManager::Instance().UnloadBundleAssets("eventcommon", true);
    Engine::Testing::LogCapture logs;
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();
    // The failure is reported in the log and goes no further: the manager stays null, the event
    // stage never begins and the load still finishes.
    EXPECT_TRUE(
        logs.Contains(LogType::Error,
                      "DataManager.LoadDataAndServicesAsync: Failed to load event manager data. Exception="));
    EXPECT_EQ(data->eventManagerData, nullptr);
    EXPECT_EQ(data->loadStage(), kDataStageText);
    EXPECT_TRUE(data->allDataLoaded());
}

TEST_F(PipelineTest, TheLoadWaitsForTheBootStateItNeeds) {
    AddContent(true);
    StartBundles();
    // Holds back one part of the boot state, so the load has to wait before its first stage.
    abTestsReady = false;
    auto& assets = Moorfield::Services::AssetManagement::AssetManager::Instance();
    // With both event bundles gone, the load later meets a second wait, the one for an event
    // bundle.
    for (const char* name : {"eventcommon", "eventbalance"})
        assets.UnloadBundleAssets(name, true);
    DataManager* data = DataManager::instance();
    DataLoadConditions conditions = Conditions();
    // What the load had done when it told the boot its state was ready.
    std::optional<std::pair<std::string, bool>> atReady;
    // The callback runs inside the load, so it can record the state at that very moment; reading
    // it after the steps would be too late. It takes the place of any callback already in the
    // conditions and therefore raises the counter itself.
    conditions.onBootStateReady = [&] {
        ++bootStateReadyCalls;
        atReady = std::pair{data->loadStage(), data->isLocalizationInitialized()};
    };
    Engine::RoutineHandle load = runner->StartRoutine(data->LoadDataAsync(conditions));
    driver.Step(5);
    // Five steps with the A/B tests not ready leave the load untouched: no stage has begun and the
    // boot has not been told.
    EXPECT_EQ(data->loadStage(), "");
    EXPECT_EQ(bootStateReadyCalls, 0);
    abTestsReady = true;
    driver.Step(5);
    EXPECT_EQ(bootStateReadyCalls, 1);
    // The pair holds no stage text and no localization, which proves that the call came before any
    // loading. An unset optional, meaning no call at all, would fail here as well.
    EXPECT_EQ(atReady, (std::pair<std::string, bool>{"", false})) << "told before the first stage";
    // Past the text stage, at the event bundle check.
    EXPECT_TRUE(data->isLocalizationInitialized());
    // A total of 1 belongs to the text stage. The data stage would show 21, so it has not begun.
    EXPECT_EQ(data->totalFilesLoading(), 1);
    // More steps alone do not end the wait; it takes a bundle.
    driver.Step(5);
    EXPECT_FALSE(data->allDataLoaded());
    EXPECT_EQ(data->totalFilesLoading(), 1);
    // One event bundle is enough to go on.
    ASSERT_TRUE(bundles.Load(driver, "eventcommon"));
    EXPECT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_NE(data->eventManagerData, nullptr);
    EXPECT_TRUE(data->allDataLoaded());
    // The second wait and the rest of the load do not repeat the call.
    EXPECT_EQ(bootStateReadyCalls, 1);
}

// A load given nothing to wait for (no boot) expects no event bundle and goes
// through with what is loaded.
TEST_F(PipelineTest, WithoutConditionsTheLoadWaitsForNothing) {
    AddContent(true);
    StartBundles();
    auto& assets = Moorfield::Services::AssetManagement::AssetManager::Instance();
    for (const char* name : {"eventcommon", "eventbalance"})
        assets.UnloadBundleAssets(name, true);
    DataManager* data = DataManager::instance();
    // Called without arguments, so the default conditions apply. The event bundles are unloaded
    // just as in the test before, yet nothing holds the load back.
    Engine::RoutineHandle load = runner->StartRoutine(data->LoadDataAsync());
    ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_TRUE(data->allDataLoaded());
    EXPECT_EQ(data->eventManagerData, nullptr);
    EXPECT_EQ(data->allPermanentCharactersData().size(), 3u);
}

// The number formatting shows the loaded configuration's denominations from
// the moment the load has it, and a reset takes them back.
TEST_F(PipelineTest, TheLoadHandsItsDenominationsToTheFormattingUntilAReset) {
    // The first denomination has an empty symbol for plain numbers and the second has "k" for
    // thousands. So 12345 becomes 12.345 thousand and is shown as "12.34k".
    coreSettings = R"({"_denominations":[{"_shortForm":{"_text":""}},{"_shortForm":{"_text":"k"}}]})";
    AddContent(false);
    StartBundles();
    // Clears what an earlier test may have left, so the denominations found afterwards can only
    // come from this load.
    FormattingUtilities::SetDenominations(nullptr);
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();
    // Compares addresses: the formatting uses the manager's own configuration object and not a
    // copy. That is why a reset has to take it back.
    EXPECT_EQ(FormattingUtilities::denominations().get(), data->coreConfigurationData());
    EXPECT_EQ(FormattingUtilities::FormatDoubles(12345, true), "12.34k");
    ResetQueue::RunResetSteps();
    EXPECT_EQ(FormattingUtilities::denominations(), nullptr);
    // Without denominations, asking for a symbol throws instead of quietly returning an empty one,
    // so formatting large numbers needs a finished load.
    EXPECT_THROW(FormattingUtilities::GetSymbol(12345, true), std::logic_error);
}

TEST_F(PipelineTest, MissingAssetsAreLoggedAndTheLoadStillEnds) {
    const std::string data = "Assets/AssetBundles/Data/";
    // Covers two cases: a settings asset that is loaded by its name, and one entry in the list of
    // characters.
    skip = {data + "Settings/PromoSettings.asset", data + "Characters/Bo.asset"};
    AddContent(false);
    StartBundles();
    Engine::Testing::LogCapture logs;
    ASSERT_TRUE(RunDataLoad());
    DataManager* manager = DataManager::instance();
    EXPECT_TRUE(manager->allDataLoaded());
    // The same count as in a complete load: a step counts when it ends, whether or not its asset
    // was found, so progress does not stall on a missing one.
    EXPECT_EQ(manager->currentFilesLoaded(), 24);
    EXPECT_EQ(manager->permanentPromoConfigurationData, nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Error, "\"PromoSettings.asset\" was not found"));
    // The stale entry is left out, named, and the others are there.
    ASSERT_EQ(manager->allPermanentCharactersData().size(), 2u);
    EXPECT_EQ(manager->allPermanentCharactersData()[1]->GetLegacyCardType(), "rex");
    EXPECT_TRUE(logs.Contains(LogType::Error, data + "Characters/Bo.asset"));
    // One costume fewer than in a complete load, although only a character was left out: the
    // costume list shrinks along with it.
    EXPECT_EQ(manager->allPermanentCostumesData().size(), 2u);
}

TEST_F(PipelineTest, DialogsAreFoundByTheFileNameOfTheirPath) {
    // Four entries: two with the same file name in different folders, one with an empty path and
    // one ordinary dialog.
    coreSettings =
        R"({"_dialogConfigurationData":{"_assetReferenceDialogs":[)"
        R"({"_path":"Assets/UI/Dialogs/BasicDialog.prefab"},{"_path":""},)"
        R"({"_path":"Assets/UI/Dialogs/ShopDialog.prefab"},{"_path":"Other/BasicDialog.prefab"}]}})";
    AddContent(false);
    StartBundles();
    Engine::Testing::LogCapture logs;
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();
    // The key is the file name without folder and extension, so
    // "Assets/UI/Dialogs/BasicDialog.prefab" is found as "BasicDialog".
    auto basic = data->GetDialogAssetReference("BasicDialog");
    ASSERT_NE(basic, nullptr);
    // The first of two dialogs of one name is kept, and the second is named in the log.
    EXPECT_EQ(basic->path(), "Assets/UI/Dialogs/BasicDialog.prefab");
    EXPECT_TRUE(logs.Contains(LogType::Error, "two dialogs are named \"BasicDialog\""));
    ASSERT_NE(data->GetDialogAssetReference("ShopDialog"), nullptr);
    EXPECT_EQ(data->GetDialogAssetReference("ShopDialog.prefab"), nullptr);
    // The entry with the empty path must not become a dialog with an empty name.
    EXPECT_EQ(data->GetDialogAssetReference(""), nullptr);
    // A name that is not listed has to be accepted: the call returns without throwing.
    data->UnloadDialogAssetReference("Missing");
    EXPECT_EQ(data->currentFilesLoaded(), 24);
}

TEST_F(PipelineTest, AResetGivesAFreshInstanceRegisteredAgain) {
    AddContent(false);
    StartBundles();
    ASSERT_TRUE(RunDataLoad());
    DataManager* first = DataManager::instance();
    EXPECT_TRUE(first->allDataLoaded());
    ResetQueue::RunResetSteps();
    // Running the steps also removes them. This has to be checked before instance() is called
    // again, since that call registers a new step.
    EXPECT_EQ(ResetQueue::ResetStepsCount(), 0);
    DataManager* fresh = DataManager::instance();
    // Creating the fresh instance has registered its own reset step, so the next reset will reach
    // it too.
    EXPECT_EQ(ResetQueue::ResetStepsCount(), 1);
    EXPECT_FALSE(fresh->allDataLoaded());
    EXPECT_FALSE(fresh->isInitialized());
    EXPECT_FALSE(fresh->isLocalizationInitialized());
    EXPECT_EQ(fresh->loadStage(), "");
    // Nothing is carried over from the first instance: its flags, stage text and lists all start
    // again, and pointers taken from it before the reset do not lead to the new data.
    EXPECT_TRUE(fresh->allPermanentCharactersData().empty());
}

}  // namespace

}  // namespace pipeline_load_test
