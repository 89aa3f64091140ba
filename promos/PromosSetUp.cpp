#include "promos/PromosSetUp.h"

#include "core/ui/AspectRatioGridLayout.h"
#include "engine/Fields.h"
#include "engine/Wiring.h"
#include "promos/ui/SeasonalPromoDialog.h"

void SetUpPromos() {
    Engine::Wiring::Program().SetUpOnce("promos", [] {
        SeasonalPromoDialog::RegisterType();
        // The grid has no set-up of its own below this module; the promo templates are its first blueprints.
        if (Engine::Fields::Find("AspectRatioGridLayout") == nullptr)
            Engine::Fields::Register<Utilities::UI::AspectRatioGridLayout, Engine::SerializableComponent>(
                "AspectRatioGridLayout",
                {Engine::Fields::Field("_aspectRatio", &Utilities::UI::AspectRatioGridLayout::_aspectRatio,
                                       1.0f)});
    });
}
