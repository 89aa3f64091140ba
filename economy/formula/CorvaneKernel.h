#pragma once
// Whole-formula kernels: the common shapes of balance formulas ("base * growth
// ^ level", "min(cash / cost, 100)", "level >= 10 && owned > 0", ...) written
// once as straight-line C++ over their operands, so that a formula of one of
// these shapes evaluates with no interpreter at all: one call, its operands
// read where they live.
//
// A shape is named by its signature, the formula's tree in prefix order with
// one character per node:
//   v a name, read by address      k a constant
//   + - * / ^                      the arithmetic operators (^ SyntaxTree::Power)
//   p                              a power of a constant base, through its table
//   < l = ! g >                    <, <=, ==, !=, >=, >
//   & |                            && and || (results 0 or 1)
//   n ~ b                          minus, logical not, "is not 0"
//   f c L m M                      floor, ceil, log, min, max (the built-ins)
// Operands come in the same prefix order: the address of each name, the value
// of each constant, the table and base of each power of a constant base.
//
// A kernel computes exactly what the interpreter computes, operation for
// operation, so the bits are the same. It reads names only by address and
// calls nothing out, so it raises nothing and changes no registration; the
// program (CorvaneProgram.h) uses one only while every name it reads has an
// address and every function it calls holds the built-in.
//
// Threading: any thread; kernels keep no state.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Moorfield::Frameworks::Corvane {

struct KernelOperand {
    const double* address = nullptr;  // a name's value, or a power's table
    double value = 0;                 // a constant, or a power's base
    // A power's count of exponents read from its table ([0]) and computed ([1]).
    uint64_t* counts = nullptr;
};

using Kernel = double (*)(const KernelOperand* operands);

// The kernel of that signature, or null when the shape has none.
Kernel FindKernel(std::string_view signature);

// The most operands a kernel takes.
constexpr size_t kMaxKernelOperands = 8;

}  // namespace Moorfield::Frameworks::Corvane
