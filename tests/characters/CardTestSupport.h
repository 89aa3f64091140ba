#pragma once
// Small doubles for the card view tests: a hand-stepped game clock, progress
// data of any kind, an upgradable card whose counts a test sets, and cards
// built in code with their labels and progress bar.

#include <memory>
#include <string>
#include <vector>

#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/ports/ICardDisplay.h"
#include "data/records/IProgressData.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Slider.h"
#include "player/records/GameClockTriggers.h"
#include "ui/CardsProgressBar.h"

namespace CardTests {

// A game clock that moves only when told; triggers fire as time passes them.
class ManualClock final : public GameClockTriggers {
public:
    class ManualTrigger final : public Trigger {
    public:
        std::string id() const override { return name; }
        Engine::DateTime initialTime() const override { return start; }
        Engine::DateTime scheduledTime() const override { return finish; }
        Engine::TimeSpan initialTimeToEvent() const override { return finish - start; }
        Engine::TimeSpan remainingTime() const override {
            return clock->time < finish ? finish - clock->time : Engine::TimeSpan();
        }
        const ManualClock* clock = nullptr;
        std::string name;
        Engine::DateTime start, finish;
        Callback callback;
        bool cancelled = false;
    };

    Engine::DateTime now() const override { return time; }
    TriggerPtr CreateTrigger(Engine::DateTime start, Engine::DateTime finish, Callback callback,
                             const std::string& id) override {
        auto trigger = std::make_shared<ManualTrigger>();
        trigger->clock = this;
        trigger->name = id;
        trigger->start = start;
        trigger->finish = finish;
        trigger->callback = std::move(callback);
        triggers.push_back(trigger);
        return trigger;
    }
    void AmendTrigger(const TriggerPtr&, Engine::DateTime, Engine::DateTime, Callback) override {}
    void CancelTrigger(const TriggerPtr& trigger) override {
        if (auto* manual = dynamic_cast<ManualTrigger*>(trigger.get()))
            manual->cancelled = true;
        ++cancels;
    }
    void Advance(double seconds) {
        time = time + Engine::TimeSpan::FromSeconds(seconds);
        const auto due = triggers;
        for (const auto& trigger : due) {
            if (!trigger->cancelled && trigger->finish <= time) {
                trigger->cancelled = true;
                if (trigger->callback)
                    trigger->callback();
            }
        }
    }
    size_t scheduled() const {
        size_t live = 0;
        for (const auto& trigger : triggers)
            live += trigger->cancelled ? 0 : 1;
        return live;
    }

    Engine::DateTime time{2026, 1, 1};
    std::vector<std::shared_ptr<ManualTrigger>> triggers;
    int cancels = 0;
};

class FakeProgressData final : public IProgressData {
public:
    FakeProgressData(UpgradeableType type, std::string name) : type(type), name(std::move(name)) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type; }
    ItemRarity GetRarity() const override { return ItemRarity::None; }
    std::string GetDataName() const override { return name; }
    UpgradeableType type;
    std::string name;
};

// An upgradable card whose counts the test sets.
class TestUpgradableCard final : public UpgradableCardDisplay, public ICardDisplay {
public:
    int32_t owned = 0, required = 0, level = 1;
    bool complete = false;
    int32_t setups = 0;
    bool newBadge = false;

    using UpgradableCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data) override {
        Setup(std::move(data), CardProgressDisplayMode::NONE);
    }
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode mode,
               UserDataContent contentMode) override {
        ++setups;
        UpgradableCardDisplay::Setup(std::move(data), mode, contentMode);
        UpdateCardCountWidget();
    }
    void Cleanup() override { ResetCardCount(); }
    void Refresh() override { UpdateCardCountWidget(); }
    void OnScreenEnter() override {}
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool state) override { newBadge = state; }
    void DisplayCardCountOffset(int32_t offset) override {
        UpgradableCardDisplay::DisplayCardCountOffset(offset);
        SetCardTimer();
    }

    static void RegisterType() {
        static const bool once = [] {
            CardDisplayBase::RegisterType();
            CardsProgressBar::RegisterFields();
            Engine::Fields::Register<TestUpgradableCard, CardDisplayBase>(
                "TestUpgradableCard", UpgradableCardDisplay::BaseFields());
            return true;
        }();
        (void)once;
    }

protected:
    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent) override { return backing; }
    int32_t GetCardLevel() override { return level; }
    int32_t GetNumberOfOwnedCards() override { return owned; }
    int32_t GetTotalRequiredCards() override { return required; }
    bool ShouldShowProgressBarCompleteLocalization() override { return complete; }

public:
    std::shared_ptr<Engine::Sprite> backing = std::make_shared<Engine::Sprite>();
};

// A card with a name label, a backing, a stack label and (unless told
// otherwise) a progress bar with its count label and slider.
struct BuiltCard {
    Engine::Node* node = nullptr;
    TestUpgradableCard* card = nullptr;
    Engine::RichText* name = nullptr;
    Engine::Image* backing = nullptr;
    Engine::Node* stack = nullptr;
    Engine::RichText* stackText = nullptr;
    CardsProgressBar* bar = nullptr;
    Engine::RichText* count = nullptr;
    Engine::Slider* slider = nullptr;

    explicit BuiltCard(bool withBar = true, bool withStack = true) {
        node = Engine::Node::Create("Card");
        card = node->AddComponent<TestUpgradableCard>();
        name = Engine::Node::Create("Name", node)->AddComponent<Engine::RichText>();
        backing = Engine::Node::Create("Backing", node)->AddComponent<Engine::Image>();
        card->_nameText.Set(name);
        card->_cardBackingImage.Set(backing);
        if (withStack) {
            stack = Engine::Node::Create("Stack", node);
            stackText = Engine::Node::Create("StackText", stack)->AddComponent<Engine::RichText>();
            card->_stackCountContainer.Set(stack);
            card->_stackCountTxt.Set(stackText);
        }
        if (withBar) {
            Engine::Node* barNode = Engine::Node::Create("Bar", node);
            bar = barNode->AddComponent<CardsProgressBar>();
            count = Engine::Node::Create("Count", barNode)->AddComponent<Engine::RichText>();
            slider = Engine::Node::Create("Slider", barNode)->AddComponent<Engine::Slider>();
            bar->cardCountText.Set(count);
            bar->cardCountProgressBar.Set(slider);
            card->_progressBar.Set(bar);
            card->shouldDisplayProgressBar = true;
        }
    }
    bool barShown() const { return bar != nullptr && bar->node()->activeSelf(); }
    bool stackShown() const { return stack != nullptr && stack->activeSelf(); }
};

}  // namespace CardTests
