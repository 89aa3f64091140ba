#pragma once
// The map screen as its panels see it, for tests: records the presentations
// asked for, answers the gates the test sets and owns an optional arrows panel.

#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "map/MapNotificationsPanel.h"
#include "map/ports/MapPanelHost.h"
#include "support/RunningMapServices.h"

namespace Testing {

class FakeMapPanelHost final : public MapPanelHost {
public:
    void PlayBusinessSmoke(MapPanelItem& panel) override { smoke.push_back(&panel); }
    void ShowBusinessBuild(Business& business) override { builds.push_back(&business); }
    void ShowCharacterSparkle(const Engine::Vector3&, Engine::RectTransform*) override { ++sparkles; }
    bool IsActivePlotPointButton(const Engine::Node* button) const override { return button == liftedButton; }
    bool canUseScreenButtons() const override { return screenButtons; }
    bool businessSparkleSequenceActive() const override { return sparkleSequence; }
    MapNotificationsPanel* notificationsPanel() override { return arrows.Get(); }
    Engine::Subscribable<>& onScrollMap() override { return scrolled; }
    void ScrollToFrame(Engine::Node* target) override { scrolledTo.push_back(target); }
    void ToggleMapHudElements(bool state) override { mapHud.push_back(state); }
    // The services the test runs, read at each ask.
    const MapServices& services() const override {
        running_ = RunningMapServices();
        return running_;
    }

    std::vector<MapPanelItem*> smoke;
    std::vector<Business*> builds;
    int sparkles = 0;
    const Engine::Node* liftedButton = nullptr;
    bool screenButtons = true;
    bool sparkleSequence = false;
    Engine::Ref<MapNotificationsPanel> arrows;
    Engine::Event<> scrolled;
    std::vector<Engine::Node*> scrolledTo;
    // Every switch of the map's HUD elements, in order.
    std::vector<bool> mapHud;

private:
    mutable MapServices running_;
};

}  // namespace Testing
