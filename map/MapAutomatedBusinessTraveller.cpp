/*
 * Keeps one list slot for each active business of the season, filled where that business is
 * automated, and times the traveller's hops between the filled slots. AddToAutomatedBusinesses
 * fills a slot, and the first automation starts a wait; when the wait ends, PlayNext either hands
 * the next business to the stage or waits again. Initialize has to come first, since it supplies
 * the stage and subscribes to the automation event. Two fields steer the cycle: _index is the slot
 * of the last hop, and _firstAutomation holds the hops back until something is automated.
 */
#include "map/MapAutomatedBusinessTraveller.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/Debug.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/records/BusinessData.h"
#include "engine/Transform.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "map/ports/TravellerStage.h"
#include "player/ports/ContentMode.h"
#include "ui/GameScreenManager.h"

namespace {

using Moorfield::Core::Debug;

// Null when there is no PlayerBusinesses instance, when it finds nothing for the data, or when
// what it finds is not a Business; callers have to check.
std::shared_ptr<Business> PlayerBusinessOf(const BusinessData& data) {
    const PlayerBusinesses* players = PlayerBusinesses::instance();
    return players ? std::dynamic_pointer_cast<Business>(players->GetBusinessFromData(data)) : nullptr;
}

}  // namespace

// Gives up the shared instance only if it is still this object, so a traveller that has registered
// itself since then stays in place.
MapAutomatedBusinessTraveller::~MapAutomatedBusinessTraveller() {
    if (AutomatedBusinessTraveller::instance() == this)
        AutomatedBusinessTraveller::SetInstance(nullptr);
}

void MapAutomatedBusinessTraveller::Initialize(Engine::Node* defaultParent, TravellerStage* stage) {
    AutomatedBusinessTraveller::SetInstance(this);
    _defaultParent = defaultParent;
    _stage = stage;
    UpdateAutomatedBusinessList();
    _subscriptions.clear();
    _subscriptions.push_back(Business::onAnyAutomationStarted.Subscribe(
        [this](const BusinessData& business) { AddToAutomatedBusinesses(business); }));
    if (ContentMode* content = ContentMode::instance())
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([this](UserDataContent, UserDataContent) {
                // A rebuild that throws is logged here, so the exception does not pass into the
                // content event that called the handler.
                try {
                    UpdateAutomatedBusinessList();
                } catch (const std::exception& error) {
                    Debug::LogWarning(std::string("AutomatedBusinessTraveller.OnContentChangedHandler:\n") +
                                      error.what());
                }
            }));
}

void MapAutomatedBusinessTraveller::OnDestroy() {
    Debug::LogWarning(
        "[AutomatedBusinessTraveller] :: AutomatedBusinessTraveller was destroyed by something.");
    // Both handlers capture this, so their subscriptions must not outlive the component.
    _subscriptions.clear();
    if (AutomatedBusinessTraveller::instance() == this)
        AutomatedBusinessTraveller::SetInstance(nullptr);
}

// The order of this result gives the slot numbers: position i here is slot i of
// _automatedBusinesses. Without a season it is empty, which leads to an empty list and no hops.
std::vector<std::shared_ptr<BusinessData>> MapAutomatedBusinessTraveller::ActiveBusinesses() const {
    SeasonService* seasons = SeasonService::instance();
    const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
    return season ? season->activeBusinessDatas() : std::vector<std::shared_ptr<BusinessData>>{};
}

void MapAutomatedBusinessTraveller::UpdateAutomatedBusinessList() {
    _index = 0;
    const std::vector<std::shared_ptr<BusinessData>> active = ActiveBusinesses();
    // Replaces any old list with empty slots, one for each active business, so entries skipped
    // below keep their place. With A, B and C active and only B automated, the list is {null, B,
    // null}.
    _automatedBusinesses.emplace(active.size());
    for (size_t i = 0; i < active.size(); ++i) {
        if (active[i] == nullptr) {
            Debug::LogWarning(
                "AutomatedBusinessTraveller.Setup: failed to retrieve business data from active business "
                "data.");
            continue;
        }
        const std::shared_ptr<Business> business = PlayerBusinessOf(*active[i]);
        if (business == nullptr) {
            Debug::LogWarning(
                "AutomatedBusinessTraveller.Setup: failed to retrieve business from business data.");
            continue;
        }
        if (business->hasAutoCollect()) {
            (*_automatedBusinesses)[i] = active[i];
            // The rebuild only ever clears this flag. If nothing is automated the flag keeps its
            // old value, so callers that need it set do that themselves.
            _firstAutomation = false;
        }
    }
}

int32_t MapAutomatedBusinessTraveller::NumberOfAutomatedBusinesses() const {
    if (!_automatedBusinesses)
        return 0;
    // Counts the filled slots, not the length of the list: {null, B, null} gives 1. No list at all
    // also counts as 0.
    return int32_t(std::count_if(_automatedBusinesses->begin(), _automatedBusinesses->end(),
                                 [](const auto& slot) { return slot != nullptr; }));
}

