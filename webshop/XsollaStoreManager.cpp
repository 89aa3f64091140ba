/*
 * Loads two web-shop lists and a price parity table, then answers price, payload and bonus queries
 * from them. Initialize fills a State that it shares with the manager, and each list becomes a
 * Catalogue through RetryOnFail and FetchCatalogue; until both are set, GetPrice throws. A price
 * goes from its catalogue to GetLocalizedPrice, which picks a culture for the currency.
 * GetBonusCurrency takes a base amount from the active setting, passes it to the feature's
 * calculator, then builds the text and the reward. Dispose clears both lists and cancels the token
 * that running work holds.
 */
#include "webshop/XsollaStoreManager.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "backend/ports/WebShopBackendCalls.h"
#include "core/Debug.h"
#include "engine/Format.h"
#include "webshop/XsollaApis.h"
#include "webshop/records/StringExtensions.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Moorfield::Core::Debug;
using Feature = ExternalPaymentAvailableFeature;

constexpr const char* kEmptyProductId =
    "#Xsolla# Xsolla Store can't get the price on a null or empty product ID";
constexpr const char* kNotInitialized =
    "#Xsolla# Xsolla Store wasn't initialized. Please call InitializeStoreAsync before this method.";

// Both bonus formats are filled with one argument, the amount text, so exactly one replacement is
// required; with none, the amount would not show.
bool IsUsableFormat(const std::string& format) {
    return !format.empty() && Extensions::StringExtensions::IsValidFormat(format) &&
           Extensions::StringExtensions::FormatReplacementCount(format) == 1;
}

}  // namespace

// What Initialize reads and writes lives here and not in the manager, so a coroutine that outlives
// the manager still has valid data. Anything more it needs belongs here too.
struct XsollaStoreManager::State {
    std::unique_ptr<Engine::CancellationTokenSource> source;
    // Unset means not read yet; set but empty means the read ended without items. IsInitialized
    // relies on that difference.
    std::optional<Catalogue> packages;
    std::optional<Catalogue> storeItems;
    XsollaParityTable parityTable;
    ListFetch fetchPackages;
    ListFetch fetchItems;
    WebShopBackendCalls* backend = nullptr;
    std::function<bool()> isConnected;
    std::function<UserDataContent()> currentContentMode;
    std::function<std::shared_ptr<Engine::Sprite>(UserDataCurrency)> currencySprite;
    std::function<std::string(UserDataCurrency)> currencyDisplayName;
    PriceCulture referenceCulture;
    bool disposed = false;
};

// The index holds positions, not pointers, so it survives a move of the Catalogue. The returned
// pointer dies with that Catalogue's items.
const XsollaStoreItem* XsollaStoreManager::Catalogue::Find(const std::string& sku) const {
    const auto it = bySku.find(sku);
    return it == bySku.end() ? nullptr : &items[it->second];
}

XsollaStoreManager::XsollaStoreManager(Engine::CancellationToken token,
                                       std::shared_ptr<const ExternalPaymentFirebaseSetting> setting,
                                       std::shared_ptr<const XsollaCoreConfiguration> coreConfiguration,
                                       Dependencies dependencies)
    : _state(std::make_shared<State>()),
      _firebaseSetting(std::move(setting)),
      _coreConfiguration(std::move(coreConfiguration)) {
    // Linked to the caller's token, so either side can stop the work, while Dispose leaves the
    // caller's own token alone.
    _state->source = Engine::CancellationTokenSource::CreateLinkedTokenSource({token});
    _state->fetchPackages = dependencies.fetchVirtualCurrencyPackages
                                ? std::move(dependencies.fetchVirtualCurrencyPackages)
                                : ListFetch(&Extensions::XsollaApis::FetchVirtualCurrencyPackages);
    _state->fetchItems = dependencies.fetchAllVirtualItems
                             ? std::move(dependencies.fetchAllVirtualItems)
                             : ListFetch(&Extensions::XsollaApis::FetchAllVirtualItems);
    _state->backend = dependencies.backend;
    _state->isConnected =
        dependencies.isConnected ? std::move(dependencies.isConnected) : [] { return true; };
    _state->currentContentMode = std::move(dependencies.currentContentMode);
    _state->currencySprite = std::move(dependencies.currencySprite);
    _state->currencyDisplayName = std::move(dependencies.currencyDisplayName);
    _state->referenceCulture =
        dependencies.referenceCulture ? *dependencies.referenceCulture : DevicePriceCulture();

    // One calculator per feature; a table that cannot be built falls back to the fixed four.
    auto calculators = dependencies.calculators.empty() ? AllBonusCurrencyCalculators()
                                                        : std::move(dependencies.calculators);
    bool usable = true;
    // The null test comes first, so Feature is not called on a null entry. One null or repeated
    // entry rejects the whole table.
    for (const auto& calculator : calculators)
        if (!calculator || !_bonusCurrencyCalculators.try_emplace(calculator->Feature(), calculator).second)
            usable = false;
    if (!usable) {
        Debug::LogError("#Xsolla# The bonus calculators name a feature twice; using the fixed table");
        // Assigning replaces the whole map, including entries the loop already inserted, so the
        // two tables never mix.
        _bonusCurrencyCalculators = {
            {Feature::Promo, std::make_shared<PromoBonusCurrencyCalculator>()},
            {Feature::SeasonPass, std::make_shared<SeasonPassBonusCurrencyCalculator>()},
            {Feature::StoreHardCurrency, std::make_shared<StoreHcBonusCurrencyCalculator>()},
            {Feature::FirstTimeBuyer, std::make_shared<FtbBonusCurrencyCalculator>()}};
    }
}

