#pragma once
// FloatingAdRewardDialog ("FloatingAdRewardDialog"): the offer made after a
// floating ad was caught: the reward drawn (its currency's name, picture and
// amount) and two buttons, collect it as it is, or multiply it by watching a
// video. Each button answers once and closes the dialog; the back key and a
// close without an answer count as collecting without the video, so the
// reward is never lost.
//
// What it shows of the game (the texts, the currency's name and picture)
// comes through its sources, filled by the boot.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "ads/floating/FloatingAdReward.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class UILocalizationSettings;

namespace Features::FloatingAds {

class FloatingAdRewardDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "FloatingAdRewardDialog";

    struct Sources {
        std::function<const UILocalizationSettings*()> texts;
        std::function<std::string(UserDataCurrency)> currencyName;
        std::function<std::shared_ptr<const Engine::Sprite>(UserDataCurrency)> currencySprite;
    };
    static Sources& sources();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _CollectButtonText, _CollectWithAdButtonText,
        _rewardNameText, _rewardAmountText;
    Engine::ComponentReference<Engine::Image> _rewardImage;
    Engine::ComponentReference<Engine::Button> _collectButton, _collectWithAdButton;

    void Setup(const FloatingAdReward& reward, std::function<void()> declined,
               std::function<void()> accepted);
    void CollectWithoutAd();
    void CollectWithAdWatch();
    void HandleBackButtonPressed() override { CollectWithoutAd(); }

    // The amount as the dialog shows it: "x" before liquor and ZoltCoins, none before cash.
    static std::string AmountText(const FloatingAdReward& reward);

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    // Runs one of the answers, once.
    void Answer(bool withVideo);

    std::function<void()> onDeclineAdOffer, onAcceptAdOffer;
    bool _answered = false;
    Engine::Subscription _collectClick, _collectWithAdClick;
};

}  // namespace Features::FloatingAds
