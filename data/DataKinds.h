#pragma once
// The kinds of design data the data load reads for the modules above it: a
// table the data module owns and each module fills from its own registration
// (called by the boot), so the load knows a kind by its entry alone and never
// by its record type. An entry names the asset's type (its field-registry
// name), where it is read from, the repository slot the loaded asset goes to
// (DataManager::Loaded) and its place in the data stage's fixed order; the
// module offers its own typed look-up of the slot.
//
// The data stage starts its steps in the order of their places. The data
// module's own steps hold these places (a kind takes the free place it is
// given):
//   10 core configuration     20 map configuration       60 permanent ad bonus
//   70 promotions             80 global promotions       100 store
//   110 purchases             120 notifications          130 bosses
//   140 audio                 150 ad mediation           160 offerwall
//   180 sharing               190 friends                200 leaderboards
// the modules' kinds: 90 loot configuration (rewards), 170 deeplinks
// (platform); and the modules' content steps below: 30 character list, 40
// business list, 210 shard list (economy), 50 season list (goals).
//
// A module whose data the repository keeps in lists of its own (the economy's
// characters, businesses and shards, the goals' seasons, the event's chain)
// registers content steps instead: typed work that fills the repository
// through its public setters and adders. A step runs in one of the load's
// moments, by place within it:
//   Start  before the data stage, once the text stage and the event bundles are
//          settled (the economy asset 10, the event's chain 20)
//   Data   in the data stage, among the kinds by place
//   Event  in the event stage, when an event manager was loaded (10 characters,
//          20 businesses, 30 milestone settings, 40 ad bonus)
//   Finish once all data has loaded (10 the event's skin mappings)
//
// Threading: registered before the first load (main thread); read by the load
// on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Routine.h"

class DataManager;

struct DataKind {
    enum class Source {
        // By asset name, from the loaded boot bundles.
        Bundles,
        // By path, from the program's resources.
        Resources,
    };

    // The repository's slot for the loaded asset; one kind per slot.
    std::string slot;
    // The asset's type as the field registry names it.
    std::string typeName;
    // The asset name (Bundles) or the resource path (Resources).
    std::string assetName;
    Source source = Source::Bundles;
    // The kind's place in the data stage.
    int place = 0;
    // Runs on the asset once it has arrived (not when it is missing), before
    // the step counts as done. Optional.
    std::function<Engine::Routine(std::shared_ptr<Engine::Asset>)> onLoaded;
};

namespace DataKinds {

// Adds a kind. A kind for a slot that already has one is refused (logged) and
// the first one is kept; registering the same kind again is therefore harmless.
void Register(DataKind kind);
// Removes the kind of a slot (tests that register a kind of their own).
void Unregister(const std::string& slot);
// Every registered kind, by place (registration order among equal places).
std::vector<DataKind> All();

}  // namespace DataKinds

struct DataContentStep {
    enum class Moment { Start, Data, Event, Finish };

    // The step's name; one step per name.
    std::string name;
    Moment moment = Moment::Data;
    int place = 0;
    // Data and Event: the step, run as a task; it counts its own end
    // (DataManager::CountFileLoaded).
    std::function<Engine::Routine(std::shared_ptr<DataManager>)> load;
    // Start and Finish: work done at once.
    std::function<void(DataManager&)> run;
};

namespace DataContentSteps {

// Adds a step. A step for a name that already has one is kept as it was, so
// registering the same steps again is harmless.
void Register(DataContentStep step);
// Removes the step of a name (tests).
void Unregister(const std::string& name);
// The steps of a moment, by place (registration order among equal places).
std::vector<DataContentStep> Of(DataContentStep::Moment moment);

}  // namespace DataContentSteps
