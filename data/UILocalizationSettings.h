#pragma once
// The game's interface texts, as the other subsystems read them: the design
// data's UI text settings, each text already in the player's language. The
// game-data subsystem loads and localises them; this is the part the app shell
// reads.
//
// Threading: main thread.

#include <string>
#include <vector>

class UILocalizationSettings {
public:
    virtual ~UILocalizationSettings() = default;

    std::string error;
    std::string clockOutOfSync;
    std::string cannotContactServer;
    std::string okButton;
    std::string reloadGame;
    std::string reloadGameTitle;
    std::string massRebootForcedMessage;
    std::string reloadButton;
    // The loading tips the preloader rotates.
    std::vector<std::string> tips;
};
