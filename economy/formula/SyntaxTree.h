#pragma once
// The syntax tree of a Corvane formula: one node class per construct of the
// language. Nodes never change after Create; every node of one formula lives in
// one ExpressionTree, which owns them all and frees them in one flat sweep, so
// even a tree a hundred thousand levels deep is released without recursion.
//
// Expression::Resolve walks the tree recursively (its depth is the tree's
// depth). It is the plain statement of what each node means; equations
// evaluate through their compiled program instead (CorvaneProgram.h), which
// needs no recursion.
//
// Threading: main thread; a finished tree is immutable and may be read anywhere.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Moorfield::Frameworks::Corvane {
class CorvaneEquation;
}

namespace Moorfield::Frameworks::Corvane::SyntaxTree {

enum class ArithmeticOperator : int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3, Power = 4 };
enum class ComparisonOperator : int32_t {
    LessThan = 0,
    LessThanOrEqual = 1,
    Equal = 2,
    NotEqual = 3,
    GreaterThanOrEqual = 4,
    GreaterThan = 5
};
enum class BooleanOperator : int32_t { And = 0, Or = 1 };

// The operations every evaluator shares, so that the tree, the compiled program
// and constant folding give the same bits. An operator outside its enumeration
// gives NaN.
double Apply(ArithmeticOperator op, double left, double right);
double Apply(ComparisonOperator op, double left, double right);
// "Power" is the standard power function, except that NaN in either operand is NaN
// (the C library gives pow(NaN, 0) == pow(1, NaN) == 1).
inline double Power(double base, double exponent) {
    if (__builtin_isunordered(base, exponent))  // either is NaN: one comparison
        return std::numeric_limits<double>::quiet_NaN();
    return std::pow(base, exponent);
}

class ExpressionTree;

enum class NodeKind : uint8_t {
    Constant,
    VariableReference,
    ObjectReference,
    FunctionCall,
    Negative,
    Negate,
    ArithmeticExpression,
    ComparisonExpression,
    BooleanExpression
};

class Expression {
public:
    virtual ~Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // The direct sub-nodes, in order.
    virtual std::vector<const Expression*> children() const { return {}; }
    // The node's value, its names answered by the equation.
    virtual double Resolve(CorvaneEquation& equation) const = 0;

    // Every node below this one, pre-order (each child, then its own
    // descendants); the node itself is not included. Iterative.
    std::vector<const Expression*> descendants() const;

    NodeKind kind() const { return kind_; }

protected:
    explicit Expression(NodeKind kind) : kind_(kind) {}

private:
    NodeKind kind_;
};

// Owns every node of one formula. Nodes are placed one after another in a few
// blocks (the first inside the tree itself), each behind a small header with
// its size, so that a formula costs one or two allocations however many nodes
// it has, and the nodes are destroyed by walking the blocks.
class ExpressionTree {
public:
    ExpressionTree() = default;
    ~ExpressionTree();
    ExpressionTree(const ExpressionTree&) = delete;
    ExpressionTree& operator=(const ExpressionTree&) = delete;

    template <class T, class... A>
    T* Make(A&&... args) {
        static_assert(alignof(T) <= kAlign);
        void* place = Allocate(sizeof(T));
        T* node = new (place) T(std::forward<A>(args)...);
        ++size_;
        return node;
    }
    size_t size() const { return size_; }

    // The formula's top node, once the tree is complete.
    const Expression* root = nullptr;

private:
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr size_t kHeader = kAlign;  // holds the node's size, rounded up
    static constexpr size_t kInlineBytes = 1024;
    struct Block {
        std::byte* data;
        size_t used;
        size_t capacity;
    };
    void* Allocate(size_t bytes);
    void* AllocateInNewBlock(size_t bytes);
    static void DestroyNodes(std::byte* data, size_t used);

    alignas(kAlign) std::byte inline_[kInlineBytes];
    size_t inlineUsed_ = 0;
    std::vector<Block> blocks_;  // beyond the inline one, each on the heap
    size_t size_ = 0;
};

