/*
 * Looks up the installed table and reads through it, checking each source before calling it.
 */
#include "events/ui/EventUiSources.h"

#include "data/records/UILocalizationSettings.h"
#include "engine/Wiring.h"

EventUiSources& EventUiSources::Installed() {
    return Engine::Wired<EventUiSources>("events");
}

UserDataContent EventUiSources::CurrentContent() const {
    // An unset source counts as the permanent game.
    return contentMode ? contentMode() : UserDataContent::Permanent;
}

std::optional<std::string> EventUiSources::UiText(UiTextKey key) const {
    const UILocalizationSettings* texts = uiTexts ? uiTexts() : nullptr;
    // None here means only that the settings are not loaded.
    return texts != nullptr ? std::optional<std::string>(texts->Get(key).GetLocalized()) : std::nullopt;
}

std::optional<std::string> EventUiSources::UiText(UiPlainTextKey key) const {
    const UILocalizationSettings* texts = uiTexts ? uiTexts() : nullptr;
    // None can also come from Get itself, for an absent text.
    return texts != nullptr ? texts->Get(key) : std::nullopt;
}
