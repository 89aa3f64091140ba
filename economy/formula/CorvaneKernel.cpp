#include "economy/formula/CorvaneKernel.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "economy/formula/CorvaneFunction.h"
#include "economy/formula/PowerTable.h"
#include "economy/formula/SyntaxTree.h"

namespace Moorfield::Frameworks::Corvane {

namespace {

// A shape is a type: its nodes say how many operands they take, how they
// write their signature, and how they evaluate over their operands (given in
// prefix order). Everything inlines into one function per shape.

struct V {
    static constexpr size_t kOperands = 1;
    static constexpr bool kCalls = false;
    static void Sign(std::string& s) { s += 'v'; }
    static double Eval(const KernelOperand* o) { return *o->address; }
};

struct K {
    static constexpr size_t kOperands = 1;
    static constexpr bool kCalls = false;
    static void Sign(std::string& s) { s += 'k'; }
    static double Eval(const KernelOperand* o) { return o->value; }
};

// SyntaxTree::Power, laid out for a kernel: a NaN operand turns both
// operands into the quiet NaN ahead of the one call to the library, rather
// than skipping the call: the C library's pow(NaN, 0) and pow(1, NaN) are 1
// where Power's are NaN, but its power of two NaNs is NaN. So the rare side
// only sets two registers, and the common side is the test and the call, with
// the rest of the formula after it as compiled code has it; a separate return
// for NaN makes the compiler merge the two results and costs a power-bound
// formula a few per cent.
inline double KernelPower(double base, double exponent) {
    if (__builtin_isunordered(base, exponent)) [[unlikely]] {
        base = std::numeric_limits<double>::quiet_NaN();
        exponent = base;
    }
    return std::pow(base, exponent);
}

template <char Symbol>
double Apply(double l, double r) {
    if constexpr (Symbol == '+')
        return l + r;
    else if constexpr (Symbol == '-')
        return l - r;
    else if constexpr (Symbol == '*')
        return l * r;
    else if constexpr (Symbol == '/')
        return l / r;
    else if constexpr (Symbol == '^')
        return KernelPower(l, r);
    else if constexpr (Symbol == '<')
        return l < r ? 1.0 : 0.0;
    else if constexpr (Symbol == 'l')
        return l <= r ? 1.0 : 0.0;
    else if constexpr (Symbol == '=')
        return l == r ? 1.0 : 0.0;
    else if constexpr (Symbol == '!')
        return l != r ? 1.0 : 0.0;
    else if constexpr (Symbol == 'g')
        return l >= r ? 1.0 : 0.0;
    else if constexpr (Symbol == '>')
        return l > r ? 1.0 : 0.0;
    // The right side of && and || already is 0 or 1 (the compiler sees to it).
    else if constexpr (Symbol == '&')
        return l == 0.0 ? 0.0 : r;
    else if constexpr (Symbol == '|')
        return l != 0.0 ? 1.0 : r;
    else if constexpr (Symbol == 'm')
        return CommonFunctions::InPlace::Min(l, r);
    else if constexpr (Symbol == 'M')
        return CommonFunctions::InPlace::Max(l, r);
    else
        static_assert(Symbol == '+', "not a binary node");
}

template <char Symbol>
double Apply(double x) {
    if constexpr (Symbol == 'n')
        return -x;
    else if constexpr (Symbol == '~')
        return x == 0.0 ? 1.0 : 0.0;
    else if constexpr (Symbol == 'b')
        return x != 0.0 ? 1.0 : 0.0;
    else if constexpr (Symbol == 'f')
        return CommonFunctions::InPlace::Floor(x);
    else if constexpr (Symbol == 'c')
        return CommonFunctions::InPlace::Ceil(x);
    else if constexpr (Symbol == 'L')
        return CommonFunctions::InPlace::Log(x);
    else
        static_assert(Symbol == 'n', "not a unary node");
}

template <char Symbol, class L, class R>
struct Binary {
    static constexpr size_t kOperands = L::kOperands + R::kOperands;
    static constexpr bool kCalls = L::kCalls || R::kCalls || Symbol == '^';
    static void Sign(std::string& s) {
        s += Symbol;
        L::Sign(s);
        R::Sign(s);
    }
    static double Eval(const KernelOperand* o) {
        // Nothing here has effects, so the order is free: the side that calls
        // the library goes last, and the other side's work overlaps the call.
        if constexpr (L::kCalls && !R::kCalls) {
            const double r = R::Eval(o + L::kOperands);
            const double l = L::Eval(o);
            return Apply<Symbol>(l, r);
        } else {
            const double l = L::Eval(o);
            const double r = R::Eval(o + L::kOperands);
            return Apply<Symbol>(l, r);
        }
    }
};

template <char Symbol, class X>
struct Unary {
    static constexpr size_t kOperands = X::kOperands;
    static constexpr bool kCalls = X::kCalls || Symbol == 'L';
    static void Sign(std::string& s) {
        s += Symbol;
        X::Sign(s);
    }
    static double Eval(const KernelOperand* o) { return Apply<Symbol>(X::Eval(o)); }
};

// A constant base to the power of X: its operand (first) holds the table and
// the base.
template <class X>
struct TablePower {
    static constexpr size_t kOperands = 1 + X::kOperands;
    static constexpr bool kCalls = true;  // when the table does not hold the exponent
    static void Sign(std::string& s) {
        s += 'p';
        X::Sign(s);
    }
    static double Eval(const KernelOperand* o) {
        const double exponent = X::Eval(o + 1);
        size_t index;
        if (PowerTable::Holds(exponent, index)) [[likely]] {
            ++o->counts[0];
            return o->address[index];
        }
        ++o->counts[1];
        return SyntaxTree::Power(o->value, exponent);
    }
};

template <class L, class R>
using Add = Binary<'+', L, R>;
template <class L, class R>
using Sub = Binary<'-', L, R>;
template <class L, class R>
using Mul = Binary<'*', L, R>;
template <class L, class R>
using Div = Binary<'/', L, R>;
template <class L, class R>
using Pow = Binary<'^', L, R>;
template <class L, class R>
using Less = Binary<'<', L, R>;
template <class L, class R>
using Equal = Binary<'=', L, R>;
template <class L, class R>
using NotEqual = Binary<'!', L, R>;
template <class L, class R>
using GreaterEqual = Binary<'g', L, R>;
template <class L, class R>
using Greater = Binary<'>', L, R>;
template <class L, class R>
using And = Binary<'&', L, R>;
template <class L, class R>
using Or = Binary<'|', L, R>;
template <class L, class R>
using Min = Binary<'m', L, R>;
template <class L, class R>
using Max = Binary<'M', L, R>;
template <class X>
using Floor = Unary<'f', X>;
template <class X>
using Ceil = Unary<'c', X>;
template <class X>
using Log = Unary<'L', X>;
template <class X>
using KPow = TablePower<X>;

struct Entry {
    std::string signature;
    Kernel kernel;
};

template <class Shape>
double Run(const KernelOperand* operands) {
    return Shape::Eval(operands);
}

template <class... Shapes>
std::array<Entry, sizeof...(Shapes)> Entries() {
    static_assert(((Shapes::kOperands <= kMaxKernelOperands) && ...));
    const auto entry = []<class Shape>(Shape*) {
        Entry e{std::string(), &Run<Shape>};
        Shape::Sign(e.signature);
        return e;
    };
    return {entry(static_cast<Shapes*>(nullptr))...};
}

// The shapes of the game's balance formulas: costs that grow by a power of a
// level, payouts and rates of several names, timers, affordability and unlock
// conditions, and their usual neighbours (a constant in place of a name, a
// level offset, a floor or cap around the whole).
const auto& Shapes() {
    static const auto entries = Entries<
        // Costs: base * growth ^ level and kin.
        Pow<V, V>, Pow<V, Sub<V, K>>, Mul<V, Pow<V, V>>, Mul<K, Pow<V, V>>, Mul<V, Pow<V, Sub<V, K>>>,
        Mul<Mul<V, Pow<V, V>>, V>, Mul<Mul<V, Pow<V, Sub<V, K>>>, V>,
        Mul<Mul<V, Pow<V, V>>, Sub<K, Mul<K, V>>>, Mul<Mul<V, Pow<V, V>>, Sub<K, Mul<V, K>>>,
        Floor<Mul<V, Pow<V, V>>>, Ceil<Mul<V, Pow<V, V>>>, Div<Mul<V, Sub<Pow<V, V>, K>>, Sub<V, K>>,
        // Costs with a constant growth (the power from its table).
        KPow<V>, Mul<V, KPow<V>>, Mul<V, KPow<Sub<V, K>>>, Mul<Mul<V, KPow<V>>, V>, Floor<Mul<V, KPow<V>>>,
        Ceil<Mul<V, KPow<V>>>, Floor<Mul<K, KPow<V>>>, Div<Mul<V, Sub<KPow<V>, K>>, K>,
        Mul<V, KPow<Floor<Div<V, K>>>>, Mul<Mul<V, KPow<V>>, Sub<K, Mul<K, V>>>, Max<K, Mul<V, KPow<V>>>,
        // Payouts and rates.
        Mul<V, V>, Mul<Mul<V, V>, V>, Mul<Mul<Mul<V, V>, V>, V>, Mul<Mul<Mul<V, V>, V>, Add<K, V>>,
        Mul<Mul<V, V>, Add<K, V>>, Div<Mul<Mul<Mul<V, V>, V>, Add<K, Mul<V, K>>>, V>,
        Mul<Mul<Add<V, Mul<V, K>>, V>, V>, Mul<Add<V, Mul<V, K>>, V>, Div<Mul<Mul<V, V>, V>, Max<V, K>>,
        Div<Mul<V, V>, Max<V, K>>, Sub<Add<Mul<V, V>, Mul<V, V>>, Div<V, K>>, Add<Mul<V, V>, Mul<V, V>>,
        Mul<Log<Add<V, K>>, K>,
        // Timers and ratios.
        Ceil<Div<V, Add<K, Mul<V, K>>>>, Floor<Div<V, Add<K, Mul<V, K>>>>, Div<V, Add<K, Mul<V, K>>>,
        Min<Div<V, V>, K>, Floor<Div<V, V>>, Div<V, V>,
        // Conditions.
        GreaterEqual<V, V>, GreaterEqual<V, K>, Greater<V, K>, GreaterEqual<V, Mul<V, KPow<V>>>,
        And<GreaterEqual<V, K>, Greater<V, K>>, And<Equal<V, K>, NotEqual<V, K>>,
        And<Or<GreaterEqual<V, K>, Greater<V, K>>, GreaterEqual<V, V>>,
        Or<And<Greater<V, K>, Less<V, K>>, And<GreaterEqual<V, K>, Greater<V, K>>>,
        And<GreaterEqual<V, K>, GreaterEqual<V, V>>>();
    return entries;
}

}  // namespace

Kernel FindKernel(std::string_view signature) {
    for (const Entry& entry : Shapes()) {
        if (entry.signature == signature)
            return entry.kernel;
    }
    return nullptr;
}

}  // namespace Moorfield::Frameworks::Corvane
