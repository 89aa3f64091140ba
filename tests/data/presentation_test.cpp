// The core configuration's presentation look-ups over a shipped art bundle:
// images by content mode, currency names and the art configuration's
// influence and repeater reward icons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/records/CharacterInfluenceArt.h"
#include "core/tasks/TaskManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/EventSkin.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"
#include "support/DataFixtures.h"
#include "support/ShippedBundles.h"

namespace presentation_test {

namespace {

using Sprite = std::shared_ptr<Engine::Sprite>;
using Engine::Json;

// Turns a look-up result into text, so that a missing image reads as "none" in the tables and a
// failed check prints a name instead of a pointer.
std::string NameOf(const Sprite& sprite) {
    return sprite != nullptr ? sprite->name : "none";
}

// Builds the JSON form of an asset reference. The path has to match a packed entry of the
// fixture's bundle for the reference to load.
Json Ref(const std::string& path) {
    return Json{{"_path", path}};
}

// The fixture packs an empty Sprite under each of these paths. An image that a test expects by
// name has to be listed here as well as referenced in ArtJson or ThemeJson.
const char* const kSprites[] = {"Art/bronze_closed",   "Art/bronze_open",      "Art/timer_open",
                                "Art/promo_closed",    "Art/all_large",        "Art/tap",
                                "Art/timer_perk",      "Art/discount",         "Art/cash",
                                "Art/cash_alt",        "Art/cash_card",        "Art/coins",
                                "Art/char_common",     "Art/char_mini",        "Art/char_rare",
                                "Art/rep_legendary",   "Art/biz_panel",        "Art/biz_card",
                                "Art/shard_card",      "Art/liquor_reward",    "Art/random_biz",
                                "Art/random_epic",     "Art/random_char_epic", "Art/random_costume",
                                "Art/costume_rare",    "event/currency",       "event/alt",
                                "event/card",          "event/mini",           "event/business",
                                "event/business_mini", "event/backing",        "event/locked",
                                "event/liquor",        "event/liquor_alt",     "event/liquor_crate",
                                "event/liquor_promo",  "event/second_liquor",  "event/costume",
                                "event/costume_mini",  "event/repeater",       "event/repeater_mini",
                                "event/liquor_backing"};

// Gives nearly every field an image of its own, so that a returned name tells which field
// answered. The brace depth matters: character, costume and repeater settings are arrays with an
// entry per rarity, while business and shard settings are single objects. Gaps are deliberate test
// data, for example no character entry beyond rarities 0 and 1, and tests expect "none" for them.
Json ArtJson() {
    return Json{
        {"bronzeCrateClosedIcon", Ref("Art/bronze_closed")},
        {"bronzeCrateOpenedIcon", Ref("Art/bronze_open")},
        {"timerCrateOpenenIcon", Ref("Art/timer_open")},
        {"promoCrateClosedIcon", Ref("Art/promo_closed")},
        {"allBusinessesIconLarge", Ref("Art/all_large")},
        {"tapPowerPerkIcon", Ref("Art/tap")},
        {"fuckOffIcon", Ref("Art/tap")},
        {"timerReductionPerkIcon", Ref("Art/timer_perk")},
        {"discountPerkIcon", Ref("Art/discount")},
        {"_cashCurrencySettings",
         {{"_icon", Ref("Art/cash")},
          {"_altIcon", Ref("Art/cash_alt")},
          {"_cardBackingSprite", Ref("Art/cash_card")}}},
        {"_zoltcoinCurrencySettings", {{"_icon", Ref("Art/coins")}}},
        {"_characterRaritySettings",
         {{{"_rarity", 0},
           {"_cardBackingSprite", Ref("Art/char_common")},
           {"_cardBackingSpriteMini", Ref("Art/char_mini")}},
          {{"_rarity", 1}, {"_cardBackingSprite", Ref("Art/char_rare")}}}},
        {"_costumeRaritySettings", {{{"_rarity", 1}, {"_cardBackingSprite", Ref("Art/costume_rare")}}}},
        {"_repeaterRaritySettings", {{{"_rarity", 3}, {"_cardBackingSprite", Ref("Art/rep_legendary")}}}},
        {"_businessRaritySettings",
         {{"_rarity", 0},
          {"_panelBackingSprite", Ref("Art/biz_panel")},
          {"_cardBackingSprite", Ref("Art/biz_card")}}},
        {"_shardRaritySettings", {{"_cardBackingSprite", Ref("Art/shard_card")}}},
        {"_liquorRepeaterRewardIcon", Ref("Art/liquor_reward")},
        {"_randomBusinessRepeaterRewardIcon", Ref("Art/random_biz")},
        {"_randomEpicCardsRepeaterRewardIcon", Ref("Art/random_epic")},
        {"_randomEpicCharacterCardsRepeaterRewardIcon", Ref("Art/random_char_epic")},
        {"_randomCostumeRepeaterRewardIcon", Ref("Art/random_costume")},
    };
}

// The event theme the tests dress the event world in: every look-up has an entry,
// except costumes, which fall back to the permanent game's backing.
Json ThemeJson() {
    // Currency 3 appears twice in both currency lists, with "event/second_liquor" in the later
    // entry, so a look-up that took the last match would show that name. "Data/Missing.asset" is
    // not packed by the fixture and stands between two cards that are, to test that a failed load
    // is skipped.
    return Json{
        {"_currencyIcons",
         {{{"_currency", 0}, {"_icon", Ref("event/currency")}, {"_altIcon", Ref("event/alt")}},
          {{"_currency", 3},
           {"_icon", Ref("event/liquor")},
           {"_altIcon", Ref("event/liquor_alt")},
           {"_crateIcon", Ref("event/liquor_crate")},
           {"_promoIcon", Ref("event/liquor_promo")}},
          {{"_currency", 3},
           {"_icon", Ref("event/second_liquor")},
           {"_altIcon", Ref("event/second_liquor")},
           {"_crateIcon", Ref("event/second_liquor")},
           {"_promoIcon", Ref("event/second_liquor")}}}},
        {"_characterCardBacking", Ref("event/card")},
        {"_characterCardBackingLocked", Ref("event/locked")},
        {"_characterCardBackingMini", Ref("event/mini")},
        {"_businessCardBacking", Ref("event/business")},
        {"_businessCardBackingMini", Ref("event/business_mini")},
        {"_repeaterCardBacking", Ref("event/repeater")},
        {"_repeaterCardBackingMini", Ref("event/repeater_mini")},
        {"_currencyCardBackings",
         {{{"_currency", 0}, {"_cardBacking", Ref("event/backing")}},
          {{"_currency", 3}, {"_cardBacking", Ref("event/liquor_backing")}},
          {{"_currency", 3}, {"_cardBacking", Ref("event/second_liquor")}}}},
        {"_liquorCards",
         {Ref("Data/LiquorCardA.asset"), Ref("Data/Missing.asset"), Ref("Data/LiquorCardB.asset")}},
    };
}

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before the bundle is loaded and before records are made from JSON,
        // because both refer to records by type, such as "ArtConfigurationData".
        CoreConfigurationData::RegisterTypes();
        Testing::ShippedBundles::Packed art;
        // The sprites carry no data of their own. Tests recognise them by name, which matches the
        // path they were packed under.
        for (const char* path : kSprites)
            art.push_back({path, "Sprite", "{}"});
        art.push_back({"Data/ArtSettings.asset", "ArtConfigurationData", ArtJson().dump()});
        art.push_back({"Data/LiquorCardA.asset", "StoreLiquorCardData", "{}"});
        art.push_back({"Data/LiquorCardB.asset", "StoreLiquorCardData", "{}"});
        RegisterEventThemeTypes();
        ASSERT_TRUE(bundles.Load({{"art", art}}));
        // The configuration holds just a reference to the art settings. The assertion below
        // resolves it, so a broken bundle stops the test here and not in a later look-up on a null
        // pointer.
        config = Testing::MakeRecord<CoreConfigurationData>(
            {{"_artConfigurationData", Ref("Data/ArtSettings.asset")}});
        ASSERT_NE(config.artConfigurationData(), nullptr);
        theme = Testing::MakeRecord<EventThemeSettings>(ThemeJson());
    }
    // Members are destroyed in reverse order, so the bundles declared first outlive the
    // configuration and theme whose references load from them.
    Testing::ShippedBundles bundles;
    CoreConfigurationData config;
    EventThemeSettings theme;
};