XsollaStoreManager::~XsollaStoreManager() {
    Dispose();
}

void XsollaStoreManager::Dispose() {
    if (_state->disposed)
        return;
    // Set before Cancel, so work that resumes because of the cancellation finds the flag and does
    // not fill in empty catalogues.
    _state->disposed = true;
    _state->packages.reset();
    _state->storeItems.reset();
    _coreConfiguration.reset();
    _state->source->Cancel();
}

// ---- initialisation ----------------------------------------------------------------

Engine::Async<void> XsollaStoreManager::InitializeStoreAsync(FreeRewardsCallback freeRewards) {
    return Initialize(_state, std::move(freeRewards));
}

// Static, with the state passed by value, so the coroutine's frame keeps the state alive even if
// the manager is destroyed during an await.
Engine::Async<void> XsollaStoreManager::Initialize(std::shared_ptr<State> state,
                                                   FreeRewardsCallback freeRewards) {
    const Engine::CancellationToken token = state->source->Token();
    token.ThrowIfCancellationRequested();
    try {
        // The operations are named: a closure temporary holding shared state in
        // an awaited call is released twice by the compiler we build with.
        const std::function<Engine::Async<Catalogue>()> readPackages = [state, token, freeRewards] {
            return FetchCatalogue(state->fetchPackages, token, freeRewards);
        };
        const std::function<Engine::Async<Catalogue>()> readItems = [state, token] {
            return FetchCatalogue(state->fetchItems, token, nullptr);
        };
        auto packages = co_await RetryOnFail(1, readPackages, state->isConnected, token);
        // RetryOnFail gives nullopt after its last failed attempt. Storing an empty catalogue then
        // lets the items and the parity table still load.
        if (packages)
            state->packages = std::move(*packages);
        else
            state->packages.emplace();
        auto items = co_await RetryOnFail(1, readItems, state->isConnected, token);
        if (items)
            state->storeItems = std::move(*items);
        else
            state->storeItems.emplace();
        token.ThrowIfCancellationRequested();
        // The handler below logs this throw. Both catalogues are set by now, so prices still work
        // without the parity table.
        if (!state->backend)
            throw std::logic_error("#Xsolla# No backend to read the parity table from");
        XsollaParityTable::ItemIdToSku ids;
        for (const auto& item : state->storeItems->items)
            ids.try_emplace(item.ItemID, item.SKU);
        co_await state->parityTable.FetchParityTable(*state->backend, std::move(ids), token);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation reaches the awaiting caller unlogged. This handler must stay ahead of the
        // general one, which ends the start-up normally.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        // After an ordinary failure, a list that was read is kept and an unset one becomes empty,
        // so GetPrice answers nullopt instead of throwing.
        if (!state->disposed) {
            if (!state->packages)
                state->packages.emplace();
            if (!state->storeItems)
                state->storeItems.emplace();
        }
    }
    // A manager disposed meanwhile keeps its maps unset.
    if (state->disposed) {
        state->packages.reset();
        state->storeItems.reset();
    }
}

