// The off-season upgrade dialog, made from the shipped blueprint, for a
// character whose perks act on a business of the player: taps and the back
// key do nothing while the gains are presented, the payout gain floats up,
// and the continue button then closes it; without the player's business it
// can be closed at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/UiTypes.h"
#include "map/GameOffSeasonUpgradeDialog.h"
#include "map/MapScreenTypes.h"
#include "map/MapTypes.h"
#include "support/FakeCharacter.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace off_season_upgrade_dialog_test {

namespace {

// Lets a test choose the business the perks act on. The pointer does not own it, so the
// BusinessData has to outlive the character's use in the dialog.
class PerkBusinessCharacterData final : public CharacterData {
public:
    const BusinessData* upgradeBusinessData() const override { return business; }
    const BusinessData* business = nullptr;
};

class OffSeasonUpgradeDialogTest : public ::testing::Test {
protected:
    GameOffSeasonUpgradeDialog* Make() {
        // The types are registered before the blueprint is instantiated, since its nodes name
        // their components by type and these calls make those names known.
        Engine::RegisterDocumentTypes();
        Engine::RegisterUiTypes();
        RegisterMapTypes();
        RegisterMapScreenTypes();
        RegisterScreenTypes();
        const std::string path =
            std::string(MOORFIELD_FIXTURES_DIR) +
            "/../../content/bundles/prefabs/Prefabs/Dialogs/OffSeasonUpgradeDialog.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        // EXPECT lets the function run on, and ASSERT cannot be used in a function that returns a
        // value, so a failed read returns null here and each test asserts on the result.
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* made =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], nullptr, &error);
        EXPECT_NE(made, nullptr) << error;
        return made != nullptr ? made->GetComponent<GameOffSeasonUpgradeDialog>() : nullptr;
    }

    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 0.25, Engine::Testing::DefaultTestTime()}};
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
};

TEST_F(OffSeasonUpgradeDialogTest, TapsWaitForThePresentationAndThenTheContinueCloses) {
    BusinessData bakery;
    bakery._dataName = "Bakery";
    bakery._displayName = Moorfield::Services::Localization::LocalizableString(std::string("Bakery"));
    // The player's businesses are keyed by the address of their data, so the character must point
    // at this very object for the dialog to find the business.
    player.businesses[&bakery] = std::make_shared<Business>();
    PerkBusinessCharacterData baker;
    baker.business = &bakery;
    auto character = std::make_shared<Testing::FakeCharacter>();
    character->data = &baker;
    // The current and previous payout become the two floating texts: 2 shows as x2 and 1 as x1.
    character->payout = 2;
    character->previousPayout = 1;
    character->perks = {UpgradePerkType::Payout};

    GameOffSeasonUpgradeDialog* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    // Stops the test if the blueprint lost one of these references, before the lines below
    // dereference them.
    ASSERT_TRUE(dialog->_upgradeFloatingText && dialog->_continueButton && dialog->_tapArea &&
                dialog->_businessDialog);
    dialog->Setup(character);
    EXPECT_EQ(dialog->business(), player.businesses[&bakery]);
    EXPECT_EQ(dialog->_businessDialog->text(), "Bakery") << "a business without an off-season line is named";
    EXPECT_FALSE(dialog->_continueButton->activeSelf());
    dialog->_tapArea->onClick.Invoke();
    dialog->HandleBackButtonPressed();
    EXPECT_FALSE(dialog->isClosed()) << "nothing closes it during the presentation";

    // The delays are read from the dialog, so the test follows the blueprint when its timing is
    // changed; the extra 0.25 s carries the clock past the moment itself.
    driver.Advance(dialog->_delayBeforeDisplay + 0.25);
    EXPECT_EQ(dialog->_upgradeFloatingText->text->text(), "x2");
    EXPECT_EQ(dialog->_upgradeFloatingText->oldText->text(), "x1");
    // The gain is on screen, but the second delay has not run yet, so taps are still held.
    EXPECT_FALSE(dialog->tapsActive());
    driver.Advance(dialog->_delayBeforeClose + 0.25);
    EXPECT_TRUE(dialog->tapsActive());
    EXPECT_TRUE(dialog->_continueButton->activeSelf());
    dialog->_continueClick->onClick.Invoke();
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(OffSeasonUpgradeDialogTest, WithoutThePlayersBusinessItCanBeClosedAtOnce) {
    BusinessData bakery;
    PerkBusinessCharacterData baker;
    baker.business = &bakery;
    auto character = std::make_shared<Testing::FakeCharacter>();
    // The bakery is never entered in player.businesses. With no gains to present there is nothing
    // to wait for, and taps work straight after Setup with no time advanced.
    character->data = &baker;
    GameOffSeasonUpgradeDialog* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(character);
    EXPECT_TRUE(dialog->tapsActive());
    dialog->HandleBackButtonPressed();
    EXPECT_TRUE(dialog->isClosed());
}

// The business form: no character picture, taps wait for the presentation,
// and the completion runs once at its end; a completion that closes the
// dialog leaves it closed once.
TEST_F(OffSeasonUpgradeDialogTest, TheBusinessFormPresentsTheRenovationAndThenCompletes) {
    auto mill = std::make_shared<BusinessData>();
    mill->_dataName = "Mill";
    mill->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Mill"));
    auto business = std::make_shared<Business>();
    business->SetBusinessData(mill);
    GameOffSeasonUpgradeDialog* dialog = Make();
    ASSERT_NE(dialog, nullptr);
    int completions = 0;
    // Closing may destroy the dialog, and the raw pointer would then dangle. The reference returns
    // null in that case, so the callback and the later checks go through it.
    const Engine::Ref<GameOffSeasonUpgradeDialog> held(dialog);
    dialog->Setup(business, nullptr, false, [&] {
        ++completions;
        // The tap comes from inside the completion, so the dialog must already accept taps when it
        // calls back, and must cope with being closed in the middle of that call.
        if (GameOffSeasonUpgradeDialog* alive = held.Get())
            alive->HandleTap();
    });
    EXPECT_EQ(dialog->business(), business);
    EXPECT_EQ(dialog->_businessDialog->text(), "Mill");
    EXPECT_FALSE(dialog->_characterIconContainer->activeSelf());
    dialog->HandleBackButtonPressed();
    EXPECT_FALSE(dialog->isClosed()) << "nothing closes it during the presentation";
    driver.Advance(dialog->_delayBeforeDisplay + 0.25);
    EXPECT_EQ(completions, 0);
    driver.Advance(dialog->_delayBeforeClose + 0.5);
    EXPECT_EQ(completions, 1);
    // Closed and already destroyed both count; the null test comes first so that isClosed is never
    // called on a dialog that is gone.
    EXPECT_TRUE(held.Get() == nullptr || held->isClosed()) << "the completion's tap closed it";
    // Further frames after the close must not run the completion a second time.
    driver.Advance(1);
    EXPECT_EQ(completions, 1);
}

}  // namespace

}  // namespace off_season_upgrade_dialog_test
