// The time-skip and offer wall dialogs: a skip's length reads in hours up to
// a day and for part days, else in days; OK hands the payout on exactly once
// (never a payout the guard refused); the offer wall's info refuses a
// content type it does not have.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/screens/ScreenServices.h"
#include "core/text/LocalizableString.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/offers/OfferDialogs.h"
#include "support/FakeDataManager.h"

namespace offer_dialogs_test {

namespace {

using Engine::ParseJson;
using Moorfield::Services::Localization::LocalizableString;

// The dialog's fields find their nodes by "id", in lower case, while the tests look the same nodes
// up by "name", with a capital. Both have to stay as they are if the layout changes.
constexpr const char* kComplete = R"({
  "name": "TimeSkipCompleteDialog", "components": [{"$type": "RectTransform"}, {"$type": "TimeSkipCompleteDialog",
    "fields": {"_lengthText": {"$node": "length"}, "_payoutText": {"$node": "payout"}, "_okButton": {"$node": "ok"}}}],
  "children": [
    {"name": "Length", "id": "length", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Payout", "id": "payout", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Ok", "id": "ok", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]}]})";

// Gives each test an empty scene with a canvas, two texts with a place for the number, and a
// collect hook that only records. Hooks and services are static and hold this fixture, so whatever
// SetUp installs TearDown has to take out again.
class OfferDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The document and dialog types must be known before Complete instantiates a document that
        // names them.
        Engine::RegisterDocumentTypes();
        TimeSkipCompleteDialog::RegisterType();
        OfferwallInfoDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The two texts differ in their unit, so the shown length also tells which of them the
        // dialog chose.
        Engine::Fields::Overwrite(data.texts, ParseJson(R"({
            "_timeSkipCompleteHoursDialogText": {"_text": "{0} hours"},
            "_timeSkipCompleteDaysDialogText": {"_text": "{0} days"}})"));
        // The services are made anew by this function on request, from the fixture's data manager,
        // which must stay alive until the function is removed.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            services.texts = data.uiLocalizationSettings();
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        // Payout and group are stored by the same call, so entry i of one list belongs to entry i
        // of the other, and the size of either is the number of calls.
        TimeSkipCompleteDialog::hooks().collect = [this](double payout, int32_t group) {
            collected.push_back(payout);
            groups.push_back(group);
        };
    }
    void TearDown() override {
        // The hook goes first, so that nothing done while the canvas is torn down can still be
        // recorded.
        TimeSkipCompleteDialog::hooks() = {};
        Engine::Node::Destroy(canvas);
        // Runs a frame after the canvas is destroyed and before the services go, so that work left
        // for that frame still finds them.
        driver.Step();
        ScreenServices::Install(nullptr);
    }
    // Builds the dialog from the document and runs one frame before handing it out, so Setup meets
    // a dialog that has been through a frame. Returns null when the document cannot be built,
    // which is why the callers assert first.
    TimeSkipCompleteDialog* Complete() {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(ParseJson(kComplete), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        driver.Step();
        return root != nullptr ? root->GetComponent<TimeSkipCompleteDialog>() : nullptr;
    }
    // Takes the child by its name, not by the document's id, and reads the text the player would
    // see.
    static std::string Text(DialogBase& dialog, const char* child) {
        return dialog.node()->FindChild(child)->GetComponent<Engine::RichText>()->text();
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Engine::Node* canvas = nullptr;
    std::vector<double> collected;
    std::vector<int32_t> groups;
};

TEST(TimeSkipTexts, HoursUpToADayAndForPartDaysElseDays) {
    LocalizableString hours(std::string("{0} h")), days(std::string("{0} d"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Whole days count only above 24 hours: 24 stays "24 h" and 48 becomes "2 d", while 36 and 73
    // leave part of a day and stay in hours. -24 divides evenly by 24 as well, so the sign has to
    // be checked first or it would read as days.
    struct Case {
        double length;
        const char* shown;
    } cases[] = {{1, "1 h"},  {24, "24 h"}, {25, "25 h"}, {36, "36 h"}, {48, "2 d"},
                 {72, "3 d"}, {73, "73 h"}, {0, "0 h"},   {-24, "0 h"}, {nan, "0 h"}};
    Engine::Testing::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(TimeSkipTexts::Length(c.length, hours, days), c.shown) << c.length;
    // Looked at once, after all the rows: an unusable length is not only shown as 0 but reported
    // too.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "skip length"));
}

TEST_F(OfferDialogsTest, TheCompleteDialogHandsThePayoutOnOnceAndCloses) {
    TimeSkipCompleteDialog* dialog = Complete();
    ASSERT_NE(dialog, nullptr);
    // 72 hours are three whole days, so the days text is chosen. The 7 is the offset group, which
    // has to travel with the payout to the hook.
    dialog->Setup(72, 1250, 7);
    EXPECT_EQ(Text(*dialog, "Length"), "3 days");
    // The first call pays and closes. The second and the back key stand for a quick double tap and
    // a late key press, and must find the payout already handed on.
    dialog->Collect();
    dialog->Collect();
    dialog->HandleBackButtonPressed();
    EXPECT_EQ(collected, std::vector<double>{1250});
    EXPECT_EQ(groups, std::vector<int32_t>{7});
    EXPECT_TRUE(dialog->isClosed());
}

// A refused payout still has to let the player out: the dialog shows 0 and closes on Collect, but
// the hook is not called.
TEST_F(OfferDialogsTest, APayoutTheGuardRefusesIsNeverHandedOn) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double payout : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, -5.0, 0.0}) {
        // A new capture for each payout, so the error logged for one cannot satisfy the check for
        // the next.
        Engine::Testing::LogCapture log;
        TimeSkipCompleteDialog* dialog = Complete();
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(24, payout, 1);
        EXPECT_EQ(Text(*dialog, "Payout"), "0") << payout;
        dialog->Collect();
        EXPECT_TRUE(dialog->isClosed());
        // Zero is a payout of nothing and no error is asked for. NaN does enter this branch, since
        // NaN != 0 is true.
        if (payout != 0) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, "payout")) << payout;
        }
    }
    // Checked after the loop, so one call for any of the five payouts is enough to fail.
    EXPECT_TRUE(collected.empty());
}

TEST_F(OfferDialogsTest, TheOfferWallInfoRefusesAContentItDoesNotHave) {
    Engine::Node* node = Engine::Node::Create("Info", canvas);
    // The component is added bare, with none of its fields wired to nodes, so Setup also has to
    // cope with missing texts for the two content types it knows.
    auto* dialog = node->AddComponent<OfferwallInfoDialog>();
    EXPECT_NO_THROW(dialog->Setup(OfferwallInfoDialog::ContentType::GeneralInfo));
    EXPECT_NO_THROW(dialog->Setup(OfferwallInfoDialog::ContentType::NotConnected));
    // The cast makes a value that is neither of the two above. It has to end in an exception and
    // not in a read beyond the dialog's contents.
    EXPECT_THROW(dialog->Setup(static_cast<OfferwallInfoDialog::ContentType>(2)), std::out_of_range);
}

}  // namespace

}  // namespace offer_dialogs_test
