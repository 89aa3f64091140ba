#pragma once
// Opening a crate in front of the player: the crate is drawn, each drawn item
// resolved and given, the opening counted, and then the crate dialog opens
// to show what was given (the dialog itself gives nothing).
//
// The opening reports the cash it actually gave (the granted quantity of the
// drawn cash item, 0 without one). Each opening carries its own draw: the
// items it returns hold the quantities given, and the dialog shows exactly
// those; the crate's design items are never written to.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"

class CrateData;

namespace Features::Crates::Dialog {

class CrateDialog;

struct CrateOpening {
    std::string source;        // where the crate came from ("Store", a business name ...)
    std::string rewardSource;  // the analytics source of the given items ("Crate Reward")
    std::string itemType;      // empty: the crate type's name
    std::string itemName;      // empty: the crate asset's name
    bool sourceIsIAP = false;
    std::function<void()> onClosed;  // runs once the dialog has closed (or at once when none opens)
    // The crate dialog to open (a specialisation of the stock one) and what
    // to set on it before it shows.
    std::string dialogKey = "CrateDialog";
    std::function<void(CrateDialog&)> prepare;
};

using CrateItems = DrawnCrateItems;

// Draws, resolves and gives the crate's items and counts the crate opened;
// the items given, in order, each with the quantity given. `cashGiven` receives the cash of the opening.
CrateItems RewardCrate(const CrateData& crate, const CrateOpening& opening, double* cashGiven = nullptr);

// RewardCrate, then the crate dialog ("CrateDialog") showing the items.
CrateItems RewardAndShowCrateDialog(const std::shared_ptr<CrateData>& crate, CrateOpening opening);

// The crate dialog showing items already given (by RewardCrate), with the
// cash the opening gave; onClosed runs once, at once when no dialog opens.
void ShowCrateDialog(const std::shared_ptr<CrateData>& crate, const CrateItems& given, CrateOpening opening,
                     double cashGiven);

}  // namespace Features::Crates::Dialog
