#pragma once
// The compiled form of a formula: flat code for a small stack machine, made
// once from the syntax tree and run on every evaluation. Running it needs no
// recursion, however deep the formula.
//
// What compiling changes, and what it keeps:
// - Operators over constants are folded (2^10 becomes 1024, with the very
//   operations evaluation uses, so the bits are the same). Function calls are
//   never folded: functions belong to the equation, and a name with no
//   function must fail when evaluated, before its arguments are.
// - "&&" and "||" whose left side is a constant that decides are folded too;
//   the right side is then never evaluated, as at run time.
// - A right operand that is a constant or a name is fused into its operator.
// - Every name gets a slot bound to the equation's entry for that name. A slot
//   remembers the context and value address it found, and is trusted only
//   while the entry has not changed since: any registration change is seen by
//   the next read, and an unchanged one costs no string look-up. The
//   instructions that read a name carry its address themselves, rewritten
//   whenever the slots are brought up to date.
// - A call of a built-in function (CorvaneFunction.h: floor, ceil, log, min,
//   max) runs as an instruction of its own, with the function's own code and
//   no call out. The choice follows what the name holds, not the name: a
//   replacement (registered before the run or by anything the run calls out
//   to) turns it back into a call before the next instruction.
// - A power whose base is a constant reads whole exponents from a table of
//   that base's powers made at compile time (PowerTable.h); nothing an
//   evaluation computes is ever kept for another.
// - A formula of one of the common shapes (CorvaneKernel.h) also has a kernel,
//   found by reading the code back into its tree; it runs in place of the code
//   while every name it reads has an address and every function it calls
//   holds its built-in, and is looked for again whenever the code changes.
// - Evaluation order is the tree's: left before right, each name read where it
//   stands, so the same errors come first.
//
// Threading: main thread, like its equation; a run may nest (a context that
// evaluates the same equation again).

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/formula/CorvaneKernel.h"
#include "economy/formula/PowerTable.h"
#include "economy/formula/SyntaxTree.h"

namespace Moorfield::Frameworks::Corvane {

class CorvaneEquation;
class CorvaneFunction;
class ICorvaneEquationContext;

// One name of an equation's look-up: the context that answers it now (null when
// none does) and a number that changes whenever that context does.
struct CorvaneLookupEntry {
    ICorvaneEquationContext* context = nullptr;
    uint64_t generation = 0;
};

class CorvaneProgram {
public:
    // Compiles the tree for evaluation by that equation (the slots bind to its
    // look-up). Iterative: any depth. `nodes`, the size of the tree when
    // known, sizes the code up front.
    static std::shared_ptr<CorvaneProgram> Compile(CorvaneEquation& equation,
                                                   const SyntaxTree::Expression& root, size_t nodes = 0);

    double Run(CorvaneEquation& equation);
    // Whether the formula's shape has a kernel (CorvaneKernel.h) that may run
    // in place of the code at that look-up generation of the equation: every
    // name it reads has an address and every function it calls holds its
    // built-in. RunKernel may be called only then.
    bool KernelArmed(uint64_t generation) const { return armedAt_ == generation; }
    double RunKernel() const { return kernel_(kernelOperands_); }
    Kernel kernel() const { return kernel_; }
    const KernelOperand* kernelOperands() const { return kernelOperands_; }
    // For tests and tools: whether the formula's shape has a kernel at all.
    bool hasKernel() const { return kernel_ != nullptr; }

    double RunCode(CorvaneEquation& equation) {
        if (maxDepth_ > kInlineDepth)
            return RunOnHeapStack(equation);
        double stack[kInlineDepth];
        return Execute(equation, stack);
    }
    // Once every function the program calls has been found, the checks that
    // find them are dropped from the code: an equation never loses a function,
    // so they can no longer fail. Must not be called while the program runs.
    void DropFoundFunctionChecks() {
        if (functionChecks_ != 0)
            DropFunctionChecksIfFound();
    }