// The closed flag picks between two images of the same chest. Kinds without an image, here
// Police02 and None, give null instead of throwing.
TEST_F(PresentationTest, ChestIcons) {
    struct Case {
        CrateDialogChestArt art;
        bool closed;
        std::string image;
    };
    const Case cases[] = {
        {CrateDialogChestArt::Bronze, true, "Art/bronze_closed"},
        {CrateDialogChestArt::Bronze, false, "Art/bronze_open"},
        {CrateDialogChestArt::Timed, false, "Art/timer_open"},
        {CrateDialogChestArt::Promo, true, "Art/promo_closed"},
        {CrateDialogChestArt::Police02, true, "none"},
        {CrateDialogChestArt::None, false, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.art));
        EXPECT_EQ(NameOf(config.GetChestIconForType(c.art, c.closed)), c.image);
    }
}

// The theme is passed in every call, yet it is used just for TimeLimitedEvent. Permanent reads the
// art configuration even when a theme is at hand.
TEST_F(PresentationTest, CurrencyImagesByContentMode) {
    EXPECT_EQ(NameOf(config.GetCurrencySpriteFromCurrency(UserDataCurrency::Cash, UserDataContent::Permanent,
                                                          &theme)),
              "Art/cash");
    EXPECT_EQ(NameOf(config.GetAltCurrencySpriteFromCurrency(UserDataCurrency::Cash,
                                                             UserDataContent::Permanent, &theme)),
              "Art/cash_alt");
    EXPECT_EQ(NameOf(config.GetCurrencySpriteFromCurrency(UserDataCurrency::Cash,
                                                          UserDataContent::TimeLimitedEvent, &theme)),
              "event/currency");
    // None and Both name no single world, so the sprite and backing look-ups give null for them
    // and do not fall back to the permanent images.
    for (UserDataContent mode : {UserDataContent::None, UserDataContent::Both}) {
        EXPECT_EQ(config.GetCurrencySpriteFromCurrency(UserDataCurrency::Cash, mode, &theme), nullptr);
        EXPECT_EQ(
            config.GetCardBackingForRarity(UpgradeableType::Character, ItemRarity::Common, mode, &theme),
            nullptr);
        EXPECT_EQ(config.GetCardBackingForBusinesses(mode, &theme), nullptr);
        EXPECT_EQ(config.GetCardBackingForCurrency(UserDataCurrency::Cash, mode, &theme), nullptr);
    }
}

