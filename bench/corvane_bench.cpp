// Balance formulas: evaluations per second of the game's formulas against
// muparser on the same twenty idle-economy formulas and the same values, and
// the time to parse and compile ten thousand formulas.
//
// Our side reads its names from a global context registered once (the way the
// economy binds its service), muparser from variables bound by address. The
// ratio table at the end compares the two within this one run.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"

namespace {

using namespace Moorfield::Frameworks::Corvane;

struct Formula {
    const char* name;
    const char* corvane;
    const char* muparser;
};

// Costs with powers, payouts of several variables, cycle times, conditions.
// Logical formulas are bracketed so that both languages group them alike.
const Formula kFormulas[] = {
    {"cost_power", "base * growth ^ level", "base * growth ^ level"},
    {"cost_count", "base * growth ^ (level - 1) * count", "base * growth ^ (level - 1) * count"},
    {"cost_floor", "floor(base * 1.07 ^ level)", "floor(base * 1.07 ^ level)"},
    {"cost_bulk", "cost * (1.15 ^ count - 1) / 0.15", "cost * (1.15 ^ count - 1) / 0.15"},
    {"payout_mult", "payout * level * mult * (1 + bonus)", "payout * level * mult * (1 + bonus)"},
    {"payout_rate", "payout * mult * boost * (1 + prestige * 0.1) / seconds",
     "payout * mult * boost * (1 + prestige * 0.1) / seconds"},
    {"payout_linear", "(base + level * 2.5) * mult * boost", "(base + level * 2.5) * mult * boost"},
    {"timer_ceil", "ceil(seconds / (1 + boost * 0.25))", "ceil(seconds / (1 + boost * 0.25))"},
    {"timer_tier", "max(1, seconds * 0.9 ^ tier)", "max(1, seconds * 0.9 ^ tier)"},
    {"afford_ratio", "min(cash / cost, 100)", "min(cash / cost, 100)"},
    {"unlock_level", "level >= 10 && owned > 0", "(level >= 10) && (owned > 0)"},
    {"unlock_either", "(level >= 25 || prestige > 2) && cash >= cost",
     "((level >= 25) || (prestige > 2)) && (cash >= cost)"},
    {"afford_next", "cash >= cost * 1.07 ^ level", "cash >= cost * 1.07 ^ level"},
    {"tier_rarity", "tier == 3 && rarity != 0", "(tier == 3) && (rarity != 0)"},
    {"mixed_terms", "base * mult + bonus * level - cost / 10", "base * mult + bonus * level - cost / 10"},
    {"log_cash", "log(cash + 1) * 10", "ln(cash + 1) * 10"},
    {"breakpoints", "payout * 2 ^ floor(level / 25)", "payout * 2 ^ floor(level / 25)"},
    {"cost_discount", "base * growth ^ level * (1 - 0.05 * tier)",
     "base * growth ^ level * (1 - 0.05 * tier)"},
    {"window", "(level > 0 && level < 10) || (owned >= 3 && tier > 1)",
     "((level > 0) && (level < 10)) || ((owned >= 3) && (tier > 1))"},
    {"per_second", "count * payout * mult / max(seconds, 0.5)", "count * payout * mult / max(seconds, 0.5)"},
};

const std::map<std::string, double> kValues = {
    {"base", 4.0},     {"growth", 1.07}, {"level", 37.0},   {"count", 12.0}, {"cost", 1250.0},
    {"payout", 6.5},   {"mult", 3.0},    {"bonus", 0.25},   {"boost", 2.0},  {"prestige", 3.0},
    {"seconds", 45.0}, {"tier", 3.0},    {"cash", 98765.0}, {"owned", 4.0},  {"rarity", 2.0},
};

struct CorvaneFixture {
    explicit CorvaneFixture(const Formula& formula)
        : context(kValues), equation(CorvaneEquation::Create(formula.corvane)) {
        equation->RegisterCommonFunctions();
        equation->AddGlobalVariableContext(&context);
    }
    SimpleCorvaneEquationContext context;
    std::shared_ptr<CorvaneEquation> equation;
};

double Floor(double v) {
    return std::floor(v);
}
double Ceil(double v) {
    return std::ceil(v);
}

struct MuParserFixture {
    explicit MuParserFixture(const Formula& formula) : values(kValues) {
        parser.DefineFun("floor", Floor);
        parser.DefineFun("ceil", Ceil);
        for (auto& [name, value] : values)
            parser.DefineVar(name, &value);
        parser.SetExpr(formula.muparser);
    }
    std::map<std::string, double> values;
    mu::Parser parser;
};

void BM_Corvane(benchmark::State& state, int formula) {
    CorvaneFixture fixture(kFormulas[formula]);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.equation->Evaluate());
    state.SetItemsProcessed(state.iterations());
}

