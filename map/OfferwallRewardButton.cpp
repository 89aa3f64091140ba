/*
 * Shows or hides the button's children by the length of the reward queue and turns a tap into a
 * claim. Enabled buttons enter themselves in a shared list, which ActivateAll walks to refresh
 * them all; disabling or destroying a button takes it out.
 */
#include "map/OfferwallRewardButton.h"

#include <algorithm>
#include <vector>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"

namespace {

std::vector<OfferwallRewardButton*>& LiveButtons() {
    return Engine::Wired<std::vector<OfferwallRewardButton*>, struct OfferwallRewardButtons>("map");
}

}  // namespace

OfferwallRewardButton::Rules& OfferwallRewardButton::rules() {
    return Engine::Wired<Rules>("map");
}

void OfferwallRewardButton::RegisterType() {
    Engine::Fields::Register<OfferwallRewardButton, Engine::SerializableComponent>("OfferwallRewardButton",
                                                                                   {});
}

void OfferwallRewardButton::ActivateAll() {
    // A button may be enabled or destroyed by its children's changes: walk a copy.
    const std::vector<OfferwallRewardButton*> buttons = LiveButtons();
    // The copy may hold a button that an earlier one's refresh has destroyed, so each pointer is
    // looked up in the live list before it is used.
    for (OfferwallRewardButton* button : buttons)
        if (std::find(LiveButtons().begin(), LiveButtons().end(), button) != LiveButtons().end())
            button->ActivateRewardButton();
}

void OfferwallRewardButton::ActivateRewardButton() {
    const int32_t queued = rules().queuedRewards ? rules().queuedRewards() : 0;
    // Only the children are switched, never the button's own node, so hiding them does not itself
    // take the button off the live list.
    for (Engine::Node* child : node()->children())
        child->SetActive(queued > 0);
}

int32_t OfferwallRewardButton::TotalRewardsAmount() const {
    return rules().totalInProcess ? rules().totalInProcess() : 0;
}

void OfferwallRewardButton::OnPressed() {
    // Both rules are required before anything moves; otherwise rewards could leave the queue with
    // no dialog to claim them.
    if (!rules().moveRewardsFromQueueToProcess || !rules().openCompleteDialog)
        return;
    rules().moveRewardsFromQueueToProcess();
    // The total covers rewards in processing, so it is read after the move. The refresh comes last
    // to see the queue as the claim left it.
    rules().openCompleteDialog(TotalRewardsAmount());
    ActivateRewardButton();
}

// At the start, once the blueprint's children are all there.
void OfferwallRewardButton::Start() {
    if (Engine::Button* button = node()->GetComponentInChildren<Engine::Button>())
        _click = button->onClick.Subscribe([this] { OnPressed(); });
}

void OfferwallRewardButton::OnEnable() {
    // Guards against a second entry for the same button.
    if (std::find(LiveButtons().begin(), LiveButtons().end(), this) == LiveButtons().end())
        LiveButtons().push_back(this);
    ActivateRewardButton();
}

void OfferwallRewardButton::OnDisable() {
    std::erase(LiveButtons(), this);
}

void OfferwallRewardButton::OnDestroy() {
    // Erasing a button that OnDisable already removed changes nothing.
    std::erase(LiveButtons(), this);
}
