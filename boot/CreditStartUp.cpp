#include "boot/CreditStartUp.h"

#include <algorithm>

#include "app/SequenceService.h"
#include "characters/ShardUtilities.h"
#include "characters/ports/CharacterReveals.h"
#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/ports/Wallet.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "rewards/credits/CreditDialog.h"
#include "rewards/credits/CreditRewards.h"
#include "rewards/credits/CreditService.h"
#include "ui/GameScreenManager.h"
#include "webshop/FreeRewardDialog.h"
#include "webshop/XsollaService.h"

namespace CreditStartUp {

namespace {

// Whether a credit's source is a free reward of the web shop that its dialog shows.
bool WebShopCreditDialog(const std::string& source) {
    std::string sku;
    const std::string normalised = CreditService::ParseXsollaCreditSource(source, sku);
    const auto* service = Services::Xsolla::XsollaService::Instance();
    if (service == nullptr || !service->isInitialized() || sku.empty() || normalised != "xsolla")
        return false;
    const auto* manager = service->FreeRewardsManager();
    return manager != nullptr && manager->virtualCurrencyPackagesMap.count(sku) > 0;
}

std::shared_ptr<UserData> PlayerData(const Parts& parts) {
    const std::shared_ptr<User> user = parts.user ? parts.user() : nullptr;
    return user != nullptr ? user->userData() : nullptr;
}

Engine::Routine Loop() {
    // The start-up's own sequences are queued first.
    co_yield nullptr;
    for (;;) {
        Rewards().Step();
        co_yield nullptr;
    }
}

}  // namespace

// The credits' rewards over the standard credit kinds, made on first use.
struct GameCreditRewards {
    CreditRewards rewards{[] {
        auto service = std::make_shared<CreditService>();
        service->AddStandardCreditTypes();
        return CreditRewards(service);
    }()};
};

CreditRewards& Rewards() {
    return Engine::Wired<GameCreditRewards>("boot").rewards;
}

void Receive(const Engine::Json& credits) {
    Rewards().Receive(credits);
}

void Clear() {
    CreditRewards& rewards = Rewards();
    rewards.hooks = {};
    rewards.service().claims = {};
    rewards.service().context() = {};
}

void Install(GameScreenManager& manager, Parts parts) {
    Engine::Wiring::Installer installing("boot: CreditStartUp::Install (CreditStartUp)");
    Clear();
    CreditRewards& rewards = Rewards();
    // Each start of the screens may be another player's (a reset): what was read before is read again.
    rewards.Restart();
    CreditService& service = rewards.service();
    // The claim is written into the player's record that the grants change:
    // the next save holds both, or neither.
    service.claims.isClaimed = [parts](const std::string& id) {
        const std::shared_ptr<UserData> data = PlayerData(parts);
        if (data == nullptr)
            return true;  // no player to give to: nothing is given
        const std::vector<std::string> ids = data->claimedCreditIDs();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    service.claims.claim = [parts](const std::string& id) {
        if (const std::shared_ptr<UserData> data = PlayerData(parts))
            data->AddClaimedCreditID(id);
    };
    CreditContext& context = service.context();
    context.ports = [] {
        const ScreenServices services = ScreenServices::Current();
        LootPorts ports;
        ports.wallet = services.wallet;
        ports.cards = services.cards;
        ports.content = services.player;
        ports.offsets = dynamic_cast<CurrencyOffsets*>(services.wallet);
        return ports;
    };
    context.data = parts.data;
    context.fallbacks = [data = parts.data]() -> const CrateItemFallbackGenerator* {
        const DataManager* loaded = data ? data() : nullptr;
        const CoreConfigurationData* core = loaded != nullptr ? loaded->coreConfigurationData() : nullptr;
        // Held by the configuration, which the data keeps.
        return core != nullptr ? core->crateItemFallbackGenerator().get() : nullptr;
    };
    context.currencyIcon =
        [data = parts.data](UserDataCurrency currency) -> std::shared_ptr<const Engine::Sprite> {
        const DataManager* loaded = data ? data() : nullptr;
        const CoreConfigurationData* core = loaded != nullptr ? loaded->coreConfigurationData() : nullptr;
        return core != nullptr
                   ? core->GetCurrencySpriteFromCurrency(currency, UserDataContent::Permanent, nullptr)
                   : nullptr;
    };
    context.progress = [](UserDataContent content) {
        return UserData::GetUserProgressDataFromContent(content);
    };
    // The event's credits wait for the event subsystem: none is current.
    context.eventIsCurrent = [] { return false; };
    // A character or costume given is revealed after the dialog, a second
    // after what the sequence queue holds.
    context.queueWait = [sequences = parts.sequences](float seconds, float timeout) {
        if (SequenceService* queue = sequences.Get())
            queue->QueueSequence(SequenceService::WaitForSecondsSequence(seconds), timeout);
    };
    context.revealCharacter = [](std::shared_ptr<AbstractCharacterData> character) {
        if (CharacterReveals* reveals = ShardUtilities::services().reveals)
            reveals->StartAbstractCharacterRevealSequence(
                std::move(character), [] {}, std::nullopt);
    };
    context.revealCostume = [](std::shared_ptr<CostumeData> costume) {
        if (CharacterReveals* reveals = ShardUtilities::services().reveals)
            reveals->StartCostumeReveal(std::move(costume), [] {});
    };
    rewards.hooks.queueSequence = [sequences = parts.sequences](
                                      std::function<void(std::function<void()>)> sequence, float timeout) {
        if (SequenceService* queue = sequences.Get())
            queue->QueueSequence(std::move(sequence), timeout);
    };
    const Engine::Ref<GameScreenManager> screens(&manager);
    rewards.hooks.showDialog = [screens](const std::string& source,
                                         std::function<void(BaseCreditDialog*)> ready) {
        GameScreenManager* shown = screens.Get();
        // A free reward of the web shop has the shop's own dialog, while the
        // shop is up and knows the reward's package.
        const char* dialogName = CreditDialog::DIALOG_NAME;
        if (WebShopCreditDialog(source))
            dialogName = Moorfield::Services::ExternalPayment::FreeRewardDialog::DIALOG_NAME;
        if (shown == nullptr || !shown->dialogReferences || shown->dialogReferences(dialogName) == nullptr) {
            ready(nullptr);
            return;
        }
        shown->ShowDialogAsync(dialogName, true, false, [ready](Engine::Component* component) {
            ready(dynamic_cast<BaseCreditDialog*>(component));
        });
    };
    manager.StartRoutine(Loop());
}

}  // namespace CreditStartUp
