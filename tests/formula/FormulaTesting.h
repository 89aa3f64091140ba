/*
 * Turns formula text into a string that a test can compare with an expected one. ParseAndPrint
 * parses the text and hands the root of the tree to Print, which calls itself on child nodes and
 * uses Number and Symbol for constants and operators. SameValue stands apart and compares numeric
 * results.
 */
#pragma once
// Helpers of the formula tests: parsing a text on its own, and a printed form of
// a tree that shows its grouping: (op left right), (neg x), (not x),
// (call name args...), $object.variable.

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "economy/formula/Parser.h"
#include "economy/formula/Scanner.h"
#include "economy/formula/SyntaxTree.h"

namespace FormulaTesting {

namespace Tree = Moorfield::Frameworks::Corvane::SyntaxTree;

inline std::string Number(double value) {
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 2.0 prints as 2. It adds no terminator, so the returned end pointer sets the length.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

inline const char* Symbol(Tree::ArithmeticOperator op) {
    // Indexed by the enumerator's value with no range check, so the order here must match
    // ArithmeticOperator.
    static const char* const symbols[] = {"+", "-", "*", "/", "^"};
    return symbols[static_cast<int>(op)];
}
inline const char* Symbol(Tree::ComparisonOperator op) {
    static const char* const symbols[] = {"<", "<=", "==", "!=", ">=", ">"};
    return symbols[static_cast<int>(op)];
}

// Recursive: for the small trees of the tables.
inline std::string Print(const Tree::Expression* node) {
    using K = Tree::NodeKind;
    // The kind alone picks the unchecked cast, so it must agree with the node's real type; node
    // must not be null.
    switch (node->kind()) {
        case K::Constant:
            return Number(static_cast<const Tree::Constant*>(node)->value());
        case K::VariableReference:
            return static_cast<const Tree::VariableReference*>(node)->identifier();
        case K::ObjectReference: {
            const auto* n = static_cast<const Tree::ObjectReference*>(node);
            return "$" + n->objectIdentifier() + "." + n->variableIdentifier();
        }
        case K::FunctionCall: {
            const auto* n = static_cast<const Tree::FunctionCall*>(node);
            std::string text = "(call " + n->identifier();
            // Each argument brings its own leading space, so a call without any prints as (call
            // f).
            for (const auto* p : n->parameters())
                text += " " + Print(p);
            return text + ")";
        }
        case K::Negative:
            return "(neg " + Print(static_cast<const Tree::Negative*>(node)->exp()) + ")";
        case K::Negate:
            return "(not " + Print(static_cast<const Tree::Negate*>(node)->exp()) + ")";
        case K::ArithmeticExpression: {
            const auto* n = static_cast<const Tree::ArithmeticExpression*>(node);
            // Operands print themselves in full: 1 plus the product of 2 and 3 gives (+ 1 (* 2
            // 3)).
            return std::string("(") + Symbol(n->op()) + " " + Print(n->left()) + " " + Print(n->right()) +
                   ")";
        }
        case K::ComparisonExpression: {
            const auto* n = static_cast<const Tree::ComparisonExpression*>(node);
            return std::string("(") + Symbol(n->op()) + " " + Print(n->left()) + " " + Print(n->right()) +
                   ")";
        }
        case K::BooleanExpression: {
            const auto* n = static_cast<const Tree::BooleanExpression*>(node);
            const char* op = n->op() == Tree::BooleanOperator::And ? "&&" : "||";
            return std::string("(") + op + " " + Print(n->left()) + " " + Print(n->right()) + ")";
        }
    }
    return "?";
}

// A parse of its own (not the equations' shared parser): the printed tree, or
// "rejected".
inline std::string ParseAndPrint(const std::string& text) {
    Moorfield::Frameworks::Corvane::Compiler::Scanner scanner;
    Moorfield::Frameworks::Corvane::Compiler::Parser parser(scanner);
    scanner.SetSource(text, 0);
    if (!parser.Parse())
        return "rejected";
    // The result is a string of its own, so nothing points into the tree once the local parser is
    // gone.
    return Print(parser.equation);
}

// Same bits, or both NaN.
inline bool SameValue(double a, double b) {
    if (std::isnan(a) && std::isnan(b))
        return true;
    // Comparing bits tells 0.0 from -0.0, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace FormulaTesting
