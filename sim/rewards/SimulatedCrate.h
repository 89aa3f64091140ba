#pragma once
// SimulatedCrate: a crate opened in place for the simulated player, without
// its dialogs: each item of one weighted opening (the crate's cash draw
// first) drawn and granted (cash above 0, premium currency, liquor, characters, and
// cards only for a character or business the player owns; costumes, shards,
// repeaters, avatars and season-pass points are dropped), and the crate
// counted as opened. The opening has its line in the run's report.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateType.h"

class CrateData;
class CrateItemDataBase;

namespace Moorfield::Simulator {

class ReportBuilder;

struct CrateOperations {
    ReportBuilder* report = nullptr;
    // Whether the player owns the card's target (its character, else its business).
    std::function<bool(const CrateItemDataBase& card)> ownsCardTarget;
    // Counts the crate as opened (the goal counters, the free crate's timer).
    std::function<void(CrateType type)> countCrate;
};

class SimulatedCrate {
public:
    explicit SimulatedCrate(CrateOperations operations) : _operations(std::move(operations)) {}

    // "CRATE opened from: <reason>"
    void SimulateCrateOpened(const CrateData& crate, const std::string& reason);
    // The items of one opening, each resolved, drawn and granted or dropped.
    void GrantItems(const std::vector<std::shared_ptr<CrateItemDataBase>>& items);

private:
    CrateOperations _operations;
};

}  // namespace Moorfield::Simulator
