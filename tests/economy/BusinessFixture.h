#pragma once
// A small world for business tests: the game clock on a virtual clock of
// one-second frames (UTC time zone), a game controller, the game data with
// the three business formulas, the player-state and season services, and one
// business ("Diner") bound to its design data.
//
// The formulas: payout = BasePayout × level × multiplier + BaseBonus;
// cycle length = BaseTimerDuration ÷ multiplier; customer-level price =
// BaseUpgradeCost × level × offset × multiplier − UpgradeDiscount.
//
// Tests that need economy variables build them with Aux and Modifier and call
// UseEconomy, which makes the fixture's service the main one with the economy
// active (call it again after adding parts, so the new names are indexed).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "economy/business/Business.h"
#include "economy/model/EconomyService.h"
#include "economy/records/BusinessData.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyVariable.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeDataManager.h"
#include "support/FakeGSObjectStore.h"
#include "support/FakeGameController.h"
#include "support/FakeSeasonService.h"
#include "support/FakeUserDataService.h"
#include "support/FakeUserService.h"

namespace Testing {

class BusinessFixture : public ::testing::Test {
protected:
    explicit BusinessFixture(double frameSeconds = 1.0)
        : driver(Engine::Testing::FrameDriverOptions{"", frameSeconds, Engine::Testing::DefaultTestTime()}) {}

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        RegisterBusinessRecordTypes();
        controller.Install();
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
        data.configuration.businessPayout =
            EconomyEquationField("businessPayout", "BasePayout * level * multiplier + BaseBonus");
        data.configuration.businessTimer =
            EconomyEquationField("businessTimer", "BaseTimerDuration / multiplier");
        data.configuration.businessUpgradeCost = EconomyEquationField(
            "businessUpgradeCost", "BaseUpgradeCost * level * offset * multiplier - UpgradeDiscount");
        diner = MakeData("Diner", 10, 60);
        business = MakeBusiness(diner);
    }

    void TearDown() override {
        business.reset();
        user.businesses.clear();
        if (usingEconomy) {
            // Leaves nothing class-wide behind for the next test.
            service.Reset();
            EconomyService::SetMain(nullptr);
        }
        controller.Clear();
        ResetQueue::RunResetSteps();
    }

    std::shared_ptr<EconomyVariable> Aux(const std::string& name, int32_t value) {
        auto variable = EconomyVariable::Create(economy, name, value);
        economy->AddAuxVariable(variable);
        return variable;
    }
    // An inactive modifier of `target` whose formula is `formula`.
    std::shared_ptr<EconomyModifier> Modifier(const std::shared_ptr<EconomyVariable>& target,
                                              const std::string& formula) {
        auto modifier = EconomyModifier::Create(target->name + " by " + formula);
        modifier->SetTarget(target);
        modifier->SetTransformationEquation(EconomyEquation::Create(modifier->name, formula));
        economy->AddModifier(modifier);
        return modifier;
    }
    void UseEconomy() {
        usingEconomy = true;
        EconomyService::SetMain(&service);
        service.SetEconomy(economy);
    }

    // Design data filed in the permanent world: payout 10 a level, a cycle of
    // `timerSeconds`, buying cost 100, price 5 a level.
    std::shared_ptr<BusinessData> MakeData(const std::string& name, double basePayout, int32_t timerSeconds) {
        auto made = std::make_shared<BusinessData>();
        made->name = "Businesses/" + name + ".asset";
        made->_dataName = name;
        made->_basePayout = basePayout;
        made->_baseTimerDuration = timerSeconds;
        made->_buyingCost = 100;
        made->_baseUpgradeCost = 5;
        data.AddBusiness(made);
        return made;
    }

    // A fresh record of the data, initialised and activated.
    std::shared_ptr<Business> MakeBusiness(const std::shared_ptr<BusinessData>& of) {
        auto made = std::make_shared<Business>();
        made->SetDataName(of->GetDataName());
        made->Initialize();
        made->ActivateBusiness();
        return made;
    }

    // Purchased (without paying) and built.
    void Own(Business& record) {
        record.SetPurchased(true);
        record.Build(false, true);
    }

    Engine::DateTime Now() const { return clock->now(); }

    FakeGSObjectStore store;
    Testing::FakeGameController controller;
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    FakeDataManager data;
    FakeUserDataService user;
    FakeUserService userService;
    FakeSeasonService seasons;
    TimerService* clock = nullptr;
    // The economy outlives the service, which lets it go first.
    std::shared_ptr<Economy> economy = std::make_shared<Economy>();
    EconomyService service;
    bool usingEconomy = false;
    std::shared_ptr<BusinessData> diner;
    std::shared_ptr<Business> business;
};

}  // namespace Testing
