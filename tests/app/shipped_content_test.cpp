// The default content as the build packs it beside the game, through the whole
// data load and the boot's services start: every asset the load reads is
// there, every data asset the bundles hold is reached through its list, and
// nothing is logged on the way.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/records/AssetReferences.h"
#include "boot/BootState.h"
#include "boot/ModuleSetUps.h"
#include "boot/ServicesStart.h"
#include "data/DataManager.h"
#include "data/records/AdBonusData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "economy/EconomyContent.h"
#include "economy/EconomyServiceBehaviour.h"
#include "economy/model/EconomyService.h"
#include "economy/ports/OwnedItems.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyVariable.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Application.h"
#include "engine/Bundles.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "events/EventContent.h"
#include "events/records/EventData.h"
#include "events/records/EventMilestoneLists.h"
#include "events/records/EventMilestoneSettings.h"
#include "events/records/SkinData.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "platform/DeeplinkData.h"
#include "rewards/LootData.h"
#include "rewards/crates/CrateGachaUtilities.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/records/CrateData.h"
#include "support/CrateDraws.h"
#include "support/FakePreloader.h"
#include "support/FakeUserDataService.h"
#include "support/FakeUserService.h"
#include "support/ShippedBoot.h"
#include "support/ShippedSource.h"

namespace shipped_content_test {

namespace {

using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;

// An empty component. The tests need one simply to have something on a node that can start a
// routine.
class Host : public Engine::Component {};

using Testing::BootOf;
using Testing::LoadAndStart;

class ShippedContent : public ::testing::Test {
protected:
    // The preparation is in the constructor, not in SetUp, so a derived fixture can write its own
    // SetUp without calling a base version. The members are built before this body runs, so the
    // frame driver and the fakes already exist when the modules are set up.
    ShippedContent() {
        ResetQueue::RunResetSteps();
        SetUpModules();
        Moorfield::Services::AssetManagement::RegisterAssetSourceTypes();
        // The copy is recursive but without an overwrite option, so a file already present in the
        // target makes it throw. The resources path must therefore hold none of these files when a
        // test begins.
        std::filesystem::copy(MOORFIELD_SHIPPED_RESOURCES_DIR, Engine::Application::resourcesPath(),
                              std::filesystem::copy_options::recursive);
        AssetManager::Instance().ResetForTests();
        Testing::UseLocalSource(MOORFIELD_SHIPPED_STREAMING_DIR);
    }
    // This body runs before the members are destroyed, so the reset steps still find the driver
    // and the fakes alive. The data provider is a static and is cleared by hand, or it would carry
    // over into the next test.
    ~ShippedContent() override {
        ResetQueue::RunResetSteps();
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        Engine::Resources::UnloadAll();
    }

    // Steps frames until the routine is done or the limit is used up, and tells which of the two
    // it was. A routine that hangs thus fails its assertion after 2000 frames instead of blocking
    // the run, and one that is already done costs no frame.
    bool Run(const Engine::RoutineHandle& handle, int frames = 2000) {
        for (int i = 0; i < frames && !handle.IsDone(); ++i)
            driver.Step();
        return handle.IsDone();
    }

    // The bundles the boot loads, as the shipped download settings list them.
    std::vector<std::string> BootBundles() {
        // Read from the copied resources, so the tests follow the shipped list and not one of
        // their own. A file that is absent gives an empty list, not a failure here.
        const auto text = Engine::Files::ReadAll(Engine::Application::resourcesPath() +
                                                 "/Data/Settings/AssetDownloadSettings.json");
        std::vector<std::string> names;
        if (!text)
            return names;
        const Engine::Json settings = Engine::ParseJson(*text);
        for (const auto& name : settings["bundlesToLoad"])
            names.push_back(name.get<std::string>());
        return names;
    }

    // How many data assets of each type the boot's permanent bundles hold, read
    // from the packed files (the event's bundles hold the event world's own).
    std::map<std::string, size_t> AssetsByType() {
        // Works from the preloader's bundle list, so that list must be filled before the call. The
        // packed files are opened directly, which gives a count independent of what the data load
        // reached.
        std::map<std::string, size_t> counts;
        for (const std::string& name : preloader.bundles) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "eventbalance" is skipped, while a name with "event" further in would be
            // counted.
            if (name.rfind("event", 0) == 0)
                continue;
            auto bundle = Engine::AssetBundle::LoadFromFile(std::string(MOORFIELD_SHIPPED_STREAMING_DIR) +
                                                            "/AssetBundles/Android/Local/" + name);
            // Records the failure and goes on, so one absent file does not hide the counts of the
            // others.
            EXPECT_NE(bundle, nullptr) << name;
            if (bundle)
                for (const auto& entry : bundle->index())
                    ++counts[entry.type];
        }
        return counts;
    }

    // Loads the boot's bundles (and any others named) and the design data as the boot does.
    void BootData(const std::vector<std::string>& more = {}) {
        // A routine that has ended has not necessarily succeeded; errors arrive through the
        // callback, so both are checked. The callbacks hold this variable by reference, which is
        // why each load is run to its end before the function moves on.
        bool failed = false;
        ASSERT_TRUE(Run(AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; },
                                                            "", false)));
        preloader.bundles = BootBundles();
        // The extra bundles go after the boot's own, and the preloader is told of them too, since
        // the load's conditions are built from it.
        for (const std::string& name : more)
            preloader.bundles.push_back(name);
        for (const std::string& name : preloader.bundles)
            ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
                name, [] {}, [&](const AssetError&) { failed = true; })));
        // A fatal assertion leaves only the function it stands in, so after a failure here the
        // calling function continues at its next line. In a SetUp it still keeps the test body
        // from running.
        ASSERT_FALSE(failed);
        Host* host = Engine::Node::Create("Preloader")->AddComponent<Host>();
        ASSERT_TRUE(Run(host->StartRoutine(LoadAndStart(DataManager::instance(), BootOf(preloader)))));
    }

    // Declared first, so it is built before the fakes and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Testing::FakePreloader preloader;
    Testing::FakeUserDataService users;
    Testing::FakeUserService user;
};

