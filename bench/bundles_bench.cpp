// Bundles against one plain JSON file: loading a bundle of 1,000 design-data
// records and building every one, against reading the same records from one
// JSON file with nlohmann and building the same records from its document;
// and the packer over 10 MB of assets.
//
// Like with like: the plain file holds what the bundle holds (each record's
// path and its JSON, the same text), both sides read their file from the
// page cache, and both end with the 1,000 records built and named by their
// paths. The content comes in several versions (other names, numbers and
// texts), and each round reads the next, so neither side meets bytes or
// records a round before left in the caches.
//
// Each side is timed in the same run (best of several rounds, taking turns) and
// the ratio printed; on a shared machine only a ratio from one run means anything.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/Files.h"

namespace {

struct Record : Engine::Asset {
    std::string dataName;
    int32_t level = 0;
    double rate = 0;
    bool enabled = false;
    std::vector<int32_t> costs;
    std::string description;
};

constexpr int kRecords = 1000;
constexpr int kVersions = 4;

std::string RecordJson(int i, int version) {
    Engine::Json j = Engine::Json::object();
    j["dataName"] = "business_" + std::to_string(i) + "_" + std::to_string(version);
    j["level"] = (i + version) % 50;
    j["rate"] = 1.5 + i * 0.01 + version * 0.25;
    j["enabled"] = (i + version) % 2 == 0;
    j["costs"] = Engine::Json::array();
    for (int k = 0; k < 20; ++k)
        j["costs"].push_back(i * 10 + k + version * 7);
    j["description"] = std::string(200, char('a' + (i + version) % 26));
    return Engine::WriteJson(j);
}

// One version of the content, as a bundle and as a plain file: {"paths":
// [...], "records": [...]}, the paths in the order of the records.
struct Version {
    std::string bundlePath;
    std::string plainPath;
};

double Best(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// With the argument "bundle" only the bundle's read runs, in a loop, for a
// profiler (200 rounds; "bundle N" for N); options ("--...") are no argument here.
int main(int argc, char** argv) {
    bool onlyBundle = false;
    int profileRounds = 200;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "bundle") {
            onlyBundle = true;
            if (i + 1 < argc && std::atoi(argv[i + 1]) > 0)
                profileRounds = std::atoi(argv[i + 1]);
        }
    Engine::RegisterBuiltInAssetTypes();
    using Engine::Fields;
    Fields::Register<Record, Engine::Asset>(
        "Record",
        {Fields::Field("dataName", &Record::dataName), Fields::Field("level", &Record::level),
         Fields::Field("rate", &Record::rate), Fields::Field("enabled", &Record::enabled),
         Fields::Field("costs", &Record::costs), Fields::Field("description", &Record::description)});

    const std::string folder = (std::filesystem::temp_directory_path() / "moorfield-bundles-bench").string();
    std::filesystem::remove_all(folder);
    std::vector<Version> versions;
    for (int version = 0; version < kVersions; ++version) {
        std::vector<Engine::PackedAsset> assets;
        std::string paths = "[", records = "[";
        for (int i = 0; i < kRecords; ++i) {
            const std::string path =
                "Data/V" + std::to_string(version) + "/Business" + std::to_string(i) + ".asset";
            assets.push_back({path, "Record", RecordJson(i, version)});
            paths += (i ? ",\n\"" : "\"") + path + "\"";
            records += (i ? ",\n" : "") + assets.back().bytes;
        }
        const std::string stem = folder + "/" + std::to_string(version);
        versions.push_back({stem + "/designdata", stem + "/records.json"});
        Engine::Files::WriteAtomic(versions.back().plainPath,
                                   "{\"paths\":" + paths + "],\n\"records\":" + records + "]}");
        Engine::Files::WriteAtomic(versions.back().bundlePath,
                                   Engine::BundlePacker::PackBundle("designdata", assets));
    }
    int plainRound = 0, bundleRound = 0;

    // 10 MB of assets for the packer: 100 JSON texts of 100 kB.
    std::vector<Engine::PackedAsset> big;
    for (int i = 0; i < 100; ++i) {
        std::string text = "{\"rows\":[";
        for (int r = 0; text.size() < 100000; ++r)
            text += (r ? "," : "") + std::to_string(r * 7919 % 100003);
        text += "]}";
        big.push_back({"Big/" + std::to_string(i) + ".json", "TextAsset", text});
    }
    size_t bigBytes = 0;
    for (const auto& a : big)
        bigBytes += a.bytes.size();

    const std::vector<std::function<void()>> work = {
        [&] {
            // The same records, built from the plain document and named by their paths.
            const auto text = Engine::Files::ReadAll(versions[size_t(plainRound++ % kVersions)].plainPath);
            const auto json = nlohmann::json::parse(*text);
            const auto& paths = json.at("paths");
            const auto& list = json.at("records");
            std::vector<std::shared_ptr<Record>> records;
            records.reserve(list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                const auto& j = list[i];
                auto record = std::make_shared<Record>();
                record->name = paths.at(i).get<std::string>();
                record->dataName = j.at("dataName").get<std::string>();
                record->level = j.at("level").get<int32_t>();
                record->rate = j.at("rate").get<double>();
                record->enabled = j.at("enabled").get<bool>();
                record->costs = j.at("costs").get<std::vector<int32_t>>();
                record->description = j.at("description").get<std::string>();
                records.push_back(std::move(record));
            }
            benchmark::DoNotOptimize(records.back()->level);
        },
        [&] {
            auto bundle =
                Engine::AssetBundle::LoadFromFile(versions[size_t(bundleRound++ % kVersions)].bundlePath);
            for (const auto& name : bundle->GetAllAssetNames())
                benchmark::DoNotOptimize(bundle->LoadAsset<Record>(name)->level);
        },
        [&] { benchmark::DoNotOptimize(Engine::BundlePacker::PackBundle("big", big)); },
    };
    if (onlyBundle) {
        for (int round = 0; round < profileRounds; ++round)
            work[1]();
        return 0;
    }
    std::vector<double> best(work.size(), 1e300);
    for (int round = 0; round < 4 * kVersions; ++round)
        for (size_t i = 0; i < work.size(); ++i)
            best[i] = std::min(best[i], Best(work[i]));
    std::printf("%-48s %9.2f ms\n", "one JSON file: read, parse, build 1,000 records", best[0]);
    std::printf("%-48s %9.2f ms   %.2fx the plain read   (target 1x)\n",
                "bundle: load and read 1,000 records", best[1], best[1] / best[0]);
    std::printf("%-48s %9.2f ms   (%.1f MB; target under 1000 ms)\n", "packer: one bundle of 10 MB of assets",
                best[2], double(bigBytes) / 1e6);
    std::filesystem::remove_all(folder);
    return 0;
}
