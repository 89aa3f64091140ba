#pragma once
// Checks on the format of a bonus-currency text: PATTERN (matched by hand, as
// a regular expression would) is one or more
// adjacent numbered placeholders ("{0}", "{0}{1}").
//
// Threading: any thread.

#include <cstddef>
#include <string>

namespace Moorfield::Services::ExternalPayment::Extensions {

class StringExtensions {
public:
    static constexpr const char* PATTERN = R"((\{\d+\})+)";
    // Whether PATTERN matches somewhere in the text.
    static bool IsValidFormat(const std::string& format);
    // How often PATTERN matches; adjacent placeholders are one match.
    static size_t FormatReplacementCount(const std::string& format);
};

}  // namespace Moorfield::Services::ExternalPayment::Extensions