// Goes through the boot's steps itself instead of calling the helper, so a bundle that fails is
// named and the log capture covers just the data load and the services start.
TEST_F(ShippedContent, LoadsThroughThePipelineWithNothingMissingOrLogged) {
    bool failed = false;
    ASSERT_TRUE(Run(
        AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; }, "", false)));
    ASSERT_FALSE(failed);
    preloader.bundles = BootBundles();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(preloader.bundles.empty());
    for (const std::string& name : preloader.bundles) {
        ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
            name, [] {}, [&](const AssetError&) { failed = true; })));
        ASSERT_FALSE(failed) << name;
    }

    // Started after the bundles are in. From here on anything above a plain log entry, a warning
    // as much as an error, fails the test with its own text.
    Engine::Testing::LogCapture log;
    Host* host = Engine::Node::Create("Preloader")->AddComponent<Host>();
    DataManager* data = DataManager::instance();
    ASSERT_TRUE(Run(host->StartRoutine(LoadAndStart(data, BootOf(preloader)))));
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.type, Engine::LogType::Log) << entry.message;

    EXPECT_TRUE(data->allDataLoaded());
    EXPECT_TRUE(data->isInitialized());
    // The last stage is the event's (the boot loads its data): every step of
    // it ended and counted, the two lists with their own loads.
    EXPECT_EQ(data->totalFilesLoading(), 3);
    EXPECT_EQ(data->currentFilesLoaded(), 6);
    ASSERT_NE(data->uiLocalizationSettings(), nullptr);
    EXPECT_EQ(data->loadStage(),
              data->uiLocalizationSettings()->Get(DataTexts::loadingEvents).GetLocalized());
    EXPECT_FALSE(data->loadStage().empty());

    const CoreConfigurationData* core = data->coreConfigurationData();
    ASSERT_NE(core, nullptr);
    EXPECT_GT(core->tosVersion(), 0);
    EXPECT_TRUE(core->artConfigurationLoaded());
    EXPECT_NE(core->artConfigurationData(), nullptr);
    EXPECT_NE(LoadedLootConfiguration(*data), nullptr);
    EXPECT_NE(data->storeConfigurationData, nullptr);
    EXPECT_NE(data->purchaseConfigurationData, nullptr);
    EXPECT_NE(data->notificationConfigurationData, nullptr);
    EXPECT_NE(data->bossConfigurationData, nullptr);
    EXPECT_NE(data->audioConfigurationData, nullptr);
    EXPECT_NE(data->offerwallConfigurationData, nullptr);
    EXPECT_NE(data->shareConfigurationData, nullptr);
    EXPECT_NE(data->facebookFriendsConfigurationData, nullptr);
    EXPECT_NE(data->leaderboardConfigurationData, nullptr);
    EXPECT_NE(data->adMediationConfigurationData, nullptr);
    EXPECT_NE(Features::Deeplink::LoadedDeeplinkConfiguration(*data), nullptr);
    EXPECT_NE(data->permanentEconomy, nullptr);
    EXPECT_NE(data->permanentMapConfigurationData, nullptr);
    EXPECT_NE(data->permanentAdBonusData, nullptr);
    EXPECT_NE(data->permanentPromoConfigurationData, nullptr);
    EXPECT_NE(data->permanentGlobalPromoConfigurationData, nullptr);
    // The boot loads the event's data but not its presentation, which waits
    // until the player enters the event.
    ASSERT_NE(data->eventManagerData, nullptr);
    ASSERT_NE(data->scheduledEventData, nullptr);
    EXPECT_NE(data->eventEconomy, nullptr);
    EXPECT_EQ(data->allEventBusinessesData().size(), 4u);
    EXPECT_EQ(data->eventSkin, nullptr);
    EXPECT_FALSE(AssetManager::Instance().IsBundleLoaded("eventcontent"));

    // Every data asset the bundles hold is reached through its list.
    std::map<std::string, size_t> shipped = AssetsByType();
    // Indexing the map with a type no bundle holds gives 0, and 0 would agree with an empty list
    // below. These two checks make sure that the counts were really read.
    EXPECT_GT(shipped["BusinessData"], 0u);
    EXPECT_GT(shipped["CostumeData"], 0u);
    EXPECT_EQ(data->allPermanentBusinessesData().size(), shipped["BusinessData"]);
    // One list holds both kinds, so the two asset types are added together before comparing.
    EXPECT_EQ(data->allPermanentCharactersData().size(), shipped["CharacterData"] + shipped["RepeaterData"]);
    EXPECT_EQ(data->allPermanentCostumesData().size(), shipped["CostumeData"]);
    EXPECT_EQ(data->allShardDatas().size(), shipped["ShardData"]);
    EXPECT_EQ(data->allPermanentSeasonsData.size(), shipped["SeasonData"]);
    // A round trip: the card type of each costume must lead back to the very same object. Two
    // costumes sharing a card type would fail for at least one of them.
    for (const auto& costume : data->allPermanentCostumesData())
        EXPECT_EQ(
            data->GetDataFromCardType<CostumeData>(UpgradeableType::Costume, costume->GetLegacyCardType()),
            costume);
}

// What a sprite's picture holds, decoded from its bundle as the renderer does.
struct PictureLook {
    bool decoded = false;
    int width = 0, height = 0;
    size_t colours = 0;      // distinct colours of the opaque pixels
    size_t clearPixels = 0;  // fully transparent pixels
};

