#pragma once
// Test doubles of the screens subsystem's dialog manager, stock message dialog
// and new-unlock presentations: each installs itself while it lives and records
// what it was asked. The dialog manager keeps every request pending until the
// test opens it with OpenPending(), as the real one opens dialogs a few frames later.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ports/ItemPresentationController.h"
#include "engine/Node.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace Testing {

class FakeBasicDialog final : public BasicDialog {
public:
    FakeBasicDialog() { SetUpdateEnabled(true); }
    void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                    std::function<void()> onCancel, std::function<void()> onOk, bool hideCancel,
                    bool useRedButton, bool useOkButton) override {
        shown.push_back(
            Shown{title, content, okText, bool(onCancel), bool(onOk), hideCancel, useRedButton, useOkButton});
        if (journal)
            journal->push_back(shown.back());
        lastOk = std::move(onOk);
        lastCancel = std::move(onCancel);
        pressPending = pressOkWhenShown;
    }
    struct Shown {
        std::string title, content, okText;
        bool hasCancel, hasOk, hideCancel, useRedButton, useOkButton;
    };
    std::vector<Shown> shown;
    // Where every fill is also recorded (outlives the dialog), when set.
    std::vector<Shown>* journal = nullptr;
    // Presses OK in the frame after each fill (a player who accepts everything).
    bool pressOkWhenShown = false;

protected:
    void Update() override {
        if (!pressPending)
            return;
        pressPending = false;
        if (auto ok = lastOk)
            ok();
    }

public:
    bool pressPending = false;
    // The buttons' actions of the last fill, for a test to press.
    std::function<void()> lastOk;
    std::function<void()> lastCancel;
};

class FakeScreenManager final : public ScreenManager {
public:
    struct Request {
        std::string lookupKey;
        bool showOverlay;
        bool fullScreen;
        int layer;
        DialogReady onReady;
    };

    FakeScreenManager() { SetInstance(this); }
    ~FakeScreenManager() override { SetInstance(nullptr); }
    FakeScreenManager(const FakeScreenManager&) = delete;
    FakeScreenManager& operator=(const FakeScreenManager&) = delete;

    void ShowDialogAsync(const std::string& lookupKey, bool showOverlay, bool fullScreen, DialogReady onReady,
                         int layer) override {
        requests.push_back(Request{lookupKey, showOverlay, fullScreen, layer, std::move(onReady)});
    }

    // Opens every pending request with the stock dialog.
    void OpenPending() {
        std::vector<Request> opening = std::move(requests);
        requests.clear();
        for (Request& request : opening) {
            opened.push_back(request.lookupKey);
            if (request.onReady)
                request.onReady(dialog);
        }
    }

    // The screens by id; asking for one that is missing counts the request.
    Engine::Component* GetScreenFromScreenID(ScreenID id) override {
        screenRequests.push_back(id);
        const auto found = screens.find(id);
        return found == screens.end() ? nullptr : found->second;
    }
    std::map<ScreenID, Engine::Component*> screens;
    std::vector<ScreenID> screenRequests;

    void HideOverlay() override { ++overlaysHidden; }
    void ToggleTapBlocker(bool on) override { tapBlocker.push_back(on); }
    int overlaysHidden = 0;
    // Every switch of the tap blocker, in order.
    std::vector<bool> tapBlocker;

    std::vector<Request> requests;
    std::vector<std::string> opened;
    FakeBasicDialog* dialog = Engine::Node::Create("BasicDialog")->AddComponent<FakeBasicDialog>();
};

class FakeItemPresentationController final : public ItemPresentationController {
public:
    FakeItemPresentationController() { SetInstance(this); }
    ~FakeItemPresentationController() override { SetInstance(nullptr); }
    FakeItemPresentationController(const FakeItemPresentationController&) = delete;
    FakeItemPresentationController& operator=(const FakeItemPresentationController&) = delete;

    void AddPresentation(const std::string& title, const std::string& description) override {
        presentations.emplace_back(title, description);
    }
    std::vector<std::pair<std::string, std::string>> presentations;
};

}  // namespace Testing
