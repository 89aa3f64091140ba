/*
 * Redeems a deeplink offer through the backend hook and shows the outcome, either the rewards or
 * an error, in one queued dialog. ConsumeDeeplinkOffer checks the id and sends the request; the
 * reply goes to QueueCreditsFromJSON or OnCreditClaimError, and both end in QueueShow. Rewards are
 * given as soon as the reply is read, before any dialog opens, so the dialog only displays them
 * and starts their effects when it closes. Initialize decides between the two layouts and sets
 * _rewards, which OnClosed reads.
 */
#include "rewards/credits/DeeplinkRewards.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "rewards/RewardTexts.h"
#include "rewards/credits/Credit.h"
#include "ui/DialogParts.h"

namespace {

using Moorfield::Core::Debug;
using ErrorType = BackendError::BackendErrorTypeKey;

// Serves both as the entry's source and as the source handed to each credit made from an offer.
constexpr const char* kSource = "deeplink";

// Cuts a text to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string Bounded(std::string text, size_t bytes) {
    if (text.size() <= bytes)
        return text;
    size_t end = bytes;
    // Steps back while the first byte to be cut is a continuation byte (binary 10xxxxxx). For
    // "aé", 3 bytes with a limit of 2, byte 2 is a continuation, so end becomes 1 and the result
    // is "a". Reading text[end] is in range because the text is longer than the limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Blueprint references may be unset, so a null node is ignored.
void Show(Engine::Node* node, bool shown) {
    if (node != nullptr)
        node->SetActive(shown);
}

}  // namespace

// --- the dialog -----------------------------------------------------------------

void DeeplinkRewardDialogItem::RenderReward(const Credit& credit) {
    if (Engine::Image* image = _shardIconImage.Get()) {
        image->SetSprite(credit.GetCreditIcon());
        image->node()->SetActive(image->sprite() != nullptr);
    }
    // Uses the credit's deeplink wording, not the GetCreditText that the standard credit dialog
    // shows.
    DialogParts::SetLabel(_descriptionText, credit.GetDeeplinkCreditText());
}

void DeeplinkRewardDialogItem::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = DeeplinkRewardDialogItem;
        Fields::Register<D, Engine::SerializableComponent>(
            "DeeplinkRewardDialogItem", {Fields::Field("_descriptionText", &D::_descriptionText),
                                         Fields::Field("_shardIconImage", &D::_shardIconImage)});
        return true;
    }();
    (void)once;
}

void DeeplinkRewardDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] {
        if (!isClosed())
            Close();
    });
}

// The explanation is chosen by error type, and the type's name follows in brackets on a second
// line. Several types share one text, so that name is what tells them apart on screen. These texts
// are fixed here and do not come from the localization settings.
std::string DeeplinkRewardDialog::ErrorMessage(ErrorType type) {
    std::string text;
    switch (type) {
        case ErrorType::ALREADY_CONSUMED:
            text = "You have already collected this reward.";
            break;
        case ErrorType::OFFER_EXPIRED:
            text = "This offer has ended.";
            break;
        case ErrorType::OFFER_NOT_STARTED:
            text = "This offer has not started yet.";
            break;
        case ErrorType::OFFER_NOT_FOUND:
        case ErrorType::OFFER_DELETED:
        case ErrorType::OFFER_NOT_ENABLED:
            text = "This offer is not available.";
            break;
        case ErrorType::LIMIT_EXCEEDED:
        case ErrorType::WEEKLY_EXCEEDED:
        case ErrorType::DAILY_EXCEEDED:
            text = "This offer has been collected as often as it can be for now.";
            break;
        // Also covers CONFIG_NOT_FOUND, which QueueCreditsFromJSON uses for a reply without
        // rewards.
        default:
            text = "This reward cannot be collected right now. Please try again later.";
            break;
    }
    return text + "\n(" + BackendError::TypeName(type) + ")";
}

