/*
 * Answers every collectible-data question with a throw from one shared [[noreturn]] helper, which
 * is why the non-void bodies need no return statement. A caller holding only an IProgressData
 * pointer must rule out a currency before asking.
 */
#include "economy/records/CurrencyData.h"

#include "engine/SystemExceptions.h"

namespace {

[[noreturn]] void NotForCurrencies() {
    throw Engine::NotImplementedException("CurrencyData is shown as a card only through its currency.");
}

}  // namespace

bool CurrencyData::CanAwardCard() const {
    NotForCurrencies();
}
bool CurrencyData::IsUnlocked() const {
    NotForCurrencies();
}
std::string CurrencyData::GetDisplayName() const {
    NotForCurrencies();
}
std::string CurrencyData::GetLegacyCardType() const {
    NotForCurrencies();
}
std::string CurrencyData::GetDataName() const {
    NotForCurrencies();
}
ItemRarity CurrencyData::GetRarity() const {
    NotForCurrencies();
}
UpgradeableType CurrencyData::GetAssociatedUpgradeableType() const {
    NotForCurrencies();
}