TEST_F(PresentationTest, UsdHasNoImageWhileNoneIsAnError) {
    Engine::Testing::LogCapture log;
    EXPECT_EQ(config.GetCurrencySpriteFromCurrency(UserDataCurrency::USD, UserDataContent::Permanent, &theme),
              nullptr);
    // The count is taken before the call with None, which does log an error. Both currencies give
    // null, so the log is what tells a currency without an image from an unsupported one.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(
        config.GetCurrencySpriteFromCurrency(UserDataCurrency::None, UserDataContent::Permanent, &theme),
        nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Does Not Support This Type Of Currency"));
}

// An event skin that renames a single currency, so one object covers both the renamed case and the
// fallback to the general texts.
class Skin final : public EventSkin {
public:
    // Null means that the event keeps the currency as it is. The pointer leads into this skin, so
    // it is valid as long as the skin lives.
    const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency currency) const override {
        return currency == UserDataCurrency::Liquor ? &punch : nullptr;
    }
    // With no localized name, the look-up has to fall back to the plain name held in punch.
    std::optional<std::string> GetLocalizaedAltCurrencyName(UserDataCurrency) const override {
        return std::nullopt;
    }
    const EventThemeSettings* themeSettings() const override { return nullptr; }
    AltCurrencyData punch{UserDataCurrency::Liquor, "Fruit Punch", nullptr, nullptr, {0, 0, 0, 1}};
};

// The name comes from the event skin if it renames the currency, then from the localized texts,
// and is put in upper case at the end. Liquor in the event goes "Fruit Punch" to "FRUIT PUNCH",
// while Cash finds no alternative in the skin and goes from the text "Cash" to "CASH".
TEST_F(PresentationTest, CurrencyNamesInUpperCase) {
    const auto texts = Testing::MakeRecord<UILocalizationSettings>(
        {{"_currencyLiquors", {{"_text", "Liquor"}}}, {"_currencyCash", {{"_text", "Cash"}}}});
    const Skin skin;
    const auto event = UserDataContent::TimeLimitedEvent;
    EXPECT_EQ(config.GetCurrencyNameFromCurrency(UserDataCurrency::Liquor, event, &skin, &texts),
              "FRUIT PUNCH");
    EXPECT_EQ(config.GetCurrencyNameFromCurrency(UserDataCurrency::Cash, event, &skin, &texts), "CASH");
    // The skin is passed here too, but Permanent ignores it and takes the general text.
    EXPECT_EQ(config.GetCurrencyNameFromCurrency(UserDataCurrency::Liquor, UserDataContent::Permanent, &skin,
                                                 &texts),
              "LIQUOR");
    // The texts made above have no entry for these two, and the expected results are the
    // currencies' own names.
    EXPECT_EQ(config.GetCurrencyNameFromCurrency(UserDataCurrency::USD, event, &skin, &texts), "USD");
    EXPECT_EQ(config.GetCurrencyNameFromCurrency(UserDataCurrency::None, event, &skin, &texts), "NONE");
}

