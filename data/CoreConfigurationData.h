#pragma once
// The core configuration asset of the game data. So far it carries the
// denominations: the names of the powers of 1000 that big numbers are shortened
// by (entry 0 is units, 1 thousands, 2 millions, ...), each in a short and a
// long localizable form.
//
// Threading: main thread.

#include <cstdint>
#include <string>
#include <vector>

// In data/Denomination.h: this header stays free of the core library, so the
// core library's number formatting can read the configuration.
struct Denomination;

class CoreConfigurationData {
public:
    CoreConfigurationData();
    ~CoreConfigurationData();
    CoreConfigurationData(const CoreConfigurationData&);
    CoreConfigurationData& operator=(const CoreConfigurationData&);

    std::vector<Denomination> denominations;

    // Seconds a pause may last before the game treats the return as a long absence.
    float maxGamePauseTime = 0;
    // The support desk's address; the support page adds the device and player.
    std::string zenDeskRootUrl;
    // The terms-of-service version the player must have accepted.
    int32_t tosVersion = 0;
    // Seconds the device clock may differ from the server's before a timed action is refused.
    float maxServerTimeDifferenceSeconds = 0;

    // The localized short or long name of entry `index`; "??" at or past the end
    // of the list. A negative index throws Engine::ArgumentOutOfRangeException.
    std::string GetDenomination(int32_t index, bool shortForm) const;
};
