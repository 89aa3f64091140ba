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
//   the next read, and an unchanged one costs no string look-up.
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

    double Run(CorvaneEquation& equation) {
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
    // Every Power form keeps its last operands and result in memo c.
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
    X(AndJump) X(OrJump) X(ToBool) X(CheckFunction) X(Call1) X(Call2) X(Call) X(Return)
// clang-format on
#define CORVANE_PROGRAM_OP_ENUM(name) name,
    enum class Op : uint8_t { CORVANE_PROGRAM_OPS(CORVANE_PROGRAM_OP_ENUM) };
#undef CORVANE_PROGRAM_OP_ENUM
    enum Form : uint8_t { S = 0, K = 1, V = 2, RK = 3, VK = 4, VV = 5, KV = 6 };
    struct Instruction {
        Op op;
        uint32_t a = 0;
        uint32_t b = 0;
        uint32_t c = 0;
        double k = 0;
    };

    // The operands' bits and the result of a power's last evaluation. The
    // power function depends on its operands only, so a repeat with the same
    // bits (the common case: a cost shown every frame at an unchanged level)
    // takes the result without calling it; bits rather than values, because
    // pow(-0, -1) and pow(+0, -1) differ. It starts as NaN over NaN, which is
    // the right answer for those operands.
    struct PowerMemo {
        uint64_t base = 0x7ff8000000000000u;
        uint64_t exponent = 0x7ff8000000000000u;
        double value = std::numeric_limits<double>::quiet_NaN();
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
    // Brings the slots whose entries changed up to date. Runs before a run when
    // the equation's look-up changed since the last check, and after every call
    // out of the program (a context or a function may change registrations).
    void Revalidate(CorvaneEquation& equation);
    void AfterCallOut(CorvaneEquation& equation);
    double ReadVariable(CorvaneEquation& equation, const VariableSlot& slot) {
        const double* address = slot.address;
        return address ? *address : ReadVariableSlow(equation, slot);
    }
    double ReadVariableSlow(CorvaneEquation& equation, const VariableSlot& slot);
    double ReadObject(CorvaneEquation& equation, const ObjectSlot& slot);

    std::vector<Instruction> code_;
    std::vector<VariableSlot> variables_;
    std::vector<ObjectSlot> objects_;
    std::vector<FunctionSlot> functions_;
    std::vector<CallSite> calls_;
    std::vector<PowerMemo> powers_;
    size_t maxDepth_ = 0;
    size_t functionChecks_ = 0;  // CheckFunction instructions still in the code
    uint64_t validated_ = 0;     // the equation's look-up generation the slots were checked at
};

}  // namespace Moorfield::Frameworks::Corvane