TEST_F(PresentationTest, BackingsByRarityAndCrateType) {
    const auto permanent = UserDataContent::Permanent;
    // Rare matches the character entry with _rarity 1 in ArtJson. Epic has no entry, and the
    // result is no image instead of that of a neighbouring rarity.
    EXPECT_EQ(NameOf(config.GetCardBackingForRarity(UpgradeableType::Character, ItemRarity::Rare, permanent,
                                                    &theme)),
              "Art/char_rare");
    EXPECT_EQ(NameOf(config.GetCardBackingForRarity(UpgradeableType::Character, ItemRarity::Epic, permanent,
                                                    &theme)),
              "none");
    // In the event the small backing comes from the theme, although the art configuration has one
    // for Common as well.
    EXPECT_EQ(NameOf(config.GetCardBackingMiniForRarity(UpgradeableType::Character, ItemRarity::Common,
                                                        UserDataContent::TimeLimitedEvent, &theme)),
              "event/mini");
    // A business of any rarity uses the one business settings.
    EXPECT_EQ(
        NameOf(config.GetPermanentModeCardBackingForRarity(UpgradeableType::Business, ItemRarity::Legendary)),
        "Art/biz_card");
    EXPECT_EQ(NameOf(config.GetPanelBackingForBusinesses()), "Art/biz_panel");
    // This look-up answers with the repeaters' legendary backing and not with the image from
    // _shardRaritySettings, which is what a shard crate item gets in the CrateItemBackings test.
    EXPECT_EQ(NameOf(config.GetCardBackingForShards()), "Art/rep_legendary");
    // The crate type is first turned into a rarity and then looked up among the character
    // settings. GoalSilver lands on the Rare entry, Boss and Promo on the Common one, and
    // StoreGold finds no image in ArtJson.
    EXPECT_EQ(NameOf(config.GetCharacterCardBackingForCrateType(CrateType::GoalSilver)), "Art/char_rare");
    EXPECT_EQ(NameOf(config.GetCharacterCardBackingForCrateType(CrateType::Boss)), "Art/char_common");
    EXPECT_EQ(NameOf(config.GetCharacterCardBackingMiniForCrateType(CrateType::Promo)), "Art/char_mini");
    EXPECT_EQ(NameOf(config.GetCharacterCardBackingForCrateType(CrateType::StoreGold)), "none");
    // A missing entry for a known type gives null, but a type outside the enum's known values is
    // an error and throws.
    EXPECT_THROW(config.GetPanelBackingForRarity(static_cast<UpgradeableType>(0), ItemRarity::Common),
                 Engine::NotImplementedException);
}

// Stands in for the look a business has in the current world, with an icon and a name that occur
// nowhere in the bundle, so a result with them can come from the skin alone.
class BusinessSkin final : public IBusinessSkin {
public:
    // A new sprite is made on each call, so tests have to compare its name and not the pointer.
    Sprite iconSprite() const override {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = "skin/icon";
        return sprite;
    }
    std::string displayName() const override { return "Bait Shop"; }
};

TEST_F(PresentationTest, InfluenceAndPerkIcons) {
    const BusinessData business;
    const BusinessSkin skin;
    // All and TapPower do not depend on a business, so null is accepted for both the business and
    // its skin. One takes the icon from the skin.
    EXPECT_EQ(NameOf(config.GetInfluenceIcon(BusinessInfluence::All, nullptr, nullptr)), "Art/all_large");
    EXPECT_EQ(NameOf(config.GetInfluenceIcon(BusinessInfluence::One, &business, &skin)), "skin/icon");
    EXPECT_EQ(NameOf(config.GetInfluenceIcon(BusinessInfluence::TapPower, nullptr, nullptr)), "Art/tap");
    Engine::Testing::LogCapture log;
    // A null business is refused with an error even though the skin that holds the icon is
    // present. The message is part of what is checked.
    EXPECT_EQ(config.GetInfluenceIcon(BusinessInfluence::One, nullptr, &skin), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "Cannot retrieve a business influence icon for a null BusinessData reference."));
    // None throws with a valid business and skin, so the influence itself is what is rejected.
    EXPECT_THROW(config.GetInfluenceIcon(BusinessInfluence::None, &business, &skin),
                 Engine::NotImplementedException);

    const auto permanent = UserDataContent::Permanent;
    // A payout perk shows the icon of the currency it concerns, so ZoltCoins gives "Art/coins". A
    // discount perk has its own icon whatever the currency is, and a reward perk has none here.
    EXPECT_EQ(NameOf(config.GetIconBasedOnUpgradePerkType(UpgradePerkType::Payout,
                                                          UserDataCurrency::ZoltCoins, permanent, &theme)),
              "Art/coins");
    EXPECT_EQ(NameOf(config.GetIconBasedOnUpgradePerkType(UpgradePerkType::Discount, UserDataCurrency::Cash,
                                                          permanent, &theme)),
              "Art/discount");
    EXPECT_EQ(config.GetIconBasedOnUpgradePerkType(UpgradePerkType::Reward, UserDataCurrency::Cash, permanent,
                                                   &theme),
              nullptr);
}

// A crate item that is not a card. Its content type can be changed between calls, so one object
// serves for shards, cash and avatars.
class Shards final : public CrateItemDataBase {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return content; }
    CrateContentType content = CrateContentType::Shard;
};

// A card item whose asset is set by the test. The item does not own it, so the character it points
// to has to outlive the calls, and null stands for a card without data.
class Cards final : public CardCrateItemData {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    const IProgressData* asset() const override { return data; }
    const IProgressData* data = nullptr;
};

