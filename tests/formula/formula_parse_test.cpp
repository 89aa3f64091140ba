/*
 * Checks the formula language from characters to value: how text splits into tokens, which tree
 * those tokens form or whether they are refused, and which double a number reads as. The scanner
 * is driven alone by SetSource and repeated yylex calls, then under a parser that holds it and
 * leaves its tree, or null, in equation. The last test goes the whole way through CorvaneEquation
 * with nesting 100000 deep. The case tables pin the language's rules, so changing an expectation
 * changes what formulas mean.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/Parser.h"
#include "economy/formula/Scanner.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"
#include "formula/FormulaTesting.h"

namespace formula_parse_test {

using namespace Moorfield::Frameworks::Corvane;
using Compiler::Tokens;
using FormulaTesting::ParseAndPrint;

TEST(FormulaParseTest, TreesAndRejections) {
    struct Case {
        const char* text;
        // Prefix form with each operator in its own parentheses, or the word rejected when the
        // text is refused.
        const char* tree;
    };
    // && and || share one precedence level and group from the left, unlike C. In 1==1 || 1==2 &&
    // 1==2 the || comes first, giving true && false, so false; C's grouping would give true. A
    // sign binds looser than ^, so -2^2 is -(2^2), and ! takes the whole comparison after it. A
    // lone = is dropped: x < = 2 reads as x < 2, while a = b becomes two names side by side and is
    // refused.
    const Case cases[] = {
        // Precedence and associativity.
        {"1+2*3", "(+ 1 (* 2 3))"},
        {"2^3^2", "(^ 2 (^ 3 2))"},
        {"-2^2", "(neg (^ 2 2))"},
        {"2^-1", "(^ 2 (neg 1))"},
        {"2^-1^2", "(^ 2 (neg (^ 1 2)))"},
        {"2^-1*3", "(* (^ 2 (neg 1)) 3)"},
        {"10-4-3", "(- (- 10 4) 3)"},
        {"8/2/2", "(/ (/ 8 2) 2)"},
        {"-x*y", "(* (neg x) y)"},
        {"-a*b", "(* (neg a) b)"},
        {"-a+b", "(+ (neg a) b)"},
        {"--2", "(neg (neg 2))"},
        {"2*-3", "(* 2 (neg 3))"},
        {"2--3", "(- 2 (neg 3))"},
        {"a-b*c^d", "(- a (* b (^ c d)))"},
        {"(1+2)*3", "(* (+ 1 2) 3)"},
        {"x<y && y<x || 1==1", "(|| (&& (< x y) (< y x)) (== 1 1))"},
        {"1==1 || 1==2 && 1==2", "(&& (|| (== 1 1) (== 1 2)) (== 1 2))"},
        {"p>0||q>0&&r>0", "(&& (|| (> p 0) (> q 0)) (> r 0))"},
        {"p>0||(q>0&&r>0)", "(|| (> p 0) (&& (> q 0) (> r 0)))"},
        {"!x>1", "(not (> x 1))"},
        {"!x>1 && y<2", "(&& (not (> x 1)) (< y 2))"},
        {"!!(x>1)", "(not (not (> x 1)))"},
        {"!(a>1 || b>1)", "(not (|| (> a 1) (> b 1)))"},
        {"a+1 <= b*2", "(<= (+ a 1) (* b 2))"},
        {"1>=2", "(>= 1 2)"},
        {"1!=2", "(!= 1 2)"},
        {"(x<y)", "(< x y)"},
        {"((x<y))", "(< x y)"},
        // Calls: arguments in text order, arithmetic or logical.
        {"max(x > 1, 0)", "(call max (> x 1) 0)"},
        {"f(1, 2, 3)", "(call f 1 2 3)"},
        {"f(g(1), (x>1 && y>1))", "(call f (call g 1) (&& (> x 1) (> y 1)))"},
        {"floor(level / 2)", "(call floor (/ level 2))"},
        // Object references, with or without spaces.
        {"$a.b", "$a.b"},
        {"$ a . b", "$a.b"},
        {"$shop.level*2", "(* $shop.level 2)"},
        // Lexical rules.
        {"12.", "12"},
        {"0.25", "0.25"},
        {"007", "7"},
        {"x < = 2", "(< x 2)"},
        {"x == = 1", "(== x 1)"},
        {"x\n+\t1\r", "(+ x 1)"},
        {"a#+b", "(+ a b)"},
        {"_a1_+B2", "(+ _a1_ B2)"},
        {"x+1\xC3\xA9", "(+ x 1)"},
        // Not formulas.
        {"", "rejected"},
        {"   ", "rejected"},
        {"!x", "rejected"},
        {"a || b", "rejected"},
        {"p||q&&r", "rejected"},
        {"x>1 && 5", "rejected"},
        {"x<y<1", "rejected"},
        {"(x<y)+1", "rejected"},
        {"-(x<y)", "rejected"},
        {"2^(x>1)", "rejected"},
        {"f()", "rejected"},
        {"max(1,)", "rejected"},
        {".5", "rejected"},
        {"1.5.2", "rejected"},
        {"1e5", "rejected"},
        {"3 4", "rejected"},
        {"2\xC2\xB7"
         "3",
         "rejected"},
        {"a = b", "rejected"},
        {"x & y", "rejected"},
        {"x | y", "rejected"},
        {"a.b", "rejected"},
        {"$a", "rejected"},
        {"$a.", "rejected"},
        {"$.b", "rejected"},
        {"$a.5", "rejected"},
        {"(1", "rejected"},
        {"1)", "rejected"},
        {"=", "rejected"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAndPrint(c.text), c.tree) << "formula: " << c.text;
}

TEST(FormulaParseTest, ScannerTokens) {
    struct Case {
        const char* text;
        std::vector<Tokens> tokens;
    };
    // The longest operator wins, and a lone =, & or | yields no token. So <== is <= with the
    // second = dropped, and &||| drops the &, takes || and drops the last |.
    const Case cases[] = {
        {"<==", {Tokens::LESS_THAN_EQUAL}},
        {"<>=!=!", {Tokens::LESS_THAN, Tokens::GREATER_THAN_EQUAL, Tokens::NOT_EQUAL, Tokens::NOT}},
        {"a&&&b", {Tokens::IDENTIFIER, Tokens::AND, Tokens::IDENTIFIER}},
        {"&|||", {Tokens::OR}},
        {"1e5", {Tokens::NUMBER, Tokens::IDENTIFIER}},
        {".5", {Tokens::DOT, Tokens::NUMBER}},
        {"$a.b,()",
         {Tokens::DOLLAR, Tokens::IDENTIFIER, Tokens::DOT, Tokens::IDENTIFIER, Tokens::COMMA, Tokens::LPAREN,
          Tokens::RPAREN}},
        {"+-*/^", {Tokens::PLUS, Tokens::MINUS, Tokens::TIMES, Tokens::DIVIDE, Tokens::POWER}},
    };
    for (const Case& c : cases) {
        Compiler::Scanner scanner;
        scanner.SetSource(c.text, 0);
        std::vector<Tokens> got;
        // The cap of 20 ends the loop should the scanner never report the end. The longest
        // expected list has 7 tokens, so the cap can't hide a difference.
        for (Tokens t = scanner.yylex(); t != Tokens::EOF_ && got.size() < 20; t = scanner.yylex())
            got.push_back(t);
        EXPECT_EQ(got, c.tokens) << "text: " << c.text;
        EXPECT_EQ(scanner.yylex(), Tokens::EOF_) << "the end repeats";
    }
}