// Each step that can go wrong returns early with decoded still false: no sprite, no image name, no
// bundle, no such entry, or bytes that are not a picture. Callers must look at that flag before
// they read the sizes or counts.
PictureLook LookAt(const std::shared_ptr<Engine::Sprite>& sprite) {
    PictureLook look;
    if (sprite == nullptr)
        return look;
    auto image = sprite->metadata.find("image");
    auto bundle = sprite->owningBundle();
    if (image == sprite->metadata.end() || !image->is_string() || bundle == nullptr)
        return look;
    const std::string* bytes = bundle->RawEntry(image->get<std::string>());
    if (bytes == nullptr)
        return look;
    // The stream reads the bundle's bytes in place without copying them, so they must stay alive
    // until the image is decoded. The final 1 has the image library close the stream, whether or
    // not decoding works.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    // This format fixes the order in memory as red, green, blue, alpha on any machine, so the loop
    // can read the bytes by index whatever format the file had.
    SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The converted surface is a separate one, so the first is released here. SDL accepts null,
    // which covers a failed load.
    SDL_FreeSurface(loaded);
    if (pixels == nullptr)
        return look;
    look.decoded = true;
    look.width = pixels->w;
    look.height = pixels->h;
    std::set<uint32_t> colours;
    for (int y = 0; y < pixels->h; ++y) {
        // Rows are found by the surface's pitch, the length of a row in bytes, which may be larger
        // than four times the width when rows are padded.
        const auto* row = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            const uint8_t* p = row + x * 4;
            // Fully clear pixels are counted and fully opaque ones give their colour, packed into
            // one number: 255, 128, 0 becomes 0xFF8000. Partly transparent pixels go into neither,
            // so soft edges do not pass for extra colours.
            if (p[3] == 0)
                ++look.clearPixels;
            else if (p[3] == 255)
                colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    }
    SDL_FreeSurface(pixels);
    look.colours = colours.size();
    return look;
}

// A drawn picture: several colours on a transparent ground, neither a flat box nor empty.
void ExpectDrawnPicture(const std::string& what, const std::shared_ptr<Engine::Sprite>& sprite) {
    // Stops here, since the message of the next assertion reads the sprite's name.
    ASSERT_NE(sprite, nullptr) << what << " has no sprite";
    const PictureLook look = LookAt(sprite);
    ASSERT_TRUE(look.decoded) << what << ": the sprite " << sprite->name << " has no picture in its bundle";
    // For a picture of 64 by 64, which is 4096 pixels, at least four opaque colours are needed,
    // and the clear pixels must number more than 64 and fewer than 3686. A filled square fails the
    // lower bound, a nearly blank picture the upper one.
    EXPECT_GE(look.width, 64) << what;
    EXPECT_EQ(look.width, look.height) << what;
    EXPECT_GT(look.colours, 3u) << what << " is drawn in " << look.colours << " colours";
    EXPECT_GT(look.clearPixels, size_t(look.width)) << what << " fills its whole square";
    EXPECT_LT(look.clearPixels, size_t(look.width * look.height) * 9 / 10) << what << " is almost empty";
}

// The shipped event bundles (not among the boot's yet) load through the same
// data load: the event manager names the Lantern Fair, whose skin dresses the
// currencies, and the shared event texts read as the player sees them.
TEST_F(ShippedContent, TheShippedEventLoadsWithItsSkinAndTheSharedTexts) {
    bool failed = false;
    ASSERT_TRUE(Run(
        AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; }, "", false)));
    preloader.bundles = BootBundles();
    // Only names not already in the boot's list are added, so each bundle is loaded once whichever
    // of them the boot comes to include.
    for (const char* event : {"eventcommon", "eventbalance", "eventcontent"})
        if (std::find(preloader.bundles.begin(), preloader.bundles.end(), event) == preloader.bundles.end())
            preloader.bundles.push_back(event);
    for (const std::string& name : preloader.bundles) {
        ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
            name, [] {}, [&](const AssetError&) { failed = true; })));
        ASSERT_FALSE(failed) << name;
    }

    Engine::Testing::LogCapture log;
    Host* host = Engine::Node::Create("Preloader")->AddComponent<Host>();
    DataManager* data = DataManager::instance();
    ASSERT_TRUE(Run(host->StartRoutine(LoadAndStart(data, BootOf(preloader)))));
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.type, Engine::LogType::Log) << entry.message;
    EXPECT_TRUE(data->allDataLoaded());

    ASSERT_NE(data->eventManagerData, nullptr);
    ASSERT_NE(data->scheduledEventData, nullptr);
    EXPECT_EQ(data->scheduledEventData->eventID(), "LanternFair");
    EXPECT_EQ(data->scheduledEventData->displayName(), "The Lantern Fair");
    EXPECT_FALSE(data->scheduledEventData->eventStartDescription().empty());
    EXPECT_FALSE(data->scheduledEventData->eventRulesContent().empty());
    ASSERT_NE(data->eventBalance, nullptr);
    EXPECT_NE(data->eventEconomy, nullptr);

    ASSERT_NE(data->eventCommonData, nullptr);
    // A player in their second season (index 1) may play.
    EXPECT_EQ(data->eventCommonData->minimumRequiredSeason(), 1);
    EXPECT_NE(data->eventCommonData->uiSettings(), nullptr);
    const auto texts = data->eventCommonData->localizationSettings();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->eventString(), "Event");
    EXPECT_EQ(texts->letsGo(), "Let's Go!");
    EXPECT_EQ(texts->backToMainPark(), "Back to Moorfield");
    for (const auto& text :
         {texts->complete(), texts->noThanks(), texts->collectRewards(), texts->eventRules(),
          texts->returnToParkTitle(), texts->returnToParkContent(), texts->stayButton(), texts->leaveButton(),
          texts->eventComplete(), texts->loading(), texts->loadingEventPark(), texts->loadingMainPark()})
        EXPECT_TRUE(text.has_value() && !text->empty());

    ASSERT_NE(data->eventSkin, nullptr);
    EXPECT_EQ(data->eventSkin->GetLocalizaedAltCurrencyName(UserDataCurrency::Cash), "Lantern Tokens");
    EXPECT_EQ(data->eventSkin->GetLocalizaedAltCurrencyName(UserDataCurrency::Liquor), "Lamp Oil");
    // The skin renames two currencies. For one it leaves alone it must answer with no value, so
    // the caller can tell "not renamed" from a name.
    EXPECT_EQ(data->eventSkin->GetLocalizaedAltCurrencyName(UserDataCurrency::ZoltCoins), std::nullopt);
    const CoreConfigurationData* core = data->coreConfigurationData();
    ASSERT_NE(core, nullptr);
    // The skin holds "Lantern Tokens", but the name asked for through the core configuration comes
    // back in capitals.
    EXPECT_EQ(core->GetCurrencyNameFromCurrency(UserDataCurrency::Cash, UserDataContent::TimeLimitedEvent,
                                                data->eventSkin.get(), data->uiLocalizationSettings()),
              "LANTERN TOKENS");
}
TEST_F(ShippedContent, EveryBusinessAndCurrencyShowsARenderedPicture) {
    BootData();
    DataManager* data = DataManager::instance();
    ASSERT_FALSE(data->allPermanentBusinessesData().empty());
    // Gathers the picture names without duplicates: two businesses drawn with the same picture
    // would leave the set smaller than the list of businesses.
    std::set<std::string> images;
    for (const auto& business : data->allPermanentBusinessesData()) {
        auto typed = std::dynamic_pointer_cast<BusinessData>(business);
        ASSERT_NE(typed, nullptr);
        ExpectDrawnPicture(typed->name, typed->smallIconSprite());
        if (auto sprite = typed->smallIconSprite())
            images.insert(sprite->metadata.value("image", std::string()));
    }
    // Each business has a picture of its own.
    EXPECT_EQ(images.size(), data->allPermanentBusinessesData().size());

    // The currencies as the HUD and the dialogs ask for them, loaded by the boot.
    const CoreConfigurationData* core = data->coreConfigurationData();
    ASSERT_NE(core, nullptr);
    const std::pair<const char*, UserDataCurrency> currencies[] = {{"cash", UserDataCurrency::Cash},
                                                                   {"zoltcoins", UserDataCurrency::ZoltCoins},
                                                                   {"liquor", UserDataCurrency::Liquor}};
    // The permanent world has no skin, so null is passed in its place.
    for (const auto& currency : currencies)
        ExpectDrawnPicture(currency.first, core->GetCurrencySpriteFromCurrency(
                                               currency.second, UserDataContent::Permanent, nullptr));
}

}  // namespace