std::vector<std::shared_ptr<Business>> MapAutomatedBusinessTraveller::GetAutomatedBusinesses() const {
    std::vector<std::shared_ptr<Business>> businesses;
    // A filled slot whose business the player's collection no longer finds is left out, so the
    // result can be shorter than NumberOfAutomatedBusinesses.
    if (_automatedBusinesses)
        for (const auto& slot : *_automatedBusinesses)
            if (slot != nullptr)
                if (std::shared_ptr<Business> business = PlayerBusinessOf(*slot))
                    businesses.push_back(std::move(business));
    return businesses;
}

void MapAutomatedBusinessTraveller::AddToAutomatedBusinesses(const BusinessData& business) {
    // After an ascension the list is gone until the next season: build it now
    // (the build may find this business automated already, so the first
    // automation is read before it).
    const bool first = _firstAutomation;
    if (!_automatedBusinesses)
        UpdateAutomatedBusinessList();
    // Counted after a possible build but before the slot is filled. If the build has already found
    // this business automated, the count is 1 and the stage gets false below; for a first entry
    // into an empty list it gets true.
    const int32_t before = NumberOfAutomatedBusinesses();
    const std::vector<std::shared_ptr<BusinessData>> active = ActiveBusinesses();
    // The caller gives only a reference; the search by address yields both the shared pointer to
    // store and the slot number.
    const auto found =
        std::find_if(active.begin(), active.end(),
                     [&](const std::shared_ptr<BusinessData>& entry) { return entry.get() == &business; });
    if (found == active.end()) {
        Debug::LogWarning("[AutomatedBusinessTraveller] " + business.assetName() +
                          " is not an active business of the season; it is not visited");
        return;
    }
    const size_t slot = size_t(found - active.begin());
    // The season can list more businesses than when the list was built. As slot is below
    // active.size(), this only ever grows the list; the filled slots stay and the new ones are
    // empty.
    if (slot >= _automatedBusinesses->size())
        _automatedBusinesses->resize(active.size());
    (*_automatedBusinesses)[slot] = *found;
    // Uses the value read at the top, because the build may have cleared the member meanwhile. The
    // member has to be false before the wait ends, or PlayNext would return without a hop.
    if (first) {
        _firstAutomation = false;
        StartAutomationAnimation();
    }
    if (_stage != nullptr)
        _stage->RefreshMainPanelAutomatedBusinessTraveller(before == 0);
}

void MapAutomatedBusinessTraveller::HandleNewSeason() {
    _automatedBusinesses.reset();
    UpdateAutomatedBusinessList();
    // Overrides what the rebuild left: true when nothing is automated yet, so that the next
    // automation starts the hops, and false when the season opens with an automated business.
    _firstAutomation = NumberOfAutomatedBusinesses() == 0;
    if (_stage != nullptr)
        _stage->RefreshMainPanelAutomatedBusinessTraveller(false);
}

void MapAutomatedBusinessTraveller::ResetOnAscension() {
    // The list is not rebuilt here. Until something builds it again, hasList() is false and the
    // count is 0, which AddToAutomatedBusinesses takes as its sign to build.
    _automatedBusinesses.reset();
    _index = 0;
    _firstAutomation = true;
    // Ends a pending wait, so the old cycle does not run on into the time before the next first
    // automation.
    StopWait();
    if (_stage != nullptr) {
        if (Engine::Node* map = _stage->mapNode())
            node()->SetParent(map);
        _stage->RefreshMainPanelAutomatedBusinessTraveller(false);
    }
}

void MapAutomatedBusinessTraveller::StopWait() {
    if (_waitToPlayRoutine)
        StopRoutine(_waitToPlayRoutine);
    // Emptied so that a later StopWait does not try to stop a routine that is already over.
    _waitToPlayRoutine = {};
}

void MapAutomatedBusinessTraveller::StartAutomationAnimation() {
    // At most one wait runs at a time: a new start replaces the old wait instead of adding a
    // second cycle. The old one is gone even if no new wait can start below.
    StopWait();
    const int32_t active = int32_t(ActiveBusinesses().size());
    if (_timingArray.empty() || active < 1) {
        Debug::LogWarning(
            "[AutomatedBusinessTraveller] no wait is defined (timing array or active businesses "
            "empty); the traveller does not hop");
        return;
    }
    // The index is the number of active businesses less one, held to the last entry. With four
    // timings, two active businesses use entry 1, and ten use entry 3. It counts the active
    // businesses, not the automated ones.
    const size_t index = size_t(std::clamp<int32_t>(std::min(int32_t(_timingArray.size()) - 1, active - 1), 0,
                                                    int32_t(_timingArray.size()) - 1));
    _waitToPlayRoutine = StartRoutine(WaitToPlay(double(_timingArray[index])));
}

Engine::Routine MapAutomatedBusinessTraveller::WaitToPlay(double seconds) {
    co_yield Engine::WaitForSeconds{seconds};
    // Has to come before PlayNext, which may start a new wait: StopWait would otherwise find this
    // handle and stop the routine that is still running.
    _waitToPlayRoutine = {};
    PlayNext();
}

