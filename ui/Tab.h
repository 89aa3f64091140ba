#pragma once
// Tab: a toggle that works as a tab of a toggle group. Its selected look
// fades in while it is on, and its badge image shows while its check function
// says so, re-checked whenever a badge flag changes and each time the tab is
// enabled. Initialize (called by the blueprint's owner) hooks it to the badge
// service; an Unlock tab checks for breakpoints.
//
// Threading: main thread.

#include <cstdint>
#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/ui/Selectable.h"

class Tab : public Engine::Toggle {
public:
    enum class TabType : int32_t {
        None = 0,
        Jail = 1,
        AutoBiz = 2,
        Unlock = 3,
        CashUpgrades = 4,
        CoinUpgrades = 5
    };

    TabType tabType = TabType::None;
    Engine::ComponentReference<Engine::Image> notificationImage;
    // A node with a fade group, shown while the tab is on.
    Engine::NodeReference selectedState;
    std::function<bool()> _checkFunc;

    void Initialize();
    void HandleValueChanged(bool on);
    void Check();
    static bool CheckBreakpoints();
    void AffordableItemChanged() { Check(); }

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Subscription _valueChanged;
    Engine::Subscription _badgeChanged;
};
