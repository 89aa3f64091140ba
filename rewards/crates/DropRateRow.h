#pragma once
// DropRateRow: one line of a crate's published odds on screen: the line's
// icon, name (upper case), its "up to" amount, its odds text and, on every
// other row, the background stripe. A line the row cannot name (a rarity
// outside Common to Costume, a currency other than cash, liquor and ZoltCoins)
// is refused with a logged error and leaves the row as it was.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "rewards/records/CrateDropRates.h"

class DropRateRow : public Engine::SerializableComponent {
public:
    static constexpr const char* ONE_HUNDRED_PERCENT = "100%";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _icon;
    Engine::ComponentReference<Engine::RichText> _nameText, _amountText, _oddsText;
    Engine::ComponentReference<Engine::Image> dropRateRowBackground;

    // Writes the line; false (logged) for a line it cannot name.
    bool RenderDropRate(const ItemDropRate& line, bool useAltLayout);
    bool RenderDropRate(const CurrencyDropRate& line, bool useAltLayout);

    // The line's name as the texts give it; none for a line without one.
    static std::optional<std::string> GetDropRateRowName(const ItemDropRate& line);
    static std::optional<std::string> GetDropRateRowName(const CurrencyDropRate& line);
    // The line's picture as the art settings give it; null when none is configured.
    static std::shared_ptr<Engine::Sprite> GetDropRateRowIcon(const ItemDropRate& line);
    static std::shared_ptr<Engine::Sprite> GetDropRateRowIcon(const CurrencyDropRate& line);
    // The "up to" text followed by the amount: cash in the short money form,
    // everything else as a plain number.
    static std::string GetFormattedAmount(const ItemDropRate& line);
    static std::string GetFormattedAmount(const CurrencyDropRate& line);

    static void RegisterType();

private:
    void SetIcon(const std::shared_ptr<Engine::Sprite>& sprite);
    void Write(const std::string& name, const std::string& amount, float chance, bool useAltLayout);
};
