#pragma once
// The token codes the Corvane scanner hands to the parser.
//
// Threading: any thread.

#include <cstdint>

namespace Moorfield::Frameworks::Corvane::Compiler {

enum class Tokens : int32_t {
    error = 2,  // reserved by the parser; the scanner never produces it
    EOF_ = 3,   // end of the text ("EOF" is taken by the C library's macro)
    NUMBER = 4,
    IDENTIFIER = 5,
    DOT = 6,
    DOLLAR = 7,
    AND = 8,
    OR = 9,
    NOT = 10,
    LESS_THAN = 11,
    LESS_THAN_EQUAL = 12,
    GREATER_THAN = 13,
    GREATER_THAN_EQUAL = 14,
    EQUAL = 15,
    NOT_EQUAL = 16,
    PLUS = 17,
    MINUS = 18,
    TIMES = 19,
    DIVIDE = 20,
    POWER = 21,
    LPAREN = 22,
    RPAREN = 23,
    COMMA = 24,
    NEG = 25,  // precedence marker of the unary minus; never produced
};

}  // namespace Moorfield::Frameworks::Corvane::Compiler
