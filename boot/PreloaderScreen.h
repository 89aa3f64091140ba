#pragma once
// The preloader's screen, built from the boot's blueprints in the resources
// folder ("Preloader/PreloaderScreen", "Preloader/MessageDialog",
// "Preloader/TOSDialog", "Preloader/BanDialog"): the boot shows them before any bundle is loaded, so
// they cannot come from one.
//
// BuildPreloaderScreen fills the preloader's scene references (canvas,
// containers, tips line, spinner, loading bar, the message, download, ban and
// maintenance boxes, the terms dialog) and binds the logo to the support
// shortcut. PreloaderCanvas applies the preloader's canvas state (shown,
// sorting order, fade) and tip line to the screen each frame.
//
// ResourceSprite gives its node's image a picture from the resources folder
// (what the renderer draws; without one the image's colour shows).
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Lifetime.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"

class BasicDialog;
class Preloader;

class ResourceSprite : public Engine::SerializableComponent {
public:
    // A path below the resources folder, and the picture's size in pixels.
    std::string image;
    int width = 0, height = 0;
    // Pixels kept at each edge when the image is stretched (nine-slice); 0: none.
    int border = 0;

    static void RegisterType();

protected:
    void Awake() override;
};

class PreloaderCanvas final : public Engine::Component {
public:
    PreloaderCanvas() { SetUpdateEnabled(true); }
    Engine::Ref<Preloader> preloader;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::CanvasGroup> group;
    Engine::Ref<Engine::RichText> tips;

    // Applies the state now (also done every frame).
    void Apply();

protected:
    void Update() override { Apply(); }
};

// Registers the types the boot's blueprints carry. Idempotent.
void RegisterPreloaderScreenTypes();

// False (logged) when a blueprint is missing or refused; what was built stays.
bool BuildPreloaderScreen(Preloader& preloader);
// A message box of the boot's on a canvas of its own (at that sorting order)
// under `parent`, hidden; null (logged) without its blueprint. The intro's next
// button is one.
BasicDialog* BuildBootMessageBox(Engine::Node* parent, const std::string& name, int sortingOrder);
// The ban notice (BanDialog) on the preloader's screen, hidden; null (logged)
// without the screen or its blueprint.
Engine::Node* PreloaderBanDialog(Preloader& preloader);
// One more message box on the preloader's screen, hidden; null (logged) without the screen.
BasicDialog* PreloaderMessageBox(Preloader& preloader, const std::string& name);
