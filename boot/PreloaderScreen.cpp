/*
 * Instantiates the boot's blueprints under the preloader's node and hands the resulting nodes and
 * components to the Preloader as its references. Build is the common path: it loads a blueprint,
 * instantiates it and names the node, and the dialogs made through it are deactivated at once.
 * Later calls find the screen again by the name "Screen", so BuildPreloaderScreen has to run
 * before PreloaderBanDialog or PreloaderMessageBox. From then on PreloaderCanvas copies the
 * preloader's canvas values and tip line into the engine's components.
 */
#include "boot/PreloaderScreen.h"

#include <algorithm>

#include "backend/LinkDialogs.h"
#include "boot/ModuleSetUps.h"
#include "boot/Preloader.h"
#include "boot/PreloaderDialog.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Selectable.h"
#include "ui/ImageLoadingBar.h"

namespace {

constexpr const char* kTag = "[Preloader]";

// Null means the blueprint was not found or did not instantiate, and both cases are logged here,
// so callers need not log again. The name given replaces the node's own, which is what later
// FindChild lookups rely on.
Engine::Node* Build(const char* path, Engine::Node* parent, const std::string& name) {
    const auto blueprint = Engine::Resources::Load<Engine::Blueprint>(path);
    if (blueprint == nullptr) {
        Engine::Log(Engine::LogType::Error,
                    std::string(kTag) + " the screen's blueprint " + path + " is missing");
        return nullptr;
    }
    std::string error;
    Engine::Node* node = Engine::Documents::Instantiate(*blueprint, parent, &error);
    if (node == nullptr) {
        Engine::Log(Engine::LogType::Error,
                    std::string(kTag) + " the blueprint " + path + " is refused: " + error);
        return nullptr;
    }
    node->SetName(name);
    return node;
}

// A message box of the screen, hidden until the preloader shows it.
BasicDialog* MessageBox(Engine::Node* screen, const std::string& name) {
    Engine::Node* node = Build("Preloader/MessageDialog", screen, name);
    if (node == nullptr)
        return nullptr;
    node->SetActive(false);
    // The result is also null when the blueprint's root node carries no PreloaderDialog.
    return node->GetComponent<PreloaderDialog>();
}

// Accepts a null parent so that lookups can be chained: without a "Tips" node, the search for its
// "Text" child simply yields null.
Engine::Node* Child(Engine::Node* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

}  // namespace

void ResourceSprite::Awake() {
    Engine::Image* target = node()->GetComponent<Engine::Image>();
    // Without an Image on the node or a picture path, the image keeps what it already has.
    if (target == nullptr || image.empty())
        return;
    // The sprite made here carries only a name and metadata; no pixels are read in this method.
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = image;
    Engine::Json metadata = Engine::Json::object();
    metadata["image"] = image;
    // An unset size is 0 and would describe an empty picture, so both sides are raised to at least
    // 1.
    metadata["width"] = std::max(width, 1);
    metadata["height"] = std::max(height, 1);
    // A border of 12 writes 12 for the four edges and switches the image to sliced drawing; 0 or
    // less leaves the image's type as it was.
    if (border > 0) {
        metadata["border"] =
            Engine::Json{{"left", border}, {"bottom", border}, {"right", border}, {"top", border}};
        target->SetType(Engine::Image::Type::Sliced);
    }
    sprite->metadata = std::move(metadata);
    target->SetSprite(std::move(sprite));
}

void ResourceSprite::RegisterType() {
    // The static's initialiser runs on the first call only, so both builders can lead here without
    // registering the type twice.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<ResourceSprite, Engine::SerializableComponent>(
            "ResourceSprite", {Fields::Field("image", &ResourceSprite::image, std::string()),
                               Fields::Field("width", &ResourceSprite::width, 0),
                               Fields::Field("height", &ResourceSprite::height, 0),
                               Fields::Field("border", &ResourceSprite::border, 0)});
        return true;
    }();
    (void)once;
}

// Copies in one direction, from preloader to screen, and does nothing once the preloader is gone.
// The references are checked one by one, so a screen lacking one of these parts still gets the
// others.
void PreloaderCanvas::Apply() {
    const Preloader* owner = preloader.Get();
    if (owner == nullptr)
        return;
    if (Engine::Canvas* target = canvas.Get()) {
        if (target->enabled() != owner->canvasEnabled)
            target->SetEnabled(owner->canvasEnabled);
        // The order is a plain field, so the canvas has to be told through SortingChanged after
        // the write. Comparing first keeps unchanged frames from announcing a change.
        if (target->sortingOrder != owner->canvasSortingOrder) {
            target->sortingOrder = owner->canvasSortingOrder;
            target->SortingChanged();
        }
    }
    // The preloader's alpha may run past its range: 1.2 is applied as 1 and -0.1 as 0.
    if (Engine::CanvasGroup* fade = group.Get())
        fade->alpha = std::clamp(owner->canvasAlpha, 0.0f, 1.0f);
    if (Engine::RichText* line = tips.Get(); line != nullptr && line->text() != owner->_tipsText)
        line->SetText(owner->_tipsText);
}

