// The grammar of Corvane formulas. The build turns it into the parser's tables
// (bison, LALR(1)); the tables resolve the grammar's ambiguities through the
// precedence declarations below, tightest last:
//   "&&" "||"  one level, left-associative (p || q && r is (p || q) && r)
//   "!"        covers the whole comparison after it (!x>1 is !(x>1))
//   "+" "-"    left-associative
//   "*" "/"    left-associative
//   unary "-"  tighter than "*", looser than "^" (-2^2 is -(2^2), -a*b is (-a)*b)
//   "^"        right-associative (2^3^2 is 2^(3^2))
// Comparisons need no declaration: both sides are arithmetic and a comparison
// is not, so a<b<c has no parse at all.
//
// The automaton keeps its own stack on the heap, so nesting depth costs memory,
// never machine stack.

%require "3.8"
%language "c++"
%skeleton "lalr1.cc"
%define api.namespace {Moorfield::Frameworks::Corvane::Compiler}
%define api.parser.class {Grammar}
%define api.value.type variant
%define api.token.constructor
%define api.token.raw
%expect 0

%code requires {
#include <string>
#include <vector>

#include "economy/formula/SyntaxTree.h"

namespace Moorfield::Frameworks::Corvane::Compiler {
class Scanner;
// Where a parse puts its nodes and, on success, the formula's top node.
struct ParseTarget {
    SyntaxTree::ExpressionTree* tree = nullptr;
    const SyntaxTree::Expression* equation = nullptr;
};
}
}

%param {Scanner& scanner}
%parse-param {ParseTarget& target}

%code {
#include <algorithm>

#include "economy/formula/Scanner.h"

namespace Moorfield::Frameworks::Corvane::Compiler {
Grammar::symbol_type yylex(Scanner& scanner);
}
using namespace Moorfield::Frameworks::Corvane::SyntaxTree;
}

%token <double> NUMBER 4
%token <std::string> IDENTIFIER 5
%token DOT 6 DOLLAR 7 AND 8 OR 9 NOT 10
%token LESS_THAN 11 LESS_THAN_EQUAL 12 GREATER_THAN 13 GREATER_THAN_EQUAL 14 EQUAL 15 NOT_EQUAL 16
%token PLUS 17 MINUS 18 TIMES 19 DIVIDE 20 POWER 21 LPAREN 22 RPAREN 23 COMMA 24 NEG 25

%type <const SyntaxTree::Expression*> expression arithmetic_expression boolean_expression comparison_expression
// Built last argument first (so a long list costs linear time), turned round
// when the call is reduced.
%type <std::vector<const SyntaxTree::Expression*>> param_list

%left AND OR
%precedence NOT
%left PLUS MINUS
%left TIMES DIVIDE
%precedence NEG
%right POWER

%%

equation
    : expression                                        { target.equation = $1; }
    ;

expression
    : arithmetic_expression                             { $$ = $1; }
    | boolean_expression                                { $$ = $1; }
    ;

arithmetic_expression
    : NUMBER                                            { $$ = Constant::Create(*target.tree, $1); }
    | IDENTIFIER LPAREN param_list RPAREN               { std::reverse($3.begin(), $3.end());
                                                          $$ = FunctionCall::Create(*target.tree, std::move($1), std::move($3)); }
    | DOLLAR IDENTIFIER DOT IDENTIFIER                  { $$ = ObjectReference::Create(*target.tree, std::move($2), std::move($4)); }
    | IDENTIFIER                                        { $$ = VariableReference::Create(*target.tree, std::move($1)); }
    | LPAREN arithmetic_expression RPAREN               { $$ = $2; }
    | MINUS arithmetic_expression %prec NEG             { $$ = Negative::Create(*target.tree, $2); }
    | arithmetic_expression PLUS arithmetic_expression   { $$ = ArithmeticExpression::Create(*target.tree, $1, ArithmeticOperator::Add, $3); }
    | arithmetic_expression MINUS arithmetic_expression  { $$ = ArithmeticExpression::Create(*target.tree, $1, ArithmeticOperator::Subtract, $3); }
    | arithmetic_expression TIMES arithmetic_expression  { $$ = ArithmeticExpression::Create(*target.tree, $1, ArithmeticOperator::Multiply, $3); }
    | arithmetic_expression DIVIDE arithmetic_expression { $$ = ArithmeticExpression::Create(*target.tree, $1, ArithmeticOperator::Divide, $3); }
    | arithmetic_expression POWER arithmetic_expression  { $$ = ArithmeticExpression::Create(*target.tree, $1, ArithmeticOperator::Power, $3); }
    ;

