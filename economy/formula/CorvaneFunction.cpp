/*
 * Gives the inline bodies plain functions whose addresses fit CorvaneFunction's Unary and Binary
 * pointers, and holds the throw its Invoke overloads share.
 */
#include "economy/formula/CorvaneFunction.h"

#include "economy/formula/CorvaneExceptions.h"

namespace Moorfield::Frameworks::Corvane {

// Defined here so that the header need not include the exception types.
void CorvaneFunction::ThrowParameterCount() {
    throw TargetParameterCountException();
}

namespace CommonFunctions {

double Floor(double value) {
    return InPlace::Floor(value);
}
double Ceil(double value) {
    return InPlace::Ceil(value);
}
double Min(double a, double b) {
    return InPlace::Min(a, b);
}
double Max(double a, double b) {
    return InPlace::Max(a, b);
}
double Log(double value) {
    return InPlace::Log(value);
}

}  // namespace CommonFunctions
}  // namespace Moorfield::Frameworks::Corvane
