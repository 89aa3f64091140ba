#pragma once
// IDenominations: the names of the powers of 1000 that big numbers are
// shortened by (a letter and a word each), as the number formatting reads them.
// The design data's configuration carries them and the data load hands it to
// FormattingUtilities; the formatting keeps no names of its own.
//
// Threading: main thread.

#include <cstdint>
#include <string>

class IDenominations {
public:
    virtual ~IDenominations() = default;

    // The localized short or long name of power `index` (0: none, 1: thousands,
    // ...); "??" for an index the list does not reach.
    virtual std::string GetDenomination(int32_t index, bool shortForm) const = 0;
};
