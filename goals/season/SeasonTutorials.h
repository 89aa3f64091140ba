#pragma once
// The season's three once-only feature tutorials: costumes, collectors and
// the collectors' unlock. Each runs when the player has reached the season
// its configuration names, has not seen it and the feature is switched on
// (the costume tutorial also needs its costume configured): it waits until
// the screens are free (no story scene, no dialog open or loading), gives
// the costume tutorial's costume when the player lacks it, plays the
// tutorial's scene, marks it seen and then calls the completion. Otherwise
// the completion is called at once, and also when the game data or its core
// configuration is missing, so a queued sequence never waits for its
// time-out.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CoreConfigurationData;
class CostumeData;
class PlotPointSequenceData;

class SeasonTutorials {
public:
    enum class Kind { Costume, Collectors, CollectorsUnlock };

    // A tutorial's configuration (the core configuration's fields).
    struct Settings {
        int32_t minSeason = 0;
        bool enabled = false;
        std::shared_ptr<CostumeData> costume;  // the costume tutorial's costume
        std::shared_ptr<PlotPointSequenceData> scene;
    };
    // The settings the core configuration gives; none without one.
    static std::optional<Settings> FromCore(const CoreConfigurationData* core, Kind kind);

    struct Collaborators {
        // None when the game data or its core configuration is missing.
        std::function<std::optional<Settings>(Kind)> settings;
        // The player's season number (the permanent season index + 1) and
        // the tutorials' seen flags; absent before the player loads.
        std::function<std::optional<int32_t>()> seasonNumber;
        std::function<bool(Kind)> seen;
        std::function<void(Kind)> markSeen;
        std::function<bool(const CostumeData&)> ownsCostume;
        // Gives the costume (count 1; source "Costume FTUE", sub-source
        // "CostumeFTUERoutine").
        std::function<void(const std::shared_ptr<CostumeData>&)> grantCostume;
        // Runs `start` once the screens are ready for a tutorial.
        std::function<void(std::function<void()> start)> whenReady;
        // Plays the scene; `done` when it has ended.
        std::function<void(const std::shared_ptr<PlotPointSequenceData>&, std::function<void()> done)>
            playScene;
    };

    explicit SeasonTutorials(Collaborators collaborators);
    ~SeasonTutorials() { *_alive = false; }
    SeasonTutorials(const SeasonTutorials&) = delete;
    SeasonTutorials& operator=(const SeasonTutorials&) = delete;

    // Whether the tutorial's conditions hold now.
    bool ShouldRun(Kind kind) const;
    // Runs it when its conditions hold; onComplete runs once, after it or at once.
    void TryRun(Kind kind, std::function<void()> onComplete);

private:
    Collaborators _c;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
