#include "economy/formula/CorvaneFunction.h"

#include <cmath>
#include <limits>

#include "economy/formula/CorvaneExceptions.h"

namespace Moorfield::Frameworks::Corvane {

void CorvaneFunction::ThrowParameterCount() {
    throw TargetParameterCountException();
}

namespace CommonFunctions {

// Rounding is one instruction with SSE4.1 (on every desktop the balance
// simulator runs on) and a longer sequence of plain SSE2 without it, which is
// all a build for any x86-64 may assume; the loader picks one. Both give the
// exact floor and ceiling. Not under ThreadSanitizer: the loader runs the
// picking function before the sanitizer's run time is up, and the sanitizer
// instruments that function like any other, so the program dies as it loads.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CORVANE_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define CORVANE_UNDER_TSAN 1
#endif
#if defined(__x86_64__) && defined(__linux__) && !defined(__ANDROID__) && !defined(CORVANE_UNDER_TSAN)
#define CORVANE_ROUNDING_CLONES __attribute__((target_clones("sse4.1", "default")))
#else
#define CORVANE_ROUNDING_CLONES
#endif

CORVANE_ROUNDING_CLONES double Floor(double value) {
    return std::floor(value);
}
CORVANE_ROUNDING_CLONES double Ceil(double value) {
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
