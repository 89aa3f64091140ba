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
// exactly -1 hides its text and icon, any other amount (0 and negatives) shows.
TEST(LinkDialogsTest, TheBootChoiceFillsEachSideByItsRules) {
    struct Case {
        const char* season;
        int32_t coins, liquor;
        const char *seasonText, *newGameText, *coinsText, *liquorText;
        bool coinIcon, liquorIcon;
    };
    const Case cases[] = {
        {"Episode 2", 12, 3, "Episode 2", "", "12", "3", true, true},
        {"", 0, -1, "", "Fresh start", "0", "", true, false},
        {"Episode 1", -1, -5, "Episode 1", "", "", "-5", false, true},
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
        EXPECT_EQ(Text(dialog->_remoteLastSaveText), "yesterday");
        EXPECT_TRUE(dialog->_remoteButton->interactable());
        EXPECT_FALSE(dialog->_localButton->interactable()) << "the other side is not known yet";
        Engine::Node::Destroy(host);
        driver.Step();
    }
}

}  // namespace link_dialogs_test
