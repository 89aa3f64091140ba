// The whole design-data load of the shipped content grown to a full game's
// size (see MakeContent), headless: the asset manager over shipped bundles
// made by the packer, then DataManager::LoadDataAsync to its end, stepped by
// the frame driver. The reference is the plain library's ordered document
// (which keeps member order, as the engine's JSON does) parsing the same
// records' JSON texts into documents it keeps, as the load keeps its records
// (both are freed after the clock stops): the load's cost per record is
// printed as a ratio of that (target: within 1.3x), and the whole load
// against its target of 50 ms.
// The bundles are loaded before the clock starts: their reading is the
// preloader's, not the data load's. The warnings the load logs are counted: a
// record field the game does not read shows there. Last, the engine's read of
// the records alone, from the text and through a document.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/records/AssetReferences.h"
#include "boot/ModuleSetUps.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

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

// The shipped design data (content/bundles/data), grown to about the size of
// a full game: every business, character, costume, shard and season is copied
// kCopies times under new names (its card and shard types renamed alike), the
// references of a copy point at the copies of the same number, and the lists
// name every copy. The records keep the shipped layout field for field, so
// the load reads them as it reads the game's own.
constexpr int kCopies = 25;
const char* const kCopiedFolders[] = {"/Businesses/", "/Characters/", "/Costumes/", "/Shards/", "/Seasons/"};

bool IsCopied(const std::string& path) {
    for (const char* folder : kCopiedFolders)
        if (path.find(folder) != std::string::npos)
            return true;
    return false;
}

std::string CopyPath(const std::string& path, int copy) {
    if (copy == 0)
        return path;
    const size_t dot = path.rfind('.');
    return path.substr(0, dot) + "_" + std::to_string(copy) + path.substr(dot);
}

// Every reference ({"_path": ...}) to a copied record points at copy `copy`;
// lists of references name every copy of each.
void Retarget(nlohmann::ordered_json& value, int copy) {
    if (value.is_object()) {
        const auto path = value.find("_path");
        if (path != value.end() && path->is_string() && IsCopied(path->get<std::string>()))
            *path = CopyPath(path->get<std::string>(), copy);
        for (auto& [key, member] : value.items())
            Retarget(member, copy);
    } else if (value.is_array()) {
        nlohmann::ordered_json grown = nlohmann::ordered_json::array();
        for (auto& element : value) {
            const bool reference = element.is_object() && element.contains("_path") &&
                                   element["_path"].is_string() &&
                                   IsCopied(element["_path"].get<std::string>());
            if (reference && copy < 0) {
                for (int c = 0; c < kCopies; ++c) {
                    auto each = element;
                    each["_path"] = CopyPath(element["_path"].get<std::string>(), c);
                    grown.push_back(std::move(each));
                }
            } else {
                Retarget(element, copy);
                grown.push_back(element);
            }
        }
        value = std::move(grown);
    }
}

Content MakeContent() {
    Content c;
    const std::filesystem::path root = std::filesystem::path(MOORFIELD_CONTENT_DIR) / "data";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string path = std::filesystem::relative(file, root).generic_string();
        auto json = nlohmann::ordered_json::parse(*Engine::Files::ReadAll(file.string()));
        if (!json.is_object() || !json.contains("$type"))
            continue;  // a text asset: the data load reads none
        const std::string type = json["$type"].get<std::string>();
        json.erase("$type");
        if (!IsCopied(path)) {
            // Settings and lists: one each; a list names every copy.
            Retarget(json, -1);
            c.Add("data", path, type, json.dump());
            continue;
        }
        for (int copy = 0; copy < kCopies; ++copy) {
            auto record = json;
            Retarget(record, copy);
            if (copy > 0)
                for (const char* id : {"_cardType", "_shardType", "_dataName"})
                    if (record.contains(id) && record[id].is_string())
                        record[id] = record[id].get<std::string>() + "_" + std::to_string(copy);
            c.Add("data", CopyPath(path, copy), type, record.dump());
        }
    }
    return c;
}

class Host : public Engine::Component {};

