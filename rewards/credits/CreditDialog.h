#pragma once
// The dialogs that list a given credit entry: one line per given credit (its
// icon and text) under a title and the entry's message. CreditDialog is the
// standard one (lookup key "CreditDialog"); its lines are copies of a line
// template in its blueprint, placed under the line container. Its OK button
// (and the stock close and back key) closes it.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class Credit;

class CreditDialogItem : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> _icon;
    Engine::ComponentReference<Engine::RichText> _text;
    bool _shouldForceAlignment = true;

    // Sets the line; the text is right-aligned on its midline unless the blueprint turns that off.
    void Setup(const std::string& text, std::shared_ptr<const Engine::Sprite> icon);

    static void RegisterType();
};

class BaseCreditDialog : public DialogBase {
public:
    // Lists the credits in the order given, under the message.
    virtual void Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& message) = 0;
};

class CreditDialog : public BaseCreditDialog {
public:
    static constexpr const char* DIALOG_NAME = "CreditDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _okButtonText, _messageDisplay;
    Engine::ComponentReference<Engine::Button> _okButton;
    // Where the lines go, and the (inactive) line each is copied from.
    Engine::NodeReference _creditItemContainer, _creditItemBlueprint;

    // A line whose credit fails to describe itself ends the listing there (logged); the dialog stays usable.
    void Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& message) override;
    size_t lineCount() const { return _lines; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Subscription _okClick;
    size_t _lines = 0;
};
