#pragma once
// RateGameDialog: asks for a star rating and sends every rating, whatever its
// number of stars, to the game's store page, which clears the player's
// reminder to rate. The rate button stays greyed and does nothing until a
// star is chosen. The close button reports the close; the back key closes
// without a report.
//
// Threading: main thread.

#include <optional>
#include <string>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "engine/Documents.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/RateGameStars.h"
#include "ui/ports/DialogBase.h"

class RateGameDialog : public DialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _rateGameTitle;
    Engine::ComponentReference<RateGameStars> _rateGameStarsContainer;
    Engine::ComponentReference<Engine::RichText> _tapToRateText;
    Engine::ComponentReference<Engine::Button> _rateButton;
    Engine::ComponentReference<Engine::RichText> _rateButtonText;
    // Bound to OnCloseButtonPressed.
    Engine::ComponentReference<Engine::Button> _closeButton;

    Engine::Button* rateButton() const { return _rateButton.Get(); }
    bool isFTUE() const { return _isFTUE; }

    void Setup(bool isFirstTime);
    void OnRateStarPressed();
    void OnRateButtonPressed() { OpenStoreReview(); }
    void OpenStoreReview();
    void OnCloseButtonPressed();
    // Closes without the close report of the close button.
    void HandleBackButtonPressed() override { HandleCloseButtonPress(); }
    void Refresh() {}

    // Fetched once; none when the setting is missing or unreadable.
    const std::optional<Services::RemoteConfig::StoreURLSettings>& storeURLSettings();

    // The player's flag: whether to ask for a rating again (true until rated or "never").
    static bool rateGameReminder();
    static void SetRateGameReminder(bool remind);

    static void RegisterFields();

protected:
    // Binds the rate and close buttons.
    void Awake() override;

private:
    void SetRateButtonGrey(float amount);

    Engine::Subscription _rateClick, _closeClick;

    bool _isFTUE = false;
    std::optional<Services::RemoteConfig::StoreURLSettings> _storeURLSettings;
};
