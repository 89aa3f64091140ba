// The memory watcher: the risk level of a sample, its loop once the remote
// configuration has arrived, a bad sample skipped, and the desktop's source.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "platform/MemoryWatcherService.h"
#include "support/FakeRemoteConfigService.h"

namespace memory_watcher_test {

namespace {

using namespace Services::MemoryWatcher;

// Fills the two figures that the risk is worked out from and leaves the rest at their defaults.
// Only the ratio matters, so 100 of 1000 simply means 10 percent free.
MemoryInfo Sample(int64_t available, int64_t total) {
    MemoryInfo info;
    info.MemoryAvailable = available;
    info.TotalMemory = total;
    return info;
}

// A threshold belongs to the level it names: 50 percent is still MediumRisk and 70 still LowRisk.
// 205 of 1000 is 20.5 percent and already MediumRisk, so the share is not cut to a whole number. A
// total of zero gives NoRisk, since no share can be formed.
TEST(MemoryRisk, TheFreeShareAgainstTheDefaultThresholds) {
    struct Case {
        int64_t available, total;
        MemoryRiskLevel level;
    };
    const MemoryWatcherSettings defaults;
    for (const Case& c : std::vector<Case>{{200, 1000, MemoryRiskLevel::HighRisk},
                                           {205, 1000, MemoryRiskLevel::MediumRisk},
                                           {500, 1000, MemoryRiskLevel::MediumRisk},
                                           {700, 1000, MemoryRiskLevel::LowRisk},
                                           {710, 1000, MemoryRiskLevel::NoRisk},
                                           {0, 1000, MemoryRiskLevel::HighRisk},
                                           {0, 0, MemoryRiskLevel::NoRisk},
                                           {10, 0, MemoryRiskLevel::NoRisk}})
        EXPECT_EQ(RiskOf(Sample(c.available, c.total), defaults), c.level) << c.available << "/" << c.total;
}

// A source that gives the queued samples in order (none: an incomplete one).
class QueuedSource final : public SystemMemoryAccessWrapper {
public:
    // An empty entry stands for one bad sample in the middle of a run; a queue that has run out
    // gives the same answer for good.
    std::deque<std::optional<MemoryInfo>> samples;
    // Counts the attempts, the failed ones included, so zero proves that the loop never asked.
    int queries = 0;
    // This and the next two answers only complete the interface; the samples come from
    // QueryMemoryParameters.
    bool IsLowMemory() override { return false; }
    double PercentRAMRemaining() override { return 0; }
    int32_t GetAvailableRAMForApplicationMB() override { return 0; }
    std::optional<MemoryInfo> QueryMemoryParameters() override {
        ++queries;
        if (samples.empty())
            return std::nullopt;
        // Copied before the entry is removed, because pop_front destroys it.
        std::optional<MemoryInfo> next = samples.front();
        samples.pop_front();
        return next;
    }
};

class MemoryWatcherLoop : public ::testing::Test {
public:
    // Builds a new node, watcher and source. One test calls it again in a loop, so it must not
    // rely on being run once.
    void SetUp() override {
        node = Engine::Node::Create("ServiceManager");
        watcher = node->AddComponent<MemoryWatcherService>();
        auto queued = std::make_unique<QueuedSource>();
        // The watcher takes ownership in the next line. This plain pointer stays behind for the
        // tests and is valid for as long as the watcher keeps the source.
        source = queued.get();
        watcher->SetMemoryAccess(std::move(queued));
        subscription = watcher->MemoryRiskLevelChanged().Subscribe(
            [this](MemoryRiskLevel level) { heard.push_back(level); });
    }
    Engine::Testing::FrameDriver driver;
    Testing::FakeRemoteConfigService remote;
    Engine::Node* node = nullptr;
    MemoryWatcherService* watcher = nullptr;
    QueuedSource* source = nullptr;
    std::vector<MemoryRiskLevel> heard;
    Engine::Subscription subscription;
};

// With an interval of 2 s the samples fall at 2, 4 and 6 s after the configuration arrives, and
// the waits below add up to 1.9, 2.1, 4.1 and 6.1 s, just beside them.
TEST_F(MemoryWatcherLoop, IdleUntilTheRemoteConfigurationThenOneSamplePerInterval) {
    remote.settings["MemoryWatcher"] = {{"isEnabled", true}, {"MemoryCheckIntervalMillis", 2000}};
    source->samples = {Sample(800, 1000), Sample(800, 1000), Sample(100, 1000)};
    watcher->Initialize();
    driver.Advance(5);
    EXPECT_EQ(source->queries, 0) << "no sampling before the remote configuration";
    EXPECT_EQ(watcher->GetMemoryRisk(), MemoryRiskLevel::NotInitialized);
    EXPECT_FALSE(watcher->IsLowMemory());
    // Before the first sample the total comes from the device's own facts, while the free memory
    // has no substitute and reads -1.
    EXPECT_EQ(watcher->GetTotalMemory(), Engine::Device::facts().systemMemoryMegabytes);
    EXPECT_FLOAT_EQ(watcher->GetMemoryAvailable(), -1);

    // Flipped while the watcher is already waiting, so the loop must notice the arrival by itself,
    // without a second Initialize.
    remote.fetched = true;
    driver.Advance(1.9);
    EXPECT_EQ(source->queries, 0) << "the first sample comes one interval later";
    driver.Advance(0.2);
    EXPECT_EQ(heard, (std::vector<MemoryRiskLevel>{MemoryRiskLevel::NoRisk}));
    driver.Advance(2);
    EXPECT_EQ(heard.size(), 2u) << "raised after every sample, changed or not";
    driver.Advance(2);
    // The third sample has 100 of 1000 free, 10 percent, which is HighRisk and also counts as low
    // memory.
    EXPECT_EQ(heard.back(), MemoryRiskLevel::HighRisk);
    EXPECT_TRUE(watcher->IsLowMemory());
    // From the first good sample on, the total is that of the sample and no longer that of the
    // device.
    EXPECT_EQ(watcher->GetTotalMemory(), 1000);
}

// The three samples fall at 1, 2 and 3 s: 10 percent free, none, then 90 percent. The empty one
// must neither change the level, nor raise the event, nor end the loop.
TEST_F(MemoryWatcherLoop, ABadSampleIsSkippedAndTheNextGoodOneStillCounts) {
    remote.fetched = true;
    remote.settings["MemoryWatcher"] = {{"isEnabled", true}, {"MemoryCheckIntervalMillis", 1000}};
    source->samples = {Sample(100, 1000), std::nullopt, Sample(900, 1000)};
    watcher->Initialize();
    driver.Advance(1.1);
    EXPECT_EQ(watcher->GetMemoryRisk(), MemoryRiskLevel::HighRisk);
    driver.Advance(1);
    EXPECT_EQ(watcher->GetMemoryRisk(), MemoryRiskLevel::HighRisk) << "the last good sample stays";
    // One event after two queries: a skipped sample is not announced.
    EXPECT_EQ(heard.size(), 1u);
    driver.Advance(1);
    EXPECT_EQ(watcher->GetMemoryRisk(), MemoryRiskLevel::NoRisk);
    EXPECT_TRUE(watcher->isWatching());
}

TEST_F(MemoryWatcherLoop, NoLoopWithoutAnEnabledSetting) {
    // No setting at all, one that is switched off, and one that is no JSON object.
    for (const std::optional<Engine::Json>& setting :
         {std::optional<Engine::Json>(), std::optional<Engine::Json>(Engine::Json{{"isEnabled", false}}),
          std::optional<Engine::Json>(Engine::Json("not an object"))}) {
        // The framework has already called SetUp once, so each pass first takes down the node that
        // is there. Otherwise two watchers would live side by side and the checks could look at
        // the wrong one.
        TearDown();
        Engine::Node::Destroy(node);
        driver.Step();
        SetUp();
        remote.fetched = true;
        // Clears what the previous pass stored, so that the pass without a setting really finds
        // none.
        remote.settings.clear();
        if (setting)
            remote.settings["MemoryWatcher"] = *setting;
        watcher->Initialize();
        // Two minutes is far longer than the intervals used here, so a loop that had started would
        // have asked by now.
        driver.Advance(120);
        EXPECT_FALSE(watcher->isWatching());
        EXPECT_EQ(source->queries, 0);
        EXPECT_EQ(watcher->GetMemoryRisk(), MemoryRiskLevel::NotInitialized);
    }
}

// Fields are judged one by one: a good 10 is taken although its neighbour is text. The text leaves
// the threshold at 70, the field that is absent stays at 50, and an interval of 5 ms comes out as
// 1000.
TEST(MemoryWatcherSettingsRead, FieldsOverwriteTheDefaultsAndBadValuesKeepThem) {
    const auto settings = MemoryWatcherSettings::FromJson({{"isEnabled", true},
                                                           {"HighRiskThreshold", 10},
                                                           {"LowRiskThreshold", "eighty"},
                                                           {"MemoryCheckIntervalMillis", 5}});
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isEnabled);
    EXPECT_EQ(settings->HighRiskThreshold, 10);
    EXPECT_EQ(settings->LowRiskThreshold, 70);
    EXPECT_EQ(settings->MediumRiskThreshold, 50);
    EXPECT_EQ(settings->MemoryCheckIntervalMillis, 1000) << "no busy loop from a tiny interval";
    // A value that is no object gives no settings at all, which differs from an object with bad
    // fields.
    EXPECT_FALSE(MemoryWatcherSettings::FromJson(Engine::Json::array()));
}

// A value that cannot be read and a key that is absent are treated differently: "x12" becomes 0
// and the sample stands, while a missing key voids the whole sample. The flag is read without
// regard to case.
TEST(MemorySample, TheTwelveKeysAreNeededAndABadValueReadsAsZero) {
    std::map<std::string, std::string> values = {
        {"timestamp", "17"},       {"availMem", "1200"},   {"totalMem", "4000"},
        {"totalPSS", "90000"},     {"lastTrimLevel", "5"}, {"totalPrivateDirty", "x12"},
        {"totalSharedDirty", "3"}, {"nativePSS", "4"},     {"dalvikPSS", "5"},
        {"otherPSS", "6"},         {"threshold", "200"},   {"lowMemory", "TRUE"}};
    const std::optional<MemoryInfo> info = MemoryInfo::FromMap(values);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->MemoryAvailable, 1200);
    EXPECT_EQ(info->TotalPrivateDirty, 0);
    EXPECT_EQ(info->LastTrimLevel, 5);
    EXPECT_TRUE(info->LowMemory);
    // The text names two units: available memory in MB, but PSS in KB.
    EXPECT_NE(info->ToString().find("Memory Available: 1200 MB"), std::string::npos);
    EXPECT_NE(info->ToString().find("Total PSS: 90000 KB"), std::string::npos);
    // Eleven good keys remain, and still no sample is given.
    values.erase("threshold");
    EXPECT_FALSE(MemoryInfo::FromMap(values));
}

