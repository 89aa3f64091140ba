/*
 * Builds a working screen manager in memory and records what happens to its screens and dialogs,
 * so that tests can check the order of calls. Scene's constructor registers the component types,
 * clears the shared journal, builds the node tree and wires the manager while its node is
 * inactive, then fills the dialog table that the manager's lookup callback reads. The recording
 * screen and the plain dialog append to one process-wide journal. Open turns the asynchronous show
 * call into a plain return value by stepping frames. Tests then read the journal, the log or the
 * sent events.
 */
#pragma once
// The screens' test scene: a 1080 x 1920 canvas with the screen manager, its
// dialog and effects containers, the dim overlay and the tap blocker; dialog
// blueprints by lookup key (the stock message box, a plain dialog, a dialog
// that tells its closing); screens made from blueprints of a recording screen.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "backend/BackendScreenTypes.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "tests/support/FakeTelvar.h"
#include "tests/support/LoadedReference.h"
#include "ui/GameScreenManager.h"
#include "ui/ScreenBase.h"
#include "ui/ScreenTypes.h"

namespace ScreenTest {

// Every screen call, as "<name> <call>".
inline std::vector<std::string>& Journal() {
    // The static inside an inline function is one list for all source files that include this
    // header. It outlives a scene, so entries of an earlier test remain until the next Scene is
    // built.
    static std::vector<std::string> journal;
    return journal;
}

// The enter, exit, obscured and unobscured overrides call the base first and record afterwards, so
// an entry means that the base part of the call has already run.
class RecordingScreen : public ScreenBase {
public:
    // Registered as a blueprint field, so the value here only stands when the blueprint's JSON
    // gives no label.
    std::string label = "screen";
    int initializations = 0;
    void OnScreenEnter() override {
        ScreenBase::OnScreenEnter();
        Journal().push_back(label + " enter");
    }
    void OnScreenExit() override {
        ScreenBase::OnScreenExit();
        Journal().push_back(label + " exit");
    }
    void OnObscured() override {
        ScreenBase::OnObscured();
        Journal().push_back(label + " obscured");
    }
    void OnUnobscured() override {
        ScreenBase::OnUnobscured();
        Journal().push_back(label + " unobscured");
    }

protected:
    // Unlike the other overrides this one does not call the base. The counter lets a test tell a
    // second initialization of the same instance from a repeated enter.
    void Initialize() override {
        ++initializations;
        Journal().push_back(label + " initialize");
    }
};

// A dialog that tells its closing, and whose close may run a test's action.
class PlainDialog : public DialogBase {
public:
    // Optional and empty by default; it runs as the last step of OnClosed.
    std::function<void()> onCloseStep;
    int backPresses = 0;
    // The press is recorded before the base handles it, so if the base closes the dialog within
    // this call, "First back" comes before "First closed" in the journal.
    void HandleBackButtonPressed() override {
        ++backPresses;
        Journal().push_back(node()->name() + " back");
        DialogBase::HandleBackButtonPressed();
    }

protected:
    // The base finishes first, then the closing is recorded, then the test's action runs. An
    // action that opens another dialog or reads the journal therefore finds this closing already
    // listed.
    void OnClosed() override {
        DialogBase::OnClosed();
        Journal().push_back(node()->name() + " closed");
        // Calling an empty std::function throws std::bad_function_call, and a dialog made from a
        // blueprint starts without an action.
        if (onCloseStep)
            onCloseStep();
    }
};

inline void RegisterTestTypes() {
    // The lambda runs only when the first call initializes the static. Scenes built later in the
    // same process skip it, so no type is registered twice.
    static const bool once = [] {
        RegisterScreenTypes();
        RegisterBackendScreenTypes();
        Engine::Fields::Register<RecordingScreen, Engine::SerializableComponent>(
            "RecordingScreen", {Engine::Fields::Field("label", &RecordingScreen::label)});
        Engine::Fields::Register<PlainDialog, Engine::SerializableComponent>("PlainDialog", {});
        return true;
    }();
    (void)once;
}

// The blueprint's own name and the "name" inside the JSON are separate values; the callers below
// pass matching ones.
inline std::shared_ptr<Engine::Blueprint> MakeBlueprint(const std::string& name, const std::string& json) {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = name;
    blueprint->root = Engine::ParseJson(json);
    return blueprint;
}

// The name is pasted into the JSON without escaping, so it must not contain quotes or backslashes.
inline std::string PlainDialogDocument(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "components": [{"$type": "RectTransform"}, {"$type": "PlainDialog"}]})";
}

// The label goes in twice, as the node's name and as the component's field. ScreenDocument("Map")
// thus gives a node called "Map" whose journal entries read "Map enter", "Map exit" and so on. It
// is pasted in unescaped too.
inline std::string ScreenDocument(const std::string& label) {
    return R"({"name": ")" + label + R"(", "components": [{"$type": "RectTransform"},
              {"$type": "RecordingScreen", "fields": {"label": ")" +
           label + R"("}}]})";
}

// The stock message box: title, message, OK, red OK and cancel.
inline const char* kBasicDialog = R"({
  "name": "BasicDialog", "id": "dialog",
  "components": [{"$type": "RectTransform"}, {"$type": "BasicDialog", "fields": {
      "_title": {"$node": "title"}, "_content": {"$node": "content"},
      "_okButton": {"$node": "ok"}, "_okButtonText": {"$node": "okText"},
      "_redButton": {"$node": "red"}, "_redButtonText": {"$node": "redText"},
      "_cancelButton": {"$node": "cancel"}}}],
  "children": [
    {"name": "Title", "id": "title", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Content", "id": "content", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Ok", "id": "ok", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": -300, "y": -400}}},
      {"$type": "Image"}, {"$type": "Button"}],
     "children": [{"name": "Label", "id": "okText", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]},
    {"name": "Red", "id": "red", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": 0, "y": -400}}},
      {"$type": "Image"}, {"$type": "Button"}],
     "children": [{"name": "Label", "id": "redText", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]},
    {"name": "Cancel", "id": "cancel", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": 300, "y": -400}}},
      {"$type": "Image"}, {"$type": "Button"}]}
  ]})";

