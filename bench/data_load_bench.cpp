// The whole design-data load of a default-content-like set of bundles,
// headless: the asset manager over shipped bundles made by the packer, then
// DataManager::LoadDataAsync to its end, stepped by the frame driver. The
// reference is the plain library's ordered document (which keeps member order,
// as the engine's JSON does) parsing the same records' JSON texts: the load's
// cost per record is printed as a ratio of that (target: within 2x), and the
// whole load against its target of 50 ms. The bundles are loaded before the
// clock starts: their reading is the preloader's, not the data load's. Last,
// the engine's read of the records alone, from the text and through a document.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "assets/AssetReferences.h"
#include "assets/AssetSources.h"
#include "data/DataManager.h"
#include "data/DataTypes.h"
#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace {

using namespace Moorfield::Services::AssetManagement;

struct Content {
    std::map<std::string, std::vector<Engine::PackedAsset>> bundles;
    std::vector<std::string> texts;  // every record's JSON, for the reference
    void Add(const std::string& bundle, const std::string& path, const std::string& type, std::string json) {
        texts.push_back(json);
        bundles[bundle].push_back(Engine::PackedAsset{path, type, std::move(json)});
    }
};

std::string Ref(const std::string& path) {
    return R"({"_guid":"0123456789abcdef0123456789abcdef","_path":")" + path + R"(","bundleToCheck":""})";
}
std::string Refs(const std::vector<std::string>& paths) {
    std::string out = "[";
    for (const auto& path : paths)
        out += (out.size() > 1 ? "," : "") + Ref(path);
    return out + "]";
}

