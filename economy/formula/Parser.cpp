/*
 * Runs the grammar over the scanner into a fresh tree and publishes that tree only on acceptance;
 * a rejected text also clears what an earlier parse left.
 */
#include "economy/formula/Parser.h"

#include "economy/formula/CorvaneGrammar.hpp"
#include "economy/formula/Scanner.h"

namespace Moorfield::Frameworks::Corvane::Compiler {

Parser::Parser(Scanner& scanner)
    : target_(std::make_unique<ParseTarget>()), grammar_(std::make_unique<Grammar>(scanner, *target_)) {}

Parser::~Parser() = default;

bool Parser::Parse() {
    auto built = std::make_shared<SyntaxTree::ExpressionTree>();
    target_->tree = built.get();
    target_->equation = nullptr;
    const bool accepted = grammar_->parse() == 0 && target_->equation;
    // Cleared on both outcomes: the target only borrows the tree, which a rejected parse frees on
    // return.
    target_->tree = nullptr;
    if (!accepted) {
        equation = nullptr;
        tree.reset();
        return false;
    }
    built->root = target_->equation;
    equation = target_->equation;
    tree = std::move(built);
    return true;
}

}  // namespace Moorfield::Frameworks::Corvane::Compiler
