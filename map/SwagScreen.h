#pragma once
// The gallery screen (ScreenID Swag): a strip of character slots placed in
// its blueprint, each showing its character's picture once the player owns
// it, and "Characters Owned: {0}/{1}".
//
// CharacterSlot: one slot: the character it stands for (a reference to the
// character's design data, found among the loaded game data by its path),
// its picture and its fade group. An unlock fades the picture in over a
// second.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "data/records/DataReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/ScreenBase.h"

class AbstractCharacterData;

class CharacterSlot : public Engine::SerializableComponent {
public:
    static constexpr double kUnlockFadeSeconds = 1.0;

    Moorfield::Services::AssetManagement::ResourcesReferenceCharacter _character;
    Engine::ComponentReference<Engine::Image> _image;
    Engine::ComponentReference<Engine::CanvasGroup> _canvasGroup;

    // The loaded design data the reference names; null when none does.
    std::shared_ptr<AbstractCharacterData> characterData() const;
    // The picture of the character's worn costume while the player owns it;
    // an empty, disabled picture otherwise.
    void UpdateCharacterImage();
    // Fades the picture in over a second, then calls the completion.
    void ShowCharacterUnlock(std::function<void()> completion);

    static void RegisterType();

private:
    Engine::Routine CharacterUnlockSequence(std::function<void()> completion);
};

class SwagScreen : public ScreenBase {
public:
    Engine::ComponentReference<Engine::ScrollRect> _scrollView;
    Engine::ComponentReference<Engine::RichText> _progressText;
    // Back to the character screen (the gallery is opened from there).
    Engine::ComponentReference<Engine::Button> _closeButton;

    void OnScreenEnter() override;
    void UpdateCharacterSlots();
    // The first slot under the screen that stands for the data; null when none.
    CharacterSlot* GetCharacterSlotFromCharacterData(const AbstractCharacterData* data) const;
    // Snaps the strip to the character's slot and fades its picture in.
    void ShowCharacterUnlock(const AbstractCharacterData* data, std::function<void()> completion);
    void SnapTo(Engine::RectTransform& target);
    void HandleCharacterPressed(CharacterSlot& slot) { (void)slot; }
    void HandleCloseButtonPressed();

    static void RegisterType();

protected:
    void Initialize() override;
    void Awake() override;

private:
    std::vector<CharacterSlot*> Slots() const;

    Engine::Subscription _closeClick;
};

void RegisterSwagScreenTypes();