struct Bench {
    Engine::Testing::FrameDriver driver;
    Content content = MakeContent();
    Host* host = nullptr;

    Bench() {
        SetUpModules();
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

    // The data load alone; false when it did not end. Kept out of line, so a
    // profiler can count it alone.
    [[gnu::noinline]] bool Load() {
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

// Every record's document, kept until the next round as the load keeps its records.
void ParseAll(const Content& content, std::vector<nlohmann::ordered_json>& documents) {
    documents.clear();
    documents.reserve(content.texts.size());
    for (const std::string& text : content.texts)
        documents.push_back(nlohmann::ordered_json::parse(text));
    benchmark::DoNotOptimize(documents.data());
}

void BM_PlainParseOfTheSameRecords(benchmark::State& state) {
    Bench& bench = TheBench();
    std::vector<nlohmann::ordered_json> documents;
    for (auto _ : state) {
        ParseAll(bench.content, documents);
        state.PauseTiming();
        documents.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainParseOfTheSameRecords)->Unit(benchmark::kMillisecond);

}  // namespace

// With the argument "load" only the data load runs, in a loop, for a profiler.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "load") {
            Bench& bench = TheBench();
            for (int round = 0; round < 20; ++round) {
                bench.Prepare();
                bench.Load();
            }
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    // Outside the timed loads, the bundles' reading and the preloads a load
    // starts log about assets the bench does not pack (it packs the design
    // data alone) and about what its grown copies name: counted below, not
    // printed (some hundred thousand lines).
    std::atomic<size_t> missingAssets{0}, otherLines{0};
    Engine::Logger::instance().SetSink([&](const Engine::LogEntry& entry) {
        if (entry.type == Engine::LogType::Log)
            return;
        const bool missing =
            entry.type == Engine::LogType::Exception &&
            entry.message.find("could not be found in any loaded bundles") != std::string::npos;
        ++(missing ? missingAssets : otherLines);
    });
    benchmark::RunSpecifiedBenchmarks();

    // Both sides take turns, round after round, so a busy machine slows both alike.
    Bench& bench = TheBench();
    double load = 1e300, plain = 1e300;
    bool ended = true;
    size_t warnings = 0, errors = 0;
    for (int round = 0; round < 15; ++round) {
        bench.Prepare();
        Engine::Testing::LogCapture logs;
        auto start = std::chrono::steady_clock::now();
        ended = bench.Load() && ended;
        load = std::min(
            load,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        warnings = logs.Count(Engine::LogType::Warning);
        errors = logs.Count(Engine::LogType::Error);
        std::vector<nlohmann::ordered_json> documents;
        start = std::chrono::steady_clock::now();
        ParseAll(bench.content, documents);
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
    std::printf("design data: the shipped layout, %.0f records in %zu bundles%s\n", records,
                bench.content.bundles.size(), ended ? "" : " (THE LOAD DID NOT END)");
    std::printf("%-36s %9.3f ms   (target 50 ms)\n", "whole data load", load);
    std::printf("%-36s %9zu warnings, %zu errors (of the last load)\n", "logged by the load", warnings,
                errors);
    Engine::Logger::instance().SetSink({});
    std::printf("%-36s %9zu assets not in the bench's bundles, %zu other warnings and errors\n",
                "logged outside the timed loads", missingAssets.load(), otherLines.load());
    std::printf("%-36s %9.3f us per record\n", "data load", load * 1000 / records);
    std::printf("%-36s %9.3f us per record\n", "plain ordered_json parse, kept", plain * 1000 / records);
    std::printf("%-36s %9.2fx   (target 1.3x)\n", "per-record cost, load / plain parse", load / plain);
    std::printf("%-36s %9.3f us per record, %.2fx the plain parse (%zu of %.0f straight from the text)\n",
                "of it, engine's read into fields", engineRead * 1000 / records, engineRead / plain,
                handledRecords, records);
    std::printf("%-36s %9.3f us per record, %.2fx the plain parse\n", "the same through a document",
                documentRead * 1000 / records, documentRead / plain);
    benchmark::Shutdown();
    return 0;
}
