#pragma once
// Small types the design data uses.

#include <string>
#include <utility>

// A text set once (at construction or from stored design data) and only read afterwards.
class ImmutableString {
public:
    ImmutableString() = default;
    explicit ImmutableString(std::string value) : _value(std::move(value)) {}

    const std::string& value() const { return _value; }
    operator const std::string&() const { return _value; }

private:
    std::string _value;
};

// Pairs a presentation object (the skin) with its balance data.
template <class TSkin, class TData>
class GenericMapping {
public:
    GenericMapping() = default;
    GenericMapping(TSkin skin, TData balance) : skin(std::move(skin)), balance(std::move(balance)) {}
    virtual ~GenericMapping() = default;

    TSkin skin{};
    TData balance{};
};
