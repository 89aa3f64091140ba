#include "apps/game/LocalPlayer.h"

#include <chrono>
#include <cstdio>

#include "apps/game/Terminal.h"

#include "app/ResetQueue.h"
#include "app/ServiceManager.h"
#include "app/boot/BaseGameController.h"
#include "characters/records/IProgressData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"

namespace Game {

LocalUserDataService::~LocalUserDataService() {
    ResetQueue::Dequeue(this);
}

void LocalUserDataService::SetContentMode(UserDataContent mode) {
    if (mode == content_)
        return;
    const UserDataContent previous = content_;
    content_ = mode;
    Raise(onContentChanged, mode, previous);
}

void LocalUserDataService::PostServicesInitialization() {
    initialized_ = true;
    // The queue forgets its steps once it has run them: every start queues again.
    IResettableExtensions::RegisterForReset(this);
}

bool LocalUserDataService::hasCurrentUser() const {
    return UserData::current() != nullptr;
}

void LocalUserDataService::Reset() {
    content_ = UserDataContent::None;
    initialized_ = false;
    balances_.clear();
    cards_.clear();
    highestBusinessLevel_ = 0;
}

UserDataContent LocalUserDataService::World(UserDataContent forced) const {
    const UserDataContent mode = forced == UserDataContent::None ? content_ : forced;
    return mode == UserDataContent::TimeLimitedEvent ? mode : UserDataContent::Permanent;
}

void LocalUserDataService::AddCurrency(UserDataCurrency currencyType, double amount, bool, const std::string&,
                                       const std::string&, const std::string&, const std::string&,
                                       const std::string&, const std::string&, int32_t, int32_t,
                                       UserDataContent forceContentType) {
    balances_[{World(forceContentType), currencyType}] += amount;
}

void LocalUserDataService::RemoveCurrency(UserDataCurrency currencyType, double amount, bool,
                                          const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&, const std::string&, int32_t,
                                          int32_t, UserDataContent forceContentType) {
    balances_[{World(forceContentType), currencyType}] -= amount;
}

double LocalUserDataService::GetCurrencyQuantity(UserDataCurrency currencyType) const {
    const auto found = balances_.find({World(UserDataContent::None), currencyType});
    return found == balances_.end() ? 0.0 : found->second;
}

int32_t LocalUserDataService::GetCardAmount(UserDataContent content, const std::string& cardType) const {
    const auto found = cards_.find({World(content), cardType});
    return found == cards_.end() ? 0 : found->second;
}

void LocalUserDataService::RemoveCards(const std::string& cardType, int32_t amount, bool, const std::string&,
                                       const std::string&, const std::string&, const std::string&, int32_t,
                                       UserDataContent forceContentType) {
    cards_[{World(forceContentType), cardType}] -= amount;
    Raise(onCardsChanged);
}

void LocalUserDataService::AddCards(const IProgressData& asset, int32_t amount, bool, const std::string&,
                                    const std::string&, const std::string&, const std::string&, int32_t,
                                    UserDataContent forceContentType) {
    cards_[{World(forceContentType), asset.GetLegacyCardType()}] += amount;
    Raise(onCardsChanged);
}

void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller) {
    store.SaveSync(Moorfield::GenericStore::StoreServiceType::Local);
    controller.ResetGame();
}

void LocalUserService::ReportErrorOnce(const std::string& stack, const std::string& message) {
    if (reported_.insert(message).second)
        Engine::Log(Engine::LogType::Error, "[UserService] " + message + (stack.empty() ? "" : "\n" + stack));
}

void LocalUserService::BeginSaveLoop() {
    ServiceManager* services = ServiceManager::instance();
    if (services && !services->node()->GetComponent<SaveLoop>())
        services->node()->AddComponent<SaveLoop>();
}

double SaveLoop::minRealSeconds = 0;

namespace {

double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void SaveLoop::Start() {
    StartRoutine(Loop());
}

Engine::Routine SaveLoop::Loop() {
    double lastSave = -1e300;
    while (true) {
        BaseGameController* controller = BaseGameController::instance();
        const float seconds =
            controller && controller->settings() ? controller->settings()->localSaveAttemptSeconds : 10;
        co_yield Engine::WaitForSeconds{double(seconds)};
        while (RealSeconds() - lastSave < minRealSeconds)
            co_yield nullptr;
        controller = BaseGameController::instance();
        if (!controller || !controller->isInitialized ||
            (controller->settings() && controller->settings()->blockSaving))
            continue;
        lastSave = RealSeconds();
        Moorfield::GenericStore::GenericStore::instance().SaveAsync(
            [this](Moorfield::GenericStore::GSErrorOpt error) {
                if (error) {
                    std::printf("[Save] local save failed: %s\n", Printable(error->message).c_str());
                    std::fflush(stdout);
                    return;
                }
                ++saves;
                std::printf("[Save] saved\n");
                std::fflush(stdout);
            },
            Moorfield::GenericStore::StoreServiceType::Local);
    }
}

}  // namespace Game
