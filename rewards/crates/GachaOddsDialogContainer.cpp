/*
 * Supplies the row copies that RenderDropRates fills, and registers the section's fields after the
 * row type they depend on.
 */
#include "rewards/crates/GachaOddsDialogContainer.h"

#include "core/Debug.h"

Engine::Node* GachaOddsDialogContainer::CopyRow() {
    Engine::Node* original = _dropRateRow.Get();
    if (original == nullptr) {
        Moorfield::Core::Debug::LogError("[GachaOddsDialogContainer] The section has no row template");
        return nullptr;
    }
    Engine::Node* copy = Engine::Documents::InstantiateClone(*original, node());
    // The copy starts hidden whatever state the template is in; RenderDropRates shows it once its
    // line is drawn, so a line with amount 0 stays invisible.
    if (copy != nullptr)
        copy->SetActive(false);
    return copy;
}

void GachaOddsDialogContainer::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using C = GachaOddsDialogContainer;
        DropRateRow::RegisterType();
        F::Register<C, Engine::SerializableComponent>(
            "GachaOddsDialogContainer",
            {F::Field("_headerText", &C::_headerText), F::Field("_dropRateRow", &C::_dropRateRow)});
        return true;
    }();
    (void)once;
}
