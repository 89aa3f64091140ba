#include "economy/formula/CorvaneProgram.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/CorvaneFunction.h"
#include "engine/SystemExceptions.h"

namespace Moorfield::Frameworks::Corvane {

using namespace SyntaxTree;
using Op = CorvaneProgram::Op;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Op WithForm(Op stackForm, CorvaneProgram::Form form) {
    return static_cast<Op>(static_cast<int>(stackForm) + form);
}

Op StackForm(ArithmeticOperator op) {
    switch (op) {
        case ArithmeticOperator::Add:
            return Op::AddS;
        case ArithmeticOperator::Subtract:
            return Op::SubtractS;
        case ArithmeticOperator::Multiply:
            return Op::MultiplyS;
        case ArithmeticOperator::Divide:
            return Op::DivideS;
        case ArithmeticOperator::Power:
            return Op::PowerS;
    }
    return Op::NaN2;
}

Op StackForm(ComparisonOperator op) {
    switch (op) {
        case ComparisonOperator::LessThan:
            return Op::LessS;
        case ComparisonOperator::LessThanOrEqual:
            return Op::LessEqualS;
        case ComparisonOperator::Equal:
            return Op::EqualS;
        case ComparisonOperator::NotEqual:
            return Op::NotEqualS;
        case ComparisonOperator::GreaterThanOrEqual:
            return Op::GreaterEqualS;
        case ComparisonOperator::GreaterThan:
            return Op::GreaterS;
    }
    return Op::NaN2;
}

bool IsKnown(BooleanOperator op) {
    return op == BooleanOperator::And || op == BooleanOperator::Or;
}

}  // namespace

// Walks the tree post-order with its own stack and emits the code.
class ProgramBuilder {
public:
    ProgramBuilder(CorvaneEquation& equation, CorvaneProgram& program)
        : equation_(equation), program_(program), frames_(Scratch().frames), results_(Scratch().results) {}
    ~ProgramBuilder() {
        // The scratch is kept for the next compile, unless a deep formula made it large.
        frames_.clear();
        results_.clear();
        if (frames_.capacity() > kKeptScratch)
            std::vector<Frame>().swap(frames_);
        if (results_.capacity() > kKeptScratch)
            std::vector<Result>().swap(results_);
    }
    ProgramBuilder(const ProgramBuilder&) = delete;
    ProgramBuilder& operator=(const ProgramBuilder&) = delete;

    void Build(const Expression& root, size_t nodes) {
        program_.code_.reserve(nodes + 1);
        frames_.push_back({&root});
        while (!frames_.empty())
            Step();
        Emit(Op::Return);
        program_.maxDepth_ = MaxDepth();
        GivePowersTheirTables();
    }

private:
    struct Frame {
        const Expression* node;
        size_t stage = 0;
        size_t start = 0;  // where the node's code begins
        size_t jump = 0;   // the pending AndJump or OrJump
        bool leftDropped = false;
    };
    // What a finished node left: where its code begins and, when it folded to
    // a constant, the value.
    struct Result {
        size_t start;
        bool constant;
        double value;
    };

    using Instruction = CorvaneProgram::Instruction;
    std::vector<Instruction>& code() { return program_.code_; }

    void Emit(Op op, uint32_t a = 0, double k = 0, uint32_t b = 0) { code().push_back({op, a, b, k}); }
    void EmitConstant(size_t start, double value) {
        code().resize(start);
        Emit(Op::Const, 0, value);
        Finish({start, true, value});
    }
    void Finish(Result result) {
        results_.push_back(result);
        frames_.pop_back();
    }
    Result PopResult() {
        const Result r = results_.back();
        results_.pop_back();
        return r;
    }
    void Visit(const Expression* node) { frames_.push_back({node, 0, code().size()}); }

