#pragma once
// VideoAdButtonUtils: the step a watched video adds to the ad bonus, the
// timed profit multiplier. A running bonus grows by the increment up to the
// cap counted from now; a bonus that is not running starts afresh at now plus
// the increment, whatever end was stored before.
//
// What it needs of the player's data, the clock, the ad configuration and the
// ads subsystem comes through its rules, installed by the boot.
//
// Threading: main thread.

#include <functional>

#include "engine/DateTime.h"

class VideoAdButtonUtils {
public:
    struct Rules {
        // UserData::adBonusEndTimeUtc of the current content and its write.
        std::function<Engine::DateTime()> adBonusEndTimeUtc;
        std::function<void(Engine::DateTime)> setAdBonusEndTimeUtc;
        // TimerService::utcNow.
        std::function<Engine::DateTime()> utcNow;
        // AdMediationConfigurationData::bonusIncrement and maxBonusTime, in seconds.
        std::function<double()> bonusIncrementSeconds;
        std::function<double()> maxBonusTimeSeconds;
        // AdBonusData::ActivateAdBonus.
        std::function<void()> activateAdBonus;
    };

    static Rules& rules();

    // The end after one more video; the stored end when the settings cannot be read.
    static Engine::DateTime ExtendedBonusEnd(Engine::DateTime end, Engine::DateTime now,
                                             double incrementSeconds, double maxBonusSeconds);
    // Stores the extended end and starts or re-times the bonus.
    static void GiveVideoReward();
};
