#pragma once
// The upgrade dialog of one owned character, as other dialogs open it
// (lookup key "UpgradeCardDialog"): they fill it with the character once it
// exists. The character screens implement it.
//
// Threading: main thread.

#include <memory>

class ICharacter;

class CharacterUpgradeSetup {
public:
    static constexpr const char* kLookupKey = "UpgradeCardDialog";

    virtual ~CharacterUpgradeSetup() = default;

    virtual void SetupDialog(std::shared_ptr<ICharacter> character) = 0;
};