TEST_F(PresentationTest, CrateItemBackings) {
    Shards shards;
    // Shards get their backing even in mode None, where the rarity and currency look-ups give
    // null, so the mode plays no part for them.
    EXPECT_EQ(NameOf(config.GetCardBackingForCrateItemData(&shards, UserDataContent::None, &theme)),
              "Art/shard_card");
    // Cash in a crate keeps the permanent game's backing during the event, although the theme has
    // "event/backing" for that currency. An avatar has no backing and gives null.
    shards.content = CrateContentType::Cash;
    EXPECT_EQ(
        NameOf(config.GetCardBackingForCrateItemData(&shards, UserDataContent::TimeLimitedEvent, &theme)),
        "Art/cash_card");
    shards.content = CrateContentType::Avatar;
    EXPECT_EQ(config.GetCardBackingForCrateItemData(&shards, UserDataContent::Permanent, &theme), nullptr);
    CharacterData rare;
    rare._rarity = ItemRarity::Rare;
    Cards cards;
    cards.data = &rare;
    // A card is looked up by its asset's type and rarity: a Rare character uses the art
    // configuration in the permanent game and the theme's character backing in the event.
    EXPECT_EQ(NameOf(config.GetCardBackingForCrateItemData(&cards, UserDataContent::Permanent, &theme)),
              "Art/char_rare");
    EXPECT_EQ(
        NameOf(config.GetCardBackingForCrateItemData(&cards, UserDataContent::TimeLimitedEvent, &theme)),
        "event/card");
    // A card without an asset and a null item both give null. Neither throws, so a caller gets no
    // backing instead of an exception.
    cards.data = nullptr;
    EXPECT_EQ(config.GetCardBackingForCrateItemData(&cards, UserDataContent::Permanent, &theme), nullptr);
    EXPECT_EQ(config.GetCardBackingForCrateItemData(nullptr, UserDataContent::Permanent, &theme), nullptr);
}

TEST_F(PresentationTest, TheEventThemeAnswersEachCurrencyFromItsFirstEntry) {
    struct Case {
        UserDataCurrency currency;
        std::string icon, alt, crate, promo, backing;
    };
    // Liquor has two entries in the theme and its first must win. Cash has an entry without crate
    // and promo icons, so just those two are "none". ZoltCoins has no entry, and no image is found
    // for it.
    const Case cases[] = {
        {UserDataCurrency::Liquor, "event/liquor", "event/liquor_alt", "event/liquor_crate",
         "event/liquor_promo", "event/liquor_backing"},
        {UserDataCurrency::Cash, "event/currency", "event/alt", "none", "none", "event/backing"},
        {UserDataCurrency::ZoltCoins, "none", "none", "none", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.currency));
        EXPECT_EQ(NameOf(theme.GetCurrencySpriteFromCurrency(c.currency)), c.icon);
        EXPECT_EQ(NameOf(theme.GetAltCurrencySpriteFromCurrency(c.currency)), c.alt);
        EXPECT_EQ(NameOf(theme.GetCrateCurrencySpriteFromCurrency(c.currency)), c.crate);
        EXPECT_EQ(NameOf(theme.GetPromoCurrencySpriteFromCurrency(c.currency)), c.promo);
        EXPECT_EQ(NameOf(theme.GetCurrencyBacking(c.currency)), c.backing);
    }
    // The goal icon is the alternative icon of the theme's Cash entry. A theme with Liquor alone
    // therefore has no goal icon, even though that entry has an alternative icon.
    EXPECT_EQ(NameOf(theme.goalIcon()), "event/alt");
    const auto noCash = Testing::MakeRecord<EventThemeSettings>(
        {{"_currencyIcons", {{{"_currency", 3}, {"_altIcon", Ref("event/liquor_alt")}}}}});
    EXPECT_EQ(noCash.goalIcon(), nullptr);
    // In the event world the configuration passes the theme's answer on, none included.
    EXPECT_EQ(NameOf(config.GetAltCurrencySpriteFromCurrency(UserDataCurrency::Liquor,
                                                             UserDataContent::TimeLimitedEvent, &theme)),
              "event/liquor_alt");
    // The art configuration does have an icon for ZoltCoins, "Art/coins". In the event it is not
    // used as a fallback, so a currency the theme leaves out has no image.
    EXPECT_EQ(config.GetCurrencySpriteFromCurrency(UserDataCurrency::ZoltCoins,
                                                   UserDataContent::TimeLimitedEvent, &theme),
              nullptr);
    EXPECT_EQ(config.GetCardBackingForCurrency(UserDataCurrency::ZoltCoins, UserDataContent::TimeLimitedEvent,
                                               &theme),
              nullptr);
}

