/*
 * Checks a tutorial's conditions and drives its run through callbacks supplied by the owner. The
 * run is asynchronous: the check, a wait for the screens, a second check, the costume grant, the
 * scene, the seen flag and last the completion. The object may die during either wait, so the
 * callbacks share an alive flag that the destructor lowers and test it before touching members.
 */
#include "goals/season/SeasonTutorials.h"

#include "data/records/CoreConfigurationData.h"

SeasonTutorials::SeasonTutorials(Collaborators collaborators) : _c(std::move(collaborators)) {}

std::optional<SeasonTutorials::Settings> SeasonTutorials::FromCore(const CoreConfigurationData* core,
                                                                   Kind kind) {
    if (core == nullptr)
        return std::nullopt;
    switch (kind) {
        case Kind::Costume:
            // Only the costume kind carries a costume. The two collectors kinds share season and
            // switch and differ in their scene.
            return Settings{core->minSeasonForCostumes(), core->isCostumeEnabledOnProd(),
                            core->ftueCostumeData(), core->costumesFTUEData()};
        case Kind::Collectors:
            return Settings{core->minSeasonForCollectorsTutorial(), core->isCollectorsTutorialEnabled(),
                            nullptr, core->collectorsFTUEData()};
        case Kind::CollectorsUnlock:
            return Settings{core->minSeasonForCollectorsTutorial(), core->isCollectorsTutorialEnabled(),
                            nullptr, core->collectorsUnlockFTUEData()};
    }
    return std::nullopt;
}

bool SeasonTutorials::ShouldRun(Kind kind) const {
    // An unset collaborator counts as an unmet condition, so the tutorial is skipped.
    const std::optional<Settings> settings = _c.settings ? _c.settings(kind) : std::nullopt;
    const std::optional<int32_t> season = _c.seasonNumber ? _c.seasonNumber() : std::nullopt;
    if (!settings || !season || !_c.seen || _c.seen(kind))
        return false;
    if (kind == Kind::Costume && settings->costume == nullptr)
        return false;
    return *season >= settings->minSeason && settings->enabled;
}

void SeasonTutorials::TryRun(Kind kind, std::function<void()> onComplete) {
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    const auto complete = [done] {
        if (*done) {
            // Emptied before the call, so a second or re-entrant complete() finds nothing to run.
            auto run = std::move(*done);
            *done = nullptr;
            run();
        }
    };
    if (!ShouldRun(kind) || !_c.whenReady) {
        complete();
        return;
    }
    const std::shared_ptr<bool> alive = _alive;
    _c.whenReady([this, alive, kind, complete] {
        // Conditions can change during the wait. complete() holds only the shared callback, so it
        // still works after this object is gone.
        if (!*alive || !ShouldRun(kind)) {
            complete();
            return;
        }
        const Settings settings = *_c.settings(kind);
        if (kind == Kind::Costume) {
            const std::shared_ptr<CostumeData>& costume = settings.costume;
            if (costume && _c.ownsCostume && !_c.ownsCostume(*costume) && _c.grantCostume)
                _c.grantCostume(costume);
        }
        const std::shared_ptr<PlotPointSequenceData> scene = settings.scene;
        const auto finish = [this, alive, kind, complete] {
            if (*alive && _c.markSeen)
                _c.markSeen(kind);
            complete();
        };
        if (_c.playScene)
            _c.playScene(scene, finish);
        else
            finish();
    });
}
