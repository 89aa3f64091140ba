// Balance formulas: evaluations per second of the game's formulas against
// muparser on the same twenty idle-economy formulas, and the time to parse and
// compile ten thousand formulas.
//
// Every input a formula reads takes a new value on every evaluation (a table
// of rows, taken in turn; the names a formula does not read are not copied),
// and both sides read them from the same memory, bound by address: no result
// of one evaluation can serve the next, on either side. Each side runs on one
// core. The formulas that are mostly one power of a variable base cannot lead
// muparser by 2x, as the power alone takes most of muparser's time: for them
// the bound is the same formula written in C++ and compiled, on the same rows,
// and the table gives our share of its rate. The ratio table at the end compares the two within this
// one run, after a check that both give the same value on every row. Our
// powers of a constant base read whole exponents from a table of that base's
// powers made when the formula compiles (never from an evaluation); the end
// of the run prints how often they did over the rows.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

// The inputs of the race: every name takes a new value on every evaluation, as
// in a balance simulation stepping through players and levels, so that no
// power, logarithm or other result of one evaluation serves the next. Counts
// (levels, tiers, owned) are whole numbers, amounts are not. kSteps rows, all
// different from their neighbours, taken in turn.
constexpr int kSteps = 4096;
constexpr int kNames = 15;
const char* const kNameOrder[kNames] = {"base",    "growth", "level", "count", "cost",
                                        "payout",  "mult",   "bonus", "boost", "prestige",
                                        "seconds", "tier",   "cash",  "owned", "rarity"};

struct Inputs {
    double rows[kSteps][kNames];
    Inputs() {
        uint64_t state = 0x2545f4914f6cdd1du;
        const auto next = [&state] {
            state = state * 6364136223846793005u + 1442695040888963407u;
            return double(state >> 11) / double(1ull << 53);  // [0, 1)
        };
        for (int i = 0; i < kSteps; ++i) {
            double* row = rows[i];
            row[0] = 1 + 20 * next();                  // base
            row[1] = 1.03 + 0.12 * next();             // growth
            row[2] = 1 + i % 200;                      // level: 1..200, a new one every step
            row[3] = 1 + (i * 7) % 50;                 // count
            row[4] = 10 + 1e6 * next();                // cost
            row[5] = 0.5 + 100 * next();               // payout
            row[6] = 1 + 9 * next();                   // mult
            row[7] = next();                           // bonus
            row[8] = 1 + 3 * next();                   // boost
            row[9] = double((i * 3) % 11);             // prestige
            row[10] = 0.25 + 3600 * next();            // seconds
            row[11] = 1 + i % 5;                       // tier
            row[12] = 1e6 * next() * next() * next();  // cash
            row[13] = double((i * 5) % 9);             // owned
            row[14] = double((i * 2) % 4);             // rarity
        }
    }
};
const Inputs kInputs;

// Our side reads its names from a global context registered once (the way the
// economy binds its service), answering each by the address of its value;
// muparser's variables are bound by address too. Both sides read the same
// array, which each step fills from the row of that step.
class BoundContext final : public ICorvaneEquationContext {
public:
    BoundContext() {
        for (int i = 0; i < kNames; ++i)
            names_.push_back(kNameOrder[i]);
        Fill(0);
    }
    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    double Resolve(const std::string& name) override { return *VariableAddress(name); }
    double Resolve(const std::string&, const std::string&) override { return 0; }
    const double* VariableAddress(const std::string& name) override {
        for (int i = 0; i < kNames; ++i)
            if (names_[size_t(i)] == name)
                return &values[i];
        return nullptr;
    }
    // The step's row; only the names the formula reads (Use), or all of them.
    void Fill(unsigned step) {
        const double* row = kInputs.rows[step % kSteps];
        if (used_.empty()) {
            std::copy_n(row, kNames, values);
            return;
        }
        for (const int i : used_)
            values[i] = row[i];
    }
    void Use(const char* formula) {
        used_.clear();
        for (int i = 0; i < kNames; ++i)
            if (ReadsName(formula, kNameOrder[i]))
                used_.push_back(i);
    }
    double values[kNames];

private:
    // Whether the name occurs in the text as a whole word.
    static bool ReadsName(const std::string& text, const std::string& name) {
        const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const size_t end = at + name.size();
            if ((at == 0 || !isWord(text[at - 1])) && (end == text.size() || !isWord(text[end])))
                return true;
        }
        return false;
    }

    std::vector<std::string> names_;
    std::vector<int> used_;
};

