/*
 * Supplies the bare minimum of the days challenge: parsing checks the document's keys without
 * producing settings, and the two request calls return no data.
 */
#include "seasonpass/dayschallenge/DaysChallenge.h"

#include "core/Debug.h"
#include "core/SystemExceptions.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::DaysChallenge {

std::shared_ptr<DaysChallengeSettings> DaysChallengeParser::ParseChallengeSettings(const Engine::Json& json) {
    // The key check decides only whether an error is logged; a document with all eight keys still
    // ends in null.
    if (!ValidateJsonData(
            &json, {SeasonPassSettingsKey, ChallengeActiveKey, ChallengeIDKey, ChallengeProgressBarRewards,
                    GoalsSettingsKey, StartingQuestIdsKey, ChallengeStartDateKey, ChallengeEndDateKey}))
        Core::Debug::LogError("#SeasonPassChallenge# JsonData doesn't contain all required keys");
    return nullptr;
}

void DaysChallengeSettingsRequester::DoRequest(std::function<void(const Engine::Json&)>,
                                               std::function<void(const std::string&)>) {}

// The exception leaves the call itself, so no Json is ever returned.
Engine::Json DaysChallengeSettingsRequester::DoRequestTask() {
    throw Core::NotImplementedException("the days challenge's settings have no request");
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::DaysChallenge
