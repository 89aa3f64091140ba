// The UI text settings: texts kept by their stored names, plain-text keys,
// random lines without repeats, the version labels of each build flavour and
// the currency, rarity and kind names.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/ManifestInfo.h"
#include "assets/AssetManager.h"
#include "core/PlatformUtility.h"
#include "data/MainUILocalization.h"
#include "data/records/DataTexts.h"
#include "data/records/EventSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Random.h"
#include "engine/SystemExceptions.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"

namespace ui_localization_settings_test {

namespace {

using Environment = UILocalizationSettings::BuildEnvironment;

// Each test gets its own settings object loaded from the same fixture, so texts changed by Set or
// Overwrite in one test cannot reach the next. The tests differ only in which accessor they call
// on it.
class UILocalizationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts = Testing::LoadDataFixture<UILocalizationSettings>("ui_texts.json", "UILocalizationSettings");
    }
    std::unique_ptr<UILocalizationSettings> texts;
};

TEST_F(UILocalizationSettingsTest, TheListsAreFieldsAndEveryOtherMemberIsATextByItsStoredName) {
    // Splits the stored names into declared fields and free texts. The three line lists are the
    // only registered fields, so a new one has to be added to the expected set below or its entry
    // would be counted as a text.
    std::set<std::string> fields;
    for (const auto* field : Engine::Fields::GetFields("UILocalizationSettings"))
        fields.insert(field->name);
    EXPECT_EQ(fields, (std::set<std::string>{"_tips", "_mapScreenVideoAdsGetLiquorDialog",
                                             "_mapScreenVideoAdsAwardedLiquorDialog"}));
    // Every text of the fixture is kept, by the name it is stored under.
    const Engine::Json stored = Testing::ReadDataFixture("ui_texts.json");
    size_t storedTexts = 0;
    for (const auto& [name, value] : stored.items()) {
        if (fields.count(name))
            continue;
        // Counts only the entries that are not fields. The count is compared twice below: with the
        // kept texts, which catches an entry added on loading, and with the written document,
        // which catches one lost or added on saving.
        ++storedTexts;
        EXPECT_EQ(texts->Get(UiTextKey{name}).text(), value["_text"].get<std::string>()) << name;
    }
    EXPECT_EQ(texts->texts().size(), storedTexts);
    // Written back under the same names, beside the lists.
    const Engine::Json written = Engine::Fields::ToJson(*texts);
    EXPECT_EQ(written.size(), storedTexts + fields.size());
    EXPECT_EQ(written["_nftEmailVerificationDialogTitle"]["_text"], "Verify");
}

// The type of the key decides how absence shows. For the missing _gotIt, a plain-text key gives
// nullopt, while a text key still gives an object whose text() is nullopt and whose GetLocalized()
// is an empty string, so callers can display it without a check.
TEST_F(UILocalizationSettingsTest, KeysReadTheirTextsAndAMissingKeyReadsAsAbsent) {
    EXPECT_EQ(texts->Get(DataTexts::error).GetLocalized(), "Error");
    EXPECT_EQ(texts->Get(UiTextKey{"_event"}).GetLocalized(), "Event");
    // A plain-text key: the localized text, none for a text the asset lacks.
    EXPECT_EQ(texts->Get(UiPlainTextKey{"_default"}), std::optional<std::string>("Untitled"));
    EXPECT_EQ(texts->Get(UiPlainTextKey{"_gotIt"}), std::nullopt);
    EXPECT_EQ(texts->Get(UiTextKey{"_gotIt"}).text(), std::nullopt);
    EXPECT_EQ(texts->Get(UiTextKey{"_gotIt"}).GetLocalized(), "");
    // A text replaced at run time; an overwrite merges into a kept text.
    texts->Set(UiTextKey{"_xsollaCreditGenericTitle"}, UILocalizationSettings::Text("Credit"));
    EXPECT_EQ(texts->Get(UiTextKey{"_xsollaCreditGenericTitle"}).GetLocalized(), "Credit");
    // The overwrite carries only a _guid for _error. The text must stay "Error" while the guid
    // becomes "e-1", which shows that the members of an entry are merged and the entry is not
    // replaced as a whole.
    Engine::Fields::Overwrite(*texts, Engine::Json{{"_error", {{"_guid", "e-1"}}}});
    EXPECT_EQ(texts->Get(DataTexts::error).GetLocalized(), "Error");
    EXPECT_EQ(texts->Get(DataTexts::error).guid(), std::optional<std::string>("e-1"));
}

