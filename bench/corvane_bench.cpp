// Balance formulas: evaluations per second of the game's formulas against
// muparser on the same twenty idle-economy formulas and the same values, and
// the time to parse and compile ten thousand formulas.
//
// Our side reads its names from a global context registered once (the way the
// economy binds its service), muparser from variables bound by address. The
// ratio table at the end compares the two within this one run; a second table
// races the formulas with powers and logarithms on values that change on every
// evaluation, where no power can reuse its last result.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The same races with values that change on every evaluation, as in a balance
// simulation: level, count, tier and cash step through 64 values. Both sides
// read the changed values from memory they were bound to. This shows the cost
// of the formulas whose powers and logarithms cannot reuse their last result.
const char* const kMovingFormulas[] = {"cost_power",  "cost_count",    "cost_floor",
                                       "cost_bulk",   "timer_tier",    "afford_next",
                                       "breakpoints", "cost_discount", "log_cash"};

struct Moves {
    double level[64], count[64], tier[64], cash[64];
    Moves() {
        for (int i = 0; i < 64; ++i) {
            level[i] = 1 + (i * 37) % 64;
            count[i] = 1 + (i * 5) % 16;
            tier[i] = 1 + i % 5;
            cash[i] = 1000.0 + 977.0 * i;
        }
    }
};
const Moves kMoves;

// Values bound by address, like muparser's variables.
class BoundContext final : public ICorvaneEquationContext {
public:
    BoundContext() : values(kValues) {
        for (const auto& [name, value] : values)
            names_.push_back(name);
    }
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    double Resolve(const std::string& name) override { return values.at(name); }
    double Resolve(const std::string&, const std::string&) override { return 0; }
    const double* VariableAddress(const std::string& name) override { return &values.at(name); }
    std::map<std::string, double> values;

private:
    std::vector<std::string> names_;
};

int FormulaIndex(const char* name) {
    for (int i = 0; i < kFormulaCount; ++i) {
        if (std::string(kFormulas[i].name) == name)
            return i;
    }
    std::abort();
}

void Move(std::map<std::string, double>& values, double*& level, double*& count, double*& tier,
          double*& cash) {
    level = &values.at("level");
    count = &values.at("count");
    tier = &values.at("tier");
    cash = &values.at("cash");
}

void BM_CorvaneMoving(benchmark::State& state, int formula) {
    BoundContext context;
    auto equation = CorvaneEquation::Create(kFormulas[formula].corvane);
    equation->RegisterCommonFunctions();
    equation->AddGlobalVariableContext(&context);
    double *level, *count, *tier, *cash;
    Move(context.values, level, count, tier, cash);
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned at = i++ & 63;
        *level = kMoves.level[at];
        *count = kMoves.count[at];
        *tier = kMoves.tier[at];
        *cash = kMoves.cash[at];
        benchmark::DoNotOptimize(equation->Evaluate());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MuParserMoving(benchmark::State& state, int formula) {
    MuParserFixture fixture(kFormulas[formula]);
    double *level, *count, *tier, *cash;
    Move(fixture.values, level, count, tier, cash);
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned at = i++ & 63;
        *level = kMoves.level[at];
        *count = kMoves.count[at];
        *tier = kMoves.tier[at];
        *cash = kMoves.cash[at];
        benchmark::DoNotOptimize(fixture.parser.Eval());
    }
    state.SetItemsProcessed(state.iterations());
}

// Each formula's two runs take turns, five times over, and each side's best
// rate counts: on a shared machine the load comes and goes during a run, and
// it only ever slows a side down.
constexpr int kRounds = 5;

template <class Ours, class Theirs>
void RegisterRace(const std::string& ours, Ours oursRun, const std::string& theirs, Theirs theirsRun,
                  int formula) {
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark(ours.c_str(), oursRun, formula);
        benchmark::RegisterBenchmark(theirs.c_str(), theirsRun, formula);
    }
}

void RegisterRaces() {
    for (int i = 0; i < kFormulaCount; ++i) {
        const std::string name = kFormulas[i].name;
        RegisterRace("BM_Corvane/" + name, BM_Corvane, "BM_MuParser/" + name, BM_MuParser, i);
    }
    for (const char* name : kMovingFormulas) {
        RegisterRace(std::string("BM_CorvaneMoving/") + name, BM_CorvaneMoving,
                     std::string("BM_MuParserMoving/") + name, BM_MuParserMoving, FormulaIndex(name));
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
    // Two texts of each formula (the second with a space more), taken in turn
    // so that every pass compiles a text other than the compiled one.
    std::vector<std::string> texts[2];
    for (int i = 0; i < 10000; ++i) {
        texts[0].push_back(std::string(kFormulas[i % kFormulaCount].corvane) + " + " + std::to_string(i));
        texts[1].push_back(texts[0].back() + " ");
        equations.push_back(CorvaneEquation::Create(texts[0].back()));
    }
    size_t pass = 0;
    for (auto _ : state) {
        const std::vector<std::string>& next = texts[++pass % 2];
        for (size_t i = 0; i < equations.size(); ++i) {
            equations[i]->SetCurrentEquationSource(next[i]);
            equations[i]->Recompile();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CorvaneParseAndCompile10000)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Keeps each side's best rate so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found == run.counters.end())
                continue;
            if (run.run_type == Run::RT_Aggregate)
                continue;
            double& best = rates[run.run_name.function_name];
            best = std::max(best, double(found->second.value));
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
    std::printf("\nvalues changing on every evaluation:\n");
    for (const char* name : kMovingFormulas) {
        const auto ours = reporter.rates.find(std::string("BM_CorvaneMoving/") + name);
        const auto theirs = reporter.rates.find(std::string("BM_MuParserMoving/") + name);
        if (ours == reporter.rates.end() || theirs == reporter.rates.end())
            continue;
        std::printf("%-16s %16.0f %16.0f %7.2fx\n", name, ours->second, theirs->second,
                    ours->second / theirs->second);
    }
    const auto compile = reporter.rates.find("BM_CorvaneParseAndCompile10000");
    if (compile != reporter.rates.end()) {
        std::printf("parse and compile of 10000 formulas: %.2f ms\n", 10000.0 / compile->second * 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}
