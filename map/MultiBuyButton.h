#pragma once
// MultiBuyButton: the map's toggle between buying one level and buying as
// many as the player can afford. Its picture follows the multi-buy mode; a
// tap moves the mode on; its label, when it has one, names the mode. The map hides it (no taps, fully
// transparent) while its sequences play.
//
// Threading: main thread.

#include <memory>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"

namespace Engine {
class Sprite;
}

class MultiBuyButton : public Engine::SerializableComponent {
public:
    std::shared_ptr<const Engine::Sprite> x1Sprite, maxSprite;
    // Optional: the mode written out ("x1" or "MAX"), for a button without
    // the two pictures.
    Engine::ComponentReference<Engine::RichText> quantityLabel;

    static void RegisterType();

    void UpdateImage();
    void OnButtonPressed();
    void Show(bool show);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription _stateChanged;
    Engine::Subscription _click;
};
