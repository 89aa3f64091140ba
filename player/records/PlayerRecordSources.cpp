/*
 * Keeps one shared set of callbacks and answers the records' questions through it. Install swaps
 * the whole set, Edit hands out the same instance for single changes, and the static helpers fetch
 * one callback, call it when it is set and otherwise give an empty answer. No answer is kept here,
 * so a new callback counts from the next call.
 */
#include "player/records/PlayerRecordSources.h"
#include "engine/Wiring.h"

namespace {

// Never destroyed: a record used during exit still finds empty sources.
PlayerRecordSources& Installed() {
    return Engine::Wired<PlayerRecordSources>("player");
}

}  // namespace

const PlayerRecordSources& PlayerRecordSources::Get() {
    return Installed();
}

void PlayerRecordSources::Install(PlayerRecordSources sources) {
    Installed() = std::move(sources);
}

PlayerRecordSources& PlayerRecordSources::Edit() {
    return Installed();
}

std::shared_ptr<UserProgressData> PlayerRecordSources::Progress(UserDataContent content) {
    const auto& source = Get().progress;
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    return source ? source(content) : nullptr;
}

UserDataContent PlayerRecordSources::ContentMode() {
    const auto& source = Get().contentMode;
    return source ? source() : UserDataContent::None;
}

std::optional<Engine::DateTime> PlayerRecordSources::GameClockNow() {
    const auto& source = Get().gameClockNow;
    return source ? source() : std::nullopt;
}

bool PlayerRecordSources::DataExists(UpgradeableType type, const std::string& dataName) {
    const auto& source = Get().dataExists;
    // Without a source the item counts as unknown.
    return source && source(type, dataName);
}

const IProgressData* PlayerRecordSources::FindData(UpgradeableType type, const std::string& dataName) {
    const auto& source = Get().findData;
    return source ? source(type, dataName) : nullptr;
}

void PlayerRecordSources::BalanceChanged(const Moorfield::GenericStore::GSObject& record,
                                         UserDataCurrency currency, double now, double old) {
    // A copy: the handler may replace the sources.
    if (const auto source = Get().balanceChanged)
        source(record, currency, now, old);
}