// The fixed seed makes the 200 draws repeatable. Previous starts empty, so the first comparison
// also demands a tip that is not empty, and each later one compares neighbouring picks.
TEST_F(UILocalizationSettingsTest, RandomLinesNeverRepeatThePreviousPick) {
    Engine::Random::InitState(7);
    std::string previous;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string tip = texts->GetRandomTip();
        EXPECT_NE(tip, previous);
        seen.insert(tip);
        previous = tip;
    }
    // Avoiding the previous pick must not shut a line out: the fixture's three tips all have to
    // turn up within the 200 draws.
    EXPECT_EQ(seen.size(), 3u);
}

// With two lines, ruling out the last pick leaves one choice, so the order is fixed once the first
// is known. If first is "One", the loop expects "Two" at i = 0, "One" at i = 1 and so on. With one
// line nothing else is left to pick, so the repeat has to be allowed.
TEST_F(UILocalizationSettingsTest, TwoLinesAlternateAndOneLineRepeats) {
    const std::string first = texts->GetRandomLiquorDialog();
    const std::string other = first == "One" ? "Two" : "One";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(texts->GetRandomLiquorDialog(), i % 2 == 0 ? other : first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts->GetRandomAwardedLiquorDialog(), "Thanks");
    // An array without lines gives an empty string, so the draw must cope with a length of zero.
    EXPECT_EQ(UILocalizationSettings::RandomLocalizedStringArray().GetRandomString(), "");
}

// The stage index appears only when it has something to tell: Dev with index 0 prints no number,
// Stage with 2 prints "STAGE 2", and Production drops both flavour and index even though 2 is
// passed.
TEST_F(UILocalizationSettingsTest, ClientVersionLabelPerFlavour) {
    EXPECT_EQ(texts->FormatClientVersion(Environment::Dev, 0, "1.2.3"), "Version DEV - 1.2.3");
    EXPECT_EQ(texts->FormatClientVersion(Environment::Stage, 2, "1.2.3"), "Version STAGE 2 - 1.2.3");
    EXPECT_EQ(texts->FormatClientVersion(Environment::Production, 2, "1.2.3"), "Version 1.2.3");
    // A label that cannot be filled gives the bare version.
    Engine::Fields::Overwrite(*texts, Engine::Json{{"_settingsDialogVersionLabel", {{"_text", "{7}"}}}});
    EXPECT_EQ(texts->FormatClientVersion(Environment::Dev, 0, "1.2.3"), "1.2.3");
}

// Each label has its own substitute. An empty asset version reads LOCAL, Production prints PROD in
// place of the given server name, and a missing server name leaves the label's trailing space with
// nothing after it.
TEST_F(UILocalizationSettingsTest, AssetAndServerVersionLabels) {
    EXPECT_EQ(texts->FormatAssetVersion(""), "Assets LOCAL");
    EXPECT_EQ(texts->FormatAssetVersion("4.0.1"), "Assets 4.0.1");
    EXPECT_EQ(texts->FormatServerVersion(Environment::Production, std::string("meta")), "Server PROD");
    EXPECT_EQ(texts->FormatServerVersion(Environment::Stage, std::string("meta")), "Server meta");
    EXPECT_EQ(texts->FormatServerVersion(Environment::Dev, std::nullopt), "Server ");
    Engine::Fields::Overwrite(*texts,
                              Engine::Json{{"_settingsDialogServerVersionLabel", {{"_text", "{3}"}}}});
    // The placeholder {3} has no matching argument, so the label is dropped and the server name
    // comes back alone, without the "Server" prefix.
    EXPECT_EQ(texts->FormatServerVersion(Environment::Dev, std::string("meta")), "meta");
}

// An event skin that covers the three answers a skin can give for a currency name: a real name for
// Liquor, an empty string for ZoltCoins and no value for the rest. The last two must lead to the
// same fallback.
class Skin final : public EventSkin {
public:
    const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency) const override { return nullptr; }
    std::optional<std::string> GetLocalizaedAltCurrencyName(UserDataCurrency currency) const override {
        if (currency == UserDataCurrency::Liquor)
            return std::string("Punch");
        if (currency == UserDataCurrency::ZoltCoins)
            return std::string();
        return std::nullopt;
    }
    const EventThemeSettings* themeSettings() const override { return nullptr; }
};