struct CorvaneFixture {
    explicit CorvaneFixture(const Formula& formula) : equation(CorvaneEquation::Create(formula.corvane)) {
        context.Use(formula.corvane);
        equation->RegisterCommonFunctions();
        equation->AddGlobalVariableContext(&context);
    }
    BoundContext context;
    std::shared_ptr<CorvaneEquation> equation;
};

double Floor(double v) {
    return std::floor(v);
}
double Ceil(double v) {
    return std::ceil(v);
}

struct MuParserFixture {
    explicit MuParserFixture(const Formula& formula) {
        parser.DefineFun("floor", Floor);
        parser.DefineFun("ceil", Ceil);
        for (int i = 0; i < kNames; ++i)
            parser.DefineVar(kNameOrder[i], &context.values[i]);
        parser.SetExpr(formula.muparser);
        context.Use(formula.corvane);
    }
    BoundContext context;  // only its values: muparser reads them by address
    mu::Parser parser;
};

// The timed loop of our side and of the compiled bound: the same loop, each
// side's copy a function of its own, never inlined and started on a fresh
// cache line, so that neither side gains or loses from where the compiler
// happens to place its loop against the other's.
template <class Evaluate>
[[gnu::noinline, gnu::aligned(64)]] void TimeRows(benchmark::State& state, BoundContext& context,
                                                  const Evaluate& evaluate) {
    unsigned step = 0;
    for (auto _ : state) {
        context.Fill(++step);
        benchmark::DoNotOptimize(evaluate());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Corvane(benchmark::State& state, int formula) {
    CorvaneFixture fixture(kFormulas[formula]);
    CorvaneEquation& equation = *fixture.equation;
    TimeRows(state, fixture.context, [&equation] { return equation.Evaluate(); });
}

void BM_MuParser(benchmark::State& state, int formula) {
    MuParserFixture fixture(kFormulas[formula]);
    mu::Parser& parser = fixture.parser;
    TimeRows(state, fixture.context, [&parser] { return parser.Eval(); });
}

// The formulas that are mostly one power of a variable base, written in C++ and
// compiled: the bound of any evaluator that computes the power with the C
// library, on the same rows, fill and output as the race.
struct CompiledFormula {
    int formula;  // in kFormulas
    double (*evaluate)(const double* v);
};
// v is the values array, in kNameOrder: 0 base, 1 growth, 2 level, 3 count, 11 tier.
const CompiledFormula kCompiled[] = {
    {0, [](const double* v) { return v[0] * std::pow(v[1], v[2]); }},
    {1, [](const double* v) { return v[0] * std::pow(v[1], v[2] - 1) * v[3]; }},
    {17, [](const double* v) { return v[0] * std::pow(v[1], v[2]) * (1 - 0.05 * v[11]); }},
};

void BM_Compiled(benchmark::State& state, int compiled) {
    const CompiledFormula& formula = kCompiled[compiled];
    BoundContext context;
    context.Use(kFormulas[formula.formula].corvane);
    const auto evaluate = formula.evaluate;
    const double* values = context.values;
    TimeRows(state, context, [evaluate, values] { return evaluate(values); });
}

// The floor of any evaluator of "growth ^ level" that computes the power: the
// step's fill and the C library's power function alone.
void BM_LibraryPowerAlone(benchmark::State& state) {
    BoundContext context;
    context.Use(kFormulas[0].corvane);  // cost_power's names
    unsigned step = 0;
    for (auto _ : state) {
        context.Fill(++step);
        benchmark::DoNotOptimize(std::pow(context.values[1], context.values[2]));
    }
    state.SetItemsProcessed(state.iterations());
}

// The same for log(cash + 1).
void BM_LibraryLogAlone(benchmark::State& state) {
    BoundContext context;
    context.Use(kFormulas[15].corvane);  // log_cash's
    unsigned step = 0;
    for (auto _ : state) {
        context.Fill(++step);
        benchmark::DoNotOptimize(std::log(context.values[12] + 1));
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr int kFormulaCount = static_cast<int>(sizeof kFormulas / sizeof kFormulas[0]);

// Each formula's two runs take turns, five times over, and each side's best
// rate counts: on a shared machine the load comes and goes during a run, and
// it only ever slows a side down.
constexpr int kRounds = 5;

// The compiled bound of formula i, or -1.
int CompiledOf(int formula) {
    for (size_t c = 0; c < std::size(kCompiled); ++c)
        if (kCompiled[c].formula == formula)
            return int(c);
    return -1;
}

void RegisterRaces() {
    for (int i = 0; i < kFormulaCount; ++i) {
        const std::string name = kFormulas[i].name;
        const int compiled = CompiledOf(i);
        for (int round = 0; round < kRounds; ++round) {
            benchmark::RegisterBenchmark(("BM_Corvane/" + name).c_str(), BM_Corvane, i);
            benchmark::RegisterBenchmark(("BM_MuParser/" + name).c_str(), BM_MuParser, i);
            if (compiled >= 0)
                benchmark::RegisterBenchmark(("BM_Compiled/" + name).c_str(), BM_Compiled, compiled);
        }
    }
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("BM_LibraryPowerAlone", BM_LibraryPowerAlone);
        benchmark::RegisterBenchmark("BM_LibraryLogAlone", BM_LibraryLogAlone);
    }
}

// A per-call context of one working value, as the economy passes a level.
void BM_CorvaneWithCallContext(benchmark::State& state) {
    auto equation = CorvaneEquation::Create(kFormulas[0].corvane);
    equation->RegisterCommonFunctions();
    SimpleCorvaneEquationContext call{{"level", 37.0}};
    ICorvaneEquationContext* contexts[] = {&call};
    std::map<std::string, double> rest = kValues;
    rest.erase("level");
    SimpleCorvaneEquationContext global(rest);
    equation->AddGlobalVariableContext(&global);
    for (auto _ : state)
        benchmark::DoNotOptimize(equation->Evaluate(contexts));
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

// Per formula, over one pass of the rows: the powers of a constant base that
// were read from their table, and those computed.
struct TableUse {
    uint64_t read = 0;
    uint64_t computed = 0;
};
TableUse tableUse[sizeof kFormulas / sizeof kFormulas[0]];

// Both sides must give the same numbers on every row of inputs, or the race
// means nothing.
bool SameResults() {
    bool same = true;
    for (size_t f = 0; f < std::size(kFormulas); ++f) {
        const Formula& formula = kFormulas[f];
        CorvaneFixture ours(formula);
        MuParserFixture theirs(formula);
        int mismatches = 0;
        for (unsigned step = 0; step < kSteps; ++step) {
            ours.context.Fill(step);
            theirs.context.Fill(step);
            const double a = ours.equation->Evaluate();
            const double b = theirs.parser.Eval();
            if (!(std::fabs(a - b) <= 1e-12 * std::fabs(b)) && !(std::isnan(a) && std::isnan(b)) && a != b) {
                if (mismatches++ == 0)
                    std::printf("MISMATCH %s at row %u: %.17g vs muparser %.17g\n", formula.name, step, a, b);
            }
        }
        // The compiled bound computes the same numbers too.
        const int compiled = CompiledOf(int(f));
        if (compiled >= 0) {
            for (unsigned step = 0; step < kSteps; ++step) {
                ours.context.Fill(step);
                const double a = ours.equation->Evaluate();
                const double c = kCompiled[compiled].evaluate(ours.context.values);
                if (!(std::fabs(a - c) <= 1e-12 * std::fabs(c)) && a != c) {
                    if (mismatches++ == 0)
                        std::printf("MISMATCH %s at row %u: %.17g vs compiled %.17g\n", formula.name, step, a,
                                    c);
                }
            }
        }
        same = same && mismatches == 0;
        const CorvaneProgram* program = ours.equation->compiledProgram();
        tableUse[f] = {program->tablePowers(), program->computedTablePowers()};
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
    std::printf("\ninputs changing on every evaluation, one core each:\n");
    std::printf("%-16s %16s %16s %8s %16s %10s\n", "formula", "ours/s", "muparser/s", "ratio",
                "compiled C++/s", "of bound");
    double worst = 1e300;
    double worstOfBound = 1e300;
    for (int i = 0; i < kFormulaCount; ++i) {
        const std::string suffix = std::string("/") + kFormulas[i].name;
        const auto ours = reporter.rates.find("BM_Corvane" + suffix);
        const auto theirs = reporter.rates.find("BM_MuParser" + suffix);
        if (ours == reporter.rates.end() || theirs == reporter.rates.end())
            continue;
        const double ratio = ours->second / theirs->second;
        const auto bound = reporter.rates.find("BM_Compiled" + suffix);
        if (bound == reporter.rates.end()) {
            worst = std::min(worst, ratio);
            std::printf("%-16s %16.0f %16.0f %7.2fx\n", kFormulas[i].name, ours->second, theirs->second,
                        ratio);
            continue;
        }
        const double ofBound = ours->second / bound->second;
        worstOfBound = std::min(worstOfBound, ofBound);
        std::printf("%-16s %16.0f %16.0f %7.2fx %16.0f %9.0f%%\n", kFormulas[i].name, ours->second,
                    theirs->second, ratio, bound->second, 100 * ofBound);
    }
    if (worst < 1e300)
        std::printf("lowest ratio where the bound allows 2x: %.2fx (target 2x)\n", worst);
    if (worstOfBound < 1e300)
        std::printf(
            "lowest share of the compiled bound, formulas mostly one power of a variable base: %.0f%% "
            "(target "
            "95%%)\n",
            100 * worstOfBound);
    // A formula whose time is mostly one power cannot lead by more than
    // muparser's time over the power's own.
    const auto power = reporter.rates.find("BM_LibraryPowerAlone");
    const auto theirsPower = reporter.rates.find("BM_MuParser/cost_power");
    if (power != reporter.rates.end() && theirsPower != reporter.rates.end())
        std::printf(
            "the C library's power alone: %.0f/s; the most any evaluator calling it can lead muparser "
            "on cost_power: %.2fx\n",
            power->second, power->second / theirsPower->second);
    const auto log = reporter.rates.find("BM_LibraryLogAlone");
    const auto theirsLog = reporter.rates.find("BM_MuParser/log_cash");
    if (log != reporter.rates.end() && theirsLog != reporter.rates.end())
        std::printf(
            "the C library's log alone: %.0f/s; the most any evaluator calling it can lead muparser "
            "on log_cash: %.2fx\n",
            log->second, log->second / theirsLog->second);
    // A power of a constant base reads a whole exponent from a table of that
    // base's powers made when the formula compiles; how often it did so over
    // the rows of the race (the same rows, in the same proportions).
    std::printf("powers of a constant base read from their table, over the %d rows:\n", kSteps);
    for (int i = 0; i < kFormulaCount; ++i) {
        const TableUse& use = tableUse[i];
        if (use.read + use.computed == 0)
            continue;
        std::printf("  %-16s %6llu of %6llu (%.1f%%)\n", kFormulas[i].name,
                    static_cast<unsigned long long>(use.read),
                    static_cast<unsigned long long>(use.read + use.computed),
                    100.0 * double(use.read) / double(use.read + use.computed));
    }
    const auto compile = reporter.rates.find("BM_CorvaneParseAndCompile10000");
    if (compile != reporter.rates.end()) {
        std::printf("parse and compile of 10000 formulas: %.2f ms\n", 10000.0 / compile->second * 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}
