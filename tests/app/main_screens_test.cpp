// "Main"'s screen manager as the boot builds it, and what the bootstrap
// installs around it from the loaded player.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/MainScreens.h"
#include "boot/ModuleSetUps.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "map/CurrencyBars.h"
#include "map/HudManager.h"
#include "map/MapScreenTypes.h"
#include "map/ScreenButton.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "promos/GlobalPromoButton.h"
#include "promos/PromoAttract.h"
#include "promos/PromoSlot.h"
#include "save/GenericStore.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"

namespace main_screens_test {

namespace {

class MainScreens : public ::testing::Test {
protected:
    MainScreens() {
        manager = BuildMainScreens();
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);
        controller = node->AddComponent<GameController>();
        controller->user = std::make_shared<User>();
    }
    ~MainScreens() override {
        GameAudioController::shared().Reset();
        ResetQueue::RunResetSteps();
    }

    Engine::Testing::FrameDriver driver;
    Moorfield::GenericStore::GenericStore store;
    GameScreenManager* manager = nullptr;
    GameController* controller = nullptr;
};

TEST_F(MainScreens, TheManagerHasItsContainersAndIsTheScenesOne) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameScreenManager::instance(), manager);
    EXPECT_NE(manager->_dialogContainer.Get(), nullptr);
    EXPECT_NE(manager->_effectsContainer.Get(), nullptr);
    EXPECT_NE(manager->_tapBlocker.Get(), nullptr);
    EXPECT_NE(manager->_overlay.Get(), nullptr);
    EXPECT_TRUE(manager->_spinner.IsAssetPathAssigned());
    EXPECT_FALSE(manager->isOverlayShown());
    EXPECT_TRUE(static_cast<bool>(ExitConfirmDialog::quitGame())) << "the exit dialog can quit";
}

TEST_F(MainScreens, TheBootstrapHandsThePlayersSoundFlagsAndLastScreenToTheUi) {
    const std::shared_ptr<UserData> data = controller->user->userData();
    data->SetMusicOn(false);
    StartMainScreens(*controller);
    GameAudioController& audio = GameAudioController::shared();
    EXPECT_FALSE(audio.musicOn());
    EXPECT_TRUE(audio.sfxOn());
    data->SetSfxOn(false);
    EXPECT_FALSE(audio.sfxOn()) << "read from the record, not copied";
    ASSERT_TRUE(static_cast<bool>(manager->hooks.recordLastScreen));
    manager->hooks.recordLastScreen(ScreenID::Store);
    EXPECT_EQ(data->lastScreenID(), int32_t(ScreenID::Store));
    EXPECT_FALSE(manager->hooks.introSequenceActive());

    // A reset loads another player: the UI follows the new record.
    controller->user = std::make_shared<User>();
    StartMainScreens(*controller);
    EXPECT_TRUE(audio.musicOn());
    EXPECT_TRUE(audio.sfxOn());
}

// The wiring a boot leaves reads whole from one place: every table names the
// module that owns it (a module's folder, or the boot), and the modules' set-ups
// and the boot's installs name themselves on the tables they fill.
TEST_F(MainScreens, TheBootsWiringNamesEachTablesOwnerAndWhoInstalledIt) {
    StartMainScreens(*controller);
    const std::string root = std::string(MOORFIELD_FIXTURES_DIR) + "/../..";
    std::string listing;
    std::map<std::string, Engine::Wiring::Table> byType;
    for (const Engine::Wiring::Table& table : Engine::Wiring::Program().Tables()) {
        listing += table.type + " [" + table.module + "]";
        for (const std::string& by : table.installers)
            listing += " <- " + by;
        listing += "\n";
        byType[table.type] = table;
        EXPECT_TRUE(table.module == "boot" || std::filesystem::exists(root + "/" + table.module + "/DEPS"))
            << table.type << " is owned by \"" << table.module << "\", no module";
    }
    auto installedBy = [&byType](const std::string& type, const std::string& module, const std::string& by) {
        const auto found = byType.find(type);
        if (found == byType.end())
            return ::testing::AssertionFailure() << type << " is not in the wiring";
        const Engine::Wiring::Table& table = found->second;
        if (table.module != module)
            return ::testing::AssertionFailure()
                   << type << " is owned by " << table.module << ", not " << module;
        if (std::find(table.installers.begin(), table.installers.end(), by) == table.installers.end())
            return ::testing::AssertionFailure() << type << " is not installed by \"" << by << "\"";
        return ::testing::AssertionSuccess();
    };
    // A module's set-up fills the lower module's table it registers into.
    EXPECT_TRUE(installedBy("(anonymous namespace)::Table()::DataKindTable", "data", "rewards")) << listing;
    EXPECT_TRUE(installedBy("(anonymous namespace)::Steps()::DataContentStepTable", "data", "goals"))
        << listing;
    // The boot's installs name themselves on the hooks of the modules below it.
    EXPECT_TRUE(installedBy("GameMapScreen::Hooks", "map", "boot: BootSeason::InstallMapHooks (SeasonSetUp)"))
        << listing;
    EXPECT_TRUE(installedBy("ExitConfirmDialog::quitGame()::QuitGameTable", "ui",
                            "boot: InstallUiHooks (MainScreens)"))
        << listing;
    EXPECT_TRUE(installedBy("PlotPointScenes*", "story", "boot: BootStory::Install (StorySetUp)")) << listing;
}

