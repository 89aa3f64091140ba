/*
 * Converts between the season pass settings document and SeasonPassChallengeSettings, in both
 * directions. ParseChallengeSettings locates the settings object and checks its main keys, then
 * ParseSeasonPassSettings reads the fields and builds the record, leaving the purchase screen and
 * its reminders to their own methods. Scalars are read through their text, so the numeric fields
 * end in the ChallengeValueText converters or helpers of the same kind. ToJson is the way back: a
 * key, a default or a special value changed on one side has to change on the other too.
 */
#include "seasonpass/records/SeasonPassParser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/Debug.h"
#include "core/collections/IDictionaryExtensions.h"
#include "rewards/records/RewardTypes.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

namespace {

using Engine::Json;

// A 32-bit float of the "en-US" number text; 0 when it is none or out of range.
float FloatOrZero(const OptionalText& text) {
    const std::optional<double> value = text ? ChallengeValueText::ToReal(*text) : std::nullopt;
    // The range is checked before the cast because converting a double beyond the float range is
    // undefined. 1e39 gives 0 here, while 1e-60 passes and merely rounds to 0.
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return 0;
    return float(*value);
}

void PutText(Json& object, const char* key, const OptionalText& text) {
    // An empty string still counts as a text and is written, so it stays distinct from none.
    if (text)
        object[key] = *text;
}

std::string ContentName(UserDataContent content) {
    switch (content) {
        case UserDataContent::None:
            return "None";
        case UserDataContent::Permanent:
            return "Permanent";
        case UserDataContent::TimeLimitedEvent:
            return "TimeLimitedEvent";
        case UserDataContent::Both:
            return "Both";
    }
    // A value outside the named ones is written as its decimal number, so the entry keeps the
    // information instead of losing it.
    return std::to_string(int32_t(content));
}

// Builds one object for each reward, in the order of the list. An empty list gives an empty array,
// not null.
Json RewardsJson(const std::vector<Reward>& rewards) {
    Json list = Json::array();
    for (const Reward& reward : rewards) {
        Json entry = Json::object();
        // Both name lookups may come back empty, in which case the enum's number is written in
        // place of the name.
        const auto type = RewardTypeName(reward.rewardType());
        const auto card = CardTypeName(reward.cardType());
        entry["rewardType"] = type ? std::string(*type) : std::to_string(int32_t(reward.rewardType()));
        entry["contentMode"] = ContentName(reward.contentMode());
        // Unlike the fields written with PutText, a missing id or display name becomes an empty
        // string here, so both keys stand in every entry.
        entry["dataId"] = reward.dataId().value_or(std::string());
        entry["displayName"] = reward.displayName().value_or(std::string());
        entry["count"] = reward.count();
        entry["cardType"] = card ? std::string(*card) : std::to_string(int32_t(reward.cardType()));
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

// Builds the document from the inside out: each nested object or list is filled first and then
// moved into its parent. Milestones, goal settings and goals are dereferenced without a test, so
// the record must hold no null pointers in those collections; the purchase screen is the one
// pointer that may be null.
Json SeasonPassParser::ToJson(const SeasonPassChallengeSettings& settings) {
    Json document = Json::object();
    document["challengeId"] = settings.ChallengeID();
    document["isChallengeActive"] = settings.IsChallengeActive();
    Json tracks = Json::object();
    for (const auto& [track, milestones] : settings.ChallengeProgressBarRewards()) {
        Json list = Json::array();
        // The loop must neither skip nor reorder a milestone: its id and tier are not in the
        // entry, and a changed position would give it different ones on the next read.
        for (const MilestoneRewardPtr& milestone : milestones)
            list.push_back({{"type", std::string(RewardSettingTypeName(milestone->RewardSettingType()))},
                            {"requiredPoints", milestone->RequiredPoints()},
                            {"rewards", RewardsJson(milestone->Rewards())}});
        tracks[track] = std::move(list);
    }
    document["challengeProgressBarRewards"] = std::move(tracks);
    Json laneTypes = Json::object();
    for (const auto& [laneType, goalSettings] : settings.GoalsSettings()) {
        Json entry = Json::object();
        entry["type"] = std::string(ChallengeGoalTypeName(goalSettings->Type()));
        PutText(entry, "typeBgColor", goalSettings->TypeBgColor());
        // The next lane id exists only on DefaultChallengeGoalSettings. For another kind of goal
        // settings the cast gives null and the key is left out.
        if (const auto* own = dynamic_cast<const DefaultChallengeGoalSettings*>(goalSettings.get()))
            PutText(entry, "nextGoalLaneId", own->NextGoalLaneId());
        Json lanes = Json::object();
        for (const auto& [lane, goals] : goalSettings->GoalsLane()) {
            Json list = Json::array();
            for (const GoalDataPtr& goal : goals) {
                Json item = Json::object();
                item["goalTargetType"] =
                    std::string(ChallengeGoals::ChallengeGoalTargetTypeName(goal->GoalTargetType()));
                item["contentMode"] = ContentName(goal->TargetContentMode());
                PutText(item, "id", goal->Id());
                PutText(item, "dataId", goal->DataId());
                PutText(item, "description", goal->Description());
                item["targetQuantity"] = goal->TargetQuantity();
                item["secondaryValues"] = goal->SecondaryValues();
                item["rewards"] = RewardsJson(goal->Rewards());
                // The same pattern as for the lane id: only a ChallengeGoalDataSettings has a card
                // type to write.
                if (const auto* own = dynamic_cast<const ChallengeGoalDataSettings*>(goal.get()))
                    PutText(item, "cardTypeId", own->CardTypeId());
                list.push_back(std::move(item));
            }
            lanes[lane] = std::move(list);
        }
        entry["goalsLane"] = std::move(lanes);
        laneTypes[laneType] = std::move(entry);
    }
    document["goalSettings"] = std::move(laneTypes);
    document["startingQuestIds"] = settings.StartingQuestIds();
    Json screen = Json::object();
    // Without screen data the object stays empty but is still written below, because
    // ParseChallengeSettings counts "purchaseScreenData" among its required keys.
    if (const PurchaseScreenPtr& data = settings.PurchaseScreenData()) {
        PutText(screen, "productId", data->ProductId());
        PutText(screen, "promoName", data->PromoName());
        PutText(screen, "backgroundImageUrl", data->BackgroundImageUrl());
        PutText(screen, "exclusiveRewardImageUrl", data->ExclusiveRewardImageUrl());
        PutText(screen, "description", data->Description());
        PutText(screen, "purchaseReminderDescription", data->PurchaseReminderDescription());
        Json reminders = Json::array();
        for (const SeasonPassPurchaseReminderPlotPoint& reminder : data->PurchaseReminderPlotpoints()) {
            Json item = Json::object();
            PutText(item, "plotpointName", reminder.PlotpointName);
            // The document marks the last tier as -1, and ParsePurchaseReminderPlotPoints turns
            // that back into LAST_TIER. Writing the internal value instead would tie stored
            // documents to that constant.
            item["tier"] = reminder.IsLastTier() ? -1 : reminder.Tier;
            reminders.push_back(std::move(item));
        }
        screen["purchaseReminders"] = std::move(reminders);
    }
    document["purchaseScreenData"] = std::move(screen);
    document["startDate"] = settings.ChallengeStartDate();
    document["endDate"] = settings.ChallengeEndDate();
    document["dailyResetTimeInMinutes"] = settings.DailyResetTimeInMinutes();
    PutText(document, "gradientColor1", settings.GradientColor1);
    PutText(document, "gradientColor2", settings.GradientColor2);
    PutText(document, "questColor", settings.QuestColor);
    PutText(document, "dailyColor", settings.DailyColor);
    PutText(document, "defaultColor", settings.DefaultColor);
    PutText(document, "mainBGImage", settings.MainBGImageURL);
    PutText(document, "featuredReward", settings.FeaturedRewardURL());
    document["featuredRewardTier"] = settings.FeaturedRewardTier();
    PutText(document, "assetBundleVersion", settings.AssetBundleVersion());
    PutText(document, "shortName", settings.ShortName);
    PutText(document, "longName", settings.LongName);
    PutText(document, "gradientOverlayColor", settings.GradientOverlayColor);
    // Widening is exact, so the value survives a round trip even if it looks odd in the document:
    // a float 0.1 is written as 0.10000000149011612 and FloatOrZero narrows it to the same float
    // again.
    document["gradientOverlayAlpha"] = double(settings.GradientOverlayAlpha);
    PutText(document, "backgroundImagePatternUrl", settings.BackgroundImagePatternUrl);
    document["backgroundImagePatternScale"] = double(settings.BackgroundImagePatternScale);
    PutText(document, "purchaseReminderPlotpoint", settings.PurchaseReminderPlotpoint());
    PutText(document, "ftuePlotpoint", settings.FTUEPlotPoint());
    PutText(document, "ftueDialogDescriptionText", settings.FTUEDialogDescriptionText());
    return document;
}

std::shared_ptr<SeasonPassChallengeSettings> SeasonPassParser::ParseChallengeSettings(const Json& json) {
    // Points into the caller's document instead of copying it, so json must stay unchanged until
    // this call returns.
    const Json* settings = &json;
    // The object test comes first, so a document that is an array or a plain value skips the key
    // lookup and goes to validation as it is.
    if (json.is_object() && Core::IDictionaryExtensions::ContainsKeyPath(json, "seasonPass"))
        settings = &json.at("seasonPass");
    // This list is shorter than what ParseSeasonPassSettings reads. Keys such as
    // "dailyResetTimeInMinutes", "shortName" and "featuredRewardTier" are not checked here and are
    // first met by the Needed calls there. A failed check is logged and gives a null pointer, so
    // callers must test the result.
    if (!ValidateJsonData(
            settings, {"isChallengeActive", "challengeId", "challengeProgressBarRewards", "goalSettings",
                       "startingQuestIds", "purchaseScreenData", "startDate", "endDate", "ftuePlotpoint"})) {
        Core::Debug::LogError("#SeasonPassChallenge# JsonData doesn't contain each required keys");
        return nullptr;
    }
    return ParseSeasonPassSettings(*settings);
}

// Expects the settings object itself; the "seasonPass" wrapper is unwrapped by
// ParseChallengeSettings. Values are read into locals and the record is created last, so an
// exception on the way leaves no half-filled record behind.
std::shared_ptr<SeasonPassChallengeSettings> SeasonPassParser::ParseSeasonPassSettings(const Json& json) {
    std::string challengeId = NeededText(json, "challengeId");
    const bool isChallengeActive = NeededBoolean(json, "isChallengeActive");
    MilestoneTracks tracks = ParseChallengeProgressBarRewards(Needed(json, "challengeProgressBarRewards"));
    ChallengeMap<GoalSettingsPtr> goalSettings = ParseGoalSettings(Needed(json, "goalSettings"));
    std::vector<std::string> startingQuestIds = ParseStartingQuestIds(Needed(json, "startingQuestIds"));
    PurchaseScreenPtr purchaseScreen = ParsePurchaseScreenSettings(Needed(json, "purchaseScreenData"));
    const int64_t startDate = NeededInt64(json, "startDate");
    const int64_t endDate = NeededInt64(json, "endDate");
    int32_t dailyResetTimeInMinutes = NeededInt32(json, "dailyResetTimeInMinutes");
    // An interval that is too short is corrected instead of refusing the whole document: 0 or -5
    // is logged and becomes 1, while 1440 stays as it is.
    if (dailyResetTimeInMinutes < kMinDailyResetMinutes) {
        Core::Debug::LogError("#SeasonPassChallenge# \"dailyResetTimeInMinutes\" is " +
                              std::to_string(dailyResetTimeInMinutes) + "; " +
                              std::to_string(kMinDailyResetMinutes) + " is used");
        dailyResetTimeInMinutes = kMinDailyResetMinutes;
    }
    OptionalText gradientColor1 = NeededText(json, "gradientColor1");
    OptionalText gradientColor2 = NeededText(json, "gradientColor2");
    OptionalText questColor = NeededText(json, "questColor");
    OptionalText dailyColor = NeededText(json, "dailyColor");
    OptionalText defaultColor = NeededText(json, "defaultColor");
    OptionalText mainBGImage = NeededText(json, "mainBGImage");
    OptionalText featuredReward = NeededText(json, "featuredReward");
    const int32_t featuredRewardTier = NeededInt32(json, "featuredRewardTier");
    // For the optional texts a missing key becomes an empty string, not none. ToJson therefore
    // writes the key out for a record whose source document never had it.
    OptionalText assetBundleVersion = TextIfPresent(json, "assetBundleVersion").value_or(std::string());
    OptionalText shortName = NeededText(json, "shortName");
    OptionalText longName = NeededText(json, "longName");
    OptionalText gradientOverlayColor = NeededText(json, "gradientOverlayColor");
    // Alpha and pattern scale are lenient where the whole-number fields are not: a text such as
    // "half" gives 0 and reading goes on.
    const float gradientOverlayAlpha = FloatOrZero(NeededText(json, "gradientOverlayAlpha"));
    OptionalText backgroundImagePatternUrl = NeededText(json, "backgroundImagePatternUrl");
    const float backgroundImagePatternScale = FloatOrZero(NeededText(json, "backgroundImagePatternScale"));
    OptionalText purchaseReminderPlotpoint =
        TextIfPresent(json, "purchaseReminderPlotpoint").value_or(std::string());
    OptionalText ftuePlotpoint = NeededText(json, "ftuePlotpoint");
    OptionalText ftueDialogDescriptionText =
        TextIfPresent(json, "ftueDialogDescriptionText").value_or(std::string());

    // The arguments do not follow the order in which the values were read above. Several
    // neighbours share a type, among them the two dates and the run of plotpoint, dialog and
    // reward texts, so swapping two of them would still compile and silently fill the wrong
    // fields.
    auto settings = std::make_shared<SeasonPassChallengeSettings>(
        std::move(challengeId), isChallengeActive, std::move(tracks), std::move(goalSettings),
        std::move(startingQuestIds), std::move(purchaseScreen), startDate, endDate, dailyResetTimeInMinutes,
        std::move(purchaseReminderPlotpoint), std::move(ftuePlotpoint), std::move(ftueDialogDescriptionText),
        std::move(featuredReward), featuredRewardTier, std::move(assetBundleVersion));
    // The remaining values are plain assignable members, not constructor arguments. They are
    // filled in here before the record is handed to the caller.
    settings->GradientColor1 = std::move(gradientColor1);
    settings->GradientColor2 = std::move(gradientColor2);
    settings->QuestColor = std::move(questColor);
    settings->DailyColor = std::move(dailyColor);
    settings->DefaultColor = std::move(defaultColor);
    settings->MainBGImageURL = std::move(mainBGImage);
    settings->ShortName = std::move(shortName);
    settings->LongName = std::move(longName);
    settings->GradientOverlayColor = std::move(gradientOverlayColor);
    settings->BackgroundImagePatternUrl = std::move(backgroundImagePatternUrl);
    settings->GradientOverlayAlpha = gradientOverlayAlpha;
    settings->BackgroundImagePatternScale = backgroundImagePatternScale;
    return settings;
}

// Four keys decide whether the screen counts as described at all. If the check on them fails, the
// other keys are not looked at, even when a promo name or reminders are there.
std::shared_ptr<SeasonPassChallengePurchaseScreenSettings> SeasonPassParser::ParsePurchaseScreenSettings(
    const Json& json) {
    if (!ValidateJsonData(&json,
                          {"productId", "backgroundImageUrl", "exclusiveRewardImageUrl", "description"})) {
        Core::Debug::LogError(
            "#SeasonPassChallenge# JsonData doesn't contain each required keys for PurchaseScreenData. "
            "Returning "
            "default data with empty values");
        return std::make_shared<SeasonPassChallengePurchaseScreenSettings>();
    }
    // A missing promo name gets the shared default constant, whereas the missing reminder
    // description below becomes an empty string.
    OptionalText promoName =
        TextIfPresent(json, "promoName")
            .value_or(SeasonPassChallengePurchaseScreenSettings::DEFAULT_SEASON_PASS_PROMO_NAME);
    OptionalText reminderDescription =
        TextIfPresent(json, "purchaseReminderDescription").value_or(std::string());
    std::vector<SeasonPassPurchaseReminderPlotPoint> reminders;
    // No list means no reminders. A member that is there goes through AsArray, with its key as the
    // label.
    if (const Json* list = Engine::JsonMember(json, "purchaseReminders"))
        reminders = ParsePurchaseReminderPlotPoints(*list);
    // C++ leaves the order of evaluating these arguments open. That does not matter here, as each
    // one reads its own key or moves its own local.
    return std::make_shared<SeasonPassChallengePurchaseScreenSettings>(
        NeededText(json, "productId"), std::move(promoName), NeededText(json, "backgroundImageUrl"),
        NeededText(json, "exclusiveRewardImageUrl"), NeededText(json, "description"),
        std::move(reminderDescription), std::move(reminders));
}

// Filters first, then converts the last-tier marker, then sorts, so the sort compares the tiers as
// they are stored in the record.
std::vector<SeasonPassPurchaseReminderPlotPoint> SeasonPassParser::ParsePurchaseReminderPlotPoints(
    const Json& json) {
    std::vector<SeasonPassPurchaseReminderPlotPoint> reminders;
    for (const Json& entry : AsArray(json, "\"purchaseReminders\"")) {
        OptionalText name = ChallengeValueText::Of(Engine::JsonMember(entry, "plotpointName"));
        const OptionalText tierText = ChallengeValueText::Of(Engine::JsonMember(entry, "tier"));
        const std::optional<int32_t> tier = tierText ? ChallengeValueText::ToInt32(*tierText) : std::nullopt;
        // An incomplete entry is dropped without a log line and the rest are kept. A tier of "3"
        // is taken like the number 3, while "2.5" drops the entry. A text above the size cap is
        // different: Of throws and ends the whole parse.
        if (!name || !tier)
            continue;
        // Only -1 is special; another negative tier is kept as written.
        reminders.emplace_back(std::move(name),
                               *tier == -1 ? SeasonPassPurchaseReminderPlotPoint::LAST_TIER : *tier);
    }
    // Stability keeps reminders of the same tier in document order: a at 5, b at 2 and c at 5 come
    // out as b, a, c.
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const SeasonPassPurchaseReminderPlotPoint& a,
                        const SeasonPassPurchaseReminderPlotPoint& b) { return a.Tier < b.Tier; });
    return reminders;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
