#include "economy/formula/CorvaneFunction.h"

#include <cmath>
#include <limits>

#include "economy/formula/CorvaneExceptions.h"

namespace Moorfield::Frameworks::Corvane {

void CorvaneFunction::ThrowParameterCount() {
    throw TargetParameterCountException();
}

namespace CommonFunctions {

double Floor(double value) {
    return std::floor(value);
}
double Ceil(double value) {
    return std::ceil(value);
}

// NaN wins over any number, and +0 counts as larger than -0.
double Min(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<double>::quiet_NaN();
    if (a < b)
        return a;
    if (b < a)
        return b;
    return std::signbit(a) ? a : b;
}

double Max(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<double>::quiet_NaN();
    if (a > b)
        return a;
    if (b > a)
        return b;
    return std::signbit(a) ? b : a;
}

double Log(double value) {
    return std::log(value);
}

}  // namespace CommonFunctions
}  // namespace Moorfield::Frameworks::Corvane