TEST(FormulaParseTest, NumberValuesAreTheNearestDouble) {
    // 400 nines are about 1e400, above the largest double of about 1.8e308, and tiny is 1e-401,
    // far below the smallest subnormal. Both must still scan as numbers, giving infinity and zero.
    const std::string nines(400, '9');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"0.1", 0.1},
        {"12.", 12.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.30000000000000004", 0.30000000000000004},
        {nines, std::numeric_limits<double>::infinity()},
        {tiny, 0.0},
    };
    for (const Case& c : cases) {
        Compiler::Scanner scanner;
        scanner.SetSource(c.text, 0);
        ASSERT_EQ(scanner.yylex(), Tokens::NUMBER) << c.text;
        EXPECT_TRUE(FormulaTesting::SameValue(scanner.yylval.number, c.value)) << c.text;
        // The end coming right after shows that the whole text, the trailing dot of 12. included,
        // went into one number.
        EXPECT_EQ(scanner.yylex(), Tokens::EOF_) << c.text;
    }
}

TEST(FormulaParseTest, OneParserServesParseAfterParse) {
    Compiler::Scanner scanner;
    Compiler::Parser parser(scanner);
    // Refused and accepted texts alternate, so anything a failed parse leaves behind would spoil
    // the next one.
    for (const char* text : {"1+", "x*2", "f()", "y"}) {
        scanner.SetSource(text, 0);
        const bool accepted = parser.Parse();
        EXPECT_EQ(accepted, text[0] == 'x' || text[0] == 'y') << text;
        // After f() the tree of x*2 must be gone: a caller testing equation for null would
        // otherwise take the old formula for the new one.
        EXPECT_EQ(parser.equation != nullptr, accepted) << text;
    }
    EXPECT_EQ(FormulaTesting::Print(parser.equation), "y");
}

// Nesting lives on the parser's heap stack and the program's own stack: no
// depth reaches the machine stack.
TEST(FormulaParseTest, HundredThousandLevelsParseAndEvaluate) {
    // The depth has to be even: the minus signs and the nots then cancel in pairs, leaving x = 2
    // and x>1 = 1. An odd depth would flip both expectations.
    constexpr size_t kDepth = 100000;
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {std::string(kDepth, '(') + "x" + std::string(kDepth, ')'), 2.0},
        {[] {
             // Each level adds x = 2 around a final 1, so the sum is 2 * 100000 + 1 = 200001,
             // which a double holds exactly.
             std::string text;
             for (size_t i = 0; i < kDepth; ++i)
                 text += "(x+";
             return text + "1" + std::string(kDepth, ')');
         }(),
         2.0 * kDepth + 1},
        {std::string(kDepth, '-') + "x", 2.0},
        {[] {
             std::string text;
             for (size_t i = 0; i < kDepth; ++i)
                 text += "!(";
             return text + "x>1" + std::string(kDepth, ')');
         }(),
         1.0},
        {[] {
             std::string text;
             for (size_t i = 0; i < kDepth; ++i)
                 text += "max(x,";
             return text + "1" + std::string(kDepth, ')');
         }(),
         2.0},
    };
    // Declared before the loop because each equation is given its address and must not outlive it.
    SimpleCorvaneEquationContext context{{"x", 2.0}};
    for (const Case& c : cases) {
        auto equation = CorvaneEquation::Create(c.text);
        equation->RegisterCommonFunctions();
        equation->AddGlobalVariableContext(&context);
        // The prefix keeps a failure message from printing hundreds of thousands of characters.
        EXPECT_EQ(equation->Evaluate(), c.value) << c.text.substr(0, 12);
        EXPECT_TRUE(equation->isCompiled());
        EXPECT_FALSE(equation->variableReferences().empty());
        // Parentheses leave no node of their own, so the first case can be the single name x; 1 is
        // the bound that fits all the cases.
        EXPECT_GE(SyntaxTree::TreeDepth(equation->compiledEquation()), 1u);
    }
}

}  // namespace formula_parse_test
