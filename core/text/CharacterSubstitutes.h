#pragma once
// An ordered set of text replacements applied one after another.
//
// Threading: not synchronised; one thread at a time.

#include <cstddef>
#include <string>
#include <vector>

namespace Moorfield::Core {

// A text to find and its replacement. Two pairs are equal when the hash of
// their joined texts is equal, so "ab" -> "c" equals "a" -> "bc".
class CharacterSubstitute {
public:
    CharacterSubstitute(std::string target, std::string substitute);

    const std::string& target() const { return _target; }
    const std::string& substitute() const { return _substitute; }

    size_t GetHashCode() const;
    bool operator==(const CharacterSubstitute& other) const { return GetHashCode() == other.GetHashCode(); }

private:
    std::string _target;
    std::string _substitute;
};

class CharacterSubstitutes {
public:
    int32_t Count() const { return int32_t(_substitutes.size()); }
    // Appends the pair unless a stored pair conflicts with it.
    bool AddSubstitute(const std::string& target, const std::string& substitute);
    // Whether a stored pair has the same target, or is the reverse pair.
    bool ContainsSubstitute(const std::string& target, const std::string& substitute) const;
    // Removes the first equal pair.
    bool RemoveSubstitute(const CharacterSubstitute& pair);
    // Every pair in order replaces every (case-sensitive) occurrence of its
    // target; later pairs see earlier results. Throws std::invalid_argument for
    // a stored empty target.
    std::string Substitute(const std::string& source) const;

    std::vector<CharacterSubstitute>::const_iterator begin() const { return _substitutes.begin(); }
    std::vector<CharacterSubstitute>::const_iterator end() const { return _substitutes.end(); }

private:
    std::vector<CharacterSubstitute> _substitutes;
};

}  // namespace Moorfield::Core
