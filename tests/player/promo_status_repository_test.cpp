/*
 * Follows the saved status of a promo from generation to purchase or dismissal, and the record of
 * the global campaign that decides when such statuses are dropped. The repository keeps its
 * statuses in a saved list and finds them by promo name through a lookup that shares the same
 * objects, so a change made by name must show in the list. Setting a date or a state creates a
 * status when the name has none, while reading or setting the trigger does not. After a load the
 * lookup has to be filled from the list again, and the last tests check that, along with a list
 * that names one promo twice.
 */
#include "player/records/PromoStatusRepository.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/records/PromoData.h"
#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"
#include "player/records/GlobalPromoCampaignStatus.h"

namespace promo_status_repository_test {

namespace {

using Engine::DateTime;
using Engine::TimeSpan;

// One day apart, so that mixing up the two dates shows. They also serve as the start and end of a
// campaign.
const DateTime kGenerated(2026, 2, 3, 4, 5, 6, Engine::DateTimeKind::Utc);
const DateTime kActivated(2026, 2, 4, 4, 5, 6, Engine::DateTimeKind::Utc);

// Sets only the reference name, the one field these tests read.
PromoData Promo(const std::string& name) {
    PromoData promo;
    promo._promoReferenceName = name;
    return promo;
}

using Statuses = std::vector<PromoStatusRepository::PromoStatusPtr>;

// Reads the saved list itself and not the lookup, so a test can see how many statuses there really
// are and compare their pointers.
Statuses List(PromoStatusRepository& repository) {
    return repository.GetListProperty<PromoStatusRepository::PromoStatusPtr>(
        PromoStatusRepository::PROMO_LIST_PROPERTY);
}

TEST(PromoStatusRepository, ANameWithoutAStatusReadsAsUntouched) {
    auto repository = std::make_shared<PromoStatusRepository>();
    EXPECT_EQ(repository->GetPromoRepoState("spring"), PromoRepoState::DEFAULT);
    EXPECT_EQ(repository->GetActivatedDate("spring"), DateTime::MinValue());
    EXPECT_EQ(repository->GetGeneratedDated("spring"), DateTime::MinValue());
    EXPECT_FALSE(repository->GetPromoRepoTriggered("spring"));
    repository->SetTriggered("spring", true);
    // Covers the reads above as well: asking for an unknown name must not add a status either.
    EXPECT_TRUE(List(*repository).empty()) << "SetTriggered creates nothing";
}

TEST(PromoStatusRepository, GenerationThenActivationChangeOneStatus) {
    auto repository = std::make_shared<PromoStatusRepository>();
    const PromoData spring = Promo("spring");
    // Setting the generated date also creates the status and puts it in the state NEW; no separate
    // update is needed.
    repository->SetGeneratedDate(spring.promoReferenceName(), kGenerated);
    EXPECT_EQ(repository->GetPromoRepoState("spring"), PromoRepoState::NEW);
    EXPECT_EQ(repository->GetGeneratedDated("spring"), kGenerated);
    // Moves the same status on to ACTIVATED and must leave the generated date as it was.
    repository->SetActivatedDate(spring.promoReferenceName(), kActivated);
    repository->SetTriggered("spring", true);
    EXPECT_EQ(repository->GetPromoRepoState("spring"), PromoRepoState::ACTIVATED);
    EXPECT_EQ(repository->GetActivatedDate("spring"), kActivated);
    EXPECT_EQ(repository->GetGeneratedDated("spring"), kGenerated);
    EXPECT_TRUE(repository->GetPromoRepoTriggered("spring"));
    const Statuses statuses = List(*repository);
    // Several calls for "spring" have made one status, not one per call.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0]->referenceName(), "spring");
    // Compares pointers: the update hands back the status already in the list, not a new one.
    EXPECT_EQ(repository->UpdatePromoStatus("spring", PromoRepoState::PURCHASED), statuses[0]);
}

TEST(PromoStatusRepository, SimulatedTimeMovesOnlySetActivationDatesEarlier) {
    auto repository = std::make_shared<PromoStatusRepository>();
    // "spring" is only activated and "summer" only generated, so each shows one half of the rule.
    repository->SetActivatedDate("spring", kActivated);
    repository->SetGeneratedDate("summer", kGenerated);
    repository->SimulateTime(TimeSpan::FromHours(3));
    // Three hours before 04:05:06 is 01:05:06 on the same day.
    EXPECT_EQ(repository->GetActivatedDate("spring"), kActivated - TimeSpan::FromHours(3));
    // MinValue stands for "not activated", so it must stay as it is. Moving it would also leave
    // the range of dates.
    EXPECT_EQ(repository->GetActivatedDate("summer"), DateTime::MinValue());
    EXPECT_EQ(repository->GetGeneratedDated("summer"), kGenerated);
    // A span past the earliest date keeps the date set.
    repository->SimulateTime(TimeSpan::MaxValue());
    // Which date results is left open. Only MinValue is ruled out, because the status would then
    // read as not activated.
    EXPECT_NE(repository->GetActivatedDate("spring"), DateTime::MinValue());
}

TEST(PromoStatusRepository, CleanForgetsEveryStatus) {
    auto repository = std::make_shared<PromoStatusRepository>();
    repository->UpdatePromoStatus("spring", PromoRepoState::DISMISSED);
    repository->Clean();
    EXPECT_TRUE(List(*repository).empty());
    // The empty list alone is not enough: if the lookup kept its entry, this would still read
    // DISMISSED.
    EXPECT_EQ(repository->GetPromoRepoState("spring"), PromoRepoState::DEFAULT);
}

TEST(PromoStatusRepository, AnUnknownSavedStateReadsAsDefault) {
    Engine::Testing::LogCapture log;
    auto repository = std::make_shared<PromoStatusRepository>();
    // The update returns the repository's own status, so the number 42 written into it is what the
    // next read finds. SetProperty takes the raw number, where SetState takes a state.
    repository->UpdatePromoStatus("spring", PromoRepoState::NEW)->SetProperty(int32_t(42), "state");
    EXPECT_EQ(repository->GetPromoRepoState("spring"), PromoRepoState::DEFAULT);
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
}

TEST(GlobalPromoCampaignStatus, MatchesOnlyTheStoredCampaignAndCleanResetsIt) {
    auto status = std::make_shared<GlobalPromoCampaignStatus>();
    EXPECT_EQ(status->promoId(), GlobalPromoCampaignStatus::DEFAULT_PROMO_ID);
    status->SetStatus(kGenerated, kActivated, 7);
    EXPECT_TRUE(status->Matches(kGenerated, kActivated, 7));
    // Each of these three calls changes one value: the id, the start, then the end. A match needs
    // all of them equal.
    EXPECT_FALSE(status->Matches(kGenerated, kActivated, 8));
    EXPECT_FALSE(status->Matches(kActivated, kActivated, 7));
    EXPECT_FALSE(status->Matches(kGenerated, kGenerated, 7));
    status->Clean();
    EXPECT_EQ(status->dateStart(), DateTime::MinValue());
    EXPECT_EQ(status->dateEnd(), DateTime::MinValue());
    EXPECT_EQ(status->promoId(), -1);
}

// What the promo generator does with a global promo reply.
void ReceiveGlobalPromo(GlobalPromoCampaignStatus& campaign, PromoStatusRepository& global, DateTime start,
                        DateTime end, int32_t promoId) {
    // The same campaign may be received many times. Leaving early keeps the statuses gathered
    // since the first reply.
    if (campaign.Matches(start, end, promoId))
        return;
    // The two steps belong together. Without Clean() the old statuses would count for the new
    // campaign; without SetStatus the next equal reply would not match and would wipe them again.
    global.Clean();
    campaign.SetStatus(start, end, promoId);
}

TEST(GlobalPromoCampaignStatus, ANewCampaignForgetsTheOldCampaignsStatuses) {
    auto campaign = std::make_shared<GlobalPromoCampaignStatus>();
    auto global = std::make_shared<PromoStatusRepository>();
    // The campaign record is still at its defaults, so this first reply does not match and is
    // stored.
    ReceiveGlobalPromo(*campaign, *global, kGenerated, kActivated, 7);
    global->UpdatePromoStatus("flash", PromoRepoState::PURCHASED);
    ReceiveGlobalPromo(*campaign, *global, kGenerated, kActivated, 7);
    EXPECT_EQ(global->GetPromoRepoState("flash"), PromoRepoState::PURCHASED)
        << "the same campaign changes nothing";
    // Only the id differs, 8 for 7, with the same dates. That is enough to make it a new campaign.
    ReceiveGlobalPromo(*campaign, *global, kGenerated, kActivated, 8);
    EXPECT_EQ(global->GetPromoRepoState("flash"), PromoRepoState::DEFAULT);
    EXPECT_TRUE(campaign->Matches(kGenerated, kActivated, 8));
}

using PromoRecordsStoreTest = Testing::PlayerRecordStoreTest;

TEST_F(PromoRecordsStoreTest, ASavedListLoadsIntoALookupThatFindsEveryStatus) {
    auto repository = std::make_shared<PromoStatusRepository>();
    repository->SetGeneratedDate("spring", kGenerated);
    repository->SetActivatedDate("summer", kActivated);
    repository->SetTriggered("summer", true);
    const auto loaded = SaveAndReload(repository, "userPromoStatus");
    ASSERT_NE(loaded, nullptr);
    // These getters go by name, so they give the saved values only if the load has filled the
    // lookup.
    EXPECT_EQ(loaded->GetPromoRepoState("spring"), PromoRepoState::NEW);
    EXPECT_EQ(loaded->GetGeneratedDated("spring"), kGenerated);
    EXPECT_EQ(loaded->GetPromoRepoState("summer"), PromoRepoState::ACTIVATED);
    EXPECT_EQ(loaded->GetActivatedDate("summer"), kActivated);
    EXPECT_TRUE(loaded->GetPromoRepoTriggered("summer"));
    // The loaded lookup holds the list's own statuses: a change reaches the list.
    loaded->UpdatePromoStatus("spring", PromoRepoState::PURCHASED);
    // "spring" was added first and the load keeps the order, so it is at index 0.
    EXPECT_EQ(List(*loaded)[0]->state(), PromoRepoState::PURCHASED);

    auto campaign = std::make_shared<GlobalPromoCampaignStatus>();
    campaign->SetStatus(kGenerated, kActivated, 7);
    const auto loadedCampaign = SaveAndReload(campaign, "globalPromoCampaignStatus");
    ASSERT_NE(loadedCampaign, nullptr);
    EXPECT_TRUE(loadedCampaign->Matches(kGenerated, kActivated, 7));
}

TEST_F(PromoRecordsStoreTest, ASavedListThatNamesAPromoTwiceKeepsTheFirstStatus) {
    auto repository = std::make_shared<PromoStatusRepository>();
    repository->UpdatePromoStatus("spring", PromoRepoState::PURCHASED);
    // The second "spring" is built by hand and added straight to the list, because
    // UpdatePromoStatus would change the first one and not add another.
    auto copy = std::make_shared<PromoStatusRepository::PromoStatus>();
    copy->SetReferenceName("spring");
    copy->SetState(PromoRepoState::DISMISSED);
    repository->AddItemToListProperty(copy, PromoStatusRepository::PROMO_LIST_PROPERTY);
    Engine::Testing::LogCapture log;
    const auto loaded = SaveAndReload(repository, "globalPromoStatus");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPromoRepoState("spring"), PromoRepoState::PURCHASED);
    // The extra status is taken out of the list too, not just left out of the lookup, so the next
    // save would not hold it.
    EXPECT_EQ(List(*loaded).size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "spring"));
}

}  // namespace

}  // namespace promo_status_repository_test