// Feeds the reader two small files in the format of Linux's /proc, so the figures are known
// beforehand.
TEST(DesktopMemory, ReadsTheSystemsAndTheProcesssFigures) {
    Engine::Testing::TemporaryFolderScope temp;
    const std::string meminfo = temp.folder() + "/meminfo", status = temp.folder() + "/status";
    // The values are in kB and the sample wants MB: 8192000 / 1024 = 8000 and 2048000 / 1024 =
    // 2000. MemFree is set to a very different 100, so taking it by mistake would show.
    std::ofstream(meminfo) << "MemTotal:        8192000 kB\nMemFree:  100 kB\nMemAvailable:    2048000 kB\n";
    std::ofstream(status)
        << "Name:\tmoorfield\nVmRSS:\t  300000 kB\nRssAnon:\t 200000 kB\nRssFile:\t 90000 kB\n"
           "RssShmem:\t 10000 kB\n";
    ProcSystemMemoryAccess access(meminfo, status);
    const std::optional<MemoryInfo> info = access.QueryMemoryParameters();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->TotalMemory, 8000);
    EXPECT_EQ(info->MemoryAvailable, 2000);
    // Process figures stay in kB. The resident size, 300000, serves as the PSS, and the shared
    // part is files plus shared memory, 90000 + 10000 = 100000.
    EXPECT_EQ(info->TotalPSS, 300000);
    EXPECT_EQ(info->TotalSharedDirty, 100000);
    EXPECT_EQ(info->Threshold, 400);
    // 2000 MB are available against a threshold of 400, so memory is not low.
    EXPECT_FALSE(info->LowMemory);
    // 2000 of 8000 is a quarter.
    EXPECT_DOUBLE_EQ(access.PercentRAMRemaining(), 25);

    // The process file is still readable here, so the missing system file alone must be enough to
    // give no sample.
    ProcSystemMemoryAccess missing(temp.folder() + "/none", status);
    EXPECT_FALSE(missing.QueryMemoryParameters()) << "without the system's figures there is no sample";
    // This desktop's own files give a sample.
    EXPECT_TRUE(ProcSystemMemoryAccess().QueryMemoryParameters());
}

}  // namespace

}  // namespace memory_watcher_test