// The theme has one backing per type, so rarity mostly does not matter to it. Two cases differ: a
// character of rarity None gets the locked backing, and a costume without its own backing is
// looked up by rarity in the permanent configuration.
TEST_F(PresentationTest, TheEventThemesCardBackingsByType) {
    struct Case {
        UpgradeableType type;
        ItemRarity rarity;
        std::string backing, mini;
    };
    const Case cases[] = {
        {UpgradeableType::Business, ItemRarity::Rare, "event/business", "event/business_mini"},
        {UpgradeableType::Character, ItemRarity::Common, "event/card", "event/mini"},
        {UpgradeableType::Character, ItemRarity::None, "event/locked", "event/mini"},
        {UpgradeableType::Repeater, ItemRarity::Legendary, "event/repeater", "event/repeater_mini"},
        // No costume backing of its own: the permanent game's at that rarity, the small one none.
        {UpgradeableType::Costume, ItemRarity::Rare, "Art/costume_rare", "none"},
        {UpgradeableType::Costume, ItemRarity::Epic, "none", "none"},
    };
    for (const Case& c : cases) {
        // Type and rarity are packed into one number for the failure message, so type 3 with
        // rarity 1 reads 31.
        SCOPED_TRACE(int(c.type) * 10 + int(c.rarity));
        EXPECT_EQ(NameOf(theme.GetCardBackingForUpgradeableType(c.type, c.rarity, &config)), c.backing);
        EXPECT_EQ(NameOf(theme.GetCardBackingMiniForUpgradeableType(c.type)), c.mini);
        // The same answer has to come through the configuration, costumes included, which shows
        // that the fallback to the permanent backing works without the caller asking for it.
        EXPECT_EQ(NameOf(config.GetCardBackingForRarity(c.type, c.rarity, UserDataContent::TimeLimitedEvent,
                                                        &theme)),
                  c.backing);
    }
    // Without a configuration there is nothing to fall back to, so the same costume that gave
    // "Art/costume_rare" above gives null.
    EXPECT_EQ(theme.GetCardBackingForUpgradeableType(UpgradeableType::Costume, ItemRarity::Rare), nullptr);
    // Once the theme has its own costume backing, that one wins even though the configuration is
    // passed and has an entry for Rare.
    const auto ownCostume =
        Testing::MakeRecord<EventThemeSettings>({{"_costumeCardBacking", Ref("event/costume")},
                                                 {"_costumeCardBackingMini", Ref("event/costume_mini")}});
    EXPECT_EQ(NameOf(ownCostume.GetCardBackingForUpgradeableType(UpgradeableType::Costume, ItemRarity::Rare,
                                                                 &config)),
              "event/costume");
    // Values on either side of the known types, and a negative one, have to throw from both
    // look-ups instead of picking some default backing.
    for (int32_t type : {0, 5, -1}) {
        SCOPED_TRACE(type);
        EXPECT_THROW(
            theme.GetCardBackingForUpgradeableType(static_cast<UpgradeableType>(type), ItemRarity::Common),
            Engine::NotImplementedException);
        EXPECT_THROW(theme.GetCardBackingMiniForUpgradeableType(static_cast<UpgradeableType>(type)),
                     Engine::NotImplementedException);
    }
}

TEST_F(PresentationTest, TheEventThemesLiquorCardsAreTheOnesThatLoadInOrder) {
    const Engine::Testing::LogCapture log;
    const std::vector<std::shared_ptr<StoreLiquorCardData>> cards = theme.GetStoreLiquorCards();
    // The theme lists three cards and the middle one cannot be loaded, so two remain and no null
    // entry is left in its place. The size check is fatal because the lines below index into the
    // list.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->name, "Data/LiquorCardA.asset");
    EXPECT_EQ(cards[1]->name, "Data/LiquorCardB.asset");
    // Comparing the vectors compares the pointers they hold, so a second call must return the same
    // card objects in the same order and not newly made ones.
    EXPECT_EQ(theme.GetStoreLiquorCards(), cards);
}

// Makes the random card item concrete. What it includes and its rarity are set through inherited
// fields by the test.
class RandomCards final : public RandomCardCrateItemData {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
};

class Liquor final : public LiquorsCrateItemData {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
};

// The icon depends on the kind of reward and, for random cards, on which groups are included. The
// flags carry over from one step to the next, so the order of the assignments is part of the test.
TEST_F(PresentationTest, RepeaterRewardIcons) {
    auto art = config.artConfigurationData();
    Liquor liquor;
    EXPECT_EQ(NameOf(art->GetRepeaterRewardIcon(&liquor)), "Art/liquor_reward");
    RandomCards random;
    random._rarity = ItemRarity::Epic;
    random._includeBusinessCards = true;
    EXPECT_EQ(NameOf(art->GetRepeaterRewardIcon(&random)), "Art/random_biz");
    random._includeBusinessCards = false;
    // The business flag has just been cleared, so this result comes from the costume flag. It is
    // cleared in turn before the repeater flag is tried.
    random._includeRepeaterCostumeCards = true;
    EXPECT_EQ(NameOf(art->GetRepeaterRewardIcon(&random)), "Art/random_costume");
    random._includeRepeaterCostumeCards = false;
    // Epic repeater cards alone use the epic character card icon. With character cards included as
    // well, the result changes to the general epic icon.
    random._includeRepeaterCards = true;
    EXPECT_EQ(NameOf(art->GetRepeaterRewardIcon(&random)), "Art/random_char_epic");
    random._includeCharacterCards = true;
    EXPECT_EQ(NameOf(art->GetRepeaterRewardIcon(&random)), "Art/random_epic");
    // The flags still include characters and repeaters, so the rarity is what makes this throw:
    // there is no icon for random cards of rarity None.
    random._rarity = ItemRarity::None;
    EXPECT_THROW(art->GetRepeaterRewardIcon(&random), Engine::NotImplementedException);
    // A reward that is neither liquor nor random cards has no icon, and neither does null. Both
    // throw instead of giving null, unlike the crate item backings.
    Shards other;
    EXPECT_THROW(art->GetRepeaterRewardIcon(&other), Engine::NotImplementedException);
    EXPECT_THROW(art->GetRepeaterRewardIcon(nullptr), Engine::NotImplementedException);
}

