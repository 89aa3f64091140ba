/*
 * Lifts a set of nodes over the shared overlay and reports back once. The routine runs on the
 * overlay itself, and the callback's holder lives in that routine, so ending either way releases
 * the callback.
 */
#include "story/tutorial/StoryTutorialDim.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "story/tutorial/DimScreen.h"

namespace {

// Calls its callback once: when told, or when dropped with the routine.
class ReadyOnce {
public:
    explicit ReadyOnce(std::function<void()> ready) : _ready(std::move(ready)) {}
    ReadyOnce(const ReadyOnce&) = delete;
    ReadyOnce& operator=(const ReadyOnce&) = delete;
    ~ReadyOnce() { Fire(); }
    void Fire() {
        // The callback leaves the member before it runs, so a Fire from inside it, or the later
        // one from the destructor, finds nothing to call.
        std::function<void()> ready;
        ready.swap(_ready);
        if (ready)
            ready();
    }

private:
    std::function<void()> _ready;
};

Engine::Routine LiftThenReady(DimScreen& dim, std::vector<Engine::Node*> nodes,
                              std::function<void()> onReady) {
    const auto ready = std::make_shared<ReadyOnce>(std::move(onReady));
    Engine::Routine lift = dim.createDuplicates(std::move(nodes));
    co_yield std::move(lift);
    ready->Fire();
}

}  // namespace

void StoryTutorialDim::CreateDuplicates(const std::vector<Engine::Node*>& nodes,
                                        std::function<void()> onReady) {
    // Nulls and repeats are dropped with the order kept, {A, null, B, A} becoming {A, B}, because
    // lifting a node twice would make a second placeholder for it.
    std::vector<Engine::Node*> once;
    for (Engine::Node* node : nodes)
        if (node != nullptr && std::find(once.begin(), once.end(), node) == once.end())
            once.push_back(node);
    DimScreen* dim = DimScreen::GetOrCreateDimScreen();
    dim->StartRoutine(LiftThenReady(*dim, std::move(once), std::move(onReady)));
}

void StoryTutorialDim::RemoveDim() {
    if (DimScreen* dim = DimScreen::GetDimScreen())
        dim->removeDim();
}
