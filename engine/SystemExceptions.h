#pragma once
// The standard error kinds of the platform the game was written for, named as
// the game's code names them; the engine and the game raise them alike. Each
// carries only its message.
//
// Threading: any thread.

#include <stdexcept>
#include <string>

namespace Engine {

class ArgumentException : public std::invalid_argument {
public:
    using invalid_argument::invalid_argument;
};
class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};
class KeyNotFoundException : public std::out_of_range {
public:
    using out_of_range::out_of_range;
};
class IndexOutOfRangeException : public std::out_of_range {
public:
    using out_of_range::out_of_range;
};
class InvalidOperationException : public std::logic_error {
public:
    using logic_error::logic_error;
};
class InvalidCastException : public std::logic_error {
public:
    using logic_error::logic_error;
};
class NotImplementedException : public std::logic_error {
public:
    using logic_error::logic_error;
};
class NullReferenceException : public std::logic_error {
public:
    using logic_error::logic_error;
};
class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};
class FileNotFoundException : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};
class IOException : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

inline constexpr const char* kNullReferenceMessage = "Object reference not set to an instance of an object.";

}  // namespace Engine
