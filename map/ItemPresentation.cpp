/*
 * Shows unlock banners one at a time. GameItemPresentationController queues each title and
 * description, and StartNext fills the single banner and triggers its animation. When the banner's
 * HandleAnimationComplete runs, the banner clears and hides itself and raises onAnimationComplete,
 * on which the controller starts the next entry. Initialize has to run first, since it installs
 * the controller as the instance and subscribes to that event.
 */
#include "map/ItemPresentation.h"

#include "core/Debug.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"

void ItemPresentation::RegisterType() {
    Engine::Fields::Register<ItemPresentation, Engine::SerializableComponent>(
        "ItemPresentation",
        {Engine::Fields::Field("unlockedStateMessage", &ItemPresentation::_unlockedStateMessage),
         Engine::Fields::Field("lockItemImage", &ItemPresentation::lockItemImage),
         Engine::Fields::Field("unlockItemImage", &ItemPresentation::unlockItemImage),
         Engine::Fields::Field("lockItemTtext", &ItemPresentation::lockItemTtext),
         Engine::Fields::Field("unlockItemTtext", &ItemPresentation::unlockItemTtext)});
}

void ItemPresentation::SetDescription(const std::string& text) {
    if (Engine::RichText* locked = lockItemTtext.Get())
        locked->SetText(text);
}

// A non-empty _unlockedStateMessage replaces every title: SetTitle("A") then shows the message,
// not "A".
void ItemPresentation::SetTitle(const std::string& text) {
    if (Engine::RichText* unlocked = unlockItemTtext.Get())
        unlocked->SetText(_unlockedStateMessage.empty() ? text : _unlockedStateMessage);
}

void ItemPresentation::Reset() {
    for (Engine::Image* image : {lockItemImage.Get(), unlockItemImage.Get()})
        if (image != nullptr)
            image->node()->SetActive(false);
    for (Engine::RichText* text : {lockItemTtext.Get(), unlockItemTtext.Get()})
        if (text != nullptr)
            text->SetText("");
}

void ItemPresentation::HandleAnimationComplete() {
    Reset();
    node()->SetActive(false);
    // Raised last, because the controller may start the next entry inside this call and switch the
    // same node on again; hiding the node afterwards would hide that next banner.
    onAnimationComplete.Invoke(*this);
}

GameItemPresentationController::~GameItemPresentationController() {
    // Only its own registration is withdrawn, so a controller that has taken over since stays
    // installed.
    if (ItemPresentationController::instance() == this)
        ItemPresentationController::SetInstance(nullptr);
}

void GameItemPresentationController::RegisterType() {
    Engine::Fields::Register<GameItemPresentationController, Engine::SerializableComponent>(
        "ItemPresentationController", {Engine::Fields::Field("item", &GameItemPresentationController::item)});
}

void GameItemPresentationController::Initialize() {
    ItemPresentationController::SetInstance(this);
    Reset();
    if (ItemPresentation* banner = item.Get())
        _completion =
            banner->onAnimationComplete.Subscribe([this](ItemPresentation&) { HandleAnimationComplete(); });
}

void GameItemPresentationController::Reset() {
    if (ItemPresentation* banner = item.Get())
        banner->node()->SetActive(false);
}

// With A and B added in a row, A starts at once and B waits in the queue until A completes. Equal
// entries are not merged.
void GameItemPresentationController::AddPresentation(const std::string& title,
                                                     const std::string& description) {
    _itemQueue.push_back({title, description});
    StartNext();
}

void GameItemPresentationController::HandleAnimationComplete() {
    _activatePresentation = false;
    StartNext();
}

void GameItemPresentationController::StartNext() {
    if (_activatePresentation || _itemQueue.empty())
        return;
    // Copied before pop_front, which destroys the element that front() refers to.
    const ItemPresentationEntry entry = _itemQueue.front();
    _itemQueue.pop_front();
    _activatePresentation = true;
    ItemPresentation* banner = item.Get();
    if (banner == nullptr) {
        Moorfield::Core::Debug::LogError("ItemPresentationController: the item must be set in the editor.");
        return;
    }
    // Initialize and each completed banner leave the node inactive, so it is switched on before
    // the animator gets its trigger.
    banner->node()->SetActive(true);
    banner->SetDescription(entry.description);
    banner->SetTitle(entry.title);
    if (auto* animator = banner->node()->GetComponent<Engine::Animator>())
        animator->SetTrigger("NewUnlockTransition");
}
