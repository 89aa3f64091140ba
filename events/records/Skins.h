#pragma once
// The skins of design data: what a character, costume, business or season looks
// like. Permanent data assets are their own skins; a time-limited event maps
// its data assets to skins of its own. Only the kinds matter to the game data;
// the event subsystem fills in what a skin shows.
//
// Threading: main thread only.

#include <string>

#include "events/records/IBusinessSkin.h"

class ICharacterSkin {
public:
    virtual ~ICharacterSkin() = default;
};

class ICostumeSkin {
public:
    virtual ~ICostumeSkin() = default;
    // The texts the costume shows while this skin stands for it.
    virtual std::string displayName() const { return {}; }
    virtual std::string description() const { return {}; }
};

class ISeasonSkin {
public:
    virtual ~ISeasonSkin() = default;
};
