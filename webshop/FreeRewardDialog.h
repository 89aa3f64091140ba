#pragma once
// FreeRewardDialog ("FreeRewardDialog"): the web shop's reward dialog. It
// lists the credits of a free web-shop reward claimed on the shop's page
// (the package's name as its title, its contents as lines, its picture) and
// counts the claim; and it confirms a completed web-shop purchase, listing
// what was bought and its bonus, until the player closes it.
//
// What it needs of the web shop comes from its Sources, which the boot fills.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "rewards/credits/CreditDialog.h"
#include "rewards/records/Reward.h"

class UILocalizationSettings;

namespace Moorfield::Services::ExternalPayment {

class FreeRewardDialog : public BaseCreditDialog {
public:
    static constexpr const char* DIALOG_NAME = "FreeRewardDialog";

    // A free-reward package of the web shop's catalogue, as the dialog shows it.
    struct Package {
        std::string name;
        std::string imageUrl;
        // Each content entry: its quantity and name.
        std::vector<std::pair<int32_t, std::string>> contents;
    };
    struct Sources {
        // The free-reward package of a SKU; none when the web shop has none.
        std::function<std::optional<Package>(const std::string& sku)> package;
        // Counts one claim of the package (not saved: the dialog saves).
        std::function<void(const std::string& sku)> claim;
        // Loads a picture (not from the disk cache); `done` gets none on a failure.
        std::function<void(const std::string& url,
                           std::function<void(std::shared_ptr<const Engine::Sprite>)> done)>
            requestPicture;
        // Asks for a save of both stores.
        std::function<void()> saveBoth;
        // The analytics action "freeRewardDialogClosed" (source "xsolla").
        std::function<void()> sendClosedEvent;
        // The display name of a reward's thing (a character's, a currency's).
        std::function<std::string(const Features::Crates::Reward&)> rewardName;
        std::function<const UILocalizationSettings*()> texts;
    };
    static Sources& sources() { return Engine::Wired<Sources>("webshop"); }

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _descriptionText, _okButtonText;
    Engine::ComponentReference<Engine::Image> _creditImage;
    Engine::ComponentReference<Engine::Button> _okButton;

    // The credits of a claimed reward; the message is not shown.
    void Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& message) override;
    // Confirms a web-shop purchase: what it granted and its bonus; done when
    // the dialog closes (cancelled with the token, which closes it).
    Engine::Async<void> ShowExternalPaymentInformation(std::vector<Features::Crates::Reward> rewards,
                                                       Features::Crates::Reward bonusCurrency,
                                                       Engine::CancellationToken token);
    void HandleCloseButtonPress() override;

    // The confirmation's text: "You've got:" and a line per reward and the bonus.
    static std::string GetMessage(
        const std::vector<Features::Crates::Reward>& rewards, const Features::Crates::Reward& bonusCurrency,
        const std::function<std::string(const Features::Crates::Reward&)>& rewardName);
    // A text of the settings with each written "\n" made a line break; the fallback when empty.
    static std::string SettingText(const UILocalizationSettings* texts, std::string_view field,
                                   const std::string& fallback);

    const std::string& title() const;
    const std::string& description() const;
    bool confirming() const { return _confirming; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    bool TryGetXsollaCreditInformation(const Credit& credit, std::string& pictureUrl, std::string& firstName,
                                       std::string& description, const std::string& itemFormat);

    Engine::Subscription _okClick;
    bool _confirming = false;
};

}  // namespace Moorfield::Services::ExternalPayment