    // A formula names a handful of things: they are searched in order, and
    // only a formula with many gets a map.
    template <class Slots>
    static uint32_t FindSlot(const Slots& slots, std::unordered_map<std::string, uint32_t>& map,
                             const std::string& name) {
        if (slots.size() <= kFewSlots) {
            for (size_t i = 0; i < slots.size(); ++i) {
                if (slots[i].name == name)
                    return static_cast<uint32_t>(i);
            }
        } else {
            if (map.empty()) {
                for (size_t i = 0; i < slots.size(); ++i)
                    map.emplace(slots[i].name, static_cast<uint32_t>(i));
            }
            const auto found = map.find(name);
            if (found != map.end())
                return found->second;
        }
        return kNoSlot;
    }
    template <class Slots>
    static void Added(const Slots& slots, std::unordered_map<std::string, uint32_t>& map) {
        if (!map.empty())
            map.emplace(slots.back().name, static_cast<uint32_t>(slots.size() - 1));
    }
    uint32_t VariableSlot(const std::string& name) {
        auto& slots = program_.variables_;
        const uint32_t found = FindSlot(slots, variableSlots_, name);
        if (found != kNoSlot)
            return found;
        slots.push_back({&equation_.Entry(name), 0, nullptr, name});
        Added(slots, variableSlots_);
        return static_cast<uint32_t>(slots.size() - 1);
    }
    uint32_t FunctionSlot(const std::string& name) {
        auto& slots = program_.functions_;
        const uint32_t found = FindSlot(slots, functionSlots_, name);
        if (found != kNoSlot)
            return found;
        slots.push_back({name, nullptr});
        Added(slots, functionSlots_);
        return static_cast<uint32_t>(slots.size() - 1);
    }
    static constexpr size_t kFewSlots = 16;
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // Operands that are one constant or one name are taken into the operator
    // instead of going through the stack.
    void EmitBinary(Op stackForm, const Result& left, const Result& right) {
        using F = CorvaneProgram::Form;
        auto& c = code();
        const size_t n = c.size();
        const bool rightSingle = right.start == n - 1;
        const bool leftSingle = left.start + 1 == right.start;
        const Instruction r = c[n - 1];
        const Instruction l = c[right.start - (leftSingle ? 1 : 0)];
        if (rightSingle && r.op == Op::Const) {
            if (leftSingle && l.op == Op::Variable) {
                c.resize(n - 2);
                return Emit(WithForm(stackForm, F::VK), l.a, r.k);
            }
            c[n - 1].op = WithForm(stackForm, F::K);
            return;
        }
        if (rightSingle && r.op == Op::Variable) {
            if (leftSingle && l.op == Op::Variable) {
                c.resize(n - 2);
                return Emit(WithForm(stackForm, F::VV), l.a, 0, r.a);
            }
            if (leftSingle && l.op == Op::Const) {
                c.resize(n - 2);
                return Emit(WithForm(stackForm, F::KV), r.a, l.k);
            }
            c[n - 1].op = WithForm(stackForm, F::V);
            return;
        }
        if (left.constant) {
            // The constant leaves the code ahead of the right operand, whose
            // code (and its jumps) move back by one.
            c.erase(c.begin() + static_cast<std::ptrdiff_t>(left.start));
            for (size_t i = left.start; i < c.size(); ++i) {
                if ((c[i].op == Op::AndJump || c[i].op == Op::OrJump) && c[i].a > left.start)
                    --c[i].a;
            }
            return Emit(WithForm(stackForm, F::RK), 0, l.k);
        }
        Emit(stackForm);
    }

    void Step() {
        Frame& frame = frames_.back();
        const Expression* node = frame.node;
        switch (node->kind()) {
            case NodeKind::Constant:
                return EmitConstant(frame.start, static_cast<const Constant*>(node)->value());
            case NodeKind::VariableReference:
                Emit(Op::Variable, VariableSlot(static_cast<const VariableReference*>(node)->identifier()));
                return Finish({frame.start, false, 0});
            case NodeKind::ObjectReference: {
                const auto* reference = static_cast<const ObjectReference*>(node);
                program_.objects_.push_back({&equation_.Entry(reference->objectIdentifier()),
                                             reference->objectIdentifier(), reference->variableIdentifier()});
                Emit(Op::Object, static_cast<uint32_t>(program_.objects_.size() - 1));
                return Finish({frame.start, false, 0});
            }
            case NodeKind::Negative:
            case NodeKind::Negate: {
                const bool negative = node->kind() == NodeKind::Negative;
                if (frame.stage++ == 0) {
                    return Visit(negative ? static_cast<const Negative*>(node)->exp()
                                          : static_cast<const Negate*>(node)->exp());
                }
                const Result operand = PopResult();
                if (operand.constant) {
                    return EmitConstant(frame.start,
                                        negative ? -operand.value : (operand.value == 0.0 ? 1.0 : 0.0));
                }
                Emit(negative ? Op::Negative : Op::Negate);
                return Finish({frame.start, false, 0});
            }
            case NodeKind::ArithmeticExpression:
            case NodeKind::ComparisonExpression:
                return StepBinary(frame);
            case NodeKind::BooleanExpression:
                return StepBoolean(frame);
            case NodeKind::FunctionCall:
                return StepCall(frame);
        }
    }