TEST_F(PresentationTest, CharacterInfluenceNamesAndIcons) {
    auto art = config.artConfigurationData();
    const auto texts =
        Testing::MakeRecord<UILocalizationSettings>({{"_appliesToAllBusiness", {{"_text", "All businesses"}}},
                                                     {"_appliesToTrimmingTimeTap", {{"_text", "Taps"}}}});
    const BusinessData business;
    const BusinessSkin skin;
    // The name for All comes from the texts and needs no business, while One takes the display
    // name from the skin.
    EXPECT_EQ(art->GetCharacterInfluenceName(BusinessInfluence::All, nullptr, nullptr, &texts),
              std::optional<std::string>("All businesses"));
    EXPECT_EQ(art->GetCharacterInfluenceName(BusinessInfluence::One, &business, &skin, &texts),
              std::optional<std::string>("Bait Shop"));
    // The two empty answers differ: a missing business gives no value at all, while influence None
    // gives a value that is an empty string. A caller has to tell them apart.
    EXPECT_EQ(art->GetCharacterInfluenceName(BusinessInfluence::One, nullptr, &skin, &texts), std::nullopt);
    EXPECT_EQ(art->GetCharacterInfluenceName(BusinessInfluence::None, nullptr, nullptr, &texts),
              std::optional<std::string>(""));
    // From here on the free functions are used, which read the influence from the character itself
    // instead of taking it as an argument.
    CharacterData tapper;
    tapper.businessInfluence = BusinessInfluence::TapPower;
    EXPECT_EQ(GetCharacterInfluenceName(*art, &tapper, nullptr, &texts), std::optional<std::string>("Taps"));
    EXPECT_EQ(NameOf(GetCharacterInfluenceIcon(*art, &tapper, nullptr, nullptr)), "Art/tap");
    CharacterData idle;
    idle.businessInfluence = BusinessInfluence::None;
    // Here None throws, whereas the art configuration's own method above answers it with an empty
    // string.
    EXPECT_THROW(GetCharacterInfluenceName(*art, &idle, nullptr, &texts),
                 Engine::ArgumentOutOfRangeException);
    RepeaterData repeater;
    // The player's repeater of this data is at level 3.
    CharacterDataSources::Edit().level = [&](const AbstractCharacterData& data) {
        // Matched by address, so just this repeater has level 3 and other characters have level 0.
        return &data == &repeater ? 3 : 0;
    };
    // A repeater has no influence name, so the look-up throws. Its icon, in contrast, is supplied
    // by the callback passed further down.
    EXPECT_THROW(GetCharacterInfluenceName(*art, &repeater, nullptr, &texts),
                 Engine::NotImplementedException);
    // Starts at a value the level source cannot return, so a 3 afterwards proves both that the
    // callback ran and that it received this repeater.
    int askedLevel = -1;
    const Liquor reward;
    // For a repeater the icon look-up hands over to the callback, which sees the repeater and its
    // level and chooses the reward. The plain character above passed null for the callback,
    // because it does not need one.
    const auto icon = GetCharacterInfluenceIcon(*art, &repeater, nullptr, [&](const RepeaterData& r) {
        askedLevel = r.level();
        return art->GetRepeaterRewardIcon(&reward);
    });
    EXPECT_EQ(askedLevel, 3);
    EXPECT_EQ(NameOf(icon), "Art/liquor_reward");
    EXPECT_THROW(GetCharacterInfluenceIcon(*art, nullptr, nullptr, nullptr), Engine::NotImplementedException);
    // The level source is shared beyond this test and its lambda refers to the local repeater, so
    // it has to be cleared before that object goes away. The checks since it was set are
    // non-fatal, so a failed one still reaches this line.
    CharacterDataSources::Edit().level = nullptr;
}

}  // namespace

