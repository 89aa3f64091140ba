/*
 * Fills the liquor bonus display and its info dialog from the friends configuration, the content
 * mode and the player's saved friends count. The display refreshes its texts when enabled or on
 * request, and its info button asks ScreenManager for the dialog, whose Setup runs from the ready
 * callback. Nothing is cached between calls: the singletons are read again each time, so a change
 * of mode or friends count shows at the next refresh. Without a configuration the bonus is 0 and
 * the texts stay as they were.
 */
#include "backend/FacebookLiquorBonus.h"

#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "player/ports/ContentMode.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/UserData.h"
#include "ui/ports/ScreenManager.h"

namespace {

// The pointer is borrowed from the DataManager's own holder, so callers fetch it per call and do
// not keep it.
const FacebookFriendsConfigurationData* SettingsFacebookLiquorBonus() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->facebookFriendsConfigurationData.get() : nullptr;
}

// With no ContentMode the permanent game is assumed, so its rate and maximum apply.
UserDataContent Mode() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

void SetText(const Engine::ComponentReference<Engine::RichText>& text, const std::string& value) {
    if (Engine::RichText* label = text.Get())
        label->SetText(value);
}

// With no configuration or no sprite the image keeps the sprite it already has.
void SetLiquorIcon(const Engine::ComponentReference<Engine::Image>& icon) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookLiquorBonus();
    if (Engine::Image* image = icon.Get(); image != nullptr && settings != nullptr)
        if (auto sprite = settings->mainGameLiquorSprite())
            image->SetSprite(sprite);
}

// Empty when the data or the localization is missing; the dialog's texts are then formatted with
// an empty name.
std::string LiquorName() {
    const DataManager* data = DataManager::instance();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? texts->Get(DataTexts::currencyLiquors).GetLocalized() : std::string();
}

}  // namespace

// By the header's formula, a rate of 0.5 and a maximum of 10 give 4 for 7 friends (3.5 rounded up)
// and 5 for 25 friends.
int32_t FacebookLiquorBonusDisplay::LiquorBonus() {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookLiquorBonus();
    const std::shared_ptr<UserData> player = UserData::current();
    if (settings == nullptr || player == nullptr)
        return 0;
    // A player without a connect state counts as having 0 friends.
    const auto state = player->facebookConnectState();
    return settings->liquorBonus(Mode(), state ? state->friendsCount() : 0);
}

void FacebookLiquorBonusDisplay::OnEnable() {
    // With _refreshOnEnable off, the owner has to call Refresh itself or the blueprint's texts
    // stay.
    if (_refreshOnEnable)
        Refresh();
    Engine::Button* info = _infoButton.Get();
    // The handler captures this, so the subscription is a member that OnDisable clears; a missing
    // button leaves it empty.
    _infoClick = info != nullptr ? info->onClick.Subscribe([this] { HandleInfoButtonPressed(); })
                                 : Engine::Subscription();
}

void FacebookLiquorBonusDisplay::Refresh() {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookLiquorBonus();
    if (settings == nullptr)
        return;
    SetText(_amountText, Engine::Format(settings->liquorBonusFormat(), LiquorBonus()));
    SetLiquorIcon(_liquorIcon);
    // A stored _layoutType other than 1 reads as Small and so gets the title.
    SetText(_titleText, layoutType() == LayoutType::Large ? settings->liquorBonusDescription()
                                                          : settings->liquorBonusTitle());
}

void FacebookLiquorBonusDisplay::HandleInfoButtonPressed() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    // The callback captures nothing of the display, so the display may be gone by the time the
    // dialog is ready. The cast skips Setup when the component is null or of another type.
    screens->ShowDialogAsync("FacebookLiquorBonusDialog", true, false, [](Engine::Component* component) {
        if (auto* dialog = dynamic_cast<FacebookLiquorBonusDialog*>(component))
            dialog->Setup();
    });
}

// Whoever opens the dialog must call this, since the close button is bound here and not on enable.
// It is bound before the configuration is checked, so the dialog can be closed even when its texts
// cannot be filled.
void FacebookLiquorBonusDialog::Setup() {
    Engine::Button* close = _closeButton.Get();
    _closeClick = close != nullptr ? close->onClick.Subscribe([this] {
        if (!isClosed())
            HandleCloseButtonPress();
    })
                                   : Engine::Subscription();
    const FacebookFriendsConfigurationData* settings = SettingsFacebookLiquorBonus();
    if (settings == nullptr)
        return;
    const UserDataContent mode = Mode();
    const std::string name = LiquorName();
    SetText(_titleText, Engine::Format(settings->liquorBonusInfoTitle(), name));
    SetText(_conversionRateText, " = " + Engine::Format("{0}", settings->liquorConversionRate(mode)));
    SetLiquorIcon(_liquorIcon);
    // The two modes use different texts, each with its own mode's friend maximum; in another mode
    // the description is left alone.
    if (mode == UserDataContent::Permanent)
        SetText(_descriptionText,
                Engine::Format(settings->liquorBonusInfoDescription(), settings->maxFriendCount(mode), name));
    else if (mode == UserDataContent::TimeLimitedEvent)
        SetText(_descriptionText, Engine::Format(settings->liquorBonusEventInfoDescription(),
                                                 settings->maxFriendCount(mode), name));
}

void RegisterFacebookLiquorBonusTypes() {
    // The static's initializer runs on the first call only, so later calls register nothing twice.
    static const bool once = [] {
        using Engine::Fields;
        using Display = FacebookLiquorBonusDisplay;
        // The names are the keys by which blueprint values reach the members, so renaming one
        // means changing the blueprints too.
        Fields::Register<Display, Engine::SerializableComponent>(
            "FacebookLiquorBonusDisplay",
            {Fields::Field("_layoutType", &Display::_layoutType),
             Fields::Field("_amountText", &Display::_amountText),
             Fields::Field("_titleText", &Display::_titleText),
             Fields::Field("_infoButton", &Display::_infoButton),
             Fields::Field("_refreshOnEnable", &Display::_refreshOnEnable, true),
             Fields::Field("_liquorIcon", &Display::_liquorIcon)});
        using Dialog = FacebookLiquorBonusDialog;
        Fields::Register<Dialog, Engine::SerializableComponent>(
            "FacebookLiquorBonusDialog", {Fields::Field("_closeButton", &Dialog::_closeButton),
                                          Fields::Field("_titleText", &Dialog::_titleText),
                                          Fields::Field("_descriptionText", &Dialog::_descriptionText),
                                          Fields::Field("_conversionRateText", &Dialog::_conversionRateText),
                                          Fields::Field("_liquorIcon", &Dialog::_liquorIcon)});
        return true;
    }();
    (void)once;
}