// Every crate the content ships: each row loads with an item that has what it
// gives, and its odds cache holds the exact odds of its rows.
TEST_F(ShippedContent, EveryShippedCrateCarriesTheExactOddsOfItsRows) {
    BootData();
    // Installed before the crates are read below, because the rows are expected to have an item
    // and cash items come from this factory.
    GameCashCrateItem::InstallAsCrateCash();
    // The factory is static state of the crate class. Taking it out in a destructor works on the
    // early return of a failed assertion as well.
    struct Uninstall {
        ~Uninstall() { CrateData::SetCashItemFactory(nullptr); }
    } uninstall;
    // The paths come from the packed file's index, so a crate that no data list mentions is
    // checked too.
    auto bundle = Engine::AssetBundle::LoadFromFile(std::string(MOORFIELD_SHIPPED_STREAMING_DIR) +
                                                    "/AssetBundles/Android/Local/data");
    ASSERT_NE(bundle, nullptr);
    std::vector<std::string> paths;
    for (const auto& entry : bundle->index())
        if (entry.type == "CrateData")
            paths.push_back(entry.path);
    // A lower bound, which also keeps the loop below from passing on an empty list.
    ASSERT_GE(paths.size(), 9u) << "the seven breakpoint crates and two more kinds";
    std::set<CrateType> kinds;
    for (const std::string& path : paths) {
        // A capture of its own for each crate, so that a complaint made while loading can be
        // reported with the path it belongs to.
        Engine::Testing::LogCapture log;
        const auto crate = AssetManager::Instance().GetAsset<CrateData>(path);
        ASSERT_NE(crate, nullptr) << path;
        for (const auto& entry : log.entries())
            EXPECT_EQ(entry.type, Engine::LogType::Log) << path << ": " << entry.message;
        kinds.insert(crate->crateType());
        ASSERT_FALSE(crate->contents().empty()) << path;
        for (const WeightedCrateContents& row : crate->contents()) {
            ASSERT_NE(row.weight, nullptr) << path;
            ASSERT_NE(row.item, nullptr) << path;
            // What a row must refer to depends on its kind: a card needs a character and a shard
            // its shard data. Rows of other kinds are held just to the checks on weight, item and
            // quantity.
            if (auto* card = dynamic_cast<GameCardCrateItem*>(row.item.get())) {
                EXPECT_NE(card->target(), nullptr) << path << ": a card row without its character";
            }
            if (auto* shard = dynamic_cast<GameShardCrateItem*>(row.item.get())) {
                EXPECT_NE(shard->shardData(), nullptr) << path << ": a shard row without its shards";
            }
            EXPECT_GT(row.item->GetMaxRewardQuantity(), 0) << path;
        }

        // The published table is the exact odds of the rows.
        const std::vector<IntWeightedItemDropRate> exact =
            CrateGachaUtilities::GenerateCrateDropRateCache(*crate);
        // Serves the failure messages alone: the odds that should have been published, as JSON,
        // each chance rounded to four decimals. For example 0.123456 becomes 1234.56, then 1235,
        // then 0.1235.
        Engine::Json wanted = Engine::Json::array();
        for (const auto& rate : exact)
            wanted.push_back({{"chance", std::round(rate.chance() * 1e4) / 1e4},
                              {"weight", rate.weightedDropItem().weight()},
                              {"item", rate.weightedDropItem().item()}});
        // The sizes must agree before the loop, which reads both tables by the same index.
        ASSERT_EQ(crate->WeightedItemDropOdds().size(), exact.size())
            << path << " should publish " << wanted.dump();
        for (size_t i = 0; i < exact.size(); ++i) {
            // The published chance may be off by a thousandth, a tenth of a percentage point,
            // which leaves room for rounded figures. Rows are compared by position, so the order
            // must match as well.
            EXPECT_NEAR(crate->WeightedItemDropOdds()[i].chance(), exact[i].chance(), 1e-3)
                << path << " row " << i << "; the exact odds: " << wanted.dump();
            EXPECT_EQ(crate->WeightedItemDropOdds()[i].weightedDropItem().item(),
                      exact[i].weightedDropItem().item());
        }
    }
    EXPECT_GE(kinds.size(), 3u) << "at least three kinds of crate ship";
}

// The player the odds are published for: the rows an opening may give depend
// on what the player owns (cards only of owned characters, unlocks only of
// what is not owned yet).
enum class PlayerState { EveryRow, New, MidSeason, EverythingOwned };

// The base fixture is already a gtest test class, so the parameter comes in through the separate
// interface. The value is one of the four kinds of player.
class ShippedCrateOdds : public ShippedContent, public ::testing::WithParamInterface<PlayerState> {};

