/*
 * Draws a crate, gives its items, and then opens a dialog over the same list. RewardCrate does the
 * giving and returns the drawn list, with refused quantities set to zero; ShowCrateDialog copies
 * that list into an asynchronous callback and gives nothing itself. RewardAndShowCrateDialog
 * chains the two, so the player already has the items if the dialog fails to open. The caller's
 * onClosed travels through each path and runs at once on those that end without a dialog.
 */
#include "rewards/crates/dialogs/CrateOpening.h"

#include <cmath>
#include <utility>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/DataLists.h"
#include "engine/Node.h"
#include "player/UserDataService.h"
#include "player/records/CratesOpened.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/records/CrateData.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Crates::Dialog {

namespace {

CrateType TypeOf(const CrateData& crate) {
    return crate.crateType();
}

std::string AssetName(const CrateData& crate) {
    return std::string(DataListDetail::FileStem(crate.name));
}

}  // namespace

CrateItems RewardCrate(const CrateData& crate, const CrateOpening& opening, double* cashGiven) {
    if (cashGiven != nullptr)
        *cashGiven = 0;
    const ScreenServices game = ScreenServices::Current();
    CrateItems given = CrateData::GetRewardItems(crate.GetCrateWeightedContents(false));
    const UserDataContent mode = game.Content();
    const std::string crateName = AssetName(crate);
    const std::string itemType =
        opening.itemType.empty() ? CratesOpened::CrateTypeName(TypeOf(crate)) : opening.itemType;
    const std::string itemName = opening.itemName.empty() ? crateName : opening.itemName;
    // Taken by reference, because a refused quantity is written back into the returned list.
    // Entries without an item stay in the list untouched.
    for (DrawnCrateItem& drawn : given) {
        const std::shared_ptr<CrateItemDataBase>& item = drawn.item;
        if (item == nullptr)
            continue;
        const double quantity = drawn.quantity;
        // A quantity that is no number, or below zero, gives nothing.
        if (!std::isfinite(quantity) || quantity < 0) {
            Debug::LogError("[CrateOpening] " + item->GetRewardName() + " has no quantity to give");
            // The entry stays in place with zero, so the dialog and the report don't carry the bad
            // number. A quantity of exactly 0 is not refused and goes on to RewardPlayer.
            drawn.quantity = 0;
            continue;
        }
        item->RewardPlayer(quantity, opening.rewardSource, crateName, itemType, itemName, 1, mode);
        // Sums over the draw: cash items of 100 and 50 report 150, while other content types add
        // nothing.
        if (cashGiven != nullptr && item->GetCrateContentType() == CrateContentType::Cash)
            *cashGiven += quantity;
    }
    // Counts one crate however many items were given, even for an empty draw; without user data
    // the count is skipped.
    if (UserDataService* players = game.userData)
        players->AddCrate(TypeOf(crate), 1);
    return given;
}

CrateItems RewardAndShowCrateDialog(const std::shared_ptr<CrateData>& crate, CrateOpening opening) {
    if (crate == nullptr) {
        if (opening.onClosed)
            opening.onClosed();
        return {};
    }
    double cash = 0;
    // Must come before the move below, since giving reads the opening's source and names.
    CrateItems given = RewardCrate(*crate, opening, &cash);
    ShowCrateDialog(crate, given, std::move(opening), cash);
    return given;
}

void ShowCrateDialog(const std::shared_ptr<CrateData>& crate, const CrateItems& given, CrateOpening opening,
                     double cash) {
    if (crate == nullptr) {
        if (opening.onClosed)
            opening.onClosed();
        return;
    }
    ScreenManager* screens = ScreenServices::Current().screens;
    if (screens == nullptr) {
        Debug::LogError("[CrateOpening] no screen manager: the crate was given without its dialog");
        if (opening.onClosed)
            opening.onClosed();
        return;
    }
    const std::string crateName = AssetName(*crate);
    CrateDialog::CrateDialogTelvarData telvar(
        opening.source, crateName,
        opening.itemType.empty() ? CratesOpened::CrateTypeName(TypeOf(*crate)) : opening.itemType,
        opening.itemName.empty() ? crateName : opening.itemName, cash, given);
    // The failure branch and the close handler need the same callback, so both share one holder.
    // Whichever runs first empties it through std::exchange, and a second close finds nothing to
    // call.
    auto onClosed = std::make_shared<std::function<void()>>(std::move(opening.onClosed));
    const bool iap = opening.sourceIsIAP;
    const std::string key =
        opening.dialogKey.empty() ? std::string(CrateDialog::kDialogKey) : opening.dialogKey;
    auto prepare = std::move(opening.prepare);
    screens->ShowDialogAsync(
        key, true, true,
        [crate, given, telvar, onClosed, iap, prepare](Engine::Component* component) mutable {
            // The cast yields null both for no component and for a dialogKey whose dialog is not a
            // CrateDialog.
            auto* dialog = dynamic_cast<CrateDialog*>(component);
            if (dialog == nullptr) {
                Debug::LogError(
                    "[CrateOpening] the crate dialog did not open: the crate was given without it");
                if (*onClosed)
                    std::exchange(*onClosed, nullptr)();
                return;
            }
            if (*onClosed) {
                // Released with the dialog's own close; the callback runs once.
                (void)dialog->onClosed
                    .Subscribe([onClosed](DialogBase*) {
                        if (*onClosed)
                            std::exchange(*onClosed, nullptr)();
                    })
                    .Release();
            }
            // Runs after the close handler is attached and before Show, so what it sets is in
            // place when the showing starts.
            if (prepare)
                prepare(*dialog);
            dialog->Show(*crate, given, telvar, iap);
        });
}

}  // namespace Features::Crates::Dialog