    void StepBinary(Frame& frame) {
        const bool arithmetic = frame.node->kind() == NodeKind::ArithmeticExpression;
        const auto* a = arithmetic ? static_cast<const ArithmeticExpression*>(frame.node) : nullptr;
        const auto* c = arithmetic ? nullptr : static_cast<const ComparisonExpression*>(frame.node);
        switch (frame.stage++) {
            case 0:
                return Visit(arithmetic ? a->left() : c->left());
            case 1:
                return Visit(arithmetic ? a->right() : c->right());
            default:
                break;
        }
        const Result right = PopResult();
        const Result left = PopResult();
        if (left.constant && right.constant) {
            return EmitConstant(frame.start, arithmetic ? Apply(a->op(), left.value, right.value)
                                                        : Apply(c->op(), left.value, right.value));
        }
        const Op stackForm = arithmetic ? StackForm(a->op()) : StackForm(c->op());
        if (stackForm == Op::NaN2) {
            Emit(Op::NaN2);
        } else {
            EmitBinary(stackForm, left, right);
        }
        Finish({frame.start, false, 0});
    }

    void StepBoolean(Frame& frame) {
        const auto* node = static_cast<const BooleanExpression*>(frame.node);
        const bool isAnd = node->op() == BooleanOperator::And;
        // An unknown operator evaluates neither side.
        if (!IsKnown(node->op()))
            return EmitConstant(frame.start, kNaN);
        if (frame.stage == 0) {
            frame.stage = 1;
            return Visit(node->left());
        }
        if (frame.stage == 1) {
            frame.stage = 2;
            const Result left = PopResult();
            if (left.constant) {
                const bool decides = isAnd ? left.value == 0.0 : left.value != 0.0;
                if (decides)
                    return EmitConstant(frame.start, isAnd ? 0.0 : 1.0);
                // Known not to decide: only the right side matters.
                code().resize(frame.start);
                frame.leftDropped = true;
            } else {
                frame.jump = code().size();
                Emit(isAnd ? Op::AndJump : Op::OrJump);
            }
            return Visit(node->right());
        }
        const Result right = PopResult();
        if (frame.leftDropped && right.constant)
            return EmitConstant(frame.start, right.value != 0.0 ? 1.0 : 0.0);
        if (!EndsInZeroOrOne())
            Emit(Op::ToBool);
        if (!frame.leftDropped)
            code()[frame.jump].a = static_cast<uint32_t>(code().size());
        Finish({frame.start, false, 0});
    }

    void StepCall(Frame& frame) {
        const auto* node = static_cast<const FunctionCall*>(frame.node);
        const size_t count = node->parameters().size();
        if (frame.stage == 0) {
            Emit(Op::CheckFunction, FunctionSlot(node->identifier()));
            ++program_.functionChecks_;
        }
        if (frame.stage < count)
            return Visit(node->parameters()[frame.stage++]);
        results_.resize(results_.size() - count);
        const uint32_t function = FunctionSlot(node->identifier());
        if (count == 1) {
            Emit(Op::Call1, function);
        } else if (count == 2) {
            Emit(Op::Call2, function);
        } else {
            program_.calls_.push_back({function, static_cast<uint32_t>(count)});
            Emit(Op::Call, static_cast<uint32_t>(program_.calls_.size() - 1));
        }
        Finish({frame.start, false, 0});
    }

    // The code emitted last leaves 0 or 1: it ends in a comparison, a logical
    // not or a ToBool. (A jump out of the middle of that code comes from a
    // logical operator inside it, which leaves 0 or 1 too.)
    bool EndsInZeroOrOne() {
        const int op = static_cast<int>(code().back().op);
        return (op >= static_cast<int>(Op::LessS) && op <= static_cast<int>(Op::GreaterKV)) ||
               code().back().op == Op::Negate || code().back().op == Op::ToBool;
    }
    void GivePowersTheirTables() {
        for (Instruction& instruction : program_.code_) {
            if (instruction.op != Op::PowerKV && instruction.op != Op::PowerRK)
                continue;
            program_.tables_.push_back(PowerTable::For(instruction.k));
            instruction.table = program_.tables_.back()->values();
        }
    }