void MapAutomatedBusinessTraveller::PlayNext() {
    // Returns without a new wait, so the cycle ends here until StartAutomationAnimation is called
    // again; the returns further down keep it going.
    if (_firstAutomation || _stage == nullptr || !_stage->mapScreenActive())
        return;
    const auto* screens = dynamic_cast<const GameScreenManager*>(ScreenManager::instance());
    const bool busy = (screens != nullptr && (screens->inCharacterRevealSequence ||
                                              screens->inCharacterPlotPoint || screens->inOffSeasonDialog)) ||
                      _stage->characterSparkleActive() || _stage->businessSparkleSequenceActive();
    // While a reveal, dialog or sparkle is on, the hop is put off by another full wait.
    if (busy) {
        StartAutomationAnimation();
        return;
    }
    // Kept in a local until the hop is certain, so a try that fails leaves _index alone and the
    // next one searches from the same slot.
    const int32_t next = FindNextValidIndex();
    if (!_stage->automatedBusinessTravellerAnimationReady() || next < 0 || !_automatedBusinesses ||
        (*_automatedBusinesses)[size_t(next)] == nullptr) {
        StartAutomationAnimation();
        return;
    }
    _index = next;
    // The screen's walk ends with its animation event, which starts the next wait.
    _stage->SetAndPlayAutomatedBusinessTravellerAnimation(*(*_automatedBusinesses)[size_t(next)]);
}

int32_t MapAutomatedBusinessTraveller::FindNextValidIndex() const {
    if (!_automatedBusinesses || _automatedBusinesses->empty())
        return -1;
    const int32_t n = int32_t(_automatedBusinesses->size());
    // Steps from 1 to n, so the current slot is tried last and a single automated business is
    // found again. With three slots and _index 2 the order is 0, 1, 2. After a rebuild _index is
    // 0, so slot 0 comes last in the first search.
    for (int32_t step = 1; step <= n; ++step) {
        const int32_t candidate = ((_index + step) % n + n) % n;
        if ((*_automatedBusinesses)[size_t(candidate)] != nullptr)
            return candidate;
    }
    return -1;
}

// Ends both halves of the cycle, the wait here and the walk on the stage; nothing in this method
// starts it again.
void MapAutomatedBusinessTraveller::StopAutomationAnimation() {
    StopWait();
    if (_stage != nullptr)
        _stage->StopAutomatedBusinessTravellerAnimation();
}

void MapAutomatedBusinessTraveller::MoveTo(Engine::Node* newParent) {
    if (newParent == nullptr)
        return;
    Engine::Transform* own = Engine::GetTransform(node());
    // Takes the new parent's world position first; Reparent then keeps that position, so the
    // traveller ends up exactly on the new parent. The scale is set last, so that 1 is relative to
    // the new parent.
    own->SetPosition(Engine::GetTransform(newParent)->position());
    Reparent(newParent);
    own->localScale = {1, 1, 1};
}

void MapAutomatedBusinessTraveller::Reparent(Engine::Node* newParent) {
    if (newParent == nullptr)
        return;
    Engine::Transform* own = Engine::GetTransform(node());
    // Read before the change of parent and written back after it, so the traveller stays where it
    // is on screen whatever the new parent's own position is.
    const Engine::Vector3 world = own->position();
    node()->SetParent(newParent);
    own->SetPosition(world);
}

void MapAutomatedBusinessTraveller::PlayAnimation(Animation animation) {
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        Debug::LogWarning("Animator not set", node());
        return;
    }
    switch (animation) {
        case Animation::Left:
            animator->SetTrigger("Left");
            break;
        case Animation::Right:
            animator->SetTrigger("Right");
            break;
        case Animation::Idle:
            animator->SetTrigger("Idle");
            break;
    }
}

// Walks up from the traveller's parent, so it finds potentialParent at any height above it, not
// only directly. If the traveller is not below that node, nothing moves.
void MapAutomatedBusinessTraveller::LeaveNode(Engine::Node* potentialParent) {
    if (potentialParent == nullptr || _defaultParent.Get() == nullptr)
        return;
    for (Engine::Node* up = node()->parent(); up != nullptr; up = up->parent())
        if (up == potentialParent) {
            MoveTo(_defaultParent.Get());
            Debug::LogWarning("Emergency reparent AutomatedBusinessTraveller from " +
                              potentialParent->name() + "to his default position");
            return;
        }
}

bool MapAutomatedBusinessTraveller::IsAnimatingOnBusiness(const BusinessData& business) const {
    return _automatedBusinesses && _index >= 1 && size_t(_index) < _automatedBusinesses->size() &&
           (*_automatedBusinesses)[size_t(_index)].get() == &business;
}

void MapAutomatedBusinessTraveller::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        // Registered as AutomatedBusinessTraveller, the name the log messages use, and not under
        // the class's own name.
        F::Register<MapAutomatedBusinessTraveller, Engine::SerializableComponent>(
            "AutomatedBusinessTraveller",
            {F::Field("_animator", &MapAutomatedBusinessTraveller::_animator),
             F::Field("_timingArray", &MapAutomatedBusinessTraveller::_timingArray)});
        return true;
    }();
    (void)once;
}
