// The purchase-success dialog as shipped: its blueprint and texts, the
// reward's flight to the HUD on closing and the callback that ends it.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "characters/screens/ScreenServices.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "support/FakeDataManager.h"
#include "support/FakeMapServices.h"
#include "ui/ScreenFitting.h"
#include "ui/UiOverlap.h"

namespace {

// Reads an asset from the content directory given at build time, so these tests depend on the
// shipped files: a changed text or a renamed node in them can fail a test with no change in the
// code.
Engine::Json DialogShippedJson(const std::string& path) {
    std::ifstream in(std::string(MOORFIELD_CONTENT_DIR) + "/bundles/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::ParseJson(text.str());
}

// A card that gives `quantity` of `currency`, with a picture.
class DialogShownCard final : public IStoreCurrencyCardData, public IFallbackPurchasable {
public:
    DialogShownCard(UserDataCurrency currency, double quantity) : currency_(currency), quantity_(quantity) {}
    Moorfield::Services::Localization::LocalizableString displayName() const override { return {}; }
    UserDataCurrency purchaseCurrency() const override { return UserDataCurrency::USD; }
    UserDataCurrency rewardCurrency() const override { return currency_; }
    double purchasePrice() const override { return 0; }
    double rewardQuantity() const override { return quantity_; }
    std::shared_ptr<const Engine::Sprite> displaySprite() const override { return sprite; }
    std::string storeProductName() const override { return "shown"; }
    std::string originalProductName() const override { return "shown"; }
    std::string referenceId() const override { return ""; }
    std::string dataName() const override { return "Shown"; }

    // Public so that a test can compare it with the sprite the dialog's image ends up holding; it
    // is the same object, not merely an equal one.
    std::shared_ptr<const Engine::Sprite> sprite = std::make_shared<Engine::Sprite>();

private:
    UserDataCurrency currency_;
    double quantity_;
};

// Can be purchased as a fallback but has none of the card's interface, so the dialog finds no card
// data in it.
class DialogNotACard final : public IFallbackPurchasable {};

// Opens the real blueprint under a bare canvas, with the fixture's data behind the screen
// services. The hooks and the services are shared by the whole process, so whatever a test
// installs is taken out again in TearDown.
class PurchaseSuccessfulDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types must be registered before Open instantiates the blueprint, which refers to its
        // components by type.
        Engine::RegisterDocumentTypes();
        DialogScaler::RegisterType();
        UiOverlap::RegisterType();
        PurchaseSuccessfulDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        Engine::Json texts =
            DialogShippedJson("data/Assets/AssetBundles/Data/Settings/UILocalizationSettings.asset");
        // The "$type" entry is dropped first so that only the settings' own fields are written
        // over the texts.
        texts.erase("$type");
        Engine::Fields::Overwrite(data.texts, texts);
        // The installed function captures the fixture and hands out pointers into its data, so it
        // must not outlive the test; TearDown replaces it with null.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            services.core = data.coreConfigurationData();
            services.texts = data.uiLocalizationSettings();
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // The order matters: the hooks go first, as they may point to a loot explosion that has
    // already ended with its loop. The canvas is then destroyed and one frame run while the
    // services are still installed, and only after that are they removed.
    void TearDown() override {
        PurchaseSuccessfulDialog::hooks() = {};
        Engine::Node::Destroy(canvas);
        driver.Step();
        ScreenServices::Install(nullptr);
    }
    // Returns null when the blueprint can't be instantiated or has no dialog on its root, so
    // callers assert on the result. The frame step gives the new components a frame before Setup
    // is called.
    PurchaseSuccessfulDialog* Open() {
        std::string error;
        const Engine::Json blueprint =
            DialogShippedJson("prefabs/Prefabs/Dialogs/PurchaseSuccessfulDialog.asset");
        Engine::Node* root = Engine::Documents::Instantiate(blueprint["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        driver.Step();
        return root != nullptr ? root->GetComponent<PurchaseSuccessfulDialog>() : nullptr;
    }
    // A label that isn't wired up reads as "(no label)", which fails the comparison with a
    // readable text instead of dereferencing null.
    static std::string Text(const Engine::ComponentReference<Engine::RichText>& label) {
        return label.Get() != nullptr ? label.Get()->text() : std::string("(no label)");
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Engine::Node* canvas = nullptr;
};

TEST_F(PurchaseSuccessfulDialogTest, TheShippedDialogNamesTheCurrencyAndShowsTheCardsPicture) {
    PurchaseSuccessfulDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto card = std::make_shared<DialogShownCard>(UserDataCurrency::ZoltCoins, 550);
    dialog->Setup(
        PurchaseSuccessfulDialog::Card(card), [] {}, true);
    EXPECT_EQ(Text(dialog->_titleText), "PURCHASE SUCCESSFUL");
    EXPECT_EQ(Text(dialog->_messageText), "Thank you! Your Zoltcoins are on their way.");
    EXPECT_EQ(Text(dialog->_okButtonText), "DECENT!");
    ASSERT_NE(dialog->_rewardImage.Get(), nullptr);
    // Compares the pointers, so the image must show the very sprite of the card.
    EXPECT_EQ(dialog->_rewardImage.Get()->sprite(), card->sprite);
    EXPECT_TRUE(dialog->_rewardImage.Get()->node()->activeSelf());
    EXPECT_TRUE(dialog->playVo());

    // A second Setup on the same open dialog must replace the first card's texts. The currency's
    // name is put into an unchanged sentence, hence "Your Liquor are".
    auto liquor = std::make_shared<DialogShownCard>(UserDataCurrency::Liquor, 5);
    dialog->Setup(
        PurchaseSuccessfulDialog::Card(liquor), [] {}, true);
    EXPECT_EQ(Text(dialog->_messageText), "Thank you! Your Liquor are on their way.");
}

// Each row closes a fresh dialog. A row with a loot type expects one burst and a callback held
// back until it lands; a row without one expects the callback straight away on closing.
TEST_F(PurchaseSuccessfulDialogTest, ClosingFliesTheRewardAndRunsTheCallbackOnceItHasLanded) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* label;
        UserDataCurrency currency;
        double quantity;
        bool explosion;
        bool lootInstalled;
        std::optional<LootExplosion::LootType> flies;
    } cases[] = {
        {"premium currency", UserDataCurrency::ZoltCoins, 550, true, true,
         LootExplosion::LootType::zoltcoins},
        {"liquor", UserDataCurrency::Liquor, 40, true, true, LootExplosion::LootType::liquor},
        {"cash", UserDataCurrency::Cash, 1e6, true, true, LootExplosion::LootType::cash},
        {"without the flight", UserDataCurrency::ZoltCoins, 550, false, true, std::nullopt},
        {"a currency that does not fly", UserDataCurrency::USD, 5, true, true, std::nullopt},
        {"no loot explosion installed", UserDataCurrency::ZoltCoins, 550, true, false, std::nullopt},
        {"a quantity that is no number", UserDataCurrency::ZoltCoins, kNaN, true, true, std::nullopt},
        {"nothing to fly", UserDataCurrency::ZoltCoins, 0, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Made anew for each row so that bursts don't add up, and left empty for the row where no
        // loot explosion is installed.
        std::optional<Testing::FakeLootExplosion> loot;
        if (c.lootInstalled)
            loot.emplace();
        // The hook holds a plain pointer into this iteration's loot. The next row overwrites it
        // and TearDown clears it, so it must not be used in between.
        PurchaseSuccessfulDialog::hooks().explosion = loot ? &*loot : nullptr;
        PurchaseSuccessfulDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr) << c.label;
        int fulfilled = 0;
        const PurchaseSuccessfulDialog::Card card = std::make_shared<DialogShownCard>(c.currency, c.quantity);
        dialog->Setup(
            card, [&] { ++fulfilled; }, c.explosion);
        // The button is pressed twice on purpose: the second press must neither start another
        // burst nor run the callback again, which the counts of 1 below confirm.
        dialog->HandleCloseButtonPress();
        dialog->HandleCloseButtonPress();
        if (c.flies) {
            ASSERT_EQ(loot->bursts.size(), 1u) << c.label;
            EXPECT_EQ(loot->bursts.front().type, *c.flies) << c.label;
            EXPECT_EQ(loot->bursts.front().amount, c.quantity) << c.label;
            EXPECT_EQ(loot->bursts.front().sortingLayer, "Products") << c.label;
            EXPECT_EQ(loot->bursts.front().groupId, -1) << c.label;
            // The dialog has been closed but the reward hasn't landed, so the callback is still
            // waiting; LandAll then releases it.
            EXPECT_EQ(fulfilled, 0) << c.label << ": in flight";
            loot->LandAll();
        } else if (loot) {
            // USD, a quantity of NaN, a quantity of 0 and a Setup without the flight all leave the
            // list empty. Nothing lands in these rows, so the callback must have run during the
            // close.
            EXPECT_TRUE(loot->bursts.empty()) << c.label;
        }
        EXPECT_EQ(fulfilled, 1) << c.label;
        EXPECT_TRUE(dialog->isClosed()) << c.label;
        // Runs a frame while this row's loot explosion is still alive, before the next row opens
        // its own dialog.
        driver.Step();
    }
}

TEST_F(PurchaseSuccessfulDialogTest, AFallbackPurchaseIsShownAsItsCardOrAsNone) {
    PurchaseSuccessfulDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto card = std::make_shared<DialogShownCard>(UserDataCurrency::ZoltCoins, 10);
    // The card is passed as a plain fallback purchasable, and the dialog has to recover the card
    // interface from it.
    dialog->Setup(
        std::shared_ptr<const IFallbackPurchasable>(card), [] {}, false);
    EXPECT_EQ(dialog->cardData(), card);

    Engine::Testing::LogCapture log;
    int fulfilled = 0;
    // Something that is no card is logged as an error but doesn't stop the dialog: the earlier
    // card is forgotten and its picture hidden.
    dialog->Setup(
        std::make_shared<DialogNotACard>(), [&] { ++fulfilled; }, true);
    EXPECT_EQ(dialog->cardData(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no currency card"));
    EXPECT_FALSE(dialog->_rewardImage.Get()->node()->activeSelf());
    // The back button closes the dialog as well. The flight was asked for, but without a card
    // there is nothing to fly, so the callback runs at once.
    dialog->HandleBackButtonPressed();
    EXPECT_EQ(fulfilled, 1);
}

}  // namespace