    size_t MaxDepth() const {
        using F = CorvaneProgram::Form;
        const auto firstBinary = static_cast<int>(Op::AddS);
        const auto lastBinary = static_cast<int>(Op::GreaterKV);
        size_t depth = 0;
        size_t deepest = 0;
        for (const Instruction& instruction : program_.code_) {
            const int op = static_cast<int>(instruction.op);
            if (op >= firstBinary && op <= lastBinary) {
                const int form = (op - firstBinary) % 7;
                if (form == F::S)
                    --depth;
                if (form == F::VK || form == F::VV || form == F::KV)
                    ++depth;
            } else {
                switch (instruction.op) {
                    case Op::Const:
                    case Op::Variable:
                    case Op::Object:
                        ++depth;
                        break;
                    case Op::NaN2:
                    case Op::AndJump:
                    case Op::OrJump:
                        --depth;
                        break;
                    case Op::Call2:
                    case Op::Min:
                    case Op::Max:
                        --depth;
                        break;
                    case Op::Call:
                        // The call spills its last argument beside the others
                        // first, so they lie together: one more, for a moment.
                        deepest = std::max(deepest, depth + 1);
                        depth = depth - program_.calls_[instruction.a].argumentCount + 1;
                        break;
                    default:
                        break;
                }
            }
            if (depth > deepest)
                deepest = depth;
        }
        return deepest;
    }

    // The walk's two stacks, shared by every compile on this thread (compiling
    // never runs anything that could compile again).
    struct ScratchStacks {
        std::vector<Frame> frames;
        std::vector<Result> results;
    };
    static ScratchStacks& Scratch() {
        thread_local ScratchStacks scratch;
        return scratch;
    }
    static constexpr size_t kKeptScratch = 4096;

    CorvaneEquation& equation_;
    CorvaneProgram& program_;
    std::vector<Frame>& frames_;
    std::vector<Result>& results_;
    std::unordered_map<std::string, uint32_t> variableSlots_;
    std::unordered_map<std::string, uint32_t> functionSlots_;
};

std::shared_ptr<CorvaneProgram> CorvaneProgram::Compile(CorvaneEquation& equation, const Expression& root,
                                                        size_t nodes) {
    auto program = std::make_shared<CorvaneProgram>();
    ProgramBuilder(equation, *program).Build(root, nodes);
    return program;
}

void CorvaneProgram::DropFunctionChecksIfFound() {
    for (const FunctionSlot& slot : functions_) {
        if (!slot.function)
            return;
    }
    std::vector<uint32_t> moved(code_.size() + 1);
    std::vector<Instruction> kept;
    kept.reserve(code_.size() - functionChecks_);
    for (size_t i = 0; i < code_.size(); ++i) {
        moved[i] = static_cast<uint32_t>(kept.size());
        if (code_[i].op != Op::CheckFunction)
            kept.push_back(code_[i]);
    }
    moved[code_.size()] = static_cast<uint32_t>(kept.size());
    for (Instruction& instruction : kept) {
        if (instruction.op == Op::AndJump || instruction.op == Op::OrJump)
            instruction.a = moved[instruction.a];
    }
    code_ = std::move(kept);
    functionChecks_ = 0;
}

bool CorvaneProgram::isConstant() const {
    return code_.size() == 2 && code_[0].op == Op::Const;
}

size_t CorvaneProgram::builtInCalls() const {
    return static_cast<size_t>(std::count_if(code_.begin(), code_.end(), [](const Instruction& instruction) {
        return instruction.op >= Op::Floor && instruction.op <= Op::Max;
    }));
}

