/*
 * Turns a breakpoint action into switching its economy modifier on and off, and describes that
 * modifier link to the field registry. The link is written and read through the
 * EconomyAssetLinkDetail helpers, and Perform and Undo then act on whatever it resolved to.
 */
#include "economy/records/UnlockAction.h"

#include "data/records/EconomyAssetLink.h"
#include "economy/records/EconomyModifier.h"

void GiveModifierUnlockAction::Perform() {
    if (modifier)
        modifier->Activate();
}

void GiveModifierUnlockAction::Undo() {
    if (modifier)
        modifier->Deactivate();
}

void RegisterUnlockActionTypes() {
    static const bool once = [] {
        using Engine::FieldDescription;
        Engine::RegisterBuiltInAssetTypes();
        // Registered before the derived type below, which names it as its base; it has no fields
        // of its own.
        Engine::Fields::Register<UnlockAction, Engine::Asset>("UnlockAction", {});
        FieldDescription modifier;
        modifier.name = "modifier";
        modifier.kind = Engine::FieldKind::Reference;
        modifier.defaultValue = nullptr;
        modifier.write = [](const Engine::Record& record) {
            return EconomyAssetLinkDetail::WriteLink(
                static_cast<const GiveModifierUnlockAction&>(record).modifier.get());
        };
        modifier.read = [](Engine::Record& record, const Engine::Json& json, bool) {
            auto& action = static_cast<GiveModifierUnlockAction&>(record);
            return EconomyAssetLinkDetail::ReadLink(json, [&action](std::shared_ptr<Engine::Asset> asset) {
                // An asset of another kind casts to null, which Perform and Undo skip.
                action.modifier = std::dynamic_pointer_cast<EconomyModifier>(asset);
            });
        };
        Engine::Fields::Register<GiveModifierUnlockAction, UnlockAction>("GiveModifierUnlockAction",
                                                                         {modifier});
        // The value is unused; initialising the static is what limits registration to one run.
        return true;
    }();
    (void)once;
}
