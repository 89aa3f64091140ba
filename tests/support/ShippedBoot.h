#pragma once
// The boot's data load and services start for tests that boot the shipped
// content without the boot's steps.

#include <memory>
#include <utility>

#include "boot/BootState.h"
#include "boot/ServicesStart.h"
#include "data/DataManager.h"
#include "engine/Routine.h"
#include "support/FakePreloader.h"

namespace Testing {

// What the boot's steps would have left: the preloader's bundles, the A/B tests settled.
inline std::shared_ptr<const BootState> BootOf(const FakePreloader& preloader) {
    auto state = std::make_shared<BootState>();
    state->bundlesToLoad = preloader.bundles;
    state->abTestsSettled = preloader.abTestsReady;
    return state;
}

// The boot's order: the data load waiting for the boot's bundles, then the services start.
inline Engine::Routine LoadAndStart(DataManager* data, std::shared_ptr<const BootState> boot) {
    Engine::Routine load = data->LoadDataAsync(ServicesStart::BootConditions(std::move(boot)));
    co_yield std::move(load);
    Engine::Routine start = ServicesStart::Run(data->shared());
    co_yield std::move(start);
}

}  // namespace Testing
