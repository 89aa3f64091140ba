/*
 * Exercises radio groups of debug options, first as plain objects and then through the group
 * gathering and the toggle rows built on them. A selection lives in the device preferences, not in
 * the group object, so two groups made with the same arguments see each other's writes. Writes
 * enter through an option, a setter of the group or a toggle, and are read back as an index, a key
 * or a flag per option. The last constructor argument marks a production build, in which stored
 * selections are ignored.
 */
#include "devtools/DebugOptions.h"

#include "devtools/DebugScreenView.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"

namespace debug_options_test {

namespace {

using namespace Moorfield::Utilities::DebugErrors;

// The values match the positions in VerifyMembers, so a stored index of 1 means Refund. Service is
// the zero value, the one a read falls back to when there is no usable selection.
enum class VerifyError { Service = 0, Refund = 1, InvalidReciept = 2, Connection = 3, Backend = 4 };

// The list order is what gives each option its index; reordering it would change which member a
// stored index stands for.
EnumRadioGroupDebugOptions<VerifyError>::Members VerifyMembers() {
    return {{VerifyError::Service, "Service"},
            {VerifyError::Refund, "Refund"},
            {VerifyError::InvalidReciept, "InvalidReciept"},
            {VerifyError::Connection, "Connection"},
            {VerifyError::Backend, "Backend"}};
}

struct DebugOptionsTest : ::testing::Test {
    // The device preferences live with the running engine.
    Engine::Testing::FrameDriver driver;
    // The driver member is built before SetUp and destroyed after TearDown, so the preferences can
    // be reached in both. Wiping on both sides keeps a selection left by an earlier run out of the
    // test and this one out of the next.
    void SetUp() override { Engine::Prefs::DeleteAll(); }
    void TearDown() override { Engine::Prefs::DeleteAll(); }
};

// What a screen row shows of each option.
std::vector<bool> Shown(IDebugOptions& group) {
    // One flag per option in list order, so a single comparison also proves that the other options
    // are off.
    std::vector<bool> shown;
    for (const auto& option : group.Options())
        shown.push_back(option->IsActive());
    return shown;
}

TEST_F(DebugOptionsTest, ARadioGroupKeepsOneSelectionAcrossInstancesAndTellsEveryOptionOfAChange) {
    EnumRadioGroupDebugOptions<VerifyError> group("VerifyError", VerifyMembers(), "Verify Receipt Service",
                                                  "Verify Receipt Errors", false);
    const auto options = group.Options();
    ASSERT_EQ(options.size(), 5u);
    int told = 0;
    // Listens on option 0, which this test doesn't write, so each count shows that a write to a
    // sibling reaches it.
    auto sub = options[0]->OnChanged.Subscribe([&told] { ++told; });
    VerifyError selected{};
    EXPECT_FALSE(group.TryGetSelected(selected));

    options[1]->SetActive(true);  // Refund
    EXPECT_EQ(Shown(group), (std::vector<bool>{false, true, false, false, false}));
    options[3]->SetActive(true);  // Connection: Refund turns off
    EXPECT_EQ(Shown(group), (std::vector<bool>{false, false, false, true, false}));
    // Clearing is tied to the option that holds the selection: index 3 is stored, so turning
    // option 1 off leaves it alone.
    options[1]->SetActive(false);  // not the selected one: the selection stays
    EXPECT_TRUE(group.TryGetSelected(selected));
    EXPECT_EQ(selected, VerifyError::Connection);
    EXPECT_EQ(told, 3) << "every write is told, the unchanged one too";

    // The selection is the preferences': a new group of the same kind reads it.
    EnumRadioGroupDebugOptions<VerifyError> again("VerifyError", VerifyMembers(), "Verify Receipt Service",
                                                  "Verify Receipt Errors", false);
    EXPECT_TRUE(again[VerifyError::Connection]);
    // Written through one group and read through the other. Turning the selected option off stores
    // the no-selection index, which the first group then reports.
    again.Set(VerifyError::Connection, false);
    EXPECT_EQ(group.currentValue(), RadioGroupDebugOptions::NO_SELECTION_INDEX);
    EXPECT_FALSE(group.TryGetSelected(selected));
    // The variable still held Connection from the earlier read, so this shows that a failed read
    // overwrites its output instead of leaving it.
    EXPECT_EQ(selected, VerifyError::Service) << "no selection yields the zero value";
}

TEST_F(DebugOptionsTest, InAProductionBuildNothingIsStoredNothingReadsOnAndNoSelectionIsReported) {
    // The two groups differ just in the production flag and so share a preference key; dev serves
    // to inspect what prod does to the stored value.
    EnumRadioGroupDebugOptions<VerifyError> dev("VerifyError", VerifyMembers(), "Verify Receipt Service",
                                                "Verify Receipt Errors", false);
    dev.Set(VerifyError::Refund, true);  // a selection left from a development build
    EnumRadioGroupDebugOptions<VerifyError> prod("VerifyError", VerifyMembers(), "Verify Receipt Service",
                                                 "Verify Receipt Errors", true);
    VerifyError selected{};
    EXPECT_FALSE(prod.TryGetSelected(selected)) << "a stored Refund never reaches a production build";
    EXPECT_FALSE(prod[VerifyError::Refund]);
    prod.Set(VerifyError::Backend, true);
    // Had the production write gone through, the index here would be 4, the position of Backend.
    EXPECT_EQ(dev.currentValue(), 1) << "the production write stored nothing";
}

TEST_F(DebugOptionsTest, StoredIndexesOutsideTheListAndUnknownNamesReadAsTheZeroValue) {
    EnumRadioGroupDebugOptions<VerifyError> group("VerifyError", VerifyMembers(), false);
    EXPECT_EQ(group.groupId(), "VerifyError") << "the parameterless form heads with the enumeration's name";
    EXPECT_EQ(group.optionsId(), "");
    // Writes past the group straight to its key. The list has five members, so valid indexes run
    // from 0 to 4 and 9 lies outside.
    Engine::Prefs::SetInt(group.GetPrefKey(), 9);
    // Starts from a nonzero member, so that reading Service proves the output was written.
    VerifyError selected = VerifyError::Backend;
    // An index outside the list still counts as a selection; it is just its conversion to a member
    // that falls back to zero.
    EXPECT_TRUE(group.TryGetSelected(selected));
    EXPECT_EQ(selected, VerifyError::Service);
    EXPECT_EQ(group.KeyOf("Nonsense"), VerifyError::Service);

    StringRadioGroupDebugOptions names({"a", "b"}, "Group", "Block", false);
    // Each group needs a key of its own, or the 9 stored above would show up as the selection of
    // this one.
    EXPECT_NE(names.GetPrefKey(), group.GetPrefKey());
    names.SetActiveName("b", true);
    std::string key;
    EXPECT_TRUE(names.TryGetSelected(key));
    EXPECT_EQ(key, "b");
}

// One object acting as service, option source and info source, with its answers set by the test
// through public fields.
class Provider final : public ::Services::IServiceBase,
                       public IDebugOptionProvider,
                       public IDebugInfoProvider {
public:
    bool isInitialized() const override { return false; }
    void Initialize() override {}
    std::vector<std::shared_ptr<IDebugOptions>> debugOptions() override { return options; }
    // Throws on request, to stand for a service that breaks while the screen is being gathered.
    std::vector<DebugInfo> debugInfos() override {
        if (fail)
            throw std::runtime_error("no rows");
        return infos;
    }
    std::vector<std::shared_ptr<IDebugOptions>> options;
    std::vector<DebugInfo> infos;
    bool fail = false;
};

TEST_F(DebugOptionsTest, TheScreenGathersServicesUnderSharedHeadersInTheOrderTheyComeAndEmptiesOnAFailure) {
    Provider first, second;
    auto block =
        std::make_shared<StringRadioGroupDebugOptions>(std::vector<std::string>{"x"}, "Shared", "B1", false);
    // The third field of an info row names its header. Shared collects block B1, r1 and later r3
    // from the second service, while Own is met after it and so comes second.
    first.options = {block};
    first.infos = {{"r1", "", "Shared"}, {"r2", "v", "Own"}};
    second.infos = {{"r3", "w", "Shared"}};
    const std::vector<DebugGroup> groups = GatherDebugGroups({&first, &second});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, "Shared");
    ASSERT_EQ(groups[0].info.size(), 2u);
    EXPECT_EQ(groups[0].info[0].name, "r1");
    // The value of r1 is empty, and a dash pair is shown in its place.
    EXPECT_EQ(groups[0].info[0].ShownValue(), "--");
    EXPECT_EQ(groups[0].info[1].name, "r3");
    EXPECT_EQ(groups[0].options.size(), 1u);
    EXPECT_EQ(groups[1].id, "Own");
    EXPECT_TRUE(GatherDebugGroups({}).empty());