// For each crate the content ships and each kind of player, 100,000 seeded
// openings give every line the odds dialog publishes within half a
// percentage point, and nothing the dialog leaves out.
TEST_P(ShippedCrateOdds, EveryShippedCrateOpensAsItsPublishedOddsSay) {
    BootData();
    GameCashCrateItem::InstallAsCrateCash();
    CrateItemServices& services = CrateItemServices::services();
    // A full copy taken before anything is changed. The services are one shared object, and the
    // guard below writes this copy back.
    const CrateItemServices before = services;
    // Gives the crates this test's fake as the record of what is owned. The lambda holds the
    // fixture's address, so it must be gone before the fixture is, which the guard at the end of
    // the test body sees to.
    services.owned = [this]() -> const OwnedItems* { return &users; };
    // Both answers are fixed: the first season, and each character counted as part of the content.
    // What differs between the four runs is thus the ownership and the filtering.
    CharacterDataSources::Edit().seasonIndex = [] { return std::optional<int32_t>(0); };
    CharacterDataSources::Edit().isContentCharacter = [](const AbstractCharacterData&) { return true; };
    // Holds a reference to the live services and its own copy of the old ones. Its destructor also
    // runs when an assertion ends the test early, so the statics do not stay changed.
    struct Uninstall {
        CrateItemServices& services;
        CrateItemServices before;
        ~Uninstall() {
            CrateData::SetCashItemFactory(nullptr);
            services = before;
            CharacterDataSources::Edit().seasonIndex = nullptr;
            CharacterDataSources::Edit().isContentCharacter = nullptr;
        }
    } uninstall{services, before};

    const DataManager* data = DataManager::instance();
    const auto& characters = data->allPermanentCharactersData();
    ASSERT_FALSE(characters.empty());
    const PlayerState state = GetParam();
    size_t owned = 0;
    // Half of the characters, rounded up: seven give four, and a single one gives one, so this
    // player is never without a character. The two remaining states keep zero.
    if (state == PlayerState::MidSeason)
        owned = (characters.size() + 1) / 2;
    else if (state == PlayerState::EverythingOwned)
        owned = characters.size();
    // Takes the characters from the front of the list, so the owned ones are the same on each run.
    for (size_t i = 0; i < owned; ++i)
        users.Unlock(*characters[i]);
    if (state == PlayerState::EverythingOwned)
        for (const auto& costume : data->allPermanentCostumesData())
            users.Unlock(*costume);
    // This state owns nothing, just as the new player does. What sets it apart is that the filter
    // by ownership is turned off, so rows are not dropped for want of a card.
    const bool ignoreUnlockFiltering = state == PlayerState::EveryRow;

    auto bundle = Engine::AssetBundle::LoadFromFile(std::string(MOORFIELD_SHIPPED_STREAMING_DIR) +
                                                    "/AssetBundles/Android/Local/data");
    ASSERT_NE(bundle, nullptr);
    size_t crates = 0;
    // Walks the index of the packed file and counts as it goes, so that the check after the loop
    // can tell a full pass from one that found no crates.
    for (const auto& entry : bundle->index()) {
        if (entry.type != "CrateData")
            continue;
        ++crates;
        const std::string& path = entry.path;
        const auto crate = AssetManager::Instance().GetAsset<CrateData>(path);
        ASSERT_NE(crate, nullptr) << path;
        // The same flag goes to the published table and to the drawing. With different flags, the
        // two would describe different players.
        const CrateDropRates published =
            CrateGachaUtilities::GetPlayerDropRates(*crate, ignoreUnlockFiltering);
        Engine::Testing::LogCapture quiet;  // a crate this player cannot open logs each try
        // The seed is a fixed number, so a mismatch shows up again on the next run instead of
        // coming and going. The path labels a failure with its crate.
        Testing::ExpectPublishedAsDrawn(
            published, Testing::DrawCrate(*crate, 100000, 20261231, ignoreUnlockFiltering), path);
    }
    EXPECT_GE(crates, 9u) << "the seven breakpoint crates and two more kinds";
}

INSTANTIATE_TEST_SUITE_P(PlayerStates, ShippedCrateOdds,
                         ::testing::Values(PlayerState::EveryRow, PlayerState::New, PlayerState::MidSeason,
                                           PlayerState::EverythingOwned),
                         [](const ::testing::TestParamInfo<PlayerState>& info) {
                             // Gives each run a readable ending, such as NewPlayer, in place of a
                             // bare index. gtest wants these names unique and made of letters,
                             // digits or underscores.
                             switch (info.param) {
                                 case PlayerState::EveryRow:
                                     return std::string("EveryRow");
                                 case PlayerState::New:
                                     return std::string("NewPlayer");
                                 case PlayerState::MidSeason:
                                     return std::string("MidSeason");
                                 case PlayerState::EverythingOwned:
                                     return std::string("EverythingOwned");
                             }
                             // Not reached for the four states above. It gives the function a
                             // result for a value outside the enumeration, which the language lets
                             // an enum variable hold.
                             return std::string("Unknown");
                         });

namespace {

// The boot's bundles and the event's content, loaded as the event's loading does.
class ShippedEvent : public ShippedContent {
protected:
    // The base constructor has already prepared the modules and the asset source, so this just
    // loads. A fatal failure in here keeps the test body from running, which is why the tests can
    // use the scheduled event and the core configuration without checking them again.
    void SetUp() override {
        // Opened before the bundles load, so it covers the loading of the bundles, the data and
        // the services start together.
        Engine::Testing::LogCapture log;
        BootData({"eventcontent"});
        for (const auto& entry : log.entries())
            EXPECT_EQ(entry.type, Engine::LogType::Log) << entry.message;
        data = DataManager::instance();
        ASSERT_NE(data->scheduledEventData, nullptr);
        ASSERT_NE(data->coreConfigurationData(), nullptr);
    }
    DataManager* data = nullptr;
};

}  // namespace

