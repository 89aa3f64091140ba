// Bundles against one plain JSON file: loading a bundle of 1,000 design-data
// records and building every one, against reading the same records from one
// JSON file (an array of them) with nlohmann and building the same records
// from its document; and the packer over 10 MB of assets.
//
// Each side is timed in the same run (best of several rounds, taking turns) and
// the ratio printed; on a shared machine only a ratio from one run means anything.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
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

std::string RecordJson(int i) {
    Engine::Json j = Engine::Json::object();
    j["dataName"] = "business_" + std::to_string(i);
    j["level"] = i % 50;
    j["rate"] = 1.5 + i * 0.01;
    j["enabled"] = i % 2 == 0;
    j["costs"] = Engine::Json::array();
    for (int k = 0; k < 20; ++k)
        j["costs"].push_back(i * 10 + k);
    j["description"] = std::string(200, char('a' + i % 26));
    return Engine::WriteJson(j);
}

double Best(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// With the argument "bundle" only the bundle's read runs, in a loop, for a
// profiler; options ("--...") are no argument here.
int main(int argc, char** argv) {
    bool onlyBundle = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "bundle")
            onlyBundle = true;
    Engine::RegisterBuiltInAssetTypes();
    using Engine::Fields;
    Fields::Register<Record, Engine::Asset>(
        "Record",
        {Fields::Field("dataName", &Record::dataName), Fields::Field("level", &Record::level),
         Fields::Field("rate", &Record::rate), Fields::Field("enabled", &Record::enabled),
         Fields::Field("costs", &Record::costs), Fields::Field("description", &Record::description)});

    const std::string folder = (std::filesystem::temp_directory_path() / "moorfield-bundles-bench").string();
    std::filesystem::remove_all(folder);
    std::vector<Engine::PackedAsset> assets;
    std::string plainText = "[";
    for (int i = 0; i < 1000; ++i) {
        const std::string path = "Data/Business" + std::to_string(i) + ".asset";
        assets.push_back({path, "Record", RecordJson(i)});
        plainText += (i ? ",\n" : "") + assets.back().bytes;
    }
    plainText += "]";
    const std::string plainPath = folder + "/plain/records.json";
    Engine::Files::WriteAtomic(plainPath, plainText);
    const std::string bundlePath = folder + "/designdata";
    Engine::Files::WriteAtomic(bundlePath, Engine::BundlePacker::PackBundle("designdata", assets));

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
            // The same records, built from the plain document.
            const auto text = Engine::Files::ReadAll(plainPath);
            const auto json = nlohmann::json::parse(*text);
            std::vector<std::shared_ptr<Record>> records;
            records.reserve(json.size());
            for (const auto& j : json) {
                auto record = std::make_shared<Record>();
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
            auto bundle = Engine::AssetBundle::LoadFromFile(bundlePath);
            for (const auto& name : bundle->GetAllAssetNames())
                benchmark::DoNotOptimize(bundle->LoadAsset<Record>(name)->level);
        },
        [&] { benchmark::DoNotOptimize(Engine::BundlePacker::PackBundle("big", big)); },
    };
    if (onlyBundle) {
        for (int round = 0; round < 2000; ++round)
            work[1]();
        return 0;
    }
    std::vector<double> best(work.size(), 1e300);
    for (int round = 0; round < 9; ++round)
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