// The HUD the game ships in its "prefabs" bundle: the bars and strips the
// manager is wired to, each where the screens expect it.
TEST(ShippedHud, TheBlueprintBuildsTheBarsAndStripsTheManagerIsWiredTo) {
    Engine::Testing::FrameDriver driver;
    // Every module's types, as the game registers them: the HUD carries the ads' flying node.
    SetUpModules();
    RegisterMapScreenTypes();
    const auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                              "/../../content/bundles/prefabs/Prefabs/Hud.asset");
    ASSERT_TRUE(bytes.has_value());
    const Engine::Json document = Engine::ParseJson(*bytes);
    ASSERT_EQ(document.value("$type", ""), "Blueprint");
    std::string error;
    Engine::Node* root = Engine::Documents::Instantiate(document["root"], nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->name(), "Hud");
    auto* hud = root->GetComponent<HudManager>();
    ASSERT_NE(hud, nullptr);

    // Each bar sits on the top strip with the text it writes its amount to.
    struct Bar {
        const char* node;
        CurrencyBar* wired;
    };
    for (const Bar& bar : {Bar{"CashBar", hud->cashBar.Get()}, Bar{"ZoltCoinBar", hud->zoltCoinBar.Get()},
                           Bar{"LiquorBar", hud->liquorBar.Get()}}) {
        ASSERT_NE(bar.wired, nullptr) << bar.node;
        EXPECT_EQ(bar.wired->node()->name(), bar.node);
        ASSERT_NE(bar.wired->node()->parent(), nullptr) << bar.node;
        EXPECT_EQ(bar.wired->node()->parent()->name(), "TopHud") << bar.node;
        ASSERT_NE(bar.wired->amountText.Get(), nullptr) << bar.node;
        EXPECT_EQ(bar.wired->amountText->node()->parent(), bar.wired->node()) << bar.node;
    }
    EXPECT_NE(dynamic_cast<CashBar*>(hud->cashBar.Get()), nullptr);
    EXPECT_NE(dynamic_cast<ZoltCoinBar*>(hud->zoltCoinBar.Get()), nullptr);
    EXPECT_NE(dynamic_cast<LiquorsBar*>(hud->liquorBar.Get()), nullptr);

    // The strips: their backgrounds and fading groups on the same nodes.
    ASSERT_NE(hud->headerBG.Get(), nullptr);
    ASSERT_NE(hud->footerBG.Get(), nullptr);
    EXPECT_EQ(hud->headerBG->node()->name(), "TopHud");
    EXPECT_EQ(hud->footerBG->node()->name(), "BottomHud");
    ASSERT_NE(hud->topHudCanvasGroup.Get(), nullptr);
    ASSERT_NE(hud->bottomHudCanvasGroup.Get(), nullptr);
    EXPECT_EQ(hud->topHudCanvasGroup->node(), hud->headerBG->node());
    EXPECT_EQ(hud->bottomHudCanvasGroup->node(), hud->footerBG->node());
    EXPECT_FLOAT_EQ(hud->headerBG->color.a, 1.0f);

    // The settings button on the bottom strip, labelled.
    ASSERT_NE(hud->settingsButton.Get(), nullptr);
    Engine::Node* settings = hud->settingsButton->node();
    EXPECT_EQ(settings->name(), "SettingsButton");
    EXPECT_EQ(settings->parent(), hud->footerBG->node());
    Engine::Node* label = settings->FindChild("Label");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->GetComponent<Engine::RichText>(), nullptr);
    EXPECT_EQ(label->GetComponent<Engine::RichText>()->text(), "...");
}

