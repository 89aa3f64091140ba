// Local time as every frame reads it (the game clock's tick and the time
// service's step each take DateTime::Now), in a zone with daylight saving:
// the cached offset against the C library's localtime_r asked every time,
// which is what each read cost before the offset was kept. The device clock
// is the real one, so the instants move as they do in the game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "engine/DateTime.h"

namespace {

void InZoneWithDaylightSaving() {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
}

// The old path: UTC now, then localtime_r for the offset.
void BM_NowThroughLocaltime(benchmark::State& state) {
    InZoneWithDaylightSaving();
    for (auto _ : state) {
        const Engine::DateTime utc = Engine::DateTime::UtcNow();
        const std::time_t seconds =
            std::time_t((utc.Ticks() - Engine::DateTime::UnixEpochTicks) / Engine::TimeSpan::TicksPerSecond);
        std::tm local{};
        localtime_r(&seconds, &local);
        benchmark::DoNotOptimize(
            Engine::DateTime(utc.Ticks() + int64_t(local.tm_gmtoff) * Engine::TimeSpan::TicksPerSecond,
                             Engine::DateTimeKind::Local));
    }
}

void BM_Now(benchmark::State& state) {
    InZoneWithDaylightSaving();
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::DateTime::Now());
}

void BM_UtcNow(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::DateTime::UtcNow());
}

// Instants spread over a year, one per 7 minutes: a new hour every few reads.
void BM_ToLocalTimeAcrossAYear(benchmark::State& state) {
    InZoneWithDaylightSaving();
    const Engine::DateTime start(2026, 1, 1, Engine::DateTimeKind::Utc);
    int64_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(start.AddTicks(step * 7 * Engine::TimeSpan::TicksPerMinute).ToLocalTime());
        step = (step + 1) % 75'000;
    }
}

}  // namespace

BENCHMARK(BM_NowThroughLocaltime);
BENCHMARK(BM_Now);
BENCHMARK(BM_UtcNow);
BENCHMARK(BM_ToLocalTimeAcrossAYear);