namespace {

TEST_F(PresentationTest, PreloadLoadsTheArtAndItsPreloadedImages) {
    // A fresh record is used because SetUp has already resolved the art reference of the fixture's
    // configuration, which would leave nothing for the preload to prove.
    auto core = Testing::MakeRecord<CoreConfigurationData>(
        {{"_artConfigurationData", Ref("Data/ArtSettings.asset")}});
    Engine::RoutineHandle preload = core.PreloadAssets();
    // The preload runs over several steps, so the bundles are stepped until its handle is done.
    // The flags below are read after that point.
    ASSERT_TRUE(bundles.StepUntil([&] { return preload.IsDone(); }));
    EXPECT_TRUE(core.artConfigurationLoaded());
    auto art = core.artConfigurationData();
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->raritySettingsPreloaded());
    EXPECT_TRUE(art->currencyIconsPreloaded());
    EXPECT_TRUE(art->cardBackingsPreloaded());
    EXPECT_TRUE(art->crateIconsPreloaded());
    // The closed crate icons and the currency images are in the references' caches now.
    EXPECT_TRUE(art->bronzeCrateClosedIcon.IsAssetLoaded());
    // The preload does not fetch everything: the opened crate icon is still not loaded when it has
    // ended.
    EXPECT_FALSE(art->bronzeCrateOpenedIcon.IsAssetLoaded());
}

TEST_F(PresentationTest, APreloadWithoutAnArtConfigurationStillEnds) {
    // The reference leads to a path that is not in the bundle, so the load inside the preload
    // fails.
    auto core =
        Testing::MakeRecord<CoreConfigurationData>({{"_artConfigurationData", Ref("Data/Missing.asset")}});
    Engine::Testing::LogCapture log;
    Engine::RoutineHandle preload = core.PreloadAssets();
    ASSERT_TRUE(bundles.StepUntil([&] { return preload.IsDone(); }));
    // The flag says that the attempt has ended, not that it succeeded. Code that waits for it
    // still has to check the art configuration for null.
    EXPECT_TRUE(core.artConfigurationLoaded());
    EXPECT_EQ(core.artConfigurationData(), nullptr);
}

TEST(RaritySettingsTest, APreloadOfEmptyReferencesStillCallsBack) {
    // No bundle is loaded in this test, so the frame driver alone moves the routine forward. The
    // settings are default-made and their references point to nothing.
    Engine::Testing::FrameDriver driver;
    RaritySettings settings;
    RaritySettings* calledWith = nullptr;
    // The callback keeps the address of what it is given, so the check at the end can tell the
    // original settings from a copy.
    auto task = Moorfield::Core::TaskManager::CreateTask(
        settings.Preload([&](RaritySettings& s) { calledWith = &s; }));
    Engine::RoutineHandle handle = task->Start();
    // The loop is bounded, so a preload that waits for an empty reference fails the check below
    // after 20 steps instead of hanging the run.
    for (int i = 0; i < 20 && !handle.IsDone(); ++i)
        driver.Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(calledWith, &settings);
}

TEST(ImpulseBuyCopyTest, ACopyHoldsEqualEntriesOfItsOwn) {
    const auto source = Testing::MakeRecord<RarityImpulseBuyUpgradeSettings>(
        {{"_rareImpulseBuyUpgradeSettings", {{"_cards", true}}},
         {"_legendaryImpulseBuyUpgradeSettings", {{"_liquor", true}}}});
    // Copy is called on a temporary and its result is stored by value, so the copy does not depend
    // on that temporary afterwards.
    const RarityImpulseBuyUpgradeSettings copy = RarityImpulseBuyUpgradeSettings().Copy(source);
    EXPECT_TRUE(copy.rareImpulseBuyUpgradeSettings().cards());
    EXPECT_TRUE(copy.legendaryImpulseBuyUpgradeSettings().liquor());
    // The source sets nothing for the common group, so the copy must leave it off as well and not
    // spread the rare group's setting.
    EXPECT_FALSE(copy.commonImpulseBuyUpgradeSettings().cards());
    // The addresses must differ, so a later change to the copy cannot reach the source. The JSON
    // comparison that follows covers the fields not checked one by one.
    EXPECT_NE(&copy.rareImpulseBuyUpgradeSettings(), &source.rareImpulseBuyUpgradeSettings());
    EXPECT_EQ(Engine::Fields::ToJson(copy), Engine::Fields::ToJson(source));
}

}  // namespace

namespace {

TEST_F(PresentationTest, AMapPreloadWithoutListsOrFooterEnds) {
    // An empty object leaves out the lists and the footer, so the preload has nothing to wait for.
    // It still has to finish and set its flag, or code waiting for the map would not go on.
    auto map = Testing::MakeRecord<MapConfigurationData>(Json::object());
    Engine::Testing::LogCapture log;
    Engine::RoutineHandle preload = map.Preload();
    ASSERT_TRUE(bundles.StepUntil([&] { return preload.IsDone(); }));
    EXPECT_TRUE(map.isPreloaded());
}

}  // namespace

}  // namespace presentation_test
