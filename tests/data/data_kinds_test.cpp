// The table of design-data kinds the data load reads for the modules above
// it, and the load of a registered kind into its slot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/ModuleSetUps.h"
#include "data/DataKinds.h"
#include "data/DataManager.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeDataManager.h"
#include "tests/data/PipelineFixture.h"

namespace data_kinds_test {

namespace {

using Testing::PipelineTest;

class TestTuning : public Engine::Asset {};

// Registers kinds for one test and takes them out again, so the other tests
// see the game's table only.
class ScopedKinds {
public:
    void Add(DataKind kind) {
        slots.push_back(kind.slot);
        DataKinds::Register(std::move(kind));
    }
    ~ScopedKinds() {
        for (const std::string& slot : slots)
            DataKinds::Unregister(slot);
    }
    std::vector<std::string> slots;
};

DataKind Kind(const std::string& slot, int place) {
    DataKind kind;
    kind.slot = slot;
    kind.typeName = "TestTuning";
    kind.assetName = slot + ".asset";
    kind.place = place;
    return kind;
}

std::vector<std::string> SlotsOf(const std::vector<DataKind>& kinds, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const DataKind& kind : kinds)
        for (const std::string& slot : wanted)
            if (kind.slot == slot)
                out.push_back(slot);
    return out;
}

TEST(DataKindsTest, KindsComeByPlaceAndInRegistrationOrderAtTheSamePlace) {
    ScopedKinds kinds;
    kinds.Add(Kind("TestLate", 300));
    kinds.Add(Kind("TestEarly", 5));
    kinds.Add(Kind("TestLateToo", 300));
    EXPECT_EQ(SlotsOf(DataKinds::All(), {"TestLate", "TestEarly", "TestLateToo"}),
              (std::vector<std::string>{"TestEarly", "TestLate", "TestLateToo"}));
}

TEST(DataKindsTest, ASecondKindForASlotIsRefusedAndTheFirstKept) {
    ScopedKinds kinds;
    kinds.Add(Kind("TestTuning", 15));
    Engine::Testing::LogCapture log;
    DataKinds::Register(Kind("TestTuning", 15));  // the same again: nothing to say
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    DataKind other = Kind("TestTuning", 15);
    other.assetName = "Other.asset";
    DataKinds::Register(other);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"TestTuning\" already has a kind"));
    int found = 0;
    for (const DataKind& kind : DataKinds::All())
        if (kind.slot == "TestTuning") {
            ++found;
            EXPECT_EQ(kind.assetName, "TestTuning.asset");
        }
    EXPECT_EQ(found, 1);
}

// A kind's asset lands in its slot and its follow-up runs on it; a kind whose
// asset is missing leaves its slot empty, skips its follow-up, is named in the
// log, and still counts as a step of the data stage.
TEST_F(PipelineTest, ARegisteredKindIsLoadedIntoItsSlotAndAMissingOneLeavesItEmpty) {
    Engine::Fields::Register<TestTuning, Engine::Asset>("TestTuning", {});
    ScopedKinds kinds;
    std::vector<std::shared_ptr<Engine::Asset>> followedUp;
    DataKind present = Kind("TestTuning", 15);
    present.onLoaded = [&followedUp](std::shared_ptr<Engine::Asset> asset) -> Engine::Routine {
        followedUp.push_back(asset);
        co_return;
    };
    kinds.Add(present);
    DataKind missing = Kind("TestMissingTuning", 215);
    missing.onLoaded = [&followedUp](std::shared_ptr<Engine::Asset> asset) -> Engine::Routine {
        followedUp.push_back(asset);
        co_return;
    };
    kinds.Add(missing);

    AddContent(false);
    bundles.Add("data", "Assets/AssetBundles/Data/Settings/TestTuning.asset", "TestTuning", "{}");
    StartBundles();
    Engine::Testing::LogCapture log;
    ASSERT_TRUE(RunDataLoad());
    DataManager* data = DataManager::instance();

    const std::shared_ptr<TestTuning> tuning = data->LoadedAs<TestTuning>("TestTuning");
    ASSERT_NE(tuning, nullptr);
    ASSERT_EQ(followedUp.size(), 1u);
    EXPECT_EQ(followedUp[0], tuning);
    EXPECT_EQ(data->Loaded("TestMissingTuning"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"TestMissingTuning.asset\" was not found"));
    // The game's 21 steps and the two kinds, every one counted at its end (the
    // three lists once more).
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages[1].total, 23);
    EXPECT_EQ(data->currentFilesLoaded(), 26);
    // A slot of no kind is empty, and a typed look-up of the wrong type gives nothing.
    EXPECT_EQ(data->Loaded("NoSuchSlot"), nullptr);
    EXPECT_EQ(data->LoadedAs<DataManager>("TestTuning"), nullptr);
}

}  // namespace

namespace {

std::vector<std::string> NamesOf(DataContentStep::Moment moment) {
    std::vector<std::string> names;
    for (const DataContentStep& step : DataContentSteps::Of(moment))
        names.push_back(step.name);
    return names;
}

// The modules' registrations give the load its fixed order: the economy asset
// before the event's chain, the lists at their places among the kinds, and the
// event stage's steps in the order the stage count expects.
TEST(DataContentStepsTest, TheGamesTypeRegistrationGivesTheStepsInTheLoadsOrder) {
    SetUpModules();
    using Moment = DataContentStep::Moment;
    EXPECT_EQ(NamesOf(Moment::Start), (std::vector<std::string>{"economy", "event chain"}));
    EXPECT_EQ(NamesOf(Moment::Data),
              (std::vector<std::string>{"characters", "businesses", "seasons", "shards"}));
    EXPECT_EQ(NamesOf(Moment::Event), (std::vector<std::string>{"event characters", "event businesses",
                                                                "event milestones", "event ad bonus"}));
    EXPECT_EQ(NamesOf(Moment::Finish), (std::vector<std::string>{"event skins"}));
    std::vector<int> places;
    for (const DataContentStep& step : DataContentSteps::Of(Moment::Data))
        places.push_back(step.place);
    EXPECT_EQ(places, (std::vector<int>{30, 40, 50, 210}));
}

TEST(DataContentStepsTest, ASecondStepForANameKeepsTheFirst) {
    int ran = 0;
    DataContentSteps::Register(
        {"TestStep", DataContentStep::Moment::Finish, 99, {}, [&](DataManager&) { ran = 1; }});
    DataContentSteps::Register(
        {"TestStep", DataContentStep::Moment::Finish, 5, {}, [&](DataManager&) { ran = 2; }});
    int found = 0;
    for (const DataContentStep& step : DataContentSteps::Of(DataContentStep::Moment::Finish))
        if (step.name == "TestStep") {
            ++found;
            EXPECT_EQ(step.place, 99);
            Testing::FakeDataManager data;
            step.run(data);
        }
    DataContentSteps::Unregister("TestStep");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(ran, 1);
}

}  // namespace

}  // namespace data_kinds_test