// The Lantern Fair's world: its businesses with their skins and the season
// that runs them, the economy's goal variable, the milestone list's five
// thresholds with rewards that resolve to crate items, and the theme's art.
TEST_F(ShippedEvent, TheEventWorldIsThereWithItsSkinsMilestonesAndTheme) {
    // A second capture for the test itself, as the one in SetUp ended there. It is read at the
    // very end, so lookups and pictures may log no warning either.
    Engine::Testing::LogCapture log;
    const auto& businesses = data->allEventBusinessesData();
    ASSERT_EQ(businesses.size(), 4u);
    std::vector<std::string> names;
    std::set<std::string> images;
    for (const auto& business : businesses) {
        EXPECT_GT(business->basePayout(), 0) << business->name;
        EXPECT_GT(business->baseTimerDuration(), 0) << business->name;
        EXPECT_GT(business->baseUpgradeCost(), 0) << business->name;
        const std::shared_ptr<IBusinessSkin> skin =
            EconomyContent::GetSkin(*data, std::shared_ptr<AbstractBusinessData>(business));
        ASSERT_NE(skin, nullptr) << business->name;
        // A business is a skin itself, so getting the business back would satisfy the null check.
        // The addresses have to differ for the event to have dressed it.
        ASSERT_NE(skin.get(), static_cast<IBusinessSkin*>(business.get()))
            << business->name << " has no event skin";
        // Kept in list order, because the expected names below are compared by position.
        names.push_back(skin->displayName());
        ExpectDrawnPicture(skin->displayName(), skin->iconSprite());
        if (auto sprite = skin->iconSprite())
            images.insert(sprite->metadata.value("image", std::string()));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Lantern Stall", "Toffee Cart", "Ferris Wheel", "Lantern Parade"}));
    EXPECT_EQ(images.size(), businesses.size()) << "each business has a picture of its own";
    EXPECT_TRUE(businesses[0]->isPurchasedByDefault()) << "the player starts with a stall";

    // One season, running every business.
    ASSERT_EQ(data->allEventSeasonsData.size(), 1u);
    const auto active = data->allEventSeasonsData[0]->activeBusinesses();
    ASSERT_EQ(active.size(), businesses.size());
    // The season must hold the very same objects in the same order, not just equal ones.
    for (size_t i = 0; i < active.size(); ++i) {
        ASSERT_NE(active[i], nullptr);
        EXPECT_EQ(active[i]->businessData(), businesses[i]);
    }

    // The economy defines the goal the milestones measure, read from the player.
    ASSERT_NE(data->eventEconomy, nullptr);
    const auto goal = data->eventEconomy->GetVariable("lifeTimeCashEarned");
    ASSERT_NE(goal, nullptr);
    // The variable must be bound to a property of the player and not hold a fixed number, or the
    // goal would stand still while cash is earned.
    EXPECT_TRUE(goal->baseValue().isPropertySubscription());
    EXPECT_EQ(goal->baseValue().propertyName(), "lifeTimeCashEarned");
    ASSERT_NE(goal->baseValue().providerReference(), nullptr);
    EXPECT_EQ(goal->baseValue().providerReference()->providerTypeName(), "UserData");

    // The milestones, with the rewards of the server's default list.
    const std::shared_ptr<EventMilestoneSettings> settings = data->scheduledEventData->rewards();
    ASSERT_NE(settings, nullptr);
    const std::shared_ptr<EventMilestoneList> list = settings->milestones();
    ASSERT_NE(list, nullptr);
    // The name the milestone list uses as its goal must lead to the same variable object that was
    // found above by its plain text.
    EXPECT_EQ(data->eventEconomy->GetVariable(EventMilestoneList::LIFE_TIME_CASH_EARNED_GOAL_TYPE), goal);
    // Each threshold is a hundred times the one before it.
    EXPECT_EQ(list->requiredAmounts(), (std::vector<double>{1e5, 1e7, 1e9, 1e11, 1e13}));
    // What each milestone should pay, compared by index. No currency stands for a card reward,
    // which is then checked for its character and card type.
    struct Wanted {
        UserDataCurrency currency;  // None: Baker cards
        double quantity;
        bool featured;
        bool alternative;
    };
    const Wanted wanted[] = {{UserDataCurrency::Liquor, 250, false, false},
                             {UserDataCurrency::None, 10, true, true},
                             {UserDataCurrency::ZoltCoins, 25, false, false},
                             {UserDataCurrency::None, 25, false, true},
                             {UserDataCurrency::ZoltCoins, 100, true, false}};
    // The size is asserted next because the loop indexes the expected table by the same number.
    const auto thresholds = list->thresholds();
    ASSERT_EQ(thresholds.size(), 5u);
    for (size_t i = 0; i < thresholds.size(); ++i) {
        EventMilestoneThreshold& threshold = *thresholds[i];
        EXPECT_EQ(threshold.isFeatured(), wanted[i].featured) << i;
        const std::shared_ptr<CrateItemDataBase> reward = threshold.reward();
        ASSERT_NE(reward, nullptr) << "milestone " << i;
        EXPECT_EQ(reward->GetCurrencyType(), wanted[i].currency) << i;
        EXPECT_EQ(reward->GetRewardItemQuantity(), wanted[i].quantity) << i;
        if (wanted[i].currency == UserDataCurrency::None) {
            auto* cards = dynamic_cast<GameCardCrateItem*>(reward.get());
            ASSERT_NE(cards, nullptr) << i;
            ASSERT_NE(cards->target(), nullptr) << i;
            EXPECT_EQ(cards->GetCardType(), "baker");
        }
        // Just the two card rewards come with an alternative, paid in ZoltCoins. The others must
        // have none at all, so null is checked for explicitly.
        if (wanted[i].alternative) {
            ASSERT_NE(threshold.altReward(), nullptr) << i;
            EXPECT_EQ(threshold.altReward()->GetCurrencyType(), UserDataCurrency::ZoltCoins) << i;
        } else {
            EXPECT_EQ(threshold.altReward(), nullptr) << i;
        }
    }
    // These are the second and the fifth milestone, the two marked as featured in the table above.
    EXPECT_EQ(list->GetFeaturedRewards().size(), 2u);

    // The theme the skin names, with its pictures.
    ASSERT_NE(data->eventSkin, nullptr);
    const EventThemeSettings* theme = data->eventSkin->themeSettings();
    ASSERT_NE(theme, nullptr);
    ExpectDrawnPicture("the poster", theme->posterSprite());
    ExpectDrawnPicture("the panel", theme->panelSprite());
    ExpectDrawnPicture("the base theme panel", theme->baseThemePanel());
    ExpectDrawnPicture("the enter button", theme->iconSM());
    // Held to a weaker rule than the other pictures: it must decode, but it need not be square,
    // have several colours or leave a clear ground.
    ASSERT_NE(theme->loadingSpinnerBacking(), nullptr);
    EXPECT_TRUE(LookAt(theme->loadingSpinnerBacking()).decoded);
    for (UserDataCurrency currency : {UserDataCurrency::Cash, UserDataCurrency::Liquor}) {
        ExpectDrawnPicture("a currency icon", theme->GetCurrencySpriteFromCurrency(currency));
        ExpectDrawnPicture("a currency's alt icon", theme->GetAltCurrencySpriteFromCurrency(currency));
        ExpectDrawnPicture("a currency card", theme->GetCurrencyBacking(currency));
    }
    for (UpgradeableType type : {UpgradeableType::Business, UpgradeableType::Character,
                                 UpgradeableType::Costume, UpgradeableType::Repeater}) {
        // Checked for the common rarity alone; the small backing in the next call takes no rarity.
        ExpectDrawnPicture("a card backing",
                           theme->GetCardBackingForUpgradeableType(type, ItemRarity::Common));
        ExpectDrawnPicture("a small card backing", theme->GetCardBackingMiniForUpgradeableType(type));
    }
    ExpectDrawnPicture("a locked card", theme->characterCardBackingLocked());
    // The HUD shows the event's currencies with their pictures.
    for (UserDataCurrency currency : {UserDataCurrency::Cash, UserDataCurrency::Liquor})
        ASSERT_NE(data->eventSkin->GetAlternativeCurrency(currency)->currencySprite(), nullptr);
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.type, Engine::LogType::Log) << entry.message;
}