    // For tests and tools: the number of instructions, and whether the whole
    // formula folded to one constant.
    size_t size() const { return code_.size(); }
    bool isConstant() const;
    // How many powers of a constant base were read from their table, and how
    // many were computed (the exponent not a whole number the table holds).
    uint64_t tablePowers() const { return tableCounts_[0]; }
    uint64_t computedTablePowers() const { return tableCounts_[1]; }
    // How many calls run a built-in function as an instruction of its own (as
    // chosen at the last run; none before the first).
    size_t builtInCalls() const;

    // Const pushes k; Variable and Object push slot a. A two-operand operator
    // comes in seven forms, by where its operands are: S both on the stack; K
    // the right one in k; V the right one in variable slot a; RK the left one in
    // k (taken out of the way of the right operand's code: a constant has no
    // effects to keep in order); VK variable a and k; VV variables a then b; KV
    // k and variable a. The three last push their result. NaN2 drops the two
    // operands of an unknown operator for NaN. AndJump: top is 0, make it 0 and
    // jump to a, else drop it; OrJump: top is not 0, make it 1 and jump to a,
    // else drop it; ToBool: top becomes 1 when not 0, else 0. CheckFunction:
    // function slot a must name a registered function. Call1 and Call2 call
    // function slot a with the top one or two values; Call: call site a.
    // PowerKV and PowerRK, whose base is the constant k, have its table.
    // Floor, Ceil and Log (on the top value), Min and Max (on the top two) are
    // Call1 and Call2 of function slot a while it holds that built-in;
    // FloorRound and CeilRound are Floor and Ceil where the processor has the
    // rounding instruction (chosen once, not tested at every call).
// clang-format off
#define CORVANE_PROGRAM_FORMS(X, NAME) \
    X(NAME##S) X(NAME##K) X(NAME##V) X(NAME##RK) X(NAME##VK) X(NAME##VV) X(NAME##KV)
#define CORVANE_PROGRAM_OPS(X)                                                          \
    X(Const) X(Variable) X(Object) X(Negative) X(Negate)                                \
    CORVANE_PROGRAM_FORMS(X, Add) CORVANE_PROGRAM_FORMS(X, Subtract)                    \
    CORVANE_PROGRAM_FORMS(X, Multiply) CORVANE_PROGRAM_FORMS(X, Divide)                 \
    CORVANE_PROGRAM_FORMS(X, Power) CORVANE_PROGRAM_FORMS(X, Less)                      \
    CORVANE_PROGRAM_FORMS(X, LessEqual) CORVANE_PROGRAM_FORMS(X, Equal)                 \
    CORVANE_PROGRAM_FORMS(X, NotEqual) CORVANE_PROGRAM_FORMS(X, GreaterEqual)           \
    CORVANE_PROGRAM_FORMS(X, Greater) X(NaN2)                                           \
    X(AndJump) X(OrJump) X(ToBool) X(CheckFunction) X(Call1) X(Call2) X(Call) X(Return) \
    X(Floor) X(Ceil) X(FloorRound) X(CeilRound) X(Log) X(Min) X(Max)
// clang-format on
#define CORVANE_PROGRAM_OP_ENUM(name) name,
    enum class Op : uint8_t { CORVANE_PROGRAM_OPS(CORVANE_PROGRAM_OP_ENUM) };
#undef CORVANE_PROGRAM_OP_ENUM
    enum Form : uint8_t { S = 0, K = 1, V = 2, RK = 3, VK = 4, VV = 5, KV = 6 };
    // `label` is where the interpreter's code for op begins (set before the
    // first run: the code is threaded); `x` and `y` are the value addresses of
    // variable slots a and b when their contexts give one, else null.
    struct Instruction {
        Op op;
        uint32_t a = 0;
        uint32_t b = 0;
        double k = 0;
        const void* label = nullptr;
        const double* x = nullptr;
        const double* y = nullptr;
        const double* table = nullptr;
    };

private:
    friend class ProgramBuilder;

    // `address` is where the value lives while the entry keeps `generation`;
    // null when the context must be asked by name, or there is none.
    struct VariableSlot {
        CorvaneLookupEntry* entry = nullptr;
        uint64_t generation = 0;
        const double* address = nullptr;
        std::string name;
    };
    struct ObjectSlot {
        CorvaneLookupEntry* entry = nullptr;
        std::string objectIdentifier;
        std::string variableIdentifier;
    };
    struct FunctionSlot {
        std::string name;
        const CorvaneFunction* function = nullptr;  // the equation's, once found
    };
    struct CallSite {
        uint32_t function = 0;
        uint32_t argumentCount = 0;
    };

    static constexpr size_t kInlineDepth = 32;
    double RunOnHeapStack(CorvaneEquation& equation);
    double Execute(CorvaneEquation& equation, double* stack);
    void DropFunctionChecksIfFound();
    // Makes each call of a found function the instruction of the built-in it
    // holds, or a plain call again.
    [[gnu::cold, gnu::noinline]] void ChooseCalls(CorvaneEquation& equation);
    // Brings the slots whose entries changed up to date. Runs before a run when
    // the equation's look-up changed since the last check, and after every call
    // out of the program (a context or a function may change registrations).
    [[gnu::cold, gnu::noinline]] void Revalidate(CorvaneEquation& equation);
    // Before the first run the code is threaded with the interpreter's labels;
    // then the slots are checked.
    [[gnu::cold, gnu::noinline]] void Prepare(CorvaneEquation& equation, const void* const* labels);
    void AfterCallOut(CorvaneEquation& equation);
    [[gnu::noinline]] double ReadVariableSlow(CorvaneEquation& equation, const VariableSlot& slot);
    [[gnu::noinline]] double ReadObject(CorvaneEquation& equation, const ObjectSlot& slot);
    double TablePower(const double* values, double base, double exponent);
    // Whether op reads variable slot a (b) of its instruction.
    static bool ReadsSlotA(Op op);
    // Finds the kernel of the code's shape, once its instructions changed, and
    // arms it when its names have addresses now.
    void RefreshKernel();
    void MatchKernel();
    static bool ReadsSlotB(Op op);

    std::vector<Instruction> code_;
    std::vector<VariableSlot> variables_;
    std::vector<ObjectSlot> objects_;
    std::vector<FunctionSlot> functions_;
    std::vector<CallSite> calls_;
    std::vector<std::shared_ptr<const PowerTable>> tables_;
    size_t maxDepth_ = 0;
    size_t functionChecks_ = 0;  // CheckFunction instructions still in the code
    // The equation's look-up generation the slots were checked at; none at
    // first, so that the first run prepares the code.
    uint64_t validated_ = UINT64_MAX;
    bool threaded_ = false;
    const void* const* labels_ = nullptr;  // the interpreter's, once threaded
    // The equation's count of function registrations the calls were chosen at.
    uint64_t callsChosen_ = UINT64_MAX;
    // Powers of a constant base read from their table ([0]) and computed ([1]).
    uint64_t tableCounts_[2] = {0, 0};

    // The kernel of the formula's shape (null when it has none), its operands
    // in the kernel's order, and for each operand that is a name its variable
    // slot (kNoKernelSlot for the others). The kernel runs while armedAt_ is
    // the equation's look-up generation; the shape is matched again when the
    // code's instructions change.
    static constexpr uint32_t kNoKernelSlot = UINT32_MAX;
    Kernel kernel_ = nullptr;
    KernelOperand kernelOperands_[kMaxKernelOperands];
    uint32_t kernelSlots_[kMaxKernelOperands];
    size_t kernelOperandCount_ = 0;
    uint64_t armedAt_ = UINT64_MAX;
    bool kernelStale_ = true;
};

}  // namespace Moorfield::Frameworks::Corvane
