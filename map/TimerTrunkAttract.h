#pragma once
// TimerTrunkAttract: the small map element shown while the free timer crate
// is ready to be collected; a tap leads to the crate list of the store. In the
// permanent game it stays hidden until the first free crate was collected.
//
// Threading: main thread.

#include "map/FreeCrateAttract.h"

class TimerTrunkAttract : public FreeCrateAttract {
public:
    static void RegisterType();

    void TryActivate(ScreenID screen) override;

protected:
    void OnStoreOpened() override;
    const char* LogName() const override { return "TimerTrunkAttract"; }
};
