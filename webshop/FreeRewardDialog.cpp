/*
 * Fills one dialog for two uses: showing credits the player has received, and confirming a
 * web-shop purchase. In the first, Show turns each credit into a line of text, counts claims of
 * web-shop packages, sets the labels, requests a picture and ends by asking for a save. In the
 * second, ShowExternalPaymentInformation sets the labels and then waits until the dialog closes or
 * the token is cancelled. The two paths share the labels and the _confirming flag, which the close
 * handler reads to decide whether the closed event is sent. Everything from outside the dialog
 * comes through sources(), and nearly every hook is tested before it is called.
 */
#include "webshop/FreeRewardDialog.h"

#include <cctype>
#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Demangle.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "rewards/credits/CreditService.h"
#include "ui/DialogParts.h"
#include "webshop/WebShopTexts.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Features::Crates::Reward;
using Moorfield::Core::Debug;

// Used when there are no settings or the localized text is empty. These hold real line breaks, so
// they skip the conversion that SettingText applies to localized text.
constexpr const char* kDefaultTitle = "Rewards";
constexpr const char* kDefaultDescription = "You've received:\n";
constexpr const char* kDefaultItemFormat = "- x{0} {1}\n";

std::string Upper(std::string text) {
    // The cast to unsigned char is required: toupper is undefined for a negative char, which bytes
    // of non-ASCII text can be.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The format with its two arguments; the text alone when the format does not take them.
std::string FormatItem(const std::string& format, const std::string& quantity, const std::string& name) {
    // The format can come from localized text, so a bad one must not lose the reward line. With
    // quantity "3" and name "Gold" the fallback gives "- x3 Gold" and a line break.
    try {
        return Engine::Format(format, quantity, name);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#Xsolla# the reward line's format does not take its arguments: ") +
                        e.what());
        return "- x" + quantity + " " + name + "\n";
    }
}

std::string CountText(double count) {
    return Engine::Format("{0}", count);
}

}  // namespace

std::string FreeRewardDialog::SettingText(const UILocalizationSettings* texts, std::string_view field,
                                          const std::string& fallback) {
    if (texts == nullptr)
        return fallback;
    std::string text = texts->Get(UiTextKey{field}).GetLocalized();
    if (text.empty())
        return fallback;
    // Turns the two characters backslash and n into one line break. The search resumes at + 1,
    // just past the inserted break: in a\nb the match is at 1, and the next search starts at 2, on
    // the b.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

void FreeRewardDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] {
        if (!isClosed())
            HandleCloseButtonPress();
    });
}

const std::string& FreeRewardDialog::title() const {
    // The method returns a reference, so the text for an unwired label has to be a static that
    // outlives the call.
    static const std::string kNone;
    return _titleText ? _titleText->text() : kNone;
}

const std::string& FreeRewardDialog::description() const {
    static const std::string kNone;
    return _descriptionText ? _descriptionText->text() : kNone;
}

// Returns true only when the credit's package was found and has contents; its lines are then
// already appended to description and its claim is counted. On false, Show goes on to treat the
// credit as an ordinary one.
bool FreeRewardDialog::TryGetXsollaCreditInformation(const Credit& credit, std::string& pictureUrl,
                                                     std::string& firstName, std::string& description,
                                                     const std::string& itemFormat) {
    std::string lower = credit.source();
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("xsolla") == std::string::npos)
        return false;
    std::string sku;
    // Parses the original source, not the lowercased copy, which serves only for the search above.
    CreditService::ParseXsollaCreditSource(credit.source(), sku);
    const Sources& from = sources();
    const std::optional<Package> package = from.package ? from.package(sku) : std::nullopt;
    if (!package)
        return false;
    // Filled only while empty, so with several packages the first one to supply a picture or name
    // keeps its place.
    if (pictureUrl.empty())
        pictureUrl = package->imageUrl;
    if (firstName.empty())
        firstName = Upper(package->name);
    if (package->contents.empty())
        return false;
    for (const auto& [quantity, name] : package->contents)
        description += FormatItem(itemFormat, std::to_string(quantity), name);
    if (from.claim)
        from.claim(sku);
    return true;
}

