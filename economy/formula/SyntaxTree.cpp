/*
 * Builds, measures, evaluates and releases formula trees. Each Create hands its arguments to
 * ExpressionTree::Make, which takes raw bytes from Allocate and constructs the node there; the
 * child pointers between nodes own nothing. Resolve computes a node from its children's results,
 * down to constants and to names and functions answered by the CorvaneEquation passed along;
 * arithmetic and comparison nodes finish in Apply. Since the nodes live in the tree's memory,
 * every Expression pointer is dead once its ExpressionTree is destroyed.
 */
#include "economy/formula/SyntaxTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "economy/formula/CorvaneEquation.h"

namespace Moorfield::Frameworks::Corvane::SyntaxTree {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

// Division is not guarded: with IEEE doubles 1 / 0 gives infinity and 0 / 0 gives NaN.
double Apply(ArithmeticOperator op, double left, double right) {
    switch (op) {
        case ArithmeticOperator::Add:
            return left + right;
        case ArithmeticOperator::Subtract:
            return left - right;
        case ArithmeticOperator::Multiply:
            return left * right;
        case ArithmeticOperator::Divide:
            return left / right;
        case ArithmeticOperator::Power:
            return Power(left, right);
    }
    return kNaN;
}

// The result is a number, so it can feed further arithmetic: adding 1 to 2 < 3 gives 2. With NaN
// on either side every comparison gives 0 except NotEqual, which gives 1.
double Apply(ComparisonOperator op, double left, double right) {
    switch (op) {
        case ComparisonOperator::LessThan:
            return left < right ? 1.0 : 0.0;
        case ComparisonOperator::LessThanOrEqual:
            return left <= right ? 1.0 : 0.0;
        case ComparisonOperator::Equal:
            return left == right ? 1.0 : 0.0;
        case ComparisonOperator::NotEqual:
            return left != right ? 1.0 : 0.0;
        case ComparisonOperator::GreaterThanOrEqual:
            return left >= right ? 1.0 : 0.0;
        case ComparisonOperator::GreaterThan:
            return left > right ? 1.0 : 0.0;
    }
    return kNaN;
}

std::vector<const Expression*> Expression::descendants() const {
    std::vector<const Expression*> out;
    // Children pushed in reverse so that they come off the stack in order.
    std::vector<const Expression*> pending;
    auto pushChildren = [&pending](const Expression* node) {
        const auto kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            pending.push_back(*it);
    };
    pushChildren(this);
    // For a + b * c the stack first holds [*, a]; a comes off, then *, which pushes c and b, so
    // the result is a, *, b, c.
    while (!pending.empty()) {
        const Expression* node = pending.back();
        pending.pop_back();
        out.push_back(node);
        pushChildren(node);
    }
    return out;
}

size_t TreeDepth(const Expression* node) {
    if (!node)
        return 0;
    size_t deepest = 0;
    std::vector<std::pair<const Expression*, size_t>> pending{{node, 1}};
    while (!pending.empty()) {
        auto [current, depth] = pending.back();
        pending.pop_back();
        if (depth > deepest)
            deepest = depth;
        // For a + b * c the root counts 1, a and * count 2, b and c count 3, so the answer is 3.
        for (const Expression* child : current->children())
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

namespace {
// Integer division drops the remainder: 20 bytes at alignment 16 give 35 / 16 * 16 = 32, while 32
// stays 32.
size_t RoundUp(size_t bytes, size_t align) {
    return (bytes + align - 1) / align * align;
}
}  // namespace

// Room is sought only in the newest place: the inline buffer until the first heap block exists,
// then the last block. Space left at the end of an older one stays unused. Each place is filled
// without gaps, which DestroyNodes relies on.
void* ExpressionTree::Allocate(size_t bytes) {
    // With kAlign at 16, a 40-byte node needs 16 + 48 = 64 bytes. Both parts are multiples of
    // kAlign, so the next node is aligned too.
    const size_t need = kHeader + RoundUp(bytes, kAlign);
    std::byte* place;
    if (blocks_.empty() && kInlineBytes - inlineUsed_ >= need) {
        place = inline_ + inlineUsed_;
        inlineUsed_ += need;
    } else if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= need) {
        Block& block = blocks_.back();
        place = block.data + block.used;
        block.used += need;
    } else {
        return AllocateInNewBlock(bytes);
    }
    *reinterpret_cast<size_t*>(place) = need;
    return place + kHeader;
}

void* ExpressionTree::AllocateInNewBlock(size_t bytes) {
    const size_t need = kHeader + RoundUp(bytes, kAlign);
    // Each block twice the last, so a formula of n nodes takes log n blocks.
    const size_t last = blocks_.empty() ? kInlineBytes : blocks_.back().capacity;
    // The first heap block has 2048 bytes, the next 4096; a node too large for that gets a block
    // of exactly its own need.
    const size_t capacity = std::max(need, 2 * last);
    auto* data = static_cast<std::byte*>(::operator new(capacity, std::align_val_t(kAlign)));
    blocks_.push_back({data, need, capacity});
    *reinterpret_cast<size_t*>(data) = need;
    return data + kHeader;
}

// Steps from header to header: entries of 64 and 48 bytes are found at 0 and 64, and the walk ends
// at 112, which must equal used.
void ExpressionTree::DestroyNodes(std::byte* data, size_t used) {
    for (size_t at = 0; at < used;) {
        const size_t need = *reinterpret_cast<size_t*>(data + at);
        // The destructor is virtual, so the strings and vectors inside the nodes are released as
        // well. The cast counts on Expression lying at the very start of each node.
        std::launder(reinterpret_cast<Expression*>(data + at + kHeader))->~Expression();
        at += need;
    }
}

ExpressionTree::~ExpressionTree() {
    DestroyNodes(inline_, inlineUsed_);
    for (const Block& block : blocks_) {
        DestroyNodes(block.data, block.used);
        ::operator delete(block.data, std::align_val_t(kAlign));
    }
}

const Constant* Constant::Create(ExpressionTree& tree, double value) {
    return tree.Make<Constant>(value);
}
double Constant::Resolve(CorvaneEquation&) const {
    return _value;
}

const VariableReference* VariableReference::Create(ExpressionTree& tree, std::string identifier) {
    return tree.Make<VariableReference>(std::move(identifier));
}
double VariableReference::Resolve(CorvaneEquation& equation) const {
    return equation.GetValue(_identifier);
}

const ObjectReference* ObjectReference::Create(ExpressionTree& tree, std::string objectIdentifier,
                                               std::string variableIdentifier) {
    return tree.Make<ObjectReference>(std::move(objectIdentifier), std::move(variableIdentifier));
}
double ObjectReference::Resolve(CorvaneEquation& equation) const {
    return equation.GetValue(_objectIdentifier, _variableIdentifier);
}

const FunctionCall* FunctionCall::Create(ExpressionTree& tree, std::string identifier,
                                         std::vector<const Expression*> parameters) {
    return tree.Make<FunctionCall>(std::move(identifier), std::move(parameters));
}
double FunctionCall::Resolve(CorvaneEquation& equation) const {
    const CorvaneFunction& function = equation.GetFunction(_identifier);
    std::vector<double> values;
    values.reserve(_parameters.size());
    for (const Expression* parameter : _parameters)
        values.push_back(parameter->Resolve(equation));
    return function.Invoke(values);
}

const Negative* Negative::Create(ExpressionTree& tree, const Expression* exp) {
    return tree.Make<Negative>(exp);
}
double Negative::Resolve(CorvaneEquation& equation) const {
    return -_exp->Resolve(equation);
}

const Negate* Negate::Create(ExpressionTree& tree, const Expression* exp) {
    return tree.Make<Negate>(exp);
}
double Negate::Resolve(CorvaneEquation& equation) const {
    return _exp->Resolve(equation) == 0.0 ? 1.0 : 0.0;
}

const ArithmeticExpression* ArithmeticExpression::Create(ExpressionTree& tree, const Expression* left,
                                                         ArithmeticOperator op, const Expression* right) {
    return tree.Make<ArithmeticExpression>(left, op, right);
}
double ArithmeticExpression::Resolve(CorvaneEquation& equation) const {
    // Separate statements fix the order, left before right; as arguments of one call the two could
    // be evaluated in either order.
    const double l = _left->Resolve(equation);
    const double r = _right->Resolve(equation);
    return Apply(_op, l, r);
}

const ComparisonExpression* ComparisonExpression::Create(ExpressionTree& tree, const Expression* left,
                                                         ComparisonOperator op, const Expression* right) {
    return tree.Make<ComparisonExpression>(left, op, right);
}
double ComparisonExpression::Resolve(CorvaneEquation& equation) const {
    const double l = _left->Resolve(equation);
    const double r = _right->Resolve(equation);
    return Apply(_op, l, r);
}

const BooleanExpression* BooleanExpression::Create(ExpressionTree& tree, const Expression* left,
                                                   BooleanOperator op, const Expression* right) {
    return tree.Make<BooleanExpression>(left, op, right);
}
// The operand's own value is never passed on: 5 && 3 gives 1, not 3. NaN counts as true, as it is
// not equal to 0, so NaN || x gives 1 without evaluating x.
double BooleanExpression::Resolve(CorvaneEquation& equation) const {
    switch (_op) {
        case BooleanOperator::And:
            if (_left->Resolve(equation) == 0.0)
                return 0.0;
            return _right->Resolve(equation) == 0.0 ? 0.0 : 1.0;
        case BooleanOperator::Or:
            if (_left->Resolve(equation) != 0.0)
                return 1.0;
            return _right->Resolve(equation) != 0.0 ? 1.0 : 0.0;
    }
    return kNaN;
}

}  // namespace Moorfield::Frameworks::Corvane::SyntaxTree
