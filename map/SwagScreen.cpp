/*
 * Shows characters as slots in a scroll view and plays the reveal of an unlocked one. Each slot
 * matches its assigned asset path to loaded character data and draws the icon only if the player's
 * collection has it unlocked. The screen finds its slots by walking its node tree whenever it
 * needs them instead of keeping a list, and refreshes them on Initialize and on each entry. For an
 * unlock it looks up the slot by its data, scrolls to it and then starts the slot's fade routine.
 */
#include "map/SwagScreen.h"

#include <algorithm>
#include <utility>

#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"

namespace {
// "Assets/.../Characters/Baker.asset" names the data loaded as that path or as its tail.
bool SamePath(const std::string& reference, const std::string& loaded) {
    if (reference.empty() || loaded.empty())
        return false;
    if (reference == loaded)
        return true;
    const std::string& longer = reference.size() > loaded.size() ? reference : loaded;
    const std::string& shorter = reference.size() > loaded.size() ? loaded : reference;
    // The shorter path must be a whole tail of the longer one, starting right after a slash.
    // "Characters/Baker.asset" matches "Assets/Characters/Baker.asset", but "Baker.asset" doesn't
    // match "Characters/OldBaker.asset". The size test comes first because equal lengths would
    // make the index in the last test wrap around.
    return longer.size() > shorter.size() &&
           longer.compare(longer.size() - shorter.size(), shorter.size(), shorter) == 0 &&
           longer[longer.size() - shorter.size() - 1] == '/';
}

// Walks depth first and adds a slot before those nested below it, so the list follows the order of
// the tree. The starting node itself isn't tested.
void CollectSlots(const Engine::Node& node, std::vector<CharacterSlot*>& slots) {
    for (Engine::Node* child : node.children()) {
        if (auto* slot = child->GetComponent<CharacterSlot>())
            slots.push_back(slot);
        CollectSlots(*child, slots);
    }
}
}  // namespace

// --- CharacterSlot ---

std::shared_ptr<AbstractCharacterData> CharacterSlot::characterData() const {
    const DataManager* data = ScreenServices::Current().data;
    if (data == nullptr || !_character.IsAssetPathAssigned())
        return nullptr;
    // The character's name is compared as a path here, and the first match wins.
    for (const std::shared_ptr<AbstractCharacterData>& character : data->allPermanentCharactersData())
        if (character && SamePath(_character.path(), character->name))
            return character;
    return nullptr;
}

void CharacterSlot::UpdateCharacterImage() {
    Engine::Image* image = _image.Get();
    if (image == nullptr)
        return;
    const ScreenServices services = ScreenServices::Current();
    const std::shared_ptr<AbstractCharacterData> data = characterData();
    // Data that isn't a CharacterData, or a collection that isn't there, counts as not owned, so
    // the slot is left without a picture.
    const bool owned = data && dynamic_cast<const CharacterData*>(data.get()) != nullptr &&
                       services.collection != nullptr &&
                       services.collection->IsUnlocked(UpgradeableType::Character, *data);
    if (!owned) {
        image->SetSprite(nullptr);
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);
    // The worn costume's picture (costume display blueprints carry no art of their own yet).
    image->SetSprite(data->GetDisplayIcon());
    image->color = Engine::Color::White();
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->alpha = 1;
}

void CharacterSlot::ShowCharacterUnlock(std::function<void()> completion) {
    StartRoutine(CharacterUnlockSequence(std::move(completion)));
}

Engine::Routine CharacterSlot::CharacterUnlockSequence(std::function<void()> completion) {
    // This has to come before the alpha is zeroed, since it sets the alpha of an owned character's
    // slot back to 1.
    UpdateCharacterImage();
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (group != nullptr)
        group->alpha = 0;
    double remaining = kUnlockFadeSeconds;
    while (remaining > 0) {
        // Alpha is one minus the seconds left, kept within 0 and 1: with 0.25 seconds left it is
        // 0.75.
        if (group != nullptr)
            group->alpha = float(std::clamp(1.0 - remaining, 0.0, 1.0));
        remaining -= Engine::Time::deltaTime();
        co_yield nullptr;
    }
    // The last pass of the loop ran with some time still remaining, so full opacity is set here,
    // before the completion is told.
    if (group != nullptr)
        group->alpha = 1;
    if (completion)
        completion();
}