// About the size of the default content: 60 businesses, 90 characters with
// 3 costumes each, 30 repeaters, 120 shards, 12 seasons, every settings asset,
// and an event with 10 businesses and 20 characters.
Content MakeContent() {
    Content c;
    const std::string data = "Assets/AssetBundles/Data/";
    c.Add("data", data + "Settings/UILocalizationSettings.asset", "UILocalizationSettings", "{}");
    const std::pair<const char*, const char*> settings[] = {
        {"CoreSettings.asset", "CoreConfigurationData"},
        {"MapSettings.asset", "MapConfigurationData"},
        {"DefaultAdBonus.asset", "AdBonusData"},
        {"PromoSettings.asset", "PromoConfigurationData"},
        {"GlobalPromoConfigurationData.asset", "GlobalPromoConfigurationData"},
        {"StoreSettings.asset", "StoreConfigurationData"},
        {"PurchaseSettings.asset", "PurchaseConfigurationData"},
        {"NotificationSettings.asset", "NotificationConfigurationData"},
        {"BossSettings.asset", "BossConfigurationData"},
        {"AudioSettings.asset", "AudioConfigurationData"},
        {"AdMediationSettings.asset", "AdMediationConfigurationData"},
        {"OfferwallSettings.asset", "OfferwallConfigurationData"},
        {"DeeplinkConfigurationData.asset", "DeeplinkConfigurationData"},
        {"ShareSettings.asset", "ShareConfigurationData"},
        {"FacebookFriendsSettings.asset", "FacebookFriendsConfigurationData"},
        {"LeaderboardConfigurationData.asset", "LeaderboardConfigurationData"},
        {"Main.asset", "Economy"},
    };
    for (const auto& [name, type] : settings)
        c.Add("data", data + "Settings/" + name, type, "{}");

    auto world = [&c](const std::string& bundle, const std::string& root, const std::string& prefix,
                      int businesses, int characters, int repeaters) {
        std::vector<std::string> characterPaths, businessPaths;
        for (int i = 0; i < characters + repeaters; ++i) {
            const std::string name = prefix + "character_" + std::to_string(i);
            std::vector<std::string> costumes;
            if (i < characters)
                for (int k = 0; k < 3; ++k) {
                    const std::string costume =
                        root + "Costumes/" + name + "_costume_" + std::to_string(k) + ".asset";
                    c.Add(bundle, costume, "CostumeData",
                          R"({"_cardType":")" + name + "_costume_" + std::to_string(k) +
                              R"(","_dataName":")" + name + " costume " + std::to_string(k) + R"("})");
                    costumes.push_back(costume);
                }
            const std::string path = root + "Characters/" + name + ".asset";
            c.Add(bundle, path, i < characters ? "CharacterData" : "RepeaterData",
                  R"({"_cardType":")" + name + R"(","_dataName":")" + name + R"(","_costumes":)" +
                      Refs(costumes) + "}");
            characterPaths.push_back(path);
        }
        for (int i = 0; i < businesses; ++i) {
            const std::string name = prefix + "business_" + std::to_string(i);
            const std::string path = root + "Businesses/" + name + ".asset";
            c.Add(bundle, path, "BusinessData",
                  R"({"_cardType":")" + name + R"(","_dataName":")" + name + R"(","_associatedCharacters":)" +
                      Refs({characterPaths[size_t(i) % characterPaths.size()]}) + "}");
            businessPaths.push_back(path);
        }
        c.Add(bundle, root + "Lists/" + prefix + "Characters.asset", "CharacterAssetReferenceDataList",
              R"({"_dataList":)" + Refs(characterPaths) + "}");
        c.Add(bundle, root + "Lists/" + prefix + "Businesses.asset", "BusinessAssetReferenceDataList",
              R"({"_dataList":)" + Refs(businessPaths) + "}");
    };
    world("data", data, "", 60, 90, 30);
    // The permanent lists go by the names the load asks for.
    for (auto& asset : c.bundles["data"]) {
        if (asset.path == data + "Lists/Characters.asset")
            asset.path = data + "Lists/CharacterDataList.asset";
        if (asset.path == data + "Lists/Businesses.asset")
            asset.path = data + "Lists/BusinessDataList.asset";
    }
    std::vector<std::string> shards, seasons;
    for (int i = 0; i < 120; ++i) {
        shards.push_back(data + "Shards/shard_" + std::to_string(i) + ".asset");
        c.Add("data", shards.back(), "ShardData", R"({"_shardType":"shard_)" + std::to_string(i) + R"("})");
    }
    for (int i = 0; i < 12; ++i) {
        seasons.push_back(data + "Seasons/season_" + std::to_string(i) + ".asset");
        c.Add("data", seasons.back(), "SeasonData", "{}");
    }
    c.Add("data", data + "Lists/ShardDataList.asset", "ShardsAssetReferenceDataList",
          R"({"_dataList":)" + Refs(shards) + "}");
    c.Add("data", data + "Lists/SeasonDataList.asset", "SeasonAssetReferenceDataList",
          R"({"_dataList":)" + Refs(seasons) + "}");

    const std::string common = "Assets/AssetBundles/Events/Common/";
    const std::string fair = "Assets/AssetBundles/Events/Fair/";
    world("eventbalance", fair, "fair_", 10, 20, 0);
    c.Add("eventcommon", common + "EventManager.asset", "EventManagerData",
          R"({"_scheduledEvent":)" + Ref(fair + "Fair.asset") + "}");
    c.Add("eventcommon", common + "EventCommonSettings.asset", "EventCommonData", "{}");
    c.Add("eventbalance", fair + "Fair.asset", "ScheduledEventData",
          R"({"_balance":)" + Ref(fair + "FairBalance.asset") + R"(,"_skin":)" +
              Ref(fair + "FairSkin.asset") + "}");
    c.Add("eventbalance", fair + "FairBalance.asset", "EventBalanceData",
          R"({"_economy":)" + Ref(fair + "FairEconomy.asset") + R"(,"_seasons":)" +
              Ref(fair + "FairSeasons.asset") + R"(,"_promoConfiguration":)" + Ref(fair + "FairPromo.asset") +
              R"(,"_adBonusData":)" + Ref(fair + "FairAdBonus.asset") + R"(,"_businesses":)" +
              Ref(fair + "Lists/fair_Businesses.asset") + R"(,"_characters":)" +
              Ref(fair + "Lists/fair_Characters.asset") + "}");
    c.Add("eventbalance", fair + "FairSkin.asset", "EventSkin", "{}");
    c.Add("eventbalance", fair + "FairEconomy.asset", "Economy", "{}");
    c.Add("eventbalance", fair + "FairPromo.asset", "PromoConfigurationData", "{}");
    c.Add("eventbalance", fair + "FairAdBonus.asset", "AdBonusData", "{}");
    c.Add("eventbalance", fair + "FairSeason.asset", "SeasonData", "{}");
    c.Add("eventbalance", fair + "FairSeasons.asset", "SeasonAssetReferenceDataList",
          R"({"_dataList":)" + Refs({fair + "FairSeason.asset"}) + "}");
    return c;
}

class Host : public Engine::Component {};

struct Bench {
    Engine::Testing::FrameDriver driver;
    Content content = MakeContent();
    Host* host = nullptr;

