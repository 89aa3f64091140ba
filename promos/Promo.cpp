/*
 * Answers questions about one offer by combining its reply record with the status saved under its
 * reference name, so the object itself holds little state. That status goes through the repository
 * given at construction, except for the earlier-purchase check, which asks PromoSources for the
 * current one. IsActive ties the parts together: it reads the saved state, asks the subclass about
 * expiry and the price rules about purchase, then may move the offer from DEFAULT to NEW. The
 * subclasses supply the clock, either a fixed end date or a duration counted from the saved
 * activation.
 */
#include "promos/Promo.h"

#include <cmath>
#include <functional>

#include "core/Debug.h"
#include "promos/PromoSources.h"
#include "promos/records/PromoParserUtility.h"

namespace Features::Promos {

namespace {

// Searches on from each cut, so "Costume/Bear" without "Costume/" gives "Bear". The part must not
// be empty: an empty one is found at the same place again and the loop does not end.
std::string RemoveAll(std::string text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// An empty folder gives the file name alone, with no leading slash; a folder that already ends in
// either kind of slash gets no second one.
std::string JoinPath(const std::string& folder, const std::string& file) {
    if (folder.empty())
        return file;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + file;
    return folder + "/" + file;
}

}  // namespace

// The response must not be null, since the methods read it unchecked. The repository may be null:
// the promo then reads as DEFAULT with minimum dates, and its state is not kept.
Promo::Promo(std::shared_ptr<const PromoResponse> response, std::shared_ptr<PromoStatusRepository> repository)
    : _response(std::move(response)), _repository(std::move(repository)) {}

// This is the key of the saved status, so promos made by different fetches share one state as long
// as the name stays the same.
std::string Promo::GetReferenceName() const {
    return _response->productId.empty() ? std::to_string(_response->promoUniqueId) : _response->productId;
}

// Follows the same choice as GetReferenceName: an offer with product id "gold" and unique id 7
// matches "gold" but not "7".
bool Promo::ComparePromoByProductId(const std::string& id) const {
    if (!_response->productId.empty())
        return _response->productId == id;
    return std::to_string(_response->promoUniqueId) == id;
}

bool Promo::Equals(const Promo* other) const {
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // The kind is compared too, so a global and a season offer with the same name are not equal.
    return typeid(*other) == typeid(*this) && other->GetReferenceName() == GetReferenceName();
}

size_t Promo::GetHashCode() const {
    return std::hash<const PromoResponse*>()(_response.get());
}

PromoRepoState Promo::state() const {
    return _repository ? _repository->GetPromoRepoState(GetReferenceName()) : PromoRepoState::DEFAULT;
}

Engine::DateTime Promo::activatedDate() const {
    return _repository ? _repository->GetActivatedDate(GetReferenceName()) : Engine::DateTime::MinValue();
}

Engine::DateTime Promo::generatedDate() const {
    return _repository ? _repository->GetGeneratedDated(GetReferenceName()) : Engine::DateTime::MinValue();
}

bool Promo::HadTriggered() const {
    return _repository && _repository->GetPromoRepoTriggered(GetReferenceName());
}

void Promo::SetHadTriggered(bool triggered) {
    if (_repository)
        _repository->SetTriggered(GetReferenceName(), triggered);
}

// Saves the state first, then the date that belongs to it. States other than NEW and ACTIVATED
// leave both dates as they were, so a dismissed season promo keeps running from its old
// activation.
void Promo::SetState(PromoRepoState newState) {
    if (!_repository) {
        Moorfield::Core::Debug::LogError("[PromoController] promo " + GetReferenceName() +
                                         " has no status repository; its state is not kept");
        return;
    }
    const std::string name = GetReferenceName();
    _repository->UpdatePromoStatus(name, newState);
    const Engine::DateTime now = PromoSources::Get().Now();
    if (newState == PromoRepoState::NEW) {
        _repository->SetGeneratedDate(name, now);
    } else if (newState == PromoRepoState::ACTIVATED) {
        DEBUG_LOG("Promo " + name + " Activated at " + now.ToString());
        _repository->SetActivatedDate(name, now);
    }
}

bool Promo::IsNewOrDefault() const {
    const PromoRepoState current = state();
    return current == PromoRepoState::NEW || current == PromoRepoState::DEFAULT;
}

// Not const, because a passing check can save a new state.
bool Promo::IsActive() {
    const PromoRepoState current = state();
    if (current == PromoRepoState::PURCHASED)
        return false;
    // Works as a list of accepted states: a value outside these four counts as inactive.
    if (current != PromoRepoState::DEFAULT && current != PromoRepoState::NEW &&
        current != PromoRepoState::ACTIVATED && current != PromoRepoState::DISMISSED)
        return false;
    if (IsExpired() || !CanPromoBePurchased())
        return false;
    // Done last, so an offer that fails the checks above stays DEFAULT and can still become NEW on
    // a later call, for example once the store is ready.
    if (current == PromoRepoState::DEFAULT)
        SetState(PromoRepoState::NEW);
    return true;
}

// Zero passes, so an offer costing nothing can still be taken; NaN, infinity and negative costs
// fail.
bool Promo::HasPayableCost() const {
    const double cost = GetCurrencyCost();
    return std::isfinite(cost) && cost >= 0;
}

bool Promo::IsFreePromo() const {
    const UserDataCurrency currency = GetPurchaseCurrencyType();
    if (currency == UserDataCurrency::None || currency == UserDataCurrency::USD)
        return false;
    // Rounds down, so a cost of 0.99 counts as free and a cost of 1 does not.
    return HasPayableCost() && std::floor(GetCurrencyCost()) == 0;
}

bool Promo::IsStoreInitialized() const {
    return PromoSources::Get().StoreInitialized();
}

// An offer without contents cannot be bought at any price. A store price depends on the store
// being ready rather than on purchaseCost.
bool Promo::CanPromoBePurchased() const {
    if (_response->contentsList.empty())
        return false;
    if (!IsCurrencyTypeUSD())
        return HasPayableCost();
    return IsStoreInitialized() || state() == PromoRepoState::PURCHASED;
}

bool Promo::HasReceipt() const {
    const PromoSources& sources = PromoSources::Get();
    // The store is asked by its own product id, not by the reference name. Without the hook the
    // answer is false.
    return sources.storeHasReceipt && sources.storeHasReceipt(productId());
}

bool Promo::HasBeenPurchasedIn(bool global) const {
    // The flag picks the global or the season repository that is current now, which may differ
    // from the one this promo was built with.
    const std::shared_ptr<PromoStatusRepository> current = PromoSources::Get().Repository(global);
    return current && current->GetPromoRepoState(GetReferenceName()) == PromoRepoState::PURCHASED;
}

// "Costume/Bear" gives the bundle "costumes" and "Assets/AssetBundles/Data/Costumes/Bear.png".
// "Hero/Cat" gives the bundle "art" and "Cat.png" inside the hero folder, or "Cat.png" alone when
// no folder hook is set. The call also resets the flip flag.
std::optional<Promo::ArtPath> Promo::HeroImagePath() {
    if (_response->heroImage.empty())
        return std::nullopt;
    ShouldFlipHeroImage = false;
    const bool costume = IsHeroCostume();
    const std::string file = RemoveAll(RemoveAll(_response->heroImage, "Costume/"), "Hero/") + ".png";
    const PromoSources& sources = PromoSources::Get();
    if (costume)
        return ArtPath{"costumes", JoinPath("Assets/AssetBundles/Data/Costumes/", file)};
    const std::string folder = sources.heroImageFolderPath ? sources.heroImageFolderPath() : std::string();
    return ArtPath{"art", JoinPath(folder, file)};
}

std::optional<Promo::ArtPath> Promo::HeaderImagePath() const {
    if (_response->headerImage.empty())
        return std::nullopt;
    const PromoSources& sources = PromoSources::Get();
    const std::string folder =
        sources.headerImageFolderPath ? sources.headerImageFolderPath() : std::string();
    return ArtPath{"art", JoinPath(folder, _response->headerImage + ".png")};
}

std::string Promo::HeroCostumeName() const {
    return IsHeroCostume() ? RemoveAll(_response->heroImage, "Costume/") : std::string();
}

// Without the dialogExists hook the reply's template cannot be confirmed, so the default is used.
std::string Promo::PromoTemplate() const {
    const PromoSources& sources = PromoSources::Get();
    if (!_response->promoTemplate.empty() && sources.dialogExists &&
        sources.dialogExists(_response->promoTemplate))
        return _response->promoTemplate;
    return DEFAULT_PROMO_TEMPLATE;
}

// --- GlobalPromo -------------------------------------------------------------

GlobalPromo::GlobalPromo(std::shared_ptr<const GlobalPromoResponse> response,
                         std::shared_ptr<PromoStatusRepository> repository)
    : Promo(response, std::move(repository)), _global(std::move(response)) {}

Engine::TimeSpan GlobalPromo::GetTimeRemaining() const {
    const Engine::DateTime now = PromoSources::Get().Now();
    // Compared before subtracting, so the result is not negative. Unlike IsExpired, this ignores
    // the saved state.
    if (_global->endDate.Ticks() <= now.Ticks())
        return Engine::TimeSpan::FromTicks(0);
    return Engine::TimeSpan::FromTicks(_global->endDate.Ticks() - now.Ticks());
}

bool GlobalPromo::IsExpired() const {
    if (IsNewOrDefault())
        return false;
    // Strictly later: at the exact end tick the time remaining is already zero but the offer has
    // not yet expired.
    return PromoSources::Get().Now().Ticks() > _global->endDate.Ticks();
}

}  // namespace Features::Promos

// --- SeasonPromo ---------------------------------------------------------------

SeasonPromo::SeasonPromo(std::shared_ptr<const Features::Promos::SeasonPromoResponse> response,
                         std::shared_ptr<PromoStatusRepository> repository)
    : Promo(response, std::move(repository)), _season(std::move(response)) {}

Engine::DateTime SeasonPromo::EndTime() const {
    // A saved activation near the end of the calendar cannot carry the duration past it.
    const int64_t start = activatedDate().Ticks();
    // Compares against the room left instead of adding first, which could overflow. With a maximum
    // of 100 and a start of 90, a span of 20 exceeds the 10 left and gives 100, while a span of 5
    // gives 95.
    const int64_t span = _season->duration().Ticks();
    const int64_t maxTicks = Engine::DateTime::MaxValue().Ticks();
    return Engine::DateTime(span > maxTicks - start ? maxTicks : start + span, Engine::DateTimeKind::Utc);
}

Engine::TimeSpan SeasonPromo::GetTimeRemaining() const {
    const int64_t now = Features::Promos::PromoSources::Get().Now().Ticks();
    const int64_t end = EndTime().Ticks();
    return Engine::TimeSpan::FromTicks(end > now ? end - now : 0);
}

bool SeasonPromo::IsExpired() const {
    // Without this check the end would be the minimum date plus the duration, long past, and a
    // promo still waiting for its activation would read as expired.
    if (activatedDate() == Engine::DateTime::MinValue())
        return false;
    return Features::Promos::PromoSources::Get().Now().Ticks() > EndTime().Ticks();
}

bool SeasonPromo::MatchesBusinessTrigger(const std::string& businessName) const {
    for (const auto& trigger : _season->triggers)
        if (trigger.triggerType == BUILD_BUSINESS && trigger.triggerValue == businessName)
            return true;
    return false;
}

// Besides the name match, the current season must have that goal target; a missing hook counts as
// no match.
bool SeasonPromo::MatchesGoalTrigger(const std::string& goalName,
                                     const Features::Promos::PromoTriggerFacts& facts) const {
    for (const auto& trigger : _season->triggers)
        if (trigger.triggerType == GOAL_REACHED && trigger.triggerValue == goalName &&
            facts.goalTargetExists && facts.goalTargetExists(goalName))
            return true;
    return false;
}

bool SeasonPromo::MatchesMilestoneTrigger(int32_t milestoneIndex) const {
    for (const auto& trigger : _season->triggers) {
        if (trigger.triggerType != MILESTONE_INDEX)
            continue;
        const auto value = Features::Promos::PromoParserUtility::ParseInt32(trigger.triggerValue);
        // Matches this exact index, unlike IsTriggerCriteriaMet, which accepts a threshold at or
        // beyond it. Text that does not parse as a number is skipped.
        if (value && *value == milestoneIndex)
            return true;
    }
    return false;
}

// Looks at progress already made rather than at one event. Existence is asked before the built or
// activated question, and a missing hook leaves that trigger unmet.
bool SeasonPromo::IsTriggerCriteriaMet(const Features::Promos::PromoTriggerFacts& facts) const {
    for (const auto& trigger : _season->triggers) {
        const std::string& value = trigger.triggerValue;
        if (trigger.triggerType == BUILD_BUSINESS) {
            if (facts.businessExists && facts.businessExists(value) && facts.isBusinessBuilt &&
                facts.isBusinessBuilt(value))
                return true;
        } else if (trigger.triggerType == GOAL_REACHED) {
            if (facts.goalTargetExists && facts.goalTargetExists(value) && facts.goalWasActivated &&
                facts.goalWasActivated(value))
                return true;
        } else if (trigger.triggerType == MILESTONE_INDEX) {
            const auto index = Features::Promos::PromoParserUtility::ParseInt32(value);
            // A trigger of "5" is met by a last threshold of 5 or 7, but not by 4.
            if (index && facts.lastEventRewardThreshold && facts.lastEventRewardThreshold() >= *index)
                return true;
        }
    }
    return false;
}
