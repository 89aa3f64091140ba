#pragma once
// The map screen as the automation traveller uses it: whether the screen is
// up and busy, the walk onto a business panel (a presentation the screen
// plays and reports finished through AutomatedBusinessTravellerAnimationDone),
// the idle pose, and the traveller's place at home on the character panels.
// The map screen implements it and hands itself to the traveller.
//
// Threading: main thread.

namespace Engine {
class Node;
}

class BusinessData;

class TravellerStage {
public:
    virtual ~TravellerStage() = default;

    // The map screen is active and enabled.
    virtual bool mapScreenActive() const = 0;
    // The screen's flag, cleared while a walk plays and set when it ends.
    virtual bool automatedBusinessTravellerAnimationReady() const = 0;
    virtual bool characterSparkleActive() const = 0;
    virtual bool businessSparkleSequenceActive() const = 0;
    // Moves the traveller onto the business's panel and plays the walk.
    virtual void SetAndPlayAutomatedBusinessTravellerAnimation(const BusinessData& business) = 0;
    // Plays the idle pose.
    virtual void StopAutomatedBusinessTravellerAnimation() = 0;
    // Lets the character panels show or hide the traveller at home.
    virtual void RefreshMainPanelAutomatedBusinessTraveller(bool useFade) = 0;
    // The map screen's node: the traveller's parent after an ascension.
    virtual Engine::Node* mapNode() = 0;
};
