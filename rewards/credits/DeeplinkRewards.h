#pragma once
// The rewards of a deep link's offer: DeeplinkRewardService asks the backend
// to consume the offer, gives the reply's "rewards" at once (the credit kinds
// of the credit service, source "deeplink"), and queues a show sequence that
// opens DeeplinkRewardDialog (lookup key "DeeplinkRewardCollectedDialog")
// with those rewards, or with the reason of a refusal. The backend keeps the
// one-time rule; the game keeps nothing of its own about consumed offers.
//
// Outside input is untrusted. An offer id from a link is consumed only when
// it is 1 to 64 letters, digits, '-' or '_' (else refused, logged, nothing
// sent); the reply's rewards are read as the credit format's "creditItems"
// (amounts as the kinds refuse them); a "description" is shown only when it
// is a text, cut to 512 bytes. A reply whose rewards yield no credit (none,
// not an object, an item of the wrong form) gives nothing and shows the
// error of a missing configuration. Each sequence carries the rewards of its
// own reply, so two offers consumed before the first dialog opens each show
// their own.
//
// Threading: main thread. A sequence holds what it shows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "rewards/credits/CreditService.h"
#include "ui/ports/DialogBase.h"

class DeeplinkRewardDialogItem : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _descriptionText;
    Engine::ComponentReference<Engine::Image> _shardIconImage;

    // The credit's icon (hidden without one) and its deep-link line.
    void RenderReward(const Credit& credit);

    static void RegisterType();
};

class DeeplinkRewardDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "DeeplinkRewardCollectedDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _okButtonText, _contentText;
    Engine::ComponentReference<Engine::Button> _okButton;
    Engine::NodeReference _rewardContainer, _contentContainer;
    std::vector<Engine::ComponentReference<DeeplinkRewardDialogItem>> rewardItems;

    // With an error: the refusal's title and text. Otherwise the rewards (the
    // first two listed, all animated on close) and the description under them.
    void Initialize(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& description,
                    const std::optional<BackendError>& error);
    const std::vector<std::shared_ptr<Credit>>& rewards() const { return _rewards; }
    // The text shown for a refusal of that kind.
    static std::string ErrorMessage(BackendError::BackendErrorTypeKey type);

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    std::vector<std::shared_ptr<Credit>> _rewards;
    Engine::Subscription _okClick;
};

class DeeplinkRewardService {
public:
    static constexpr size_t kMaxOfferIdLength = 64;
    static constexpr size_t kMaxDescriptionBytes = 512;
    static constexpr float kSequenceTimeoutSeconds = 240.0f;

    struct Hooks {
        // Sends the consume call of the offer; exactly one of the two runs later.
        std::function<void(const std::string& offerId, std::function<void(const Engine::Json& reply)> onReply,
                           std::function<void(const BackendError& error)> onError)>
            consume;
        std::function<void(std::function<void(std::function<void()> onEnd)> sequence, float timeoutSeconds)>
            queueSequence;
        // Opens the dialog; `ready` gets it, or null when it cannot open.
        std::function<void(std::function<void(DeeplinkRewardDialog*)> ready)> showDialog;
    };

    DeeplinkRewardService();

    // False (logged) when the id is refused; nothing is sent then.
    bool ConsumeDeeplinkOffer(const std::string& offerId);
    // The reply of a consume call (the whole reply).
    void QueueCreditsFromJSON(const Engine::Json& reply);
    // A refused consume call.
    void OnCreditClaimError(const BackendError& error);

    static bool IsValidOfferId(const std::string& offerId);

    // The kind table and the credits' context (set at set-up).
    CreditService& credits() { return *_credits; }
    Hooks hooks;

private:
    void QueueShow(std::shared_ptr<CreditService::CreditEntry> entry, std::string description,
                   std::optional<BackendError> error);

    std::shared_ptr<CreditService> _credits;
};