Engine::Async<XsollaStoreManager::Catalogue> XsollaStoreManager::FetchCatalogue(
    ListFetch fetch, Engine::CancellationToken token, FreeRewardsCallback callback) {
    const XsollaStoreItems list = co_await fetch(token);
    // The callback sees the list before the duplicate check. If that check throws and RetryOnFail
    // tries again, the callback runs again with the new list.
    if (callback)
        callback(list);
    Catalogue catalogue;
    if (list.Items) {
        catalogue.items.reserve(list.Items->size());
        for (const auto& item : *list.Items) {
            // Taken before push_back, the size equals the position the item is about to get: with
            // two items stored, the third is filed under 2. A repeated SKU fails the whole
            // attempt.
            if (!catalogue.bySku.try_emplace(item.SKU, catalogue.items.size()).second)
                throw std::runtime_error("#Xsolla# Two web-shop items have the SKU \"" + item.SKU + "\"");
            catalogue.items.push_back(item);
        }
    }
    co_return catalogue;
}

Engine::Async<std::optional<XsollaStoreManager::Catalogue>> XsollaStoreManager::RetryOnFail(
    int32_t totalRetries, std::function<Engine::Async<Catalogue>()> operation,
    std::function<bool()> isConnected, Engine::CancellationToken token) {
    if (totalRetries < 0)
        throw std::invalid_argument("totalRetries can't be less than 0");
    // With totalRetries 1, tries takes the values 0 and 1. Two failures bring two pauses, so
    // nullopt comes after at least 5 + 5 = 10 seconds.
    for (int32_t tries = 0; tries <= totalRetries; ++tries) {
        // Carries the message out of the handler: C++ forbids co_await inside a catch block, so
        // the pause has to come after it.
        std::string failure;
        try {
            if (!isConnected()) {
                // isConnected is a coroutine parameter and lives in the frame until the coroutine
                // ends, so a plain pointer stays valid throughout the wait.
                const std::function<bool()>* probe = &isConnected;
                co_await Engine::WaitUntil([probe] { return (*probe)(); }, token);
            }
            co_return co_await operation();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        Debug::Log(Engine::Format("#Xsolla# Store Manager method failed. [Tries = {0}] {1}", tries, failure));
        co_await Engine::Delay(kRetryPauseSeconds);
    }
    co_return std::nullopt;
}

bool XsollaStoreManager::IsInitialized() const {
    return _state->packages && _state->storeItems;
}

// ---- look-ups ----------------------------------------------------------------------

std::vector<std::string> XsollaStoreManager::GetAllProductIDs() const {
    std::vector<std::string> skus;
    if (_state->storeItems)
        for (const auto& item : _state->storeItems->items)
            skus.push_back(item.SKU);
    return skus;
}

// Searches the virtual items only, so a SKU found solely among the packages gives nullopt here
// although GetPrice can price it. A missing amount or currency becomes an empty string.
std::optional<XsollaProductPayload> XsollaStoreManager::GetPayload(const std::string& sku) const {
    if (!_state->storeItems)
        return std::nullopt;
    const XsollaStoreItem* item = _state->storeItems->Find(sku);
    if (!item)
        return std::nullopt;
    return XsollaProductPayload(item->Name, item->Price.Amount().value_or(""),
                                item->Price.Currency().value_or(""), item->SKU);
}

XsollaParityTable::ItemIdToSku XsollaStoreManager::GetItemIDToSKUMap() const {
    XsollaParityTable::ItemIdToSku ids;
    if (_state->storeItems)
        for (const auto& item : _state->storeItems->items)
            ids.try_emplace(item.ItemID, item.SKU);
    return ids;
}

std::optional<std::string> XsollaStoreManager::GetPrice(const std::string& sku) const {
    if (sku.empty())
        throw std::runtime_error(kEmptyProductId);
    if (!IsInitialized())
        throw std::runtime_error(kNotInitialized);
    // Packages are searched first, so a SKU in both lists gets the package's price.
    const XsollaStoreItem* item = _state->packages->Find(sku);
    if (!item)
        item = _state->storeItems->Find(sku);
    if (!item)
        return std::nullopt;
    float amount = 0;
    try {
        amount = item->Price.GetAmount();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(e.what()) + " (SKU \"" + sku + "\")");
        return std::nullopt;
    }
    return GetLocalizedPrice(item->Price.Currency().value_or(""), amount);
}

