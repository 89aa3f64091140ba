#pragma once
// MapScreenTopCap: the picture at the top end of the map, above the last
// business: a junkyard, or the oil refinery when the last business is the
// season's top business.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/Documents.h"

class BusinessData;
namespace Engine {
class Sprite;
}  // namespace Engine

class MapScreenTopCap : public Engine::SerializableComponent {
public:
    // --- set in the scene ---
    std::shared_ptr<const Engine::Sprite> junkYard, withOilRefinery;
    // Carries the image that shows the cap.
    Engine::NodeReference topCap;

    static void RegisterType();

    // The season's businesses in order; an empty list leaves the cap as it is (an error).
    void Setup(const std::vector<std::shared_ptr<BusinessData>>& businessList);
};