class Constant final : public Expression {
public:
    static const Constant* Create(ExpressionTree& tree, double value);
    double value() const { return _value; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    explicit Constant(double value) : Expression(NodeKind::Constant), _value(value) {}
    double _value;
};

class VariableReference final : public Expression {
public:
    static const VariableReference* Create(ExpressionTree& tree, std::string identifier);
    const std::string& identifier() const { return _identifier; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    explicit VariableReference(std::string identifier)
        : Expression(NodeKind::VariableReference), _identifier(std::move(identifier)) {}
    std::string _identifier;
};

class ObjectReference final : public Expression {
public:
    static const ObjectReference* Create(ExpressionTree& tree, std::string objectIdentifier,
                                         std::string variableIdentifier);
    const std::string& objectIdentifier() const { return _objectIdentifier; }
    const std::string& variableIdentifier() const { return _variableIdentifier; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    ObjectReference(std::string objectIdentifier, std::string variableIdentifier)
        : Expression(NodeKind::ObjectReference),
          _objectIdentifier(std::move(objectIdentifier)),
          _variableIdentifier(std::move(variableIdentifier)) {}
    std::string _objectIdentifier;
    std::string _variableIdentifier;
};

class FunctionCall final : public Expression {
public:
    static const FunctionCall* Create(ExpressionTree& tree, std::string identifier,
                                      std::vector<const Expression*> parameters);
    const std::string& identifier() const { return _identifier; }
    const std::vector<const Expression*>& parameters() const { return _parameters; }
    std::vector<const Expression*> children() const override { return _parameters; }
    // The function is looked up before any argument is evaluated, so an
    // unregistered name fails without touching its arguments.
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    FunctionCall(std::string identifier, std::vector<const Expression*> parameters)
        : Expression(NodeKind::FunctionCall),
          _identifier(std::move(identifier)),
          _parameters(std::move(parameters)) {}
    std::string _identifier;
    std::vector<const Expression*> _parameters;
};

// Unary minus.
class Negative final : public Expression {
public:
    static const Negative* Create(ExpressionTree& tree, const Expression* exp);
    const Expression* exp() const { return _exp; }
    std::vector<const Expression*> children() const override { return {_exp}; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    explicit Negative(const Expression* exp) : Expression(NodeKind::Negative), _exp(exp) {}
    const Expression* _exp;
};

// Logical not: 1 when the operand is 0, else 0 (NaN counts as true, so gives 0).
class Negate final : public Expression {
public:
    static const Negate* Create(ExpressionTree& tree, const Expression* exp);
    const Expression* exp() const { return _exp; }
    std::vector<const Expression*> children() const override { return {_exp}; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    explicit Negate(const Expression* exp) : Expression(NodeKind::Negate), _exp(exp) {}
    const Expression* _exp;
};

class ArithmeticExpression final : public Expression {
public:
    static const ArithmeticExpression* Create(ExpressionTree& tree, const Expression* left,
                                              ArithmeticOperator op, const Expression* right);
    const Expression* left() const { return _left; }
    ArithmeticOperator op() const { return _op; }
    const Expression* right() const { return _right; }
    std::vector<const Expression*> children() const override { return {_left, _right}; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    ArithmeticExpression(const Expression* left, ArithmeticOperator op, const Expression* right)
        : Expression(NodeKind::ArithmeticExpression), _left(left), _op(op), _right(right) {}
    const Expression* _left;
    ArithmeticOperator _op;
    const Expression* _right;
};

class ComparisonExpression final : public Expression {
public:
    static const ComparisonExpression* Create(ExpressionTree& tree, const Expression* left,
                                              ComparisonOperator op, const Expression* right);
    const Expression* left() const { return _left; }
    ComparisonOperator op() const { return _op; }
    const Expression* right() const { return _right; }
    std::vector<const Expression*> children() const override { return {_left, _right}; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    ComparisonExpression(const Expression* left, ComparisonOperator op, const Expression* right)
        : Expression(NodeKind::ComparisonExpression), _left(left), _op(op), _right(right) {}
    const Expression* _left;
    ComparisonOperator _op;
    const Expression* _right;
};

// "&&" and "||", short-circuit: the right operand is evaluated only when the
// left one does not decide.
class BooleanExpression final : public Expression {
public:
    static const BooleanExpression* Create(ExpressionTree& tree, const Expression* left, BooleanOperator op,
                                           const Expression* right);
    const Expression* left() const { return _left; }
    BooleanOperator op() const { return _op; }
    const Expression* right() const { return _right; }
    std::vector<const Expression*> children() const override { return {_left, _right}; }
    double Resolve(CorvaneEquation& equation) const override;

private:
    friend class ExpressionTree;
    BooleanExpression(const Expression* left, BooleanOperator op, const Expression* right)
        : Expression(NodeKind::BooleanExpression), _left(left), _op(op), _right(right) {}
    const Expression* _left;
    BooleanOperator _op;
    const Expression* _right;
};

// The depth of the tree under node (a lone node is 1). Iterative.
size_t TreeDepth(const Expression* node);

}  // namespace Moorfield::Frameworks::Corvane::SyntaxTree