double XsollaStoreManager::GetUsdPrice(const std::string& productId) const {
    if (productId.empty())
        throw std::runtime_error(kEmptyProductId);
    const XsollaParityTable& table = _state->parityTable;
    if (!table.HasProducts())
        Debug::LogWarning("#Xsolla# Parity Table doesn't have any products, can't get USD price");
    // The lookup's result is ignored: the caller gets this 0 if the table leaves the price
    // untouched.
    double price = 0;
    table.TryGetUsdPrice(productId, price);
    return price;
}

std::string XsollaStoreManager::GetXsollaProductID(const std::string& productId) const {
    std::string sku;
    _state->parityTable.TryGetXsollaProduct(productId, sku);
    return sku;
}

XsollaParityTable& XsollaStoreManager::ParityTable() {
    return _state->parityTable;
}

const XsollaParityTable& XsollaStoreManager::ParityTable() const {
    return _state->parityTable;
}

void XsollaStoreManager::SetParityTable(XsollaParityTable table) {
    _state->parityTable = std::move(table);
}

std::string XsollaStoreManager::GetLocalizedPrice(const std::string& currencyCode, float price) const {
    // Written as a negation so that NaN, which fails the comparison, gets the plain number just as
    // zero and negative prices do.
    if (currencyCode.empty() || !(price > 0))
        return FormatGeneral(price);
    // The code alone can be the key because the reference culture is set once, in the constructor.
    // If it could change, this cache would need clearing.
    auto cached = _currencyCultureCache.find(currencyCode);
    if (cached == _currencyCultureCache.end()) {
        const PriceCulture& reference = _state->referenceCulture;
        std::optional<PriceCulture> chosen;
        if (reference.regionCurrency == currencyCode) {
            chosen = reference;
        } else {
            // Candidates keep the order of PriceCultures(), which settles ties, since the first
            // match of each kind is the one used.
            std::vector<const PriceCulture*> paying;
            for (const auto& culture : PriceCultures())
                if (culture.regionCurrency == currencyCode)
                    paying.push_back(&culture);
            const PriceCulture* sameLanguage = nullptr;
            const PriceCulture* english = nullptr;
            for (const PriceCulture* culture : paying) {
                if (!sameLanguage && culture->threeLetterLanguageName == reference.threeLetterLanguageName)
                    sameLanguage = culture;
                if (!english && culture->threeLetterLanguageName == "eng")
                    english = culture;
            }
            const auto foreign = [&](const PriceCulture& culture) {
                PriceCulture form = culture;
                // This overwrites the whole number format, so the symbol has to be set after it.
                // For "AUD" and a culture whose symbol is "$", the symbol becomes "AU$ ".
                form.numberFormat = reference.numberFormat;
                form.numberFormat.currencySymbol =
                    currencyCode.substr(0, 2) + culture.numberFormat.currencySymbol + " ";
                return form;
            };
            // A culture in the device's language keeps its own number format; the others go
            // through foreign. A lone English culture takes the last branch and gets the same form
            // as in the second.
            if (sameLanguage)
                chosen = *sameLanguage;
            else if (english && paying.size() >= 2)
                chosen = foreign(*english);
            else if (!paying.empty())
                chosen = foreign(*paying.front());
        }
        if (!chosen)
            return FormatGeneral(price);
        cached = _currencyCultureCache.emplace(currencyCode, std::move(*chosen)).first;
    }
    return FormatCurrency(price, cached->second);
}

// ---- the bonus ---------------------------------------------------------------------

void XsollaStoreManager::UpdateFirebaseSetting(
    std::shared_ptr<const ExternalPaymentFirebaseSetting> setting) {
    _firebaseSetting = std::move(setting);
}

const ExternalPaymentFirebaseSetting& XsollaStoreManager::ActiveSetting() const {
    return _firebaseSetting && _firebaseSetting->IsEnabled() ? *_firebaseSetting : _defaultSetting;
}