param_list
    : expression COMMA param_list                       { $$ = std::move($3); $$.push_back($1); }
    | expression                                        { $$.push_back($1); }
    ;

boolean_expression
    : LPAREN boolean_expression RPAREN                  { $$ = $2; }
    | NOT boolean_expression                            { $$ = Negate::Create(*target.tree, $2); }
    | boolean_expression AND boolean_expression         { $$ = BooleanExpression::Create(*target.tree, $1, BooleanOperator::And, $3); }
    | boolean_expression OR boolean_expression          { $$ = BooleanExpression::Create(*target.tree, $1, BooleanOperator::Or, $3); }
    | comparison_expression                             { $$ = $1; }
    ;

comparison_expression
    : arithmetic_expression LESS_THAN arithmetic_expression          { $$ = ComparisonExpression::Create(*target.tree, $1, ComparisonOperator::LessThan, $3); }
    | arithmetic_expression LESS_THAN_EQUAL arithmetic_expression    { $$ = ComparisonExpression::Create(*target.tree, $1, ComparisonOperator::LessThanOrEqual, $3); }
    | arithmetic_expression EQUAL arithmetic_expression              { $$ = ComparisonExpression::Create(*target.tree, $1, ComparisonOperator::Equal, $3); }
    | arithmetic_expression NOT_EQUAL arithmetic_expression          { $$ = ComparisonExpression::Create(*target.tree, $1, ComparisonOperator::NotEqual, $3); }
    | arithmetic_expression GREATER_THAN_EQUAL arithmetic_expression { $$ = ComparisonExpression::Create(*target.tree, $1, ComparisonOperator::GreaterThanOrEqual, $3); }
    | arithmetic_expression GREATER_THAN arithmetic_expression       { $$ = ComparisonExpression::Create(*target.tree, $1, ComparisonOperator::GreaterThan, $3); }
    ;

%%

namespace Moorfield::Frameworks::Corvane::Compiler {

void Grammar::error(const std::string& message) { scanner.yyerror(message); }

Grammar::symbol_type yylex(Scanner& scanner) {
    switch (scanner.yylex()) {
        case Tokens::NUMBER: return Grammar::make_NUMBER(scanner.yylval.number);
        case Tokens::IDENTIFIER: return Grammar::make_IDENTIFIER(std::move(scanner.yylval.text));
        case Tokens::DOT: return Grammar::make_DOT();
        case Tokens::DOLLAR: return Grammar::make_DOLLAR();
        case Tokens::AND: return Grammar::make_AND();
        case Tokens::OR: return Grammar::make_OR();
        case Tokens::NOT: return Grammar::make_NOT();
        case Tokens::LESS_THAN: return Grammar::make_LESS_THAN();
        case Tokens::LESS_THAN_EQUAL: return Grammar::make_LESS_THAN_EQUAL();
        case Tokens::GREATER_THAN: return Grammar::make_GREATER_THAN();
        case Tokens::GREATER_THAN_EQUAL: return Grammar::make_GREATER_THAN_EQUAL();
        case Tokens::EQUAL: return Grammar::make_EQUAL();
        case Tokens::NOT_EQUAL: return Grammar::make_NOT_EQUAL();
        case Tokens::PLUS: return Grammar::make_PLUS();
        case Tokens::MINUS: return Grammar::make_MINUS();
        case Tokens::TIMES: return Grammar::make_TIMES();
        case Tokens::DIVIDE: return Grammar::make_DIVIDE();
        case Tokens::POWER: return Grammar::make_POWER();
        case Tokens::LPAREN: return Grammar::make_LPAREN();
        case Tokens::RPAREN: return Grammar::make_RPAREN();
        case Tokens::COMMA: return Grammar::make_COMMA();
        case Tokens::error:
        case Tokens::NEG:
        case Tokens::EOF_: break;
    }
    return Grammar::make_YYEOF();
}

}  // namespace Moorfield::Frameworks::Corvane::Compiler