void BM_MuParser(benchmark::State& state, int formula) {
    MuParserFixture fixture(kFormulas[formula]);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.parser.Eval());
    state.SetItemsProcessed(state.iterations());
}

constexpr int kFormulaCount = static_cast<int>(sizeof kFormulas / sizeof kFormulas[0]);

// Each formula's two runs follow each other, repeated, and the medians are
// compared: on a shared machine the load changes over a run.
void RegisterRaces() {
    for (int i = 0; i < kFormulaCount; ++i) {
        const std::string name = kFormulas[i].name;
        benchmark::RegisterBenchmark(("BM_Corvane/" + name).c_str(), BM_Corvane, i)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("BM_MuParser/" + name).c_str(), BM_MuParser, i)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
}

// A per-call context of one working value, as the economy passes a level.
void BM_CorvaneWithCallContext(benchmark::State& state) {
    CorvaneFixture fixture(kFormulas[0]);
    SimpleCorvaneEquationContext call{{"level", 37.0}};
    ICorvaneEquationContext* contexts[] = {&call};
    fixture.equation->RemoveGlobalVariableContext(&fixture.context);
    std::map<std::string, double> rest = kValues;
    rest.erase("level");
    SimpleCorvaneEquationContext global(rest);
    fixture.equation->AddGlobalVariableContext(&global);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.equation->Evaluate(contexts));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CorvaneWithCallContext);

// Ten thousand formulas (the twenty, each with its own numbers), parsed and
// compiled from text.
void BM_CorvaneParseAndCompile10000(benchmark::State& state) {
    std::vector<std::shared_ptr<CorvaneEquation>> equations;
    for (int i = 0; i < 10000; ++i) {
        equations.push_back(CorvaneEquation::Create(std::string(kFormulas[i % kFormulaCount].corvane) +
                                                    " + " + std::to_string(i)));
    }
    for (auto _ : state) {
        for (auto& equation : equations) {
            // A fresh text each time, so that every pass compiles.
            equation->SetCurrentEquationSource(equation->currentEquationSource() + " ");
            equation->Recompile();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CorvaneParseAndCompile10000)->Unit(benchmark::kMillisecond);

// Keeps each run's rate so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found == run.counters.end())
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            rates[run.run_name.function_name] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

// Both sides must give the same numbers, or the race means nothing.
bool SameResults() {
    bool same = true;
    for (const Formula& formula : kFormulas) {
        CorvaneFixture ours(formula);
        MuParserFixture theirs(formula);
        const double a = ours.equation->Evaluate();
        const double b = theirs.parser.Eval();
        if (!(std::fabs(a - b) <= 1e-12 * std::fabs(b))) {
            std::printf("MISMATCH %s: %.17g vs muparser %.17g\n", formula.name, a, b);
            same = false;
        }
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameResults())
        return 1;
    RegisterRaces();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-16s %16s %16s %8s\n", "formula", "ours/s", "muparser/s", "ratio");
    double worst = 1e300;
    for (int i = 0; i < kFormulaCount; ++i) {
        const std::string suffix = std::string("/") + kFormulas[i].name;
        const auto ours = reporter.rates.find("BM_Corvane" + suffix);
        const auto theirs = reporter.rates.find("BM_MuParser" + suffix);
        if (ours == reporter.rates.end() || theirs == reporter.rates.end())
            continue;
        const double ratio = ours->second / theirs->second;
        worst = std::min(worst, ratio);
        std::printf("%-16s %16.0f %16.0f %7.2fx\n", kFormulas[i].name, ours->second, theirs->second, ratio);
    }
    if (worst < 1e300)
        std::printf("lowest ratio: %.2fx\n", worst);
    const auto compile = reporter.rates.find("BM_CorvaneParseAndCompile10000");
    if (compile != reporter.rates.end()) {
        std::printf("parse and compile of 10000 formulas: %.2f ms\n", 10000.0 / compile->second * 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}
