#pragma once
// BusinessTimer: the map timer bound to a business: its ring follows the
// business's cycle, its capsule shows the cycle's payout, and a change of any
// input of the cycle formula makes it compute the cycle length again.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "map/MapItemTimer.h"

class Business;
class ICharacter;

class BusinessTimer : public MapItemTimer {
public:
    BusinessTimer();
    ~BusinessTimer() override;

    void Setup(std::shared_ptr<Business> business);
    void Cleanup() override;
    void PlayPermanentBonus(Business& business, UpgradePerkType perkType, bool playFast);
    void PlayPermanentBonus(ICharacter& character, UpgradePerkType perkType, bool playFast);
    // A bonus given as numbers (the map's business bonus): "x<multiplier>" against "x<oldMultiplier>".
    void PlayPermanentBonus(UpgradePerkType perkType, double multiplier, double oldMultiplier,
                            bool showDecimals, bool playFast);
    const std::shared_ptr<Business>& business() const { return business_; }

    static void RegisterType();

protected:
    std::shared_ptr<const Engine::Sprite> GetMapItemIcon() override;
    double GetMapItemPayout() override;
    int32_t GetMapItemLevel() override;
    double GetTimerReductionMultiplier() override;
    double GetTimerDuration() override;
    float GetTimerCompletePercent() override;
    bool IsMapItemBuilt() override;
    bool IsTimerComplete() override;
    bool IsTimerInProgress() override;
    bool MapItemCanAutoComplete(double timerDuration) override;
    bool HasValidStaticData() override;
    std::shared_ptr<const Engine::Sprite> GetLootRewardIcon() override;
    void Update() override;

private:
    std::shared_ptr<Business> business_;
    std::vector<Engine::Subscription> subscribedEconomyVariables_;
    Engine::Subscription production_;
};
