/*
 * Keeps an ordered list of find-and-replace pairs and runs a text through them, so the order of
 * adding is part of the result: with "a" -> "b" and then "b" -> "c", "a" ends as "c". Pairs enter
 * the list only through the conflict check, which keeps targets unique.
 */
#include "core/text/CharacterSubstitutes.h"

#include <functional>
#include <stdexcept>

namespace Moorfield::Core {

CharacterSubstitute::CharacterSubstitute(std::string target, std::string substitute)
    : _target(std::move(target)), _substitute(std::move(substitute)) {}

size_t CharacterSubstitute::GetHashCode() const {
    return std::hash<std::string>()(_target + _substitute);
}

bool CharacterSubstitutes::ContainsSubstitute(const std::string& target,
                                              const std::string& substitute) const {
    for (const CharacterSubstitute& pair : _substitutes) {
        if (pair.target() == target)
            return true;
        // With "a" -> "b" stored, "b" -> "a" is refused because it would undo the first pair,
        // while "b" -> "c" is accepted.
        if (pair.substitute() == target && pair.target() == substitute)
            return true;
    }
    return false;
}

bool CharacterSubstitutes::AddSubstitute(const std::string& target, const std::string& substitute) {
    if (ContainsSubstitute(target, substitute))
        return false;
    _substitutes.emplace_back(target, substitute);
    return true;
}

bool CharacterSubstitutes::RemoveSubstitute(const CharacterSubstitute& pair) {
    for (auto it = _substitutes.begin(); it != _substitutes.end(); ++it) {
        if (*it == pair) {
            // The erase invalidates the iterator, so the loop must end here.
            _substitutes.erase(it);
            return true;
        }
    }
    return false;
}

std::string CharacterSubstitutes::Substitute(const std::string& source) const {
    std::string text = source;
    for (const CharacterSubstitute& pair : _substitutes) {
        // An empty target would match at the same place forever, because the search advances by
        // the target's length.
        if (pair.target().empty())
            throw std::invalid_argument("String cannot be of zero length. (Parameter 'oldValue')");
        std::string out;
        size_t from = 0;
        for (size_t at = text.find(pair.target()); at != std::string::npos;
             at = text.find(pair.target(), from)) {
            out.append(text, from, at - from);
            out += pair.substitute();
            // Searching goes on behind the match in the old text, so "a" -> "aa" does not feed on
            // its own output.
            from = at + pair.target().size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace Moorfield::Core