void DeeplinkRewardDialog::Initialize(const std::vector<std::shared_ptr<Credit>>& credits,
                                      const std::string& description,
                                      const std::optional<BackendError>& error) {
    const UILocalizationSettings* texts = ScreenServices::Current().texts;
    // An error takes precedence: credits and description are then ignored, and the error text
    // takes the description's place.
    if (error.has_value()) {
        // Emptied so that OnClosed starts no reward effects for a refused offer.
        _rewards.clear();
        Show(_rewardContainer.Get(), false);
        Show(_contentContainer.Get(), true);
        if (texts != nullptr) {
            DialogParts::SetLabel(_title,
                                  texts->Get(RewardTexts::DeeplinkRewardDialogErrorTitleText).value_or(""));
            DialogParts::SetLabel(_okButtonText,
                                  texts->Get(RewardTexts::DeeplinkRewardDialogErrorButtonText).value_or(""));
        }
        DialogParts::SetLabel(_contentText, ErrorMessage(error->errorType));
        return;
    }
    // Keeps the full list, not just the credits that get an item below, so OnClosed runs the
    // effects of all of them.
    _rewards = credits;
    if (texts != nullptr) {
        // The ending follows the number of credits: one adds "!" to the localized title, two or
        // more add "S!".
        DialogParts::SetLabel(_title, texts->Get(RewardTexts::DeeplinkRewardDialogTitleText).value_or("") +
                                          (_rewards.size() == 1 ? "!" : "S!"));
        DialogParts::SetLabel(_okButtonText,
                              texts->Get(RewardTexts::DeeplinkRewardDialogCollectText).value_or(""));
    }
    Show(_rewardContainer.Get(), true);
    // Walks the items rather than the credits, so an item without a credit is switched off.
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        DeeplinkRewardDialogItem* item = rewardItems[i].Get();
        if (item == nullptr)
            continue;
        // At most two credits are shown: with three credits and three items, the last item stays
        // hidden; with one credit, only the first item shows.
        const bool shown = i < 2 && i < _rewards.size();
        item->node()->SetActive(shown);
        if (!shown)
            continue;
        try {
            // The credit is dereferenced unchecked, so the list must hold no null;
            // MakeCreditsFromJSON leaves null credits out.
            item->RenderReward(*_rewards[i]);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[DeeplinkRewardDialog] a reward could not be shown: ") + e.what());
            // A half-filled item is hidden and the next one is still tried, whereas
            // CreditDialog::Show ends its listing at the first failure.
            item->node()->SetActive(false);
        }
    }
    // Without a description the whole content panel is hidden, not just its label.
    Show(_contentContainer.Get(), !description.empty());
    DialogParts::SetLabel(_contentText, description);
}

void DeeplinkRewardDialog::OnClosed() {
    // Held: an effect may close or destroy what shows it.
    const std::vector<std::shared_ptr<Credit>> rewards = _rewards;
    for (const std::shared_ptr<Credit>& credit : rewards) {
        try {
            credit->CreateRewardEffect();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[DeeplinkRewardDialog] a reward effect failed: ") + e.what());
        }
    }
    // The base step runs last, after every effect has been tried; the catch above makes sure a
    // throwing effect does not prevent it.
    DialogBase::OnClosed();
}

void DeeplinkRewardDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = DeeplinkRewardDialog;
        DeeplinkRewardDialogItem::RegisterType();
        Fields::Register<D, Engine::SerializableComponent>(
            "DeeplinkRewardDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_okButtonText", &D::_okButtonText),
             Fields::Field("_contentText", &D::_contentText), Fields::Field("_okButton", &D::_okButton),
             Fields::Field("_rewardContainer", &D::_rewardContainer),
             Fields::Field("_contentContainer", &D::_contentContainer),
             Fields::Field("rewardItems", &D::rewardItems)});
        return true;
    }();
    (void)once;
}

// --- the service ----------------------------------------------------------------

DeeplinkRewardService::DeeplinkRewardService() : _credits(std::make_shared<CreditService>()) {
    // This class calls the CreditService just to build credits from JSON; offers pass through
    // neither its queue nor its claimed list.
    _credits->AddStandardCreditTypes();
}

