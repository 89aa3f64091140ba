#pragma once
// CardGroupRenderer: lays a row of reward cards (an event's or leaderboard's
// reward tier) into copies of a slot template under its container and, when
// the row is narrower than the visible area, centres it and switches the
// scrolling and the row layout off. Each Render replaces the previous row.
//
// Threading: main thread; the centring is a routine of the renderer's node.

#include <memory>
#include <vector>

#include "characters/records/CrateCardFactories.h"
#include "engine/Documents.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"

namespace Engine {
class ContentSizeFitter;
class HorizontalLayoutGroup;
class ScrollRect;
}  // namespace Engine

class CardGroupRenderer : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Moorfield::Services::AssetManagement::AssetReferenceCrateBlueprintFactory _crateBlueprintFactoryReference;
    Engine::ComponentReference<Engine::RectTransform> _viewport;
    Engine::ComponentReference<Engine::RectTransform> _container;
    // A node with a TemplateSlot: the template of one slot.
    Engine::NodeReference _slotSource;
    // Presses on the rendered cards have no effect in this game.
    bool _displayInfoPopupsForUnlocks = false;

    std::shared_ptr<CrateBlueprintFactory> crateBlueprintFactory() const;

    // One slot per item, in order; an item without a card leaves its slot empty.
    void Render(const std::vector<std::shared_ptr<CrateItemDataBase>>& items);

    bool isCentred() const { return _centred; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetLayoutEnabled(bool enabled);
    Engine::Routine CentreRoutine();

    Engine::Ref<Engine::ScrollRect> _scrollView;
    Engine::Ref<Engine::HorizontalLayoutGroup> _horizontalLayout;
    Engine::Ref<Engine::ContentSizeFitter> _contentSizer;
    Engine::RoutineHandle _centring;
    bool _centred = false;
};
