// The boot screen's save choice as the game ships it: each side filled by its
// rules, its button off until that side is known.

#include <gtest/gtest.h>

#include <string>

#include "backend/LinkDialogs.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/FakeDataManager.h"

namespace link_dialogs_test {

namespace {

Engine::Json ShippedSaveChoice() {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/resources/Preloader/SaveSelectionDialog.asset");
    return bytes ? Engine::ParseJson(*bytes) : Engine::Json();
}

std::string Text(const Engine::ComponentReference<Engine::RichText>& text) {
    return text ? text->text() : std::string("<missing>");
}

}  // namespace

// The boot's save choice: an empty season shows the new-game label, an amount of
// exactly -1 hides its text and icon, any other amount (0 and negatives) shows,
// with the name of what it counts; the time of saving says it is one.
TEST(LinkDialogsTest, TheBootChoiceFillsEachSideByItsRules) {
    struct Case {
        const char* season;
        int32_t coins, liquor;
        const char *seasonText, *newGameText, *coinsText, *liquorText;
        bool coinIcon, liquorIcon;
    };
    const Case cases[] = {
        {"Episode 2", 12, 3, "Episode 2", "", "12 ZoltCoins", "3 Liquor", true, true},
        {"", 0, -1, "", "Fresh start", "0 ZoltCoins", "", true, false},
        {"Episode 1", -1, -5, "Episode 1", "", "", "-5 Liquor", false, true},
    };
    Testing::FakeDataManager data;
    UILocalizationSettings::RegisterTypes();
    Engine::Fields::Overwrite(data.texts,
                              Engine::Json{{"_savedDataSelectionNewGameLabel", {{"_text", "Fresh start"}}}});
    Engine::RegisterUiTypes();
    RegisterLinkDialogTypes();
    Engine::Testing::FrameDriver driver;
    const Engine::Json document = ShippedSaveChoice();
    ASSERT_TRUE(document.is_object());
    for (const Case& c : cases) {
        Engine::Node* host = Engine::Node::Create("Host");
        Engine::Node* node = Engine::Documents::Instantiate(document["root"], host);
        ASSERT_NE(node, nullptr);
        auto* dialog = node->GetComponent<SaveSelectionDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->_remoteButton->interactable());
        EXPECT_EQ(Text(dialog->_remoteZoltcoinAmount), "?");
        dialog->SetRemoteContentDetails(c.season, "yesterday", c.coins, c.liquor);
        EXPECT_EQ(Text(dialog->_remoteSeasonText), c.seasonText) << c.season;
        EXPECT_EQ(Text(dialog->_remoteNewGameText), c.newGameText) << c.season;
        EXPECT_EQ(Text(dialog->_remoteZoltcoinAmount), c.coinsText) << c.season;
        EXPECT_EQ(Text(dialog->_remoteLiquorAmount), c.liquorText) << c.season;
        EXPECT_EQ(dialog->_remoteZoltcoinIcon->activeSelf(), c.coinIcon) << c.season;
        EXPECT_EQ(dialog->_remoteLiquorIcon->activeSelf(), c.liquorIcon) << c.season;
        EXPECT_EQ(Text(dialog->_remoteLastSaveText), "Saved yesterday");
        EXPECT_TRUE(dialog->_remoteButton->interactable());
        EXPECT_FALSE(dialog->_localButton->interactable()) << "the other side is not known yet";
        Engine::Node::Destroy(host);
        driver.Step();
    }
}

// Each side is headed by whose copy it is; the copy with more progress is
// marked and comes first (the first button, which an empty line answers), and
// each side's cash earned is named as such.
TEST(LinkDialogsTest, TheBootChoiceNamesEachSideAndPutsTheCopyWithMoreProgressFirst) {
    Testing::FakeDataManager data;
    Engine::RegisterUiTypes();
    RegisterLinkDialogTypes();
    Engine::Testing::FrameDriver driver;
    const Engine::Json document = ShippedSaveChoice();
    ASSERT_TRUE(document.is_object());
    for (const bool remoteFirst : {false, true}) {
        SCOPED_TRACE(remoteFirst);
        Engine::Node* host = Engine::Node::Create("Host");
        Engine::Node* node = Engine::Documents::Instantiate(document["root"], host);
        auto* dialog = node->GetComponent<SaveSelectionDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->_remoteSide && dialog->_localSide && dialog->_remoteMoreProgress &&
                    dialog->_localMoreProgress);
        EXPECT_FALSE(dialog->_remoteMoreProgress->activeSelf());
        EXPECT_FALSE(dialog->_localMoreProgress->activeSelf());
        dialog->SetRemoteContentDetails("Season 1", "5/1/2026 10:00:00 AM", 4, 5);
        dialog->SetLocalContentDetails("Season 1", "5/1/2026 10:00:07 AM", 4, 5);
        dialog->SetProgressDetails("1,200", "900", remoteFirst);
        EXPECT_EQ(Text(dialog->_remoteEarnedText), "1,200 cash earned");
        EXPECT_EQ(Text(dialog->_localEarnedText), "900 cash earned");
        EXPECT_EQ(dialog->_remoteMoreProgress->activeSelf(), remoteFirst);
        EXPECT_EQ(dialog->_localMoreProgress->activeSelf(), !remoteFirst);
        const Engine::Node* first = remoteFirst ? dialog->_remoteSide.Get() : dialog->_localSide.Get();
        const Engine::Node* second = remoteFirst ? dialog->_localSide.Get() : dialog->_remoteSide.Get();
        EXPECT_LT(first->GetSiblingIndex(), second->GetSiblingIndex());
        // Whose copy each side is, in its own words, under the side's container.
        const auto headed = [](const Engine::Node* side, const std::string& words) {
            for (size_t i = 0; i < side->childCount(); ++i)
                if (const auto* text = side->GetChild(i)->GetComponent<Engine::RichText>();
                    text && text->text() == words)
                    return true;
            return false;
        };
        EXPECT_TRUE(headed(dialog->_remoteSide.Get(), "CLOUD SAVE"));
        EXPECT_TRUE(headed(dialog->_localSide.Get(), "THIS DEVICE"));
        Engine::Node::Destroy(host);
        driver.Step();
    }
}

}  // namespace link_dialogs_test
