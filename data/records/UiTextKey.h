#pragma once
// The key of one fixed UI text: its stored name in the UI text settings
// ("UILocalizationSettings.asset"). The settings record holds whatever texts
// the asset has, by name; each module lists the texts its screens show in its
// own <Module>Texts.h, one line a text, so adding a text rebuilds that module
// and not the game. A text several modules show lives in the lowest of them
// that the others use.
//
// UiTextKey reads as the LocalizableString, UiPlainTextKey as the localized
// plain text (absent when the asset has no text for it).
//
// Threading: any (constants).

#include <string_view>

struct UiTextKey {
    std::string_view field;
};

struct UiPlainTextKey {
    std::string_view field;
};

// Expands a module's list LIST(T, L) into one key constant per line and
// `fields`, the stored names of all of them (what the content checks read).
#define MOORFIELD_UI_TEXT_KEY(name, field) inline constexpr UiTextKey name{#field};
#define MOORFIELD_UI_PLAIN_TEXT_KEY(name, field) inline constexpr UiPlainTextKey name{#field};
#define MOORFIELD_UI_TEXT_FIELD(name, field) std::string_view(#field),
#define MOORFIELD_UI_TEXT_KEYS(LIST)                         \
    LIST(MOORFIELD_UI_TEXT_KEY, MOORFIELD_UI_PLAIN_TEXT_KEY) \
    inline constexpr std::string_view fields[] = {LIST(MOORFIELD_UI_TEXT_FIELD, MOORFIELD_UI_TEXT_FIELD)};