namespace {

// The instruction of a call with that many arguments of that function.
Op CallOf(const CorvaneFunction& function, int arguments) {
    namespace Common = CommonFunctions;
    if (arguments == 1) {
        const CorvaneFunction::Unary unary = function.unary();
        if (unary == &Common::Floor)
            return Common::InPlace::HasRoundingInstruction() ? Op::FloorRound : Op::Floor;
        if (unary == &Common::Ceil)
            return Common::InPlace::HasRoundingInstruction() ? Op::CeilRound : Op::Ceil;
        if (unary == &Common::Log)
            return Op::Log;
        return Op::Call1;
    }
    const CorvaneFunction::Binary binary = function.binary();
    if (binary == &Common::Min)
        return Op::Min;
    if (binary == &Common::Max)
        return Op::Max;
    return Op::Call2;
}

// 1 or 2 for the instructions of a one- or two-argument call, else 0.
int CallArguments(Op op) {
    switch (op) {
        case Op::Call1:
        case Op::Floor:
        case Op::Ceil:
        case Op::FloorRound:
        case Op::CeilRound:
        case Op::Log:
            return 1;
        case Op::Call2:
        case Op::Min:
        case Op::Max:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

void CorvaneProgram::ChooseCalls(CorvaneEquation& equation) {
    callsChosen_ = equation.functionRegistrations_;
    for (Instruction& instruction : code_) {
        const int arguments = CallArguments(instruction.op);
        if (arguments == 0)
            continue;
        // A call whose function is not found yet is never reached: its check
        // comes first, and chooses again once it finds it.
        const CorvaneFunction* function = functions_[instruction.a].function;
        if (!function)
            continue;
        const Op op = CallOf(*function, arguments);
        if (op == instruction.op)
            continue;
        instruction.op = op;
        instruction.label = labels_[static_cast<uint8_t>(op)];
        kernelStale_ = true;
    }
}

bool CorvaneProgram::ReadsSlotA(Op op) {
    if (op == Op::Variable)
        return true;
    const int code = static_cast<int>(op);
    if (code < static_cast<int>(Op::AddS) || code > static_cast<int>(Op::GreaterKV))
        return false;
    const int form = (code - static_cast<int>(Op::AddS)) % 7;
    return form == V || form == VK || form == VV || form == KV;
}

bool CorvaneProgram::ReadsSlotB(Op op) {
    const int code = static_cast<int>(op);
    return code >= static_cast<int>(Op::AddS) && code <= static_cast<int>(Op::GreaterKV) &&
           (code - static_cast<int>(Op::AddS)) % 7 == VV;
}

void CorvaneProgram::Revalidate(CorvaneEquation& equation) {
    if (callsChosen_ != equation.functionRegistrations_)
        ChooseCalls(equation);
    bool changed = false;
    for (VariableSlot& slot : variables_) {
        if (slot.generation == slot.entry->generation)
            continue;
        slot.generation = slot.entry->generation;
        ICorvaneEquationContext* context = slot.entry->context;
        slot.address = context ? context->VariableAddress(slot.name) : nullptr;
        changed = true;
    }
    validated_ = equation.generations_;
    if (changed) {
        // Instructions are rewritten in place: a run under way (this one, or
        // an outer one of a nested evaluation) reads the new addresses at its
        // next instruction.
        for (Instruction& instruction : code_) {
            if (ReadsSlotA(instruction.op))
                instruction.x = variables_[instruction.a].address;
            if (ReadsSlotB(instruction.op))
                instruction.y = variables_[instruction.b].address;
        }
    }
    RefreshKernel();
}

void CorvaneProgram::RefreshKernel() {
    if (kernelStale_)
        MatchKernel();
    armedAt_ = UINT64_MAX;
    if (!kernel_)
        return;
    for (size_t i = 0; i < kernelOperandCount_; ++i) {
        if (kernelSlots_[i] == kNoKernelSlot)
            continue;
        const double* address = variables_[kernelSlots_[i]].address;
        if (!address)
            return;
        kernelOperands_[i].address = address;
    }
    armedAt_ = validated_;
}

namespace {

// The symbol of a two-operand instruction's operator in a kernel signature.
char KernelSymbol(Op stackForm) {
    switch (stackForm) {
        case Op::AddS:
            return '+';
        case Op::SubtractS:
            return '-';
        case Op::MultiplyS:
            return '*';
        case Op::DivideS:
            return '/';
        case Op::PowerS:
            return '^';
        case Op::LessS:
            return '<';
        case Op::LessEqualS:
            return 'l';
        case Op::EqualS:
            return '=';
        case Op::NotEqualS:
            return '!';
        case Op::GreaterEqualS:
            return 'g';
        case Op::GreaterS:
            return '>';
        default:
            return 0;
    }
}

}  // namespace

// Reads the code back into its tree (constants folded, forms undone) and
// names it by its signature. Only small formulas have a kernel: anything the
// kernels do not do (objects, calls out, an unknown operator) ends the match.
void CorvaneProgram::MatchKernel() {
    kernelStale_ = false;
    kernel_ = nullptr;
    kernelOperandCount_ = 0;
    constexpr size_t kMaxNodes = 2 * kMaxKernelOperands;
    if (code_.size() > kMaxNodes + 1)
        return;
    struct Node {
        char symbol = 0;
        int kids[2] = {-1, -1};
        bool hasOperand = false;
        KernelOperand operand;
        uint32_t slot = kNoKernelSlot;
    };
    struct Pending {
        uint32_t target;
        char symbol;
        int left;
    };
    std::vector<Node> nodes;
    std::vector<int> stack;
    std::vector<Pending> pending;
    nodes.reserve(3 * code_.size());
    const auto node = [&nodes](char symbol, int left = -1, int right = -1) {
        Node n;
        n.symbol = symbol;
        n.kids[0] = left;
        n.kids[1] = right;
        nodes.push_back(n);
        return static_cast<int>(nodes.size() - 1);
    };
    const auto variable = [&](uint32_t slot) {
        const int n = node('v');
        nodes[size_t(n)].hasOperand = true;
        nodes[size_t(n)].slot = slot;
        return n;
    };
    const auto constant = [&](double value) {
        const int n = node('k');
        nodes[size_t(n)].hasOperand = true;
        nodes[size_t(n)].operand.value = value;
        return n;
    };
    const auto pop = [&stack] {
        const int n = stack.back();
        stack.pop_back();
        return n;
    };
    bool returned = false;
    for (size_t i = 0; i < code_.size() && !returned; ++i) {
        while (!pending.empty() && pending.back().target == i) {
            if (stack.empty())
                return;
            const int right = pop();
            stack.push_back(node(pending.back().symbol, pending.back().left, right));
            pending.pop_back();
        }
        const Instruction& instruction = code_[i];
        const int op = static_cast<int>(instruction.op);
        if (op >= static_cast<int>(Op::AddS) && op <= static_cast<int>(Op::GreaterKV)) {
            const int first = static_cast<int>(Op::AddS);
            const int form = (op - first) % 7;
            const Op stackForm = static_cast<Op>(op - form);
            const size_t needs = form == S ? 2 : (form == K || form == V || form == RK) ? 1 : 0;
            if (stack.size() < needs)
                return;
            if (stackForm == Op::PowerS && (form == KV || form == RK)) {
                const int exponent = form == KV ? variable(instruction.a) : pop();
                const int power = node('p', exponent);
                nodes[size_t(power)].hasOperand = true;
                nodes[size_t(power)].operand = {instruction.table, instruction.k, tableCounts_};
                stack.push_back(power);
                continue;
            }
            int left = -1;
            int right = -1;
            switch (form) {
                case S:
                    right = pop();
                    left = pop();
                    break;
                case K:
                    left = pop();
                    right = constant(instruction.k);
                    break;
                case V:
                    left = pop();
                    right = variable(instruction.a);
                    break;
                case RK:
                    right = pop();
                    left = constant(instruction.k);
                    break;
                case VK:
                    left = variable(instruction.a);
                    right = constant(instruction.k);
                    break;
                case VV:
                    left = variable(instruction.a);
                    right = variable(instruction.b);
                    break;
                case KV:
                    left = constant(instruction.k);
                    right = variable(instruction.a);
                    break;
                default:
                    return;
            }
            stack.push_back(node(KernelSymbol(stackForm), left, right));
            continue;
        }
        char unary = 0;
        char binary = 0;
        switch (instruction.op) {
            case Op::Const:
                stack.push_back(constant(instruction.k));
                continue;
            case Op::Variable:
                stack.push_back(variable(instruction.a));
                continue;
            case Op::AndJump:
            case Op::OrJump:
                if (stack.empty() || instruction.a <= i)
                    return;
                pending.push_back({instruction.a, instruction.op == Op::AndJump ? '&' : '|', pop()});
                continue;
            case Op::CheckFunction:
                if (!functions_[instruction.a].function)
                    return;
                continue;
            case Op::Return:
                returned = true;
                continue;
            case Op::Negative:
                unary = 'n';
                break;
            case Op::Negate:
                unary = '~';
                break;
            case Op::ToBool:
                unary = 'b';
                break;
            case Op::Floor:
            case Op::FloorRound:
                unary = 'f';
                break;
            case Op::Ceil:
            case Op::CeilRound:
                unary = 'c';
                break;
            case Op::Log:
                unary = 'L';
                break;
            case Op::Min:
                binary = 'm';
                break;
            case Op::Max:
                binary = 'M';
                break;
            default:
                return;
        }
        if (unary) {
            if (stack.empty())
                return;
            const int x = pop();
            stack.push_back(node(unary, x));
        } else {
            if (stack.size() < 2)
                return;
            const int right = pop();
            const int left = pop();
            stack.push_back(node(binary, left, right));
        }
    }
    if (!returned || stack.size() != 1 || !pending.empty())
        return;
    // Prefix order: the signature, and the operands as the kernel takes them.
    std::string signature;
    std::vector<int> walk{stack.back()};
    size_t operands = 0;
    while (!walk.empty()) {
        const Node& n = nodes[size_t(walk.back())];
        walk.pop_back();
        signature += n.symbol;
        if (n.hasOperand) {
            if (operands == kMaxKernelOperands)
                return;
            kernelOperands_[operands] = n.operand;
            kernelSlots_[operands] = n.slot;
            ++operands;
        }
        if (n.kids[1] >= 0)
            walk.push_back(n.kids[1]);
        if (n.kids[0] >= 0)
            walk.push_back(n.kids[0]);
    }
    kernel_ = FindKernel(signature);
    if (kernel_)
        kernelOperandCount_ = operands;
}

double CorvaneProgram::Run(CorvaneEquation& equation) {
    if (threaded_ && equation.generations_ != validated_)
        Revalidate(equation);
    if (armedAt_ == equation.generations_)
        return RunKernel();
    return RunCode(equation);
}

void CorvaneProgram::Prepare(CorvaneEquation& equation, const void* const* labels) {
    if (!threaded_) {
        for (Instruction& instruction : code_)
            instruction.label = labels[static_cast<uint8_t>(instruction.op)];
        labels_ = labels;
        threaded_ = true;
    }
    Revalidate(equation);
}

inline void CorvaneProgram::AfterCallOut(CorvaneEquation& equation) {
    if (equation.generations_ != validated_)
        Revalidate(equation);
}

double CorvaneProgram::ReadVariableSlow(CorvaneEquation& equation, const VariableSlot& slot) {
    ICorvaneEquationContext* context = slot.entry->context;
    if (!context)
        throw UndefinedVariableException(&equation, slot.name);
    double value;
    try {
        value = context->Resolve(slot.name);
    } catch (const Engine::KeyNotFoundException&) {
        throw UndefinedVariableException(&equation, slot.name);
    }
    AfterCallOut(equation);
    return value;
}

double CorvaneProgram::ReadObject(CorvaneEquation& equation, const ObjectSlot& slot) {
    ICorvaneEquationContext* context = slot.entry->context;
    if (!context)
        throw UndefinedObjectException(&equation, slot.objectIdentifier, slot.variableIdentifier);
    double value;
    try {
        value = context->Resolve(slot.objectIdentifier, slot.variableIdentifier);
    } catch (const Engine::KeyNotFoundException&) {
        throw UndefinedObjectException(&equation, slot.objectIdentifier, slot.variableIdentifier);
    }
    AfterCallOut(equation);
    return value;
}

double CorvaneProgram::RunOnHeapStack(CorvaneEquation& equation) {
    std::vector<double> stack(maxDepth_);
    return Execute(equation, stack.data());
}

inline double CorvaneProgram::TablePower(const double* values, double base, double exponent) {
    size_t index;
    if (PowerTable::Holds(exponent, index)) [[likely]] {
        ++tableCounts_[0];
        return values[index];
    }
    ++tableCounts_[1];
    return Power(base, exponent);
}

// Threaded dispatch: each instruction jumps straight to the next one's code,
// whose address it carries. The top of the stack lives in `top` (a register);
// `spill` is where the value beneath it goes when another is pushed. The first
// push spills a value that was never set, which no instruction reads: the
// spill area holds at most maxDepth_ values either way.
double CorvaneProgram::Execute(CorvaneEquation& equation, double* spill) {
#define CORVANE_PROGRAM_OP_LABEL(name) &&op_##name,
    static const void* const kLabels[] = {CORVANE_PROGRAM_OPS(CORVANE_PROGRAM_OP_LABEL)};
#undef CORVANE_PROGRAM_OP_LABEL
    if (equation.generations_ != validated_) [[unlikely]]
        Prepare(equation, kLabels);
    const Instruction* const code = code_.data();
    const Instruction* ip = code;
    const VariableSlot* const variables = variables_.data();
    double top = 0;
#define NEXT() goto*(++ip)->label
#define READ_A() (ip->x ? *ip->x : ReadVariableSlow(equation, variables[ip->a]))
#define READ_B() (ip->y ? *ip->y : ReadVariableSlow(equation, variables[ip->b]))
// BY_CONSTANT computes the forms whose left operand is the constant k.
#define CORVANE_BINARY(NAME, EXPRESSION, BY_CONSTANT) \
    op_##NAME##S : {                                  \
        const double l = *--spill;                    \
        const double r = top;                         \
        top = (EXPRESSION);                           \
        NEXT();                                       \
    }                                                 \
    op_##NAME##K : {                                  \
        const double l = top, r = ip->k;              \
        top = (EXPRESSION);                           \
        NEXT();                                       \
    }                                                 \
    op_##NAME##V : {                                  \
        const double l = top;                         \
        const double r = READ_A();                    \
        top = (EXPRESSION);                           \
        NEXT();                                       \
    }                                                 \
    op_##NAME##RK : {                                 \
        const double l = ip->k, r = top;              \
        top = (BY_CONSTANT);                          \
        NEXT();                                       \
    }                                                 \
    op_##NAME##VK : {                                 \
        const double l = READ_A();                    \
        const double r = ip->k;                       \
        *spill++ = top;                               \
        top = (EXPRESSION);                           \
        NEXT();                                       \
    }                                                 \
    op_##NAME##VV : {                                 \
        const double l = READ_A();                    \
        const double r = READ_B();                    \
        *spill++ = top;                               \
        top = (EXPRESSION);                           \
        NEXT();                                       \
    }                                                 \
    op_##NAME##KV : {                                 \
        const double l = ip->k;                       \
        const double r = READ_A();                    \
        *spill++ = top;                               \
        top = (BY_CONSTANT);                          \
        NEXT();                                       \
    }

    goto * ip->label;