// Both builders call this before instantiating anything, so the component types are known by the
// time a blueprint names them.
void RegisterPreloaderScreenTypes() {
    // The modules' dialogs it shows (the terms, the ban notice, the account
    // links) are their own set-ups'.
    SetUpModules();
    PreloaderDialog::RegisterType();
    ResourceSprite::RegisterType();
}

BasicDialog* BuildBootMessageBox(Engine::Node* parent, const std::string& name, int sortingOrder) {
    RegisterPreloaderScreenTypes();
    Engine::Node* holder = Engine::Node::Create(name + "Canvas", parent);
    auto* area = holder->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the area fill its parent.
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    auto* canvas = holder->AddComponent<Engine::Canvas>();
    canvas->scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    // With overrideSorting the canvas is ordered by its own number instead of a parent canvas's;
    // both fields are set before SortingChanged announces them.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    canvas->SortingChanged();
    holder->AddComponent<Engine::GraphicRaycaster>();
    return MessageBox(holder, name);
}

// Builds a new dialog on each call and does not look for an earlier one, so the caller should keep
// the node it gets.
Engine::Node* PreloaderBanDialog(Preloader& preloader) {
    Engine::Node* screen = Child(preloader.node(), "Screen");
    Engine::Node* ban = screen ? Build("Preloader/BanDialog", screen, "BanDialog") : nullptr;
    if (ban != nullptr)
        ban->SetActive(false);
    return ban;
}

BasicDialog* PreloaderMessageBox(Preloader& preloader, const std::string& name) {
    Engine::Node* screen = Child(preloader.node(), "Screen");
    if (screen == nullptr) {
        Engine::Log(Engine::LogType::Error, std::string(kTag) + " no screen for the box " + name);
        return nullptr;
    }
    return MessageBox(screen, name);
}

bool BuildPreloaderScreen(Preloader& preloader) {
    RegisterPreloaderScreenTypes();
    Engine::Node* root = preloader.node();
    Engine::Node* screen = Build("Preloader/PreloaderScreen", root, "Screen");
    // Tracks the screen and the dialogs. A missing container, spinner, loading bar or logo leaves
    // a null or unfilled reference without making the result false.
    bool complete = screen != nullptr;
    if (screen != nullptr) {
        preloader._backgroundContainer = Child(screen, "Background");
        preloader._assetLoadingContainer = Child(screen, "AssetLoading");
        preloader._tipsContainer = Child(screen, "Tips");
        preloader._spinner = Child(screen, "Spinner");
        if (Engine::Node* bar = Child(screen, "LoadingBar"))
            if (auto* loading = bar->GetComponent<ImageLoadingBar>())
                preloader._loadingBars.push_back(loading);
        if (Engine::Node* logo = Child(screen, "Logo"))
            if (auto* button = logo->GetComponent<Engine::Button>()) {
                // The click handler holds a Ref, not a bare pointer, so a tap after the preloader
                // is gone does nothing.
                Engine::Ref<Preloader> owner(&preloader);
                (void)button->onClick
                    .Subscribe([owner] {
                        if (Preloader* p = owner.Get())
                            p->IncrementShowIdTap();
                    })
                    .Release();  // the button goes with the preloader
            }
        auto* canvas = screen->AddComponent<PreloaderCanvas>();
        canvas->preloader = &preloader;
        canvas->canvas = screen->GetComponent<Engine::Canvas>();
        canvas->group = screen->GetComponent<Engine::CanvasGroup>();
        if (Engine::Node* tips = Child(preloader._tipsContainer, "Text"))
            canvas->tips = tips->GetComponent<Engine::RichText>();
        // The blueprint's sorting order becomes the preloader's starting value. This must come
        // before Apply, which would otherwise overwrite the canvas with the preloader's earlier
        // number.
        if (const Engine::Canvas* c = canvas->canvas.Get())
            preloader.canvasSortingOrder = c->sortingOrder;
        // Applied at once so the screen is right before its first Update.
        canvas->Apply();

        preloader._errorDialog = MessageBox(screen, "ErrorDialog");
        preloader._wifiDialog = MessageBox(screen, "WifiDialog");
        complete = complete && preloader._errorDialog && preloader._wifiDialog;
        if (Engine::Node* save = Build("Preloader/SaveSelectionDialog", screen, "SaveSelectionDialog")) {
            save->SetActive(false);
            preloader._saveSelectionDialog = save->GetComponent<SaveSelectionDialog>();
        }
        complete = complete && preloader._saveSelectionDialog;
    }
    // The terms hang on the root beside the screen, so they are built even when the screen failed,
    // and the screen's fade group does not cover them.
    if (Engine::Node* terms = Build("Preloader/TOSDialog", root, "TOSDialog")) {
        terms->SetActive(false);
        preloader._tosDialogContainer = terms;
    } else {
        complete = false;
    }
    return complete;
}