// Accepts 1 to kMaxOfferIdLength characters from an ASCII set: "a_b-1" passes, "a b" and "a/b" do
// not. The ranges are spelled out so that the result does not depend on the locale, as
// std::isalnum does.
bool DeeplinkRewardService::IsValidOfferId(const std::string& offerId) {
    if (offerId.empty() || offerId.size() > kMaxOfferIdLength)
        return false;
    return std::all_of(offerId.begin(), offerId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

bool DeeplinkRewardService::ConsumeDeeplinkOffer(const std::string& offerId) {
    if (!IsValidOfferId(offerId)) {
        // The refused id can have any length, so it is cut before it goes into the log.
        Debug::LogError("[DeeplinkRewards] the offer id \"" + Bounded(offerId, kMaxOfferIdLength) +
                        "\" is refused: 1 to " + std::to_string(kMaxOfferIdLength) +
                        " letters, digits, '-' or '_' are needed");
        return false;
    }
    if (!hooks.consume) {
        Debug::LogError("[DeeplinkRewards] no backend to consume the offer " + offerId);
        return false;
    }
    // The callbacks capture this as a raw pointer and use the weak pointer to tell whether it
    // still exists. That works as long as _credits is the only lasting owner of the CreditService;
    // another holder would keep the check passing after this object is gone.
    const std::shared_ptr<CreditService> credits = _credits;
    // The service outlives no reply it asked for: a reply after it is gone is dropped.
    std::weak_ptr<CreditService> alive = credits;
    hooks.consume(
        offerId,
        [this, alive](const Engine::Json& reply) {
            if (!alive.expired())
                QueueCreditsFromJSON(reply);
        },
        [this, alive](const BackendError& error) {
            if (!alive.expired())
                OnCreditClaimError(error);
        });
    // True means only that the request was handed over; success or refusal comes through the
    // callbacks.
    return true;
}

void DeeplinkRewardService::QueueCreditsFromJSON(const Engine::Json& reply) {
    std::string description;
    auto entry = std::make_shared<CreditService::CreditEntry>();
    entry->source = kSource;
    const Engine::Json* rewards = nullptr;
    if (reply.is_object()) {
        // Points into reply, so it must not be kept beyond this call.
        if (const auto found = reply.find("rewards"); found != reply.end())
            rewards = &*found;
        if (const auto found = reply.find("description"); found != reply.end() && found->is_string())
            description = Bounded(found->get<std::string>(), kMaxDescriptionBytes);
    }
    if (rewards != nullptr && rewards->is_object())
        entry->credits = _credits->MakeCreditsFromJSON(*rewards, kSource);
    // Several cases meet here: "rewards" missing or not an object, an item of the wrong form, or
    // no known kind. The player then sees an error dialog.
    if (entry->credits.empty()) {
        Debug::LogError("[DeeplinkRewards] the offer's reply gives no reward; nothing is given");
        QueueShow(nullptr, description, BackendError(ErrorType::CONFIG_NOT_FOUND, ""));
        return;
    }
    // The order also decides what is visible, since the dialog shows two items: of priorities 3, 1
    // and 2, the credits with 1 and 2 appear.
    std::stable_sort(entry->credits.begin(), entry->credits.end(),
                     [](const std::shared_ptr<Credit>& a, const std::shared_ptr<Credit>& b) {
                         return a->priority() < b->priority();
                     });
    // Given here and not when the dialog opens, so the player keeps the rewards even if no dialog
    // can be shown. No id is claimed, so each call gives the credits of its reply again.
    for (const std::shared_ptr<Credit>& credit : entry->credits) {
        try {
            if (!credit->isValid())
                continue;
            credit->Give();
            entry->given.push_back(credit);
        } catch (const std::exception& error) {
            Debug::LogError(std::string("[DeeplinkRewards] a ") + credit->kindKey() +
                            " reward failed while it was given: " + error.what());
        }
    }
    QueueShow(entry, description, std::nullopt);
}

void DeeplinkRewardService::OnCreditClaimError(const BackendError& error) {
    Debug::LogWarning("[DeeplinkRewards] the offer was refused: " + error.errorDescription);
    // The null entry becomes an empty credit list, and the error selects the dialog's error
    // layout.
    QueueShow(nullptr, "", error);
}

void DeeplinkRewardService::QueueShow(std::shared_ptr<CreditService::CreditEntry> entry,
                                      std::string description, std::optional<BackendError> error) {
    if (!hooks.queueSequence)
        return;
    // Everything is captured by value, including the showDialog hook, so the sequence can still
    // run after this service is gone.
    hooks.queueSequence(
        [entry, description, error, show = hooks.showDialog](std::function<void()> onEnd) {
            const auto end = [onEnd] {
                if (onEnd)
                    onEnd();
            };
            if (!show) {
                // Nothing can be shown, so the sequence ends at once.
                end();
                return;
            }
            show([entry, description, error, end](DeeplinkRewardDialog* dialog) {
                if (dialog == nullptr) {
                    Debug::LogError("[DeeplinkRewards] the reward dialog did not open");
                    end();
                    return;
                }
                (void)dialog->onClosed.Subscribe([end](DialogBase*) { end(); }).Release();
                // Every reward of its own reply is listed and animated, given or not.
                dialog->Initialize(entry != nullptr ? entry->credits : std::vector<std::shared_ptr<Credit>>{},
                                   description, error);
            });
        },
        kSequenceTimeoutSeconds);
}