    // The first service still answers normally, yet the result is empty: one failure drops the
    // whole list, not just the rows of the service that threw.
    second.fail = true;
    EXPECT_TRUE(GatherDebugGroups({&first, &second}).empty());
}

// The rows of one radio group: a toggle writes its option, and every row
// re-reads the group without writing back.
TEST_F(DebugOptionsTest, TogglingARowSelectsItAndTurnsTheOthersOffWithoutWritingThem) {
    StringRadioGroupDebugOptions group({"Refund", "Connection"}, "Verify Receipt Service",
                                       "Verify Receipt Errors", false);
    int writes = 0;
    // Counts changes on the group, so a row that wrote back during its refresh would be seen as an
    // extra write.
    auto counted = group.OnChanged().Subscribe([&writes] { ++writes; });
    std::vector<DebugOptionView*> rows;
    std::vector<Engine::Toggle*> toggles;
    for (const auto& option : group.Options()) {
        Engine::Node* node = Engine::Node::Create("Row");
        auto* toggle = node->AddComponent<Engine::Toggle>();
        auto* row = node->AddComponent<DebugOptionView>();
        // The toggle is assigned before Setup, so the row has it by the time it is tied to its
        // option.
        row->_toggle = Engine::ComponentReference<Engine::Toggle>(toggle);
        row->Setup(option);
        rows.push_back(row);
        toggles.push_back(toggle);
    }
    // The toggle writes option 1, the group announces the change and the rows refresh. If
    // refreshing row 0 wrote its off state back, the count would go past one.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(writes, 1) << "one write: the other row's refresh writes nothing";
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn()) << "the earlier selection's row turns off";
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(group.currentValue(), RadioGroupDebugOptions::NO_SELECTION_INDEX);
    // Three toggles were set by hand, which makes three writes; the refreshes in between added
    // none.
    EXPECT_EQ(writes, 3);
    // The nodes are destroyed while the group their rows are tied to is still alive.
    for (DebugOptionView* row : rows)
        Engine::Node::Destroy(row->node());
}

}  // namespace

}  // namespace debug_options_test