double XsollaStoreManager::CalculateBonusCurrency(Feature feature, double baseAmount, double priceInUsd,
                                                  const IBonusCurrencyCalculatorExtraArgs* extraArgs) const {
    const auto it = _bonusCurrencyCalculators.find(feature);
    if (it == _bonusCurrencyCalculators.end())
        return 0;
    // Rounding comes before the range check, so the whole number is judged: 12.1 gives 13,
    // 999999999.5 gives 1000000000 and passes, 1000000000.5 gives 1000000001 and throws.
    const double amount = std::ceil(it->second->Calculate(baseAmount, priceInUsd, extraArgs));
    // NaN needs the isfinite test, because both comparisons after it are false for NaN.
    if (!std::isfinite(amount) || amount < 0 || amount > kMaxBonusAmount)
        throw std::out_of_range("#Xsolla# The bonus of " + std::string(ToString(feature)) +
                                " is out of range (" + Engine::FormatArg(amount).ToString() + ")");
    return amount;
}

// The remote format wins, then the core configuration's, then the plain number. ActiveSetting is
// not used here, so a disabled remote setting falls through to the core configuration.
std::string XsollaStoreManager::FormatBonusCurrency(double amount) const {
    const std::string text = Engine::Format("{0:N0}", amount);
    if (_firebaseSetting && _firebaseSetting->IsEnabled() &&
        IsUsableFormat(_firebaseSetting->BonusCurrencyAmountFormat()))
        return Engine::Format(_firebaseSetting->BonusCurrencyAmountFormat(), text);
    if (_coreConfiguration && IsUsableFormat(_coreConfiguration->ExternalButtonBonusFormat))
        return Engine::Format(_coreConfiguration->ExternalButtonBonusFormat, text);
    return text;
}

std::optional<Features::Crates::Reward> XsollaStoreManager::GetBonusCurrencyReward(Feature feature,
                                                                                   double amount) const {
    const auto& table = ActiveSetting().BonusCurrencies();
    const auto entry = table.find(feature);
    // The zero test is on the configured base amount, not on the amount passed in, so base 0 gives
    // no reward whatever was calculated.
    if (entry == table.end() || entry->second.second == 0)
        return std::nullopt;
    const UserDataCurrency currency = entry->second.first;
    RewardType type = RewardType::None;
    UserDataContent mode = UserDataContent::Permanent;
    const UserDataContent current =
        _state->currentContentMode ? _state->currentContentMode() : UserDataContent::Permanent;
    // Cash and Liquor follow the current content mode, while ZoltCoins stay Permanent. For another
    // currency GetBonusCurrency can still return an amount and text, but no reward.
    switch (currency) {
        case UserDataCurrency::Cash:
            type = RewardType::IdleCurrency;
            mode = current;
            break;
        case UserDataCurrency::ZoltCoins:
            type = RewardType::HardCurrency;
            break;
        case UserDataCurrency::Liquor:
            type = RewardType::SoftCurrency;
            mode = current;
            break;
        default:
            return std::nullopt;
    }
    const std::string name = _state->currencyDisplayName ? _state->currencyDisplayName(currency)
                                                         : std::string(CurrencyMemberName(currency));
    return Features::Crates::Reward(type, CardType::None, mode, std::string(), "Bonus " + name, amount);
}

// A std::exception on the way, such as the range error of CalculateBonusCurrency, drops the
// half-filled bonus, icon included, and the caller gets an empty one.
BonusCurrency XsollaStoreManager::GetBonusCurrency(Feature feature, double priceInUsd,
                                                   const IBonusCurrencyCalculatorExtraArgs* extraArgs) const {
    try {
        const auto& table = ActiveSetting().BonusCurrencies();
        const auto entry = table.find(feature);
        if (entry == table.end() || entry->second.first == UserDataCurrency::USD ||
            entry->second.first == UserDataCurrency::None)
            return {};
        BonusCurrency bonus;
        if (_state->currencySprite)
            bonus.icon = _state->currencySprite(entry->second.first);
        bonus.amount = CalculateBonusCurrency(feature, entry->second.second, priceInUsd, extraArgs);
        bonus.text = FormatBonusCurrency(bonus.amount);
        bonus.reward = GetBonusCurrencyReward(feature, bonus.amount);
        return bonus;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#Xsolla# No bonus for ") + ToString(feature) + ": " + e.what());
        return {};
    }
}

}  // namespace Moorfield::Services::ExternalPayment
