#pragma once
// The skins of design data: what a character, costume, business or season looks
// like. Permanent data assets are their own skins; a time-limited event maps
// its data assets to skins of its own. Only the kinds matter to the game data;
// the event subsystem fills in what a skin shows.
//
// Threading: main thread only.

#include <string>

#include "core/text/LocalizableString.h"

#include "data/records/IBusinessSkin.h"

class ICharacterSkin {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    virtual ~ICharacterSkin() = default;
    // The names the character shows while this skin stands for it; null keeps
    // the character's own (a character is its own skin and has none here).
    virtual const LocalizableString* skinDisplayName() const { return nullptr; }
    virtual const LocalizableString* skinShortDisplayName() const { return nullptr; }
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