// A sensible active player of the event, with the game's own business
// formulas: every finished cycle is collected within a second, and the cash
// goes on whatever pays the most cash per second for its price (a business
// or a customer level). Reaches the first two milestones within ten minutes
// and every milestone well within the event's three days.
TEST_F(ShippedEvent, AnActivePlayerReachesTheMilestonesInTime) {
    // The formulas read the world's economy (its ad bonus), as in the event's world.
    Engine::Node* services = Engine::Node::Create("Services");
    // Adding the component is what makes the main economy service available, and the next line
    // confirms it before it is used.
    services->AddComponent<EconomyServiceBehaviour>();
    ASSERT_NE(EconomyService::main(), nullptr);
    ASSERT_NE(data->eventEconomy, nullptr);
    // Has to come before the first formula is asked, since payouts and costs would otherwise be
    // worked out without the event's economy.
    EconomyService::main()->SetEconomy(data->eventEconomy);
    const CoreConfigurationData* core = data->coreConfigurationData();
    const auto& businesses = data->allEventBusinessesData();
    ASSERT_EQ(businesses.size(), 4u);
    const std::vector<double> milestones =
        data->scheduledEventData->rewards()->milestones()->requiredAmounts();
    ASSERT_EQ(milestones.size(), 5u);

    // The state of one business in the simulation. Level 0 means not bought yet, and elapsed holds
    // the seconds run since the last finished cycle.
    struct Stand {
        const BusinessData* data;
        int32_t level = 0;
        double cycle = 0, elapsed = 0;
    };
    std::vector<Stand> stands;
    for (const auto& business : businesses) {
        Stand stand{business.get()};
        // The length of a cycle is taken once, at level 1, and used for the whole run. It must be
        // above zero because it serves as a divisor further down.
        stand.cycle = business->GetTimerDuration(core, 1, 1.0);
        ASSERT_GT(stand.cycle, 0) << business->name;
        stand.level = business->isPurchasedByDefault() ? 1 : 0;
        stands.push_back(stand);
    }
    // Cash goes down with each purchase, while earned only grows. The milestones are measured
    // against earned, so spending never sets the player back.
    double cash = 0, earned = 0;
    // The time in seconds at which each milestone was reached, with -1 for not yet. The loop stops
    // when the last one is set or when three days, 259200 seconds, have passed.
    std::vector<double> reachedAt(milestones.size(), -1);
    const double threeDays = 3 * 24 * 3600;
    for (double now = 0; now < threeDays && reachedAt.back() < 0;) {
        // Spends on the best buy while it can.
        for (;;) {
            Stand* best = nullptr;
            double bestPrice = 0, bestScore = 0;
            for (Stand& stand : stands) {
                // An unbought business has its purchase price, and one that is running has the
                // cost of its next level.
                const double price = stand.level == 0 ? stand.data->buyingCost()
                                                      : stand.data->GetUpgradeCost(core, stand.level, 0, 1.0);
                // The extra cash per second that one more level brings. An unbought business pays
                // nothing so far, so its whole first payout counts.
                const double gain = (stand.data->GetPayout(core, stand.level + 1, 1.0) -
                                     (stand.level == 0 ? 0 : stand.data->GetPayout(core, stand.level, 1.0))) /
                                    stand.cycle;
                ASSERT_GT(gain, 0) << stand.data->name;
                // The seconds a purchase needs to earn its price back, so lower is better. At a
                // price of 100, with the payout going from 10 to 12 on a cycle of 4 seconds, the
                // gain is 0.5 per second and the score 200. On a tie the earlier business is kept.
                const double score = price / gain;
                if (best == nullptr || score < bestScore)
                    best = &stand, bestPrice = price, bestScore = score;
            }
            // If the best buy is too dear the player saves for it, even when a worse one could be
            // paid for now. Buying the worse one instead would change the times measured below.
            if (best == nullptr || bestPrice > cash)
                break;
            cash -= bestPrice;
            ++best->level;
        }
        // One second of play in the first hour, a minute at a time after it.
        const double step = now < 3600 ? 1 : 60;
        now += step;
        for (Stand& stand : stands) {
            if (stand.level == 0)
                continue;
            stand.elapsed += step;
            // Pays for whole cycles and carries the rest over. With a cycle of 8 seconds and 5
            // already run, a step of 60 makes 65, which is 8 cycles paid and 1 second kept.
            // Without the carry, the longer steps would lose income.
            const double cycles = std::floor(stand.elapsed / stand.cycle);
            stand.elapsed -= cycles * stand.cycle;
            const double payout = cycles * stand.data->GetPayout(core, stand.level, 1.0);
            cash += payout;
            earned += payout;
        }
        // Looks at all milestones after each step, as one payout may pass several. The time
        // recorded is the end of the step, so it can be up to a step late but not early.
        for (size_t i = 0; i < milestones.size(); ++i)
            if (reachedAt[i] < 0 && earned >= milestones[i])
                reachedAt[i] = now;
    }
    // This has to be checked first: an unreached milestone still holds -1, which would pass the
    // upper limits below.
    for (size_t i = 0; i < milestones.size(); ++i)
        EXPECT_GE(reachedAt[i], 0) << "milestone " << milestones[i] << " is not reached in three days";
    EXPECT_LE(reachedAt[1], 600) << "the second milestone is reached after " << reachedAt[1] << " s";
    EXPECT_LE(reachedAt[0], reachedAt[1]);
    // Not a sprint: the last milestone takes the better part of a day of play.
    EXPECT_GT(reachedAt.back(), 6 * 3600);
    EXPECT_LE(reachedAt.back(), 2 * 24 * 3600) << "the last milestone wants more than two days";
}

