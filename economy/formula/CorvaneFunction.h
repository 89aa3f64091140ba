#pragma once
// A function a formula may call: a fixed number of doubles in, one double out.
// Plain one- and two-argument functions are called directly; anything else goes
// through a std::function over the argument values.
//
// Threading: as safe as the callable it wraps.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

namespace Moorfield::Frameworks::Corvane {

class CorvaneFunction {
public:
    using Unary = double (*)(double);
    using Binary = double (*)(double, double);
    using General = std::function<double(std::span<const double>)>;

    CorvaneFunction(Unary function) : parameterCount_(1), unary_(function) {}
    CorvaneFunction(Binary function) : parameterCount_(2), binary_(function) {}
    CorvaneFunction(int32_t parameterCount, General function)
        : parameterCount_(parameterCount), general_(std::move(function)) {}

    int32_t parameterCount() const { return parameterCount_; }
    // The plain function this wraps, null when it is not a plain one of that
    // many arguments. The interpreter runs the built-in ones in place.
    Unary unary() const { return unary_; }
    Binary binary() const { return binary_; }
    // TargetParameterCountException when the number of values differs from the
    // parameter count.
    double Invoke(std::span<const double> values) const {
        if (static_cast<int64_t>(values.size()) != parameterCount_)
            ThrowParameterCount();
        if (unary_)
            return unary_(values[0]);
        if (binary_)
            return binary_(values[0], values[1]);
        return general_(values);
    }
    // The same for one and for two values, without building a list when the
    // function is a plain one of that many arguments.
    double Invoke(double value) const {
        if (unary_)
            return unary_(value);
        if (parameterCount_ != 1)
            ThrowParameterCount();
        const double values[] = {value};
        return general_(values);
    }
    double Invoke(double first, double second) const {
        if (binary_)
            return binary_(first, second);
        if (parameterCount_ != 2)
            ThrowParameterCount();
        const double values[] = {first, second};
        return general_(values);
    }

private:
    [[noreturn]] static void ThrowParameterCount();

    int32_t parameterCount_;
    Unary unary_ = nullptr;
    Binary binary_ = nullptr;
    General general_;
};

// The built-in functions: floor, ceil, min, max (NaN when either argument is
// NaN) and log (natural; log 0 is minus infinity, of a negative number NaN).
namespace CommonFunctions {
double Floor(double value);
double Ceil(double value);
double Min(double a, double b);
double Max(double a, double b);
double Log(double value);

// Their bodies, which the functions above and the interpreter's own
// instructions for them share, so that both give the same bits.
namespace InPlace {

// Rounding is one instruction with SSE4.1 (on every desktop the balance
// simulator runs on) and the library's function without it (a plain SSE2
// build for any x86-64 cannot assume it); the processor's feature bit, read
// by the run time before any constructor, picks one. Both give the exact
// floor and ceiling, signed zeros, infinities and NaNs as they came.
#if defined(__x86_64__) && defined(__linux__) && !defined(__ANDROID__) && \
    (defined(__GNUC__) || defined(__clang__))
#define CORVANE_ROUNDING_ASM 1
#endif
// Whether the processor has the rounding instruction; FloorByInstruction and
// CeilByInstruction may be used only then (elsewhere they are the library's).
inline bool HasRoundingInstruction() {
#if defined(CORVANE_ROUNDING_ASM)
    return __builtin_cpu_supports("sse4.1");
#else
    return false;
#endif
}
inline double FloorByInstruction(double value) {
#if defined(CORVANE_ROUNDING_ASM)
    double rounded;
    // 9: toward minus infinity, inexact not signalled.
    __asm__("roundsd $9, %1, %0" : "=x"(rounded) : "x"(value));
    return rounded;
#else
    return std::floor(value);
#endif
}
inline double CeilByInstruction(double value) {
#if defined(CORVANE_ROUNDING_ASM)
    double rounded;
    // 10: toward plus infinity, inexact not signalled.
    __asm__("roundsd $10, %1, %0" : "=x"(rounded) : "x"(value));
    return rounded;
#else
    return std::ceil(value);
#endif
}
inline double Floor(double value) {
    if (__builtin_expect(HasRoundingInstruction(), 1))
        return FloorByInstruction(value);
    return std::floor(value);
}
inline double Ceil(double value) {
    if (__builtin_expect(HasRoundingInstruction(), 1))
        return CeilByInstruction(value);
    return std::ceil(value);
}

// NaN wins over any number, and +0 counts as larger than -0.
inline double Min(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<double>::quiet_NaN();
    if (a < b)
        return a;
    if (b < a)
        return b;
    return std::signbit(a) ? a : b;
}
inline double Max(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<double>::quiet_NaN();
    if (a > b)
        return a;
    if (b > a)
        return b;
    return std::signbit(a) ? b : a;
}

inline double Log(double value) {
    return std::log(value);
}

}  // namespace InPlace
}  // namespace CommonFunctions

}  // namespace Moorfield::Frameworks::Corvane