void FreeRewardDialog::Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string&) {
    const Sources& from = sources();
    const UILocalizationSettings* texts = from.texts ? from.texts() : nullptr;
    std::string description =
        SettingText(texts, WebShopTexts::xsollaCreditGenericDescription.field, kDefaultDescription);
    const std::string titleCandidate =
        SettingText(texts, WebShopTexts::xsollaCreditGenericTitle.field, kDefaultTitle);
    const std::string itemFormat =
        SettingText(texts, WebShopTexts::xsollaCreditGenericItemFormat.field, kDefaultItemFormat);
    std::string firstName, pictureUrl;
    int webShopCredits = 0;
    for (const auto& credit : credits) {
        if (credit == nullptr)
            continue;
        // The try is per credit, so one that throws is logged and the remaining credits are still
        // listed.
        try {
            if (TryGetXsollaCreditInformation(*credit, pictureUrl, firstName, description, itemFormat)) {
                ++webShopCredits;
                continue;
            }
            const std::string text = credit->GetCreditText();
            if (credit->source().empty() || text.empty())
                continue;
            // Derives a readable name from the credit's type. A type shown as A::CoinCredit
            // becomes CoinCredit, "credit" is found at 4, and erasing 6 characters leaves Coin.
            // The lowercase copy has the same length, so its index is valid in kind.
            std::string kind = Engine::DemangledName(typeid(*credit));
            if (const size_t colon = kind.rfind("::"); colon != std::string::npos)
                kind = kind.substr(colon + 2);
            std::string lowerKind = kind;
            for (char& c : lowerKind)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (const size_t at = lowerKind.find("credit"); at != std::string::npos)
                kind.erase(at, 6);
            description += FormatItem(itemFormat, text, kind);
        } catch (const std::exception& e) {
            Debug::LogError(Engine::Format("Error parsing xsolla credit source: {0}. Exception: {1}",
                                           credit->source(), std::string(e.what())));
        }
    }
    // A package's name fits as title only when exactly one web-shop credit was listed; none or
    // several get the general title.
    DialogParts::SetLabel(_titleText, webShopCredits == 1 ? firstName : titleCandidate);
    DialogParts::SetLabel(_descriptionText, description);
    if (!pictureUrl.empty() && from.requestPicture) {
        // The picture may arrive after the dialog is gone, so the callback holds a Ref and checks
        // both dialog and image before use.
        Engine::Ref<FreeRewardDialog> self(this);
        from.requestPicture(pictureUrl, [self](std::shared_ptr<const Engine::Sprite> sprite) {
            if (sprite == nullptr) {
                Debug::Log("Could not load image from URL");
                return;
            }
            if (FreeRewardDialog* dialog = self.Get())
                if (Engine::Image* image = dialog->_creditImage.Get())
                    image->SetSprite(std::move(sprite));
        });
    }
    // Comes after the loop so that one save covers all the claims counted in it.
    if (from.saveBoth)
        from.saveBoth();
}

std::string FreeRewardDialog::GetMessage(const std::vector<Reward>& rewards, const Reward& bonusCurrency,
                                         const std::function<std::string(const Reward&)>& rewardName) {
    std::string message = "You've got:\n";
    const auto nameOf = [&](const Reward& reward) {
        // A lookup that throws falls through to the display name, then the data id, then an empty
        // name.
        if (rewardName) {
            try {
                return rewardName(reward);
            } catch (const std::exception&) {
            }
        }
        return reward.displayName().value_or(reward.dataId().value_or(std::string()));
    };
    for (const Reward& reward : rewards)
        if (reward.rewardType() != RewardType::None)
            message += "- x" + CountText(reward.count()) + " " + nameOf(reward) + "\n";
    if (bonusCurrency.rewardType() != RewardType::None)
        message += "- x" + CountText(bonusCurrency.count()) + " " +
                   bonusCurrency.displayName().value_or(std::string()) + "\n";
    return message;
}

Engine::Async<void> FreeRewardDialog::ShowExternalPaymentInformation(std::vector<Reward> rewards,
                                                                     Reward bonusCurrency,
                                                                     Engine::CancellationToken token) {
    if (token.IsCancellationRequested())
        throw Engine::OperationCanceledException();
    Engine::Ref<FreeRewardDialog> self(this);
    if (rewards.empty()) {
        if (!isClosed())
            Close();
        co_return;
    }
    DialogParts::SetLabel(_descriptionText, GetMessage(rewards, bonusCurrency, sources().rewardName));
    DialogParts::SetLabel(_titleText, std::string("Purchase Confirmation"));
    _confirming = true;
    // Shared by the close handler and the wait condition, so neither depends on the dialog still
    // existing.
    auto closed = std::make_shared<bool>(false);
    Engine::Subscription onClosedSubscription = onClosed.Subscribe([closed](DialogBase*) { *closed = true; });
    Engine::CancellationRegistration cancelled = token.Register([self] {
        if (FreeRewardDialog* dialog = self.Get())
            if (!dialog->isClosed())
                dialog->Close();
    });
    // A named condition: a capturing lambda made inside the co_await expression
    // is destroyed twice by the compiler.
    std::function<bool()> done = [closed, self] { return *closed || !self; };
    try {
        co_await Engine::WaitUntil(done, token);
    } catch (...) {
        // Clears the flag on cancellation too, then rethrows so the caller sees it. The Ref is
        // needed because the dialog may have gone during the wait.
        if (FreeRewardDialog* dialog = self.Get())
            dialog->_confirming = false;
        throw;
    }
    if (FreeRewardDialog* dialog = self.Get())
        dialog->_confirming = false;
}

void FreeRewardDialog::HandleCloseButtonPress() {
    // Read before Close, because closing ends the confirmation's wait, which clears the flag; a
    // later read could send the event for a purchase confirmation.
    const bool confirming = _confirming;
    Close();
    if (!confirming && sources().sendClosedEvent)
        sources().sendClosedEvent();
}

void FreeRewardDialog::RegisterType() {
    using F = Engine::Fields;
    using D = FreeRewardDialog;
    F::Register<D, Engine::SerializableComponent>(
        "FreeRewardDialog",
        {F::Field("_titleText", &D::_titleText), F::Field("_descriptionText", &D::_descriptionText),
         F::Field("_okButtonText", &D::_okButtonText), F::Field("_creditImage", &D::_creditImage),
         F::Field("_okButton", &D::_okButton)});
}

}  // namespace Moorfield::Services::ExternalPayment
