// Large JSON objects through the game's facade against a plain nlohmann::json
// (whose objects are std::map, found in logarithmic time, order lost):
//
//   parse   one object of 100,000 keys (about 1.5 MB)   target: within 2x of plain
//   lookup  every key of that object once               (reported)
//   small   5,000 objects of 8 keys (the save's shape)  (reported)
//
// Each side is timed in the same run, taking turns (best of several rounds),
// and the ratios printed; on a shared machine only a ratio from one run means
// anything.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace {

std::string BigObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i)
            text += ',';
        text += "\"key_" + std::to_string(i * 7919 % 1000003) + "\":" + std::to_string(i);
    }
    return text + "}";
}

std::string SmallObjects(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ',';
        text += R"({"id":"business_)" + std::to_string(i) + R"(","level":)" + std::to_string(i % 500) +
                R"(,"cash":)" + std::to_string(i * 1234.5678) +
                R"(,"automated":true,"title":"plain name","a":1,"b":2,"c":[1,2,3]})";
    }
    return text + "]";
}

template <class Doc>
size_t LookUpAll(const Doc& doc, const std::vector<std::string>& keys) {
    size_t found = 0;
    for (const auto& key : keys)
        found += doc.find(key) != doc.end();
    return found;
}

}  // namespace

int main() {
    constexpr int kKeys = 100000;
    const std::string big = BigObject(kKeys);
    const std::string small = SmallObjects(5000);
    const Engine::Json ours = Engine::ParseJson(big);
    const nlohmann::json plain = nlohmann::json::parse(big);
    std::vector<std::string> keys;
    for (auto it = ours.begin(); it != ours.end(); ++it)
        keys.push_back(it.key());
    std::reverse(keys.begin(), keys.end());

    using Kept = std::shared_ptr<void>;
    const std::vector<std::function<Kept()>> work = {
        [&] { return Kept(std::make_shared<nlohmann::json>(nlohmann::json::parse(big))); },
        [&] { return Kept(std::make_shared<Engine::Json>(Engine::ParseJson(big))); },
        [&] { return Kept(std::make_shared<size_t>(LookUpAll(plain, keys))); },
        [&] { return Kept(std::make_shared<size_t>(LookUpAll(ours, keys))); },
        [&] { return Kept(std::make_shared<nlohmann::json>(nlohmann::json::parse(small))); },
        [&] { return Kept(std::make_shared<Engine::Json>(Engine::ParseJson(small))); },
    };
    std::vector<double> best(work.size(), 1e300);
    for (int round = 0; round < 9; ++round) {
        for (size_t i = 0; i < work.size(); ++i) {
            Kept made;
            const auto start = std::chrono::steady_clock::now();
            made = work[i]();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count());
            benchmark::DoNotOptimize(made.get());
        }
    }
    std::printf("one object of %d keys, %.2f MB of text\n", kKeys, double(big.size()) / 1e6);
    std::printf("%-40s %9.2f ms\n", "plain nlohmann::json parse", best[0]);
    std::printf("%-40s %9.2f ms   %.2fx plain   (target 2x)\n", "Engine::Json parse (ordered)", best[1],
                best[1] / best[0]);
    std::printf("%-40s %9.2f ms\n", "plain: look up every key", best[2]);
    std::printf("%-40s %9.2f ms   %.2fx plain\n", "Engine::Json: look up every key", best[3],
                best[3] / best[2]);
    std::printf("%-40s %9.2f ms\n", "plain: 5,000 objects of 8 keys", best[4]);
    std::printf("%-40s %9.2f ms   %.2fx plain\n", "Engine::Json: 5,000 objects of 8 keys", best[5],
                best[5] / best[4]);
    return 0;
}
