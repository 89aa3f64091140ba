#pragma once
// The liquor bonus that connected friends give: the display (its amount, icon
// and title, and an info button) and the info dialog it opens by key
// ("FacebookLiquorBonusDialog"). The bonus is the active configuration's
// ceiling(rate × min(maximum, friends)) of the saved friends count; the event
// configuration applies while the player is not in the permanent game.
//
// The event skin's own liquor currency belongs to the events subsystem: until
// it comes, the event shows the main game's liquor name and sprite.
//
// Threading: main thread.

#include <cstdint>

#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class FacebookLiquorBonusDisplay : public Engine::SerializableComponent {
public:
    enum class LayoutType : int32_t { Small = 0, Large = 1 };

    // A LayoutType, as the blueprint stores it.
    int32_t _layoutType = 0;
    LayoutType layoutType() const { return _layoutType == 1 ? LayoutType::Large : LayoutType::Small; }
    Engine::ComponentReference<Engine::RichText> _amountText, _titleText;
    Engine::ComponentReference<Engine::Button> _infoButton;
    bool _refreshOnEnable = true;
    Engine::ComponentReference<Engine::Image> _liquorIcon;

    // The bonus of the saved friends count in the current content mode.
    static int32_t LiquorBonus();
    void Refresh();
    void HandleInfoButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override { _infoClick = {}; }

private:
    Engine::Subscription _infoClick;
};

class FacebookLiquorBonusDialog : public DialogBase {
public:
    Engine::ComponentReference<Engine::Button> _closeButton;
    Engine::ComponentReference<Engine::RichText> _titleText, _descriptionText, _conversionRateText;
    Engine::ComponentReference<Engine::Image> _liquorIcon;

    void Setup();

protected:
    void OnDestroy() override { _closeClick = {}; }

private:
    Engine::Subscription _closeClick;
};

// Registers the display and the dialog with their blueprint fields (once).
void RegisterFacebookLiquorBonusTypes();
