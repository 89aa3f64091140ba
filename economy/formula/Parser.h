#pragma once
// The Corvane parser: the LALR(1) automaton generated from CorvaneGrammar.y,
// run over the scanner. Parse builds a fresh tree; a text that is not a formula
// gives false, with no exception and no log line, and its nodes are dropped.
//
// Nesting costs the automaton's heap stack, never machine stack, so any depth
// that fits in memory parses.
//
// Threading: one parse at a time (the scanner is shared); main thread.

#include <memory>

#include "economy/formula/SyntaxTree.h"

namespace Moorfield::Frameworks::Corvane::Compiler {

class Scanner;
class Grammar;
struct ParseTarget;

class Parser {
public:
    explicit Parser(Scanner& scanner);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // True when the scanner's whole text is a formula; then `equation` is its
    // top node and `tree` owns it. False otherwise, and both are empty.
    bool Parse();

    const SyntaxTree::Expression* equation = nullptr;
    std::shared_ptr<const SyntaxTree::ExpressionTree> tree;

private:
    std::unique_ptr<ParseTarget> target_;
    std::unique_ptr<Grammar> grammar_;
};

}  // namespace Moorfield::Frameworks::Corvane::Compiler