op_Const:
    *spill++ = top;
    top = ip->k;
    NEXT();
op_Variable : {
    const double value = READ_A();
    *spill++ = top;
    top = value;
    NEXT();
}
op_Object : {
    const double value = ReadObject(equation, objects_[ip->a]);
    *spill++ = top;
    top = value;
    NEXT();
}
op_Negative:
    top = -top;
    NEXT();
op_Negate:
    top = top == 0.0 ? 1.0 : 0.0;
    NEXT();
    CORVANE_BINARY(Add, l + r, l + r)
    CORVANE_BINARY(Subtract, l - r, l - r)
    CORVANE_BINARY(Multiply, l * r, l * r)
    CORVANE_BINARY(Divide, l / r, l / r)
    CORVANE_BINARY(Power, Power(l, r), TablePower(ip->table, l, r))
    CORVANE_BINARY(Less, l < r ? 1.0 : 0.0, l < r ? 1.0 : 0.0)
    CORVANE_BINARY(LessEqual, l <= r ? 1.0 : 0.0, l <= r ? 1.0 : 0.0)
    CORVANE_BINARY(Equal, l == r ? 1.0 : 0.0, l == r ? 1.0 : 0.0)
    CORVANE_BINARY(NotEqual, l != r ? 1.0 : 0.0, l != r ? 1.0 : 0.0)
    CORVANE_BINARY(GreaterEqual, l >= r ? 1.0 : 0.0, l >= r ? 1.0 : 0.0)
    CORVANE_BINARY(Greater, l > r ? 1.0 : 0.0, l > r ? 1.0 : 0.0)
