/*
 * Builds credits from backend JSON and carries out the currency kinds, from reading the amount to
 * granting it and describing its line. Create runs first and hands each credit its context,
 * through which the later calls reach the wallet, texts, icons and event state. Initialize only
 * stores and logs a bad amount; isValid is the gate that Give and ApplyOffset both consult. The
 * factories at the end differ only in currency, content and priority.
 */
#include "rewards/credits/Credit.h"

#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Format.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/RewardTexts.h"

namespace {
using Moorfield::Core::Debug;
}  // namespace

std::shared_ptr<Credit> Credit::Create(const std::string& kindKey, const Factory& factory,
                                       const Engine::Json& item, const std::string& source,
                                       std::shared_ptr<const CreditContext> context) {
    // Calling an empty std::function throws std::bad_function_call, so a kind without a factory
    // yields null here instead.
    if (!factory)
        return nullptr;
    std::shared_ptr<Credit> made(factory().release());
    if (made == nullptr)
        return nullptr;
    // These fields are set before Initialize because it may already read them: the currency kinds
    // put kindKey() in their refusal log. If Initialize throws, the exception passes to the caller
    // and the shared_ptr frees the half-read credit.
    made->_source = source;
    made->_kindKey = kindKey;
    made->_context = std::move(context);
    made->Initialize(item);
    return made;
}

void CurrencyCredit::Initialize(const Engine::Json& item) {
    if (!item.is_number())
        throw Engine::JsonException("a currency credit's item is not a number: " + item.dump());
    // The amount is stored even when refused, so an item of -5 logs an error and leaves a credit
    // that isValid rejects, while an item of "5" in quotes throws above.
    amount = item.get<double>();
    if (!std::isfinite(amount) || amount <= 0)
        Debug::LogError("[Credits] a " + kindKey() + " credit of " + item.dump() +
                        " is refused: its amount is no finite number above 0");
}

bool CurrencyCredit::isValid() const {
    if (!std::isfinite(amount) || amount <= 0)
        return false;
    // Event credits need a positive answer from the context: a missing context or callback counts
    // as no running event.
    if (_content == UserDataContent::TimeLimitedEvent) {
        const CreditContext* game = context();
        return game != nullptr && game->eventIsCurrent && game->eventIsCurrent();
    }
    return true;
}

void CurrencyCredit::Give() {
    // Validity is asked again at this moment, since an event credit that was valid earlier stops
    // being so once its event is no longer current.
    if (!isValid()) {
        Debug::LogError("[Credits] a " + kindKey() + " credit that cannot be given now is not given");
        return;
    }
    const CreditContext* game = context();
    const LootPorts ports = game != nullptr ? game->Ports() : LootPorts{};
    CurrencyChangeOptions options;
    options.sendTelvarEvent = true;
    options.source = "Credit";
    options.subSource = source();
    GameRewardGrants::Over(ports.wallet, ports.cards).GrantCurrency(_currency, amount, options, _content);
}

std::string CurrencyCredit::GetCreditText() const {
    if (!std::isfinite(amount))
        return "0";
    return FormattingUtilities::FormatDoubles(amount, true, true, 2, true, false);
}

std::string CurrencyCredit::GetDeeplinkCreditText() const {
    const std::string amountText = GetCreditText();
    const CreditContext* game = context();
    const DataManager* data = game != nullptr ? game->Data() : nullptr;
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    if (_currency == UserDataCurrency::Cash || texts == nullptr)
        return amountText;
    // Cash has already returned, so every currency other than ZoltCoins takes the liquor name
    // here; a new currency needs its own case.
    const std::string name = _currency == UserDataCurrency::ZoltCoins
                                 ? texts->Get(DataTexts::currencyZoltCoins).GetLocalized()
                                 : texts->Get(DataTexts::currencyLiquors).GetLocalized();
    // The template is localized text, so a formatting failure or an empty result must not lose the
    // line. With amount text "5" and name "Coins", the fallback gives "5 Coins".
    try {
        const std::string line = Engine::Format(
            texts->Get(RewardTexts::DeeplinkRewardDialogDescriptionText).value_or(""), amountText, name);
        if (!line.empty())
            return line;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    return amountText + " " + name;
}

void CurrencyCredit::ApplyOffset() {
    const CreditContext* game = context();
    CurrencyOffsets* offsets = game != nullptr ? game->Ports().offsets : nullptr;
    // The offset is the negated grant: an amount of 500 passes -500. The returned id is kept in
    // groupRewardId, which otherwise stays unchanged, -1 from the start.
    if (offsets != nullptr && isValid())
        groupRewardId = offsets->AddCurrencyOffset(_currency, -amount, -1);
}

std::shared_ptr<const Engine::Sprite> CurrencyCredit::GetCreditIcon() const {
    const CreditContext* game = context();
    return game != nullptr && game->currencyIcon ? game->currencyIcon(_currency) : nullptr;
}

std::unique_ptr<Credit> MakeCashCredit() {
    return std::make_unique<CurrencyCredit>(UserDataCurrency::Cash, UserDataContent::Permanent,
                                            CreditConstants::CASH_CREDIT_PRIORITY);
}
std::unique_ptr<Credit> MakeEventCashCredit() {
    return std::make_unique<CurrencyCredit>(UserDataCurrency::Cash, UserDataContent::TimeLimitedEvent,
                                            CreditConstants::CASH_CREDIT_PRIORITY);
}
std::unique_ptr<Credit> MakeLiquorCredit() {
    return std::make_unique<CurrencyCredit>(UserDataCurrency::Liquor, UserDataContent::Permanent,
                                            CreditConstants::LIQUOR_CREDIT_PRIORITY);
}
std::unique_ptr<Credit> MakeEventLiquorCredit() {
    return std::make_unique<CurrencyCredit>(UserDataCurrency::Liquor, UserDataContent::TimeLimitedEvent,
                                            CreditConstants::LIQUOR_CREDIT_PRIORITY);
}
// Content None never matches the event check in isValid, so this credit depends on its amount
// alone.
std::unique_ptr<Credit> MakeZoltCoinsCredit() {
    return std::make_unique<CurrencyCredit>(UserDataCurrency::ZoltCoins, UserDataContent::None,
                                            CreditConstants::ZOLT_CREDIT_PRIORITY);
}