// The Lantern Fair's leaderboard tiers, paid when our server sends none: rank
// 1 alone, then the top 10, 25, 50 and 100 percent of the bucket, each tier
// paying crate items of the event's rewards, so every rank of a bucket is paid.
TEST_F(ShippedEvent, TheLeaderboardTiersPayEveryRankWithTheEventsRewards) {
    Engine::Testing::LogCapture log;
    const std::shared_ptr<EventMilestoneSettings> settings = data->scheduledEventData->rewards();
    ASSERT_NE(settings, nullptr);
    // The caller supplies the test for what counts as having rewards; here it asks the tiers
    // themselves.
    EXPECT_TRUE(settings->HasLeaderboardRewards([](RewardsTiersData& tiers) { return tiers.HasRewards(); }));
    const std::shared_ptr<RewardsTiersData> tiers = settings->leaderboardRewards();
    ASSERT_NE(tiers, nullptr);
    EXPECT_TRUE(tiers->HasFirstPlaceTier());

    std::vector<std::pair<int32_t, int32_t>> ranges;
    // In a bucket of 100 a percentage equals a rank, so the ranges can be read off directly. The
    // top 10 percent starts at rank 2, because rank 1 has a tier of its own and the ranges must
    // not overlap.
    for (const ActiveRewardTier& tier : tiers->GetActiveRewardTiers(100)) {
        EXPECT_TRUE(tier.hasReward());
        ranges.emplace_back(tier.groupPlacement().top(), tier.groupPlacement().bottom());
    }
    EXPECT_EQ(ranges,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 10}, {11, 25}, {26, 50}, {51, 100}}));
    // The sizes include a bucket of one and one of seven, where percentages do not come out as
    // whole ranks. The stride grows with the rank, from 1 up to rank 49 to 2 at rank 50 and 3 at
    // rank 100, so a bucket of 5000 is sampled closely at the top without trying each rank.
    for (int32_t bucket : {1, 7, 100, 5000})
        for (int32_t rank = 1; rank <= bucket; rank += 1 + rank / 50) {
            const ActiveRewardTier tier = tiers->GetReward(bucket, rank);
            ASSERT_TRUE(tier.hasReward()) << rank << " of " << bucket;
            // Having a reward is not enough: the tier returned must also include the rank it was
            // asked for.
            EXPECT_TRUE(tier.DoesContainsPlacement(rank)) << rank << " of " << bucket;
        }

    const RewardsTiersData::Items items = tiers->GetRewards();
    // There are seven items over five tiers, so some tiers pay more than one.
    ASSERT_EQ(items.size(), 7u);
    for (const auto& item : items) {
        ASSERT_NE(item, nullptr);
        EXPECT_GT(item->GetRewardItemQuantity(), 0);
    }
    const RewardsTiersData::Items featured = tiers->GetFeaturedRewards();
    // The size is asserted first because the next lines read the first entry by index.
    ASSERT_EQ(featured.size(), 2u);
    EXPECT_EQ(featured[0]->GetCurrencyType(), UserDataCurrency::ZoltCoins);
    EXPECT_EQ(featured[0]->GetRewardItemQuantity(), 100);
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.type, Engine::LogType::Log) << entry.message;
}

// The player enters the event: its loading loads the event's content, and
// the game data takes the skin and dresses the event's businesses then.
TEST_F(ShippedContent, TheEventsSkinIsTakenOnceItsContentIsLoaded) {
    // Loaded without the extra bundle, unlike the event fixture, so the event's data is there
    // while its presentation is not.
    BootData();
    DataManager* data = DataManager::instance();
    ASSERT_NE(data->scheduledEventData, nullptr);
    ASSERT_EQ(data->allEventBusinessesData().size(), 4u);
    // Taken before the content arrives. The skin is later asked for with this same object, which
    // shows that a business already loaded gets dressed without being loaded again.
    const auto stall = std::shared_ptr<AbstractBusinessData>(data->allEventBusinessesData()[0]);
    TakeEventPresentation(*data);  // nothing yet: the bundle is not loaded
    EXPECT_EQ(data->eventSkin, nullptr);
    EXPECT_FALSE(AssetManager::Instance().IsBundleLoaded("eventcontent"));

    // Opened after the first, fruitless call, so it covers the loading of the content and the two
    // calls that follow it.
    Engine::Testing::LogCapture log;
    bool failed = false;
    ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
        "eventcontent", [] {}, [&](const AssetError&) { failed = true; })));
    ASSERT_FALSE(failed);
    TakeEventPresentation(*data);
    ASSERT_NE(data->eventSkin, nullptr);
    EXPECT_NE(data->eventSkin->themeSettings(), nullptr);
    // Asked through the same lookup the event's world uses. The stall's event name in the answer
    // shows that the pairing of business and skin is in place.
    const std::shared_ptr<IBusinessSkin> skin = EconomyContent::GetSkin(*data, stall);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->displayName(), "Lantern Stall");
    TakeEventPresentation(*data);  // once only: no second entry of the pairs
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.type, Engine::LogType::Log) << entry.message;
}

}  // namespace shipped_content_test