op_NaN2:
    --spill;
    top = kNaN;
    NEXT();
op_AndJump:
    if (top == 0.0) {
        top = 0.0;
        ip = code + ip->a;
        goto * ip->label;
    }
    top = *--spill;
    NEXT();
op_OrJump:
    if (top != 0.0) {
        top = 1.0;
        ip = code + ip->a;
        goto * ip->label;
    }
    top = *--spill;
    NEXT();
op_ToBool:
    top = top != 0.0 ? 1.0 : 0.0;
    NEXT();
op_CheckFunction : {
    FunctionSlot& slot = functions_[ip->a];
    // Found once, kept: the equation never drops a function, and a
    // replacement is assigned into the same place.
    if (!slot.function) {
        slot.function = &equation.GetFunction(slot.name);
        ChooseCalls(equation);
        kernelStale_ = true;
        RefreshKernel();
    }
    NEXT();
}
op_Call1:
    top = functions_[ip->a].function->Invoke(top);
    AfterCallOut(equation);
    NEXT();
op_Call2 : {
    const double first = *--spill;
    top = functions_[ip->a].function->Invoke(first, top);
    AfterCallOut(equation);
    NEXT();
}
op_Call : {
    const CallSite& site = calls_[ip->a];
    *spill++ = top;
    spill -= site.argumentCount;
    top = functions_[site.function].function->Invoke(std::span<const double>(spill, site.argumentCount));
    AfterCallOut(equation);
    NEXT();
}
op_Return:
    return top;
    // The built-in functions' own code, in place of a call: they call nothing
    // out, so nothing they do can change a registration.
op_Floor:
    top = CommonFunctions::InPlace::Floor(top);
    NEXT();
op_Ceil:
    top = CommonFunctions::InPlace::Ceil(top);
    NEXT();
op_FloorRound:
    top = CommonFunctions::InPlace::FloorByInstruction(top);
    NEXT();
op_CeilRound:
    top = CommonFunctions::InPlace::CeilByInstruction(top);
    NEXT();
op_Log:
    top = CommonFunctions::InPlace::Log(top);
    NEXT();
op_Min:
    top = CommonFunctions::InPlace::Min(*--spill, top);
    NEXT();
op_Max:
    top = CommonFunctions::InPlace::Max(*--spill, top);
    NEXT();
#undef CORVANE_BINARY
#undef READ_B
#undef READ_A
#undef NEXT
}

}  // namespace Moorfield::Frameworks::Corvane
