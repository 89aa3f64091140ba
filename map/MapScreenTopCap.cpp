/*
 * Chooses the sprite from the last business alone and puts it on the cap's Image. Nothing about
 * the choice is remembered, so Setup has to run again when the last business changes.
 */
#include "map/MapScreenTopCap.h"

#include "core/Debug.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"

void MapScreenTopCap::RegisterType() {
    Engine::Fields::Register<MapScreenTopCap, Engine::SerializableComponent>(
        "MapScreenTopCap", {Engine::Fields::Field("topCap", &MapScreenTopCap::topCap)});
}

void MapScreenTopCap::Setup(const std::vector<std::shared_ptr<BusinessData>>& businessList) {
    if (businessList.empty() || businessList.back() == nullptr) {
        Moorfield::Core::Debug::LogError(
            "MapScreenTopCap: no last business to cap; the cap is left as it is.");
        return;
    }
    Engine::Node* cap = topCap.Get();
    Engine::Image* image = cap != nullptr ? cap->GetComponent<Engine::Image>() : nullptr;
    // A missing cap node or Image ends the call without a log entry, unlike a missing last
    // business.
    if (image == nullptr)
        return;
    image->SetSprite(businessList.back()->isTopBusiness() ? withOilRefinery : junkYard);
}