    Bench() {
        RegisterGameDataTypes();
        RegisterAssetSourceTypes();
        const std::string shipped = driver.dataFolder() + "/shipped";
        AssetSourceBase::streamingAssetsPath = shipped;
        const std::string folder = shipped + "/AssetBundles/Android/Local/";
        std::vector<Engine::BundleManifestEntry> entries;
        for (const auto& [name, assets] : content.bundles) {
            const std::string bytes = Engine::BundlePacker::PackBundle(name, assets);
            Engine::Files::WriteAtomic(folder + name, bytes);
            Engine::BundleManifestEntry entry;
            entry.name = name;
            entry.hash = Engine::BundleHash(bytes);
            entries.push_back(entry);
        }
        Engine::Files::WriteAtomic(folder + "Local", Engine::BundlePacker::PackManifest("1", entries));
        Engine::Files::WriteAtomic(Engine::Application::resourcesPath() + "/Data/Settings/LootSettings.json",
                                   R"({"$type":"LootConfigurationSettings"})");
        auto local = std::make_shared<LocalAssetSource>();
        local->name = "Local";
        auto data = std::make_shared<AssetManagerData>();
        data->checklist = {{"local", local}};
        AssetManager::dataProvider = [data] { return data; };
        Run(AssetManager::Instance().Initialize([] {}, [](const AssetError&) {}, "", false));
        host = Engine::Node::Create("Preloader")->AddComponent<Host>();
    }

    void Run(const Engine::RoutineHandle& handle) {
        for (int i = 0; i < 100000 && !handle.IsDone(); ++i)
            driver.Step();
    }

    // Fresh bundles (their built records dropped) and a fresh data manager.
    void Prepare() {
        ResetQueue::RunResetSteps();
        AssetManager::Instance().UnloadAllBundles();
        for (const auto& [name, assets] : content.bundles)
            Run(AssetManager::Instance().LoadBundle(
                name, [] {}, [](const AssetError&) {}));
    }

    // The data load alone; false when it did not end.
    bool Load() {
        DataManager* data = DataManager::instance();
        Run(host->StartRoutine(data->LoadDataAsync()));
        return data->allDataLoaded();
    }
};

Bench& TheBench() {
    static Bench bench;
    return bench;
}

void BM_DataLoad(benchmark::State& state) {
    Bench& bench = TheBench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare();
        state.ResumeTiming();
        if (!bench.Load())
            state.SkipWithError("the data load did not end");
    }
    state.counters["records"] = double(bench.content.texts.size());
}
BENCHMARK(BM_DataLoad)->Unit(benchmark::kMillisecond);

void BM_PlainParseOfTheSameRecords(benchmark::State& state) {
    Bench& bench = TheBench();
    for (auto _ : state)
        for (const std::string& text : bench.content.texts)
            benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_PlainParseOfTheSameRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Both sides take turns, round after round, so a busy machine slows both alike.
    Bench& bench = TheBench();
    double load = 1e300, plain = 1e300;
    bool ended = true;
    for (int round = 0; round < 15; ++round) {
        bench.Prepare();
        auto start = std::chrono::steady_clock::now();
        ended = bench.Load() && ended;
        load = std::min(
            load,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        for (const std::string& text : bench.content.texts)
            benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
        plain = std::min(
            plain,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The engine's own reading of the same records, as a bundle reads them:
    // straight from the text into the fields, and through the document where
    // the text asks for that. Both ways are timed; the first is the load's.
    double engineRead = 1e300, documentRead = 1e300;
    size_t handledRecords = 0;
    for (int round = 0; round < 15; ++round) {
        handledRecords = 0;
        auto start = std::chrono::steady_clock::now();
        for (const auto& [name, assets] : bench.content.bundles)
            for (const auto& asset : assets) {
                bool handled = false;
                auto record = Engine::Fields::FromJsonText(asset.type, asset.bytes, handled);
                if (!handled)
                    record = Engine::Fields::FromJson(asset.type, Engine::ParseJson(asset.bytes));
                handledRecords += handled ? 1 : 0;
                benchmark::DoNotOptimize(record.get());
            }
        engineRead = std::min(
            engineRead,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        for (const auto& [name, assets] : bench.content.bundles)
            for (const auto& asset : assets) {
                auto json = Engine::ParseJson(asset.bytes);
                benchmark::DoNotOptimize(Engine::Fields::FromJson(asset.type, json).get());
            }
        documentRead = std::min(
            documentRead,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double records = double(bench.content.texts.size());
    std::printf("design data: %.0f records in %zu bundles%s\n", records, bench.content.bundles.size(),
                ended ? "" : " (THE LOAD DID NOT END)");
    std::printf("%-36s %9.3f ms   (target 50 ms)\n", "whole data load", load);
    std::printf("%-36s %9.3f us per record\n", "data load", load * 1000 / records);
    std::printf("%-36s %9.3f us per record\n", "plain ordered_json parse", plain * 1000 / records);
    std::printf("%-36s %9.2fx   (target 2x)\n", "per-record cost, load / plain parse", load / plain);
    std::printf("%-36s %9.3f us per record, %.2fx the plain parse (%zu of %.0f straight from the text)\n",
                "of it, engine's read into fields", engineRead * 1000 / records, engineRead / plain,
                handledRecords, records);
    std::printf("%-36s %9.3f us per record, %.2fx the plain parse\n", "the same through a document",
                documentRead * 1000 / records, documentRead / plain);
    benchmark::Shutdown();
    return 0;
}