struct Scene {
    // Declared before input because members are initialized in declaration order and input is
    // constructed from the driver.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::UiInput input{driver};
    Engine::Testing::LogCapture log;
    Testing::FakeTelvar telvar;
    Engine::Node* canvas = nullptr;
    Engine::Node* dialogContainer = nullptr;
    Engine::Node* effectsContainer = nullptr;
    Engine::Node* blocker = nullptr;
    Engine::Image* overlay = nullptr;
    GameScreenManager* screens = nullptr;
    // Read through the lookup callback at the time of each request, so a test can add or replace a
    // dialog after the scene is built.
    std::map<std::string, std::shared_ptr<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>>
        dialogs;

    Scene() {
        RegisterTestTypes();
        Journal().clear();
        // These facts are global to the process and repeat the canvas size below; change both
        // together.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        Engine::Node* overlayNode = Engine::Node::Create("Overlay", canvas);
        overlayNode->AddComponent<Engine::RectTransform>();
        overlay = overlayNode->AddComponent<Engine::Image>();
        // Starts switched off, as the tap blocker does, so a test that finds either one active
        // knows that it was turned on after this setup.
        overlayNode->SetActive(false);
        dialogContainer = Engine::Node::Create("Dialogs", canvas);
        dialogContainer->AddComponent<Engine::RectTransform>();
        effectsContainer = Engine::Node::Create("Effects", canvas);
        effectsContainer->AddComponent<Engine::RectTransform>();
        blocker = Engine::Node::Create("TapBlocker", canvas);
        blocker->SetActive(false);

        Engine::Node* managerNode = Engine::Node::Create("ScreenManager", canvas);
        // The node is inactive while the manager is added and wired, and is activated only once
        // the containers, blueprints and lookup are set. Whatever the manager does on activation
        // then finds them in place.
        managerNode->SetActive(false);
        screens = managerNode->AddComponent<GameScreenManager>();
        screens->_dialogContainer.Set(dialogContainer);
        screens->_effectsContainer.Set(effectsContainer);
        screens->_tapBlocker.Set(blocker);
        screens->_overlay.Set(overlay);
        screens->_spinner =
            Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
                MakeBlueprint("Spinner", R"({"name": "Spinner"})"));
        screens->_mapScreenBlueprint = Screen("Map");
        screens->_storeScreenBlueprint = Screen("Store");
        screens->_seasonPassScreenBlueprint = Screen("SeasonPass");
        screens->_characterScreenBlueprint = Screen("Character");
        // Captures this, so the scene must stay at its address while the manager can still ask for
        // dialogs. An unknown key yields a null reference instead of inserting an empty entry, as
        // operator[] would.
        screens->dialogReferences = [this](const std::string& key) {
            const auto found = dialogs.find(key);
            return found == dialogs.end() ? nullptr : found->second;
        };
        managerNode->SetActive(true);
        AddDialog("BasicDialog", kBasicDialog);
        // Key and node name are the same here, so the journal names these dialogs by the key a
        // test opened them with.
        for (const char* name : {"First", "Second", "Third", "CrateDialog"})
            AddDialog(name, PlainDialogDocument(name));
        AddDialog("ExitConfirmDialog", R"({"name": "ExitConfirmDialog", "components": [
            {"$type": "RectTransform"}, {"$type": "ExitConfirmDialog"}]})");
    }

    static Moorfield::Services::AssetManagement::AssetReferenceBlueprint Screen(const std::string& label) {
        return Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
            MakeBlueprint(label, ScreenDocument(label)));
    }

    // Assigning through operator[] replaces the document if the key is already present.
    void AddDialog(const std::string& key, const std::string& document) {
        dialogs[key] = std::make_shared<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
            Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
                MakeBlueprint(key, document)));
    }

    // Opens a dialog asynchronously and steps until it is ready (or a bound of frames passes).
    template <class T = DialogBase>
    T* Open(const std::string& key, bool overlay = true, bool fullScreen = false, int layer = -1) {
        // Remains null if the callback has not come within ten frames or delivers null, so callers
        // should assert the result before using it.
        T* ready = nullptr;
        bool called = false;
        screens->ShowDialogAsync<T>(
            key, overlay, fullScreen,
            [&](T* dialog) {
                ready = dialog;
                called = true;
            },
            layer);
        // The flag is tested before the first step, so a dialog delivered during the show call
        // itself costs no frame. Testing called instead of ready also ends the wait when null is
        // delivered.
        for (int i = 0; i < 10 && !called; ++i)
            driver.Step();
        return ready;
    }

    RecordingScreen* ScreenOf(ScreenID id) {
        // The cast gives null for a null pointer as well as for a screen of another type, so a
        // null result does not tell the two apart.
        return dynamic_cast<RecordingScreen*>(screens->ExistingScreen(id));
    }

    // The "screenView" events sent so far, as "<screen>" or "<screen> (dialog)".
    std::vector<std::string> ScreenViews() const {
        // Events of other names are skipped and the order of sending is kept. An event with screen
        // "First" and isDialog true becomes "First (dialog)".
        std::vector<std::string> views;
        for (const auto& event : telvar.sent)
            if (event.name == "screenView")
                views.push_back(event.fields["screen"].get<std::string>() +
                                (event.fields["isDialog"].get<bool>() ? " (dialog)" : ""));
        return views;
    }
};

}  // namespace ScreenTest
