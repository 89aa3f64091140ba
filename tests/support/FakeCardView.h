#pragma once
// A card view for tests: a scene component ("FakeCardView") that records the
// data and quantity it shows and how often it was cleaned up.

#include <memory>

#include "characters/ports/ICardDisplay.h"
#include "engine/Documents.h"

namespace Testing {

class FakeCardView final : public Engine::SerializableComponent,
                           public ICardDisplay,
                           public IRewardableCardDisplay {
public:
    void Setup(std::shared_ptr<IProgressData> shown) override { data = std::move(shown); }
    void Cleanup() override { ++cleanups; }
    void Refresh() override {}
    void OnScreenEnter() override {}
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}
    void SetQuantity(double shown) override { quantity = shown; }

    // Registers the component with the field registry. Idempotent.
    static void RegisterType() {
        static const bool once = [] {
            Engine::RegisterDocumentTypes();
            Engine::Fields::Register<FakeCardView, Engine::SerializableComponent>("FakeCardView", {});
            return true;
        }();
        (void)once;
    }

    std::shared_ptr<IProgressData> data;
    double quantity = 0;
    int cleanups = 0;
};

}  // namespace Testing