// The mode picks the source of the name. Permanent ignores the skin, so Liquor stays "Liquor";
// TimeLimitedEvent asks the skin first, so it becomes "Punch". Both and None select no single
// source and give an empty string. USD and the currency None share the name "Cash".
TEST_F(UILocalizationSettingsTest, CurrencyNamesByContentMode) {
    const Skin skin;
    struct Case {
        UserDataCurrency currency;
        UserDataContent mode;
        std::string name;
    };
    const Case cases[] = {
        {UserDataCurrency::Liquor, UserDataContent::Permanent, "Liquor"},
        {UserDataCurrency::ZoltCoins, UserDataContent::Permanent, "Coins"},
        {UserDataCurrency::USD, UserDataContent::Permanent, "Cash"},
        {UserDataCurrency::None, UserDataContent::Permanent, "Cash"},
        {UserDataCurrency::Liquor, UserDataContent::TimeLimitedEvent, "Punch"},
        // An empty or missing alternative name falls back to the main name.
        {UserDataCurrency::ZoltCoins, UserDataContent::TimeLimitedEvent, "Coins"},
        {UserDataCurrency::Cash, UserDataContent::TimeLimitedEvent, "Cash"},
        {UserDataCurrency::Cash, UserDataContent::Both, ""},
        {UserDataCurrency::Cash, UserDataContent::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.currency) << " in " << int(c.mode));
        EXPECT_EQ(texts->GetCurrencyString(c.currency, c.mode, &skin), c.name);
    }
    // The skin may be null, in which case the main name is used just as for a skin without an
    // alternative.
    EXPECT_EQ(texts->GetAltCurrencyString(UserDataCurrency::Liquor, nullptr), "Liquor");
}

// The two lookups treat values without a name differently: a rarity of None reads as "Common",
// while an upgradeable type of 0 throws.
TEST_F(UILocalizationSettingsTest, RarityAndKindNames) {
    EXPECT_EQ(texts->GetRarityString(ItemRarity::Rare), "Rare");
    EXPECT_EQ(texts->GetRarityString(ItemRarity::Costume), "Costume");
    EXPECT_EQ(texts->GetRarityString(ItemRarity::None), "Common");
    EXPECT_EQ(texts->GetRarityString(ItemRarity::Common), "Common");
    EXPECT_EQ(texts->GetUpgradableTypeString(UpgradeableType::Repeater), "Repeater");
    EXPECT_THROW(texts->GetUpgradableTypeString(static_cast<UpgradeableType>(0)),
                 Engine::NotImplementedException);
}

// The first manager is destroyed before the second is built, so a pointer cached from the first
// would dangle. The main settings must be looked up again through whichever manager is live.
TEST(UILocalizationSettingsMainTest, MainFollowsTheGameDataAcrossAReset) {
    auto first = std::make_unique<Testing::FakeDataManager>();
    EXPECT_EQ(MainUILocalization::settings(), &first->texts);
    first.reset();
    Testing::FakeDataManager second;
    EXPECT_EQ(MainUILocalization::settings(), &second.texts);
}

TEST(UILocalizationSettingsMainTest, TheVersionLabelsAreTheLoadedTextsFilledWithTheBuildsFacts) {
    // The asset label depends on the state of this shared instance, so it is reset before the
    // first read.
    Moorfield::Services::AssetManagement::AssetManager::Instance().ResetForTests();
    // Nothing loaded: the bare values.
    EXPECT_EQ(MainUILocalization::GetAssetVersion("9.9"), "9.9");
    EXPECT_EQ(MainUILocalization::GetServerVersion(std::string("meta")),
              PlatformUtility::isProd ? "PROD" : "meta");
    Testing::FakeDataManager data;
    // The texts are copied into the manager's own member, the object settings() points to, so the
    // labels pick them up without a new manager. The loaded temporary lives until the end of this
    // statement, long enough for the copy.
    data.texts = *Testing::LoadDataFixture<UILocalizationSettings>("ui_texts.json", "UILocalizationSettings");
    // No online "Remote" source: the local assets.
    EXPECT_EQ(MainUILocalization::GetAssetVersion("9.9"), "Assets LOCAL");
    EXPECT_EQ(MainUILocalization::GetServerVersion(std::string("meta")),
              PlatformUtility::isProd ? "Server PROD" : "Server meta");
    // No application version is installed here: the label shows an empty one.
    EXPECT_EQ(MainUILocalization::GetClientVersion(),
              data.texts.FormatClientVersion(PlatformUtility::isProd    ? Environment::Production
                                             : PlatformUtility::isStage ? Environment::Stage
                                                                        : Environment::Dev,
                                             ManifestInfoHelper::stageServerIndex(), ""));
}

}  // namespace

}  // namespace ui_localization_settings_test
