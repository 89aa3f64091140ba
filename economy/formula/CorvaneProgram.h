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
    // look-up). Iterative: any depth.
    static std::shared_ptr<CorvaneProgram> Compile(CorvaneEquation& equation, const SyntaxTree::Expression& root);

    double Run(CorvaneEquation& equation);

    // For tests and tools: the number of instructions, and whether the whole
    // formula folded to one constant.
    size_t size() const { return code_.size(); }
    bool isConstant() const;

    // Const pushes k; Variable and Object push slot a. Two-operand operators come
    // in three forms: ...S takes both operands from the stack, ...K its right
    // one from k, ...V from variable slot a. NaN2 drops two operands of an
    // unknown operator for NaN. AndJump: top is 0, make it 0 and jump to a, else
    // drop it; OrJump: top is not 0, make it 1 and jump to a, else drop it;
    // ToBool: top becomes 1 when not 0, else 0. CheckFunction: function slot a
    // must name a registered function. Call: call site a.
#define CORVANE_PROGRAM_OPS(X)                                                                             \
    X(Const) X(Variable) X(Object) X(Negative) X(Negate)                                                  \
    X(AddS) X(AddK) X(AddV) X(SubtractS) X(SubtractK) X(SubtractV) X(MultiplyS) X(MultiplyK) X(MultiplyV) \
    X(DivideS) X(DivideK) X(DivideV) X(PowerS) X(PowerK) X(PowerV)                                        \
    X(LessS) X(LessK) X(LessV) X(LessEqualS) X(LessEqualK) X(LessEqualV) X(EqualS) X(EqualK) X(EqualV)    \
    X(NotEqualS) X(NotEqualK) X(NotEqualV) X(GreaterEqualS) X(GreaterEqualK) X(GreaterEqualV)             \
    X(GreaterS) X(GreaterK) X(GreaterV) X(NaN2) X(AndJump) X(OrJump) X(ToBool) X(CheckFunction) X(Call)  \
    X(Return)
#define CORVANE_PROGRAM_OP_ENUM(name) name,
    enum class Op : uint8_t { CORVANE_PROGRAM_OPS(CORVANE_PROGRAM_OP_ENUM) };
#undef CORVANE_PROGRAM_OP_ENUM
    struct Instruction {
        Op op;
        uint32_t a = 0;
        double k = 0;
    };

private:
    friend class ProgramBuilder;

    struct VariableSlot {
        CorvaneLookupEntry* entry = nullptr;
        uint64_t generation = 0;  // the entry's generation when `address` was taken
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

    double Execute(CorvaneEquation& equation, double* stack);
    double ReadVariable(CorvaneEquation& equation, VariableSlot& slot);
    double ReadVariableSlow(CorvaneEquation& equation, VariableSlot& slot);
    double ReadObject(CorvaneEquation& equation, const ObjectSlot& slot);

    std::vector<Instruction> code_;
    std::vector<VariableSlot> variables_;
    std::vector<ObjectSlot> objects_;
    std::vector<FunctionSlot> functions_;
    std::vector<CallSite> calls_;
    size_t maxDepth_ = 0;
};

}  // namespace Moorfield::Frameworks::Corvane
