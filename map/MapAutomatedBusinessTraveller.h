#pragma once
// MapAutomatedBusinessTraveller: the character that visits the businesses
// whose collection the player has automated. Until the season's first
// automation it stands at home on the character panel; from then on it hops
// from one automated business to the next in season order (wrapping around),
// waiting a while at each. The map screen carries out the hops (the walk
// onto a panel); this keeps the list, picks the next slot and times the waits.
//
// An automation bought while no list exists (after an ascension, before the
// next season) builds the list first; a business the season does not list is
// ignored with a warning; the wait is read from the timing array at an index
// clamped into it, and with an empty array or a season without businesses no
// hop cycle starts (a warning).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "map/ports/AutomatedBusinessTraveller.h"

class Business;
class TravellerStage;

class MapAutomatedBusinessTraveller : public Engine::SerializableComponent,
                                      public AutomatedBusinessTraveller {
public:
    enum class Animation : int32_t { Left = 0, Right = 1, Idle = 2 };

    Engine::ComponentReference<Engine::Animator> _animator;
    // Seconds to wait before the next hop, by the season's number of active businesses.
    std::vector<float> _timingArray;

    ~MapAutomatedBusinessTraveller() override;

    // Called once by the map screen, which hands itself in.
    void Initialize(Engine::Node* defaultParent, TravellerStage* stage);
    // Rebuilds the list.
    void Setup() { UpdateAutomatedBusinessList(); }
    int32_t NumberOfAutomatedBusinesses() const override;
    std::vector<std::shared_ptr<Business>> GetAutomatedBusinesses() const;
    void AddToAutomatedBusinesses(const BusinessData& business) override;
    void HandleNewSeason();
    void ResetOnAscension();
    void StartAutomationAnimation();
    void StopAutomationAnimation();
    void MoveTo(Engine::Node* newParent);
    void Reparent(Engine::Node* newParent);
    void PlayAnimation(Animation animation);
    void LeaveNode(Engine::Node* potentialParent) override;
    bool IsAnimatingOnBusiness(const BusinessData& business) const;
    // The next filled slot after the current one (the current one last); -1 when none is filled.
    int32_t FindNextValidIndex() const;

    int32_t index() const { return _index; }
    bool firstAutomation() const { return _firstAutomation; }
    bool hasList() const { return _automatedBusinesses.has_value(); }
    bool isWaiting() const { return !_waitToPlayRoutine.IsDone(); }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void UpdateAutomatedBusinessList();
    void StopWait();
    Engine::Routine WaitToPlay(double seconds);
    void PlayNext();
    std::vector<std::shared_ptr<BusinessData>> ActiveBusinesses() const;

    std::optional<std::vector<std::shared_ptr<BusinessData>>> _automatedBusinesses;
    int32_t _index = 0;
    bool _firstAutomation = true;
    Engine::RoutineHandle _waitToPlayRoutine;
    Engine::Ref<Engine::Node> _defaultParent;
    TravellerStage* _stage = nullptr;
    std::vector<Engine::Subscription> _subscriptions;
};
