#pragma once
// The liquor video crew's settings of one content mode: the time between its
// appearances, the liquor a video pays, the first season it appears in and
// whether it may appear at all. The ad mediation builds one at every content
// switch (the A/B resource of the video crew may override the first three).
//
// Threading: any (a value).

#include <cstdint>

#include "data/records/UserDataContent.h"

class SoftCurrencyAdInfo {
public:
    SoftCurrencyAdInfo() = default;
    SoftCurrencyAdInfo(double intervalSeconds, double reward, int32_t unlockSeason, bool mayAppear,
                       UserDataContent contentMode)
        : _softCurrencyVideoAdInterval(intervalSeconds),
          _softCurrencyVideoAdReward(reward),
          _softCurrencyVideoAdUnlockSeason(unlockSeason),
          _canVideoCrewAppear(mayAppear),
          _contentMode(contentMode) {}

    static constexpr const char* permanent = "Permanent";
    static constexpr const char* timeLimitedEvent = "TimeLimitedEvent";

    double softCurrencyVideoAdInterval() const { return _softCurrencyVideoAdInterval; }
    double softCurrencyVideoAdReward() const { return _softCurrencyVideoAdReward; }
    int32_t softCurrencyVideoAdUnlockSeason() const { return _softCurrencyVideoAdUnlockSeason; }
    bool canVideoCrewAppear() const { return _canVideoCrewAppear; }
    UserDataContent contentMode() const { return _contentMode; }

private:
    double _softCurrencyVideoAdInterval = 0;
    double _softCurrencyVideoAdReward = 0;
    int32_t _softCurrencyVideoAdUnlockSeason = 0;
    bool _canVideoCrewAppear = false;
    UserDataContent _contentMode = UserDataContent::None;
};
