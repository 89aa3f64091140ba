#pragma once
// The dialog that offers a character's upgrade for a business the current
// season does not run (lookup key "OffSeasonUpgradeDialog"), as the map's
// character reveal fills it. It closes through DialogBase, whose onClosed the
// map waits for.
//
// Threading: main thread.

#include <memory>

class ICharacter;

class OffSeasonUpgradeDialog {
public:
    virtual ~OffSeasonUpgradeDialog() = default;

    virtual void Setup(std::shared_ptr<ICharacter> character) = 0;
};