void CharacterSlot::RegisterType() {
    using F = Engine::Fields;
    F::Register<CharacterSlot, Engine::SerializableComponent>(
        "CharacterSlot",
        {F::Field("_character", &CharacterSlot::_character), F::Field("_image", &CharacterSlot::_image),
         F::Field("_canvasGroup", &CharacterSlot::_canvasGroup)});
}

// --- SwagScreen ---

void SwagScreen::Awake() {
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPressed(); });
}

void SwagScreen::Initialize() {
    UpdateCharacterSlots();
}

void SwagScreen::OnScreenEnter() {
    ScreenBase::OnScreenEnter();
    UpdateCharacterSlots();
}

std::vector<CharacterSlot*> SwagScreen::Slots() const {
    std::vector<CharacterSlot*> slots;
    CollectSlots(*node(), slots);
    return slots;
}

void SwagScreen::UpdateCharacterSlots() {
    const std::vector<CharacterSlot*> slots = Slots();
    for (CharacterSlot* slot : slots)
        slot->UpdateCharacterImage();
    const ScreenServices services = ScreenServices::Current();
    // The owned count comes from the character data, while the total is the number of slots found
    // under this node.
    int32_t owned = 0;
    if (services.data != nullptr)
        for (const std::shared_ptr<AbstractCharacterData>& data : services.data->allCharacterDatas())
            if (data && data->IsUnlocked())
                ++owned;
    DialogParts::SetLabel(_progressText,
                          Engine::Format("Characters Owned: {0}/{1}", owned, int32_t(slots.size())));
}

CharacterSlot* SwagScreen::GetCharacterSlotFromCharacterData(const AbstractCharacterData* data) const {
    if (data == nullptr)
        return nullptr;
    for (CharacterSlot* slot : Slots())
        if (slot->characterData().get() == data)
            return slot;
    return nullptr;
}

void SwagScreen::ShowCharacterUnlock(const AbstractCharacterData* data, std::function<void()> completion) {
    CharacterSlot* slot = GetCharacterSlotFromCharacterData(data);
    if (slot == nullptr)
        return;
    // Scrolling comes before the fade so that the slot is brought into place before it starts to
    // appear.
    if (auto* rect = slot->node()->GetComponent<Engine::RectTransform>())
        SnapTo(*rect);
    slot->ShowCharacterUnlock(std::move(completion));
}

void SwagScreen::SnapTo(Engine::RectTransform& target) {
    Engine::ScrollRect* scroll = _scrollView.Get();
    if (scroll == nullptr)
        return;
    Engine::RectTransform* content = scroll->content.Get();
    auto* view = scroll->node()->GetComponent<Engine::RectTransform>();
    if (content == nullptr || view == nullptr)
        return;
    // Layout is brought up to date first, because the positions read below depend on it.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const Engine::Vector3 contentAt = view->InverseTransformPoint(content->transform()->position());
    const Engine::Vector3 targetAt = view->InverseTransformPoint(target.transform()->position());
    // Both points are in the view's space, so the current scroll offset cancels out. Content at
    // -100 with the target at 300 gives -400; scrolled on to -200 and 200, it gives -400 again.
    // The vertical position is set to 0.
    content->SetAnchoredPosition(Engine::Vector2{contentAt.x - targetAt.x, 0});
}

void SwagScreen::HandleCloseButtonPressed() {
    // Without a screen manager no screen change happens, but the closing sound is still requested.
    if (GameScreenManager* screens = ScreenServices::Current().gameScreens)
        screens->ShowScreen(ScreenID::Character);
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
}

void SwagScreen::RegisterType() {
    using F = Engine::Fields;
    F::Register<SwagScreen, Engine::SerializableComponent>(
        "SwagScreen", {F::Field("_scrollView", &SwagScreen::_scrollView),
                       F::Field("_progressText", &SwagScreen::_progressText),
                       F::Field("_closeButton", &SwagScreen::_closeButton)});
}

void RegisterSwagScreenTypes() {
    // The static's initializer runs on the first call only, so calling this again registers
    // nothing twice.
    static const bool once = [] {
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        CharacterSlot::RegisterType();
        SwagScreen::RegisterType();
        return true;
    }();
    (void)once;
}