// The promo bar, the global promo button and the season pass's button on the
// shipped HUD: wired, the buttons hidden until a promo or a pass comes, and
// none covering another of the HUD's buttons or bars on the 720 x 1280 screen (the 1080 x 1920 canvas the
// scaler draws at that size). The slot blueprint has its slot control.
TEST(ShippedHud, ThePromoBarAndButtonSitClearOfTheOtherButtons) {
    Engine::Testing::FrameDriver driver;
    // Every module's types, as the game registers them: the HUD carries the ads' flying node.
    SetUpModules();
    RegisterMapScreenTypes();
    const std::string prefabs = std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/bundles/prefabs/";
    const auto bytes = Engine::Files::ReadAll(prefabs + "Prefabs/Hud.asset");
    ASSERT_TRUE(bytes.has_value());
    Engine::Node* screen = Engine::Node::Create("Screen");
    screen->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
    std::string error;
    Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], screen, &error);
    ASSERT_NE(root, nullptr) << error;
    auto* hud = root->GetComponent<HudManager>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->promoAttractButton.Get(), nullptr);
    ASSERT_NE(hud->GlobalPromoButton.Get(), nullptr);
    ASSERT_NE(hud->GlobalPromoButton->container.Get(), nullptr);
    EXPECT_FALSE(hud->GlobalPromoButton->container->activeSelf()) << "hidden while there is no promo";

    const auto bounds = [](Engine::Node* node) {
        return node->GetComponent<Engine::RectTransform>()->WorldBounds();
    };
    const Engine::Rect whole = bounds(screen);
    std::vector<std::pair<std::string, Engine::Rect>> others;
    const std::vector<Engine::Node*> wired{
        hud->cashBar->node(),          hud->zoltCoinBar->node(),           hud->liquorBar->node(),
        hud->settingsButton->node(),   hud->characterScreenButton->node(), hud->businessScreenButton->node(),
        hud->storeScreenButton->node()};
    for (Engine::Node* other : wired)
        others.emplace_back(other->name(), bounds(other));
    const auto overlaps = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    ASSERT_NE(hud->seasonPassButton.Get(), nullptr) << "the season pass's button is on the HUD";
    for (Engine::Node* promo :
         {hud->promoAttractButton->node(), hud->GlobalPromoButton->node(), hud->seasonPassButton->node()}) {
        const Engine::Rect mine = bounds(promo);
        EXPECT_GE(mine.xMin(), whole.xMin()) << promo->name();
        EXPECT_LE(mine.xMax(), whole.xMax()) << promo->name();
        EXPECT_GE(mine.yMin(), whole.yMin()) << promo->name();
        EXPECT_LE(mine.yMax(), whole.yMax()) << promo->name();
        for (const auto& [name, rect] : others)
            EXPECT_FALSE(overlaps(mine, rect)) << promo->name() << " covers " << name;
    }
    EXPECT_FALSE(overlaps(bounds(hud->promoAttractButton->node()), bounds(hud->GlobalPromoButton->node())));
    for (Engine::Node* promo : {hud->promoAttractButton->node(), hud->GlobalPromoButton->node()})
        EXPECT_FALSE(overlaps(bounds(hud->seasonPassButton->node()), bounds(promo))) << promo->name();
    EXPECT_FALSE(hud->seasonPassButton->isDisplayedOnScreen) << "hidden while no pass runs";

    const auto slotBytes = Engine::Files::ReadAll(prefabs + "Prefabs/Promos/PromoSlot.asset");
    ASSERT_TRUE(slotBytes.has_value());
    Engine::Node* slot = Engine::Documents::Instantiate(Engine::ParseJson(*slotBytes)["root"],
                                                        hud->promoAttractButton->node(), &error);
    ASSERT_NE(slot, nullptr) << error;
    auto* control = slot->GetComponent<Features::Promos::PromoSlot>();
    ASSERT_NE(control, nullptr);
    EXPECT_NE(control->image.Get(), nullptr);
    EXPECT_NE(control->timerText.Get(), nullptr);
    EXPECT_NE(control->animator.Get(), nullptr);
}

}  // namespace

}  // namespace main_screens_test
