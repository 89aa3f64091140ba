#pragma once
// A function a formula may call: a fixed number of doubles in, one double out.
// Plain one- and two-argument functions are called directly; anything else goes
// through a std::function over the argument values.
//
// Threading: as safe as the callable it wraps.

#include <cstdint>
#include <functional>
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
}  // namespace CommonFunctions

}  // namespace Moorfield::Frameworks::Corvane
