#pragma once
// The game data's UI text settings as the screens reach them: the loaded asset
// and the settings dialog's version labels filled in with the build's facts
// (the application version, the stage server, the online asset version).
//
// Threading: main thread.

#include <optional>
#include <string>

class UILocalizationSettings;

class MainUILocalization {
public:
    // The loaded asset of the game data (DataManager's); re-read once the
    // cached one is destroyed. Null while none is loaded.
    static const UILocalizationSettings* settings();

    // The labels of the loaded asset. The client label never throws (the bare
    // version instead); the asset label shows "LOCAL" without an online
    // "Remote" source and falls back to `startupAssetVersion`; the server label
    // shows "PROD" in a production build, else the server's metadata ("" before
    // any arrived). Without a loaded asset: the bare values.
    static std::string GetClientVersion();
    static std::string GetAssetVersion(const std::string& startupAssetVersion);
    static std::string GetServerVersion(const std::optional<std::string>& serverMetadata);
};
