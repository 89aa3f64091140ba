/*
 * Turns JSON text into remote setting objects through Settings::SettingFromJson and checks the
 * names accepted, the defaults kept, the values corrected and the texts refused. The broader tests
 * are tables: a row pairs JSON with a type-erased function, so one loop can run over different
 * setting classes. A refused text gives a result that tests false and an error in the log, which
 * is why the refusal tests set up a log capture before they parse. The last tests go beyond
 * parsing to writing a setting back, matching uids and adding a product through a process-wide
 * hook that has to be cleared again.
 */
#include "analytics/remoteconfig/RemoteSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/remoteconfig/RemoteSettingLookups.h"
#include "engine/testing/LogCapture.h"

namespace remote_settings_test {

namespace {

using namespace Services::RemoteConfig;

// Reads the JSON as T, and runs the check on the object (failing when none).
template <class T>
std::function<void(const std::string&)> Reads(std::function<void(T&)> check) {
    // The check is captured by copy because the returned function outlives the parameter.
    return [check](const std::string& json) {
        auto setting = Settings::SettingFromJson<T>(json);
        // ASSERT_TRUE needs a function returning void and leaves only this lambda. A failed parse
        // therefore skips the check, which would dereference nothing, while the table loop goes
        // on.
        ASSERT_TRUE(setting) << json;
        check(*setting);
    };
}

// One row of the table below. Both texts go through the same check, so they must carry equal
// values and differ in their keys alone.
struct MemberCase {
    const char* label;
    // The same values under the field names and under the aliases.
    std::string byField, byAlias;
    // The class is hidden inside the function, which lets rows for different setting classes share
    // one vector.
    std::function<void(const std::string&)> check;
};

// Every setting class reads each member under its field name and under its alias.
TEST(RemoteSettingsTest, EveryClassReadsItsMembersUnderBothNames) {
    // A class that accepts a single spelling gives the same text twice, as the promo slot and
    // account deletion rows do. Line breaks inside the raw strings fall between JSON tokens, where
    // whitespace has no meaning.
    const std::vector<MemberCase> cases = {
        {"RemoteConfigSettings", R"({"_isEnabled":true,"refreshInterval":12})",
         R"({"isEnabled":true,"refreshInterval":12})", Reads<RemoteConfigSettings>([](auto& s) {
             EXPECT_TRUE(s.IsEnabled());
             // refreshInterval has the same key in both texts; only the enabled flag changes its
             // name.
             EXPECT_EQ(s.refreshInterval, 12);
         })},
        {"PromoSlotSettings",
         R"({"_promoSlotCount":3,"_promoSlotSpace":2.5,"_promoSlotMoveAnimationDuration":0.25})",
         R"({"_promoSlotCount":3,"_promoSlotSpace":2.5,"_promoSlotMoveAnimationDuration":0.25})",
         Reads<PromoSlotSettings>([](auto& s) {
             EXPECT_EQ(s.PromoSlotCount(), 3);
             EXPECT_FLOAT_EQ(s.PromoSlotSpace(), 2.5f);
             EXPECT_FLOAT_EQ(s.PromoSlotMoveAnimationDuration(), 0.25f);
         })},
        {"AccountDeletionSettings",
         R"({"_deletePromptDialogSetting":{"_headerText":"H","_confirmPromptKeyword":"DELETE","_cancelButtonText":"No"},
             "_deleteInProgressDialogSetting":{"_messageText":"wait"},
             "_deleteCompletedDialogSetting":{"_nextButtonText":"Next"}})",
         R"({"_deletePromptDialogSetting":{"_headerText":"H","_confirmPromptKeyword":"DELETE","_cancelButtonText":"No"},
             "_deleteInProgressDialogSetting":{"_messageText":"wait"},
             "_deleteCompletedDialogSetting":{"_nextButtonText":"Next"}})",
         Reads<AccountDeletionSettings>([](auto& s) {
             // The three dialogs are separate nested records that may be absent, so they are
             // asserted before the lines below dereference them.
             ASSERT_TRUE(s.DeletePromptDialogSetting() && s.DeleteInProgressDialogSetting() &&
                         s.DeleteCompletedDialogSetting());
             EXPECT_EQ(s.DeletePromptDialogSetting()->_headerText, "H");
             EXPECT_EQ(s.DeletePromptDialogSetting()->_confirmPromptKeyword, "DELETE");
             EXPECT_EQ(s.DeletePromptDialogSetting()->_cancelButtonText, "No");
             EXPECT_EQ(s.DeleteInProgressDialogSetting()->_messageText, "wait");
             EXPECT_EQ(s.DeleteCompletedDialogSetting()->_nextButtonText, "Next");
         })},
        {"AssetBundleCompatibilitySettings", R"({"_enforceMajorMatch":true,"_enforceMinorMatch":true})",
         R"({"enforceMajorMatch":true,"enforceMinorMatch":true})",
         Reads<AssetBundleCompatibilitySettings>([](auto& s) {
             EXPECT_TRUE(s.EnforceMajorMatch());
             EXPECT_TRUE(s.EnforceMinorMatch());
         })},
        {"ATTSettings",
         R"({"_showPromptAtFirstInstanceOf":{"preAd":true,"onAdInitialized":true},"_softPromptEnabled":true,
             "_softPromptSettings":{"_titleText":"T","_imageUrl":"u"}})",
         R"({"showPromptAtFirstInstanceOf":{"preAd":true,"onAdInitialized":true},"softPromptEnabled":true,
             "softPromptSettings":{"titleText":"T","imageUrl":"u"}})",
         Reads<ATTSettings>([](auto& s) {
             // The JSON leaves loading out and names its two siblings, so a false here shows that
             // the flags of the nested record are filled one by one.
             EXPECT_FALSE(s.ShowPromptAtFirstInstanceOf().loading);
             EXPECT_TRUE(s.ShowPromptAtFirstInstanceOf().preAd);
             EXPECT_TRUE(s.ShowPromptAtFirstInstanceOf().onAdInitialized);
             EXPECT_TRUE(s.SoftPromptEnabled());
             ASSERT_TRUE(s.SoftPromptSettings());
             // Aliases work inside nested records too: the second text says titleText and still
             // fills _titleText.
             EXPECT_EQ(s.SoftPromptSettings()->_titleText, "T");
             EXPECT_EQ(s.SoftPromptSettings()->_imageUrl, "u");
         })},
        {"BugSnagSettings",
         R"({"_breadcrumbEnabled":true,"_notifyLogLevel":4,"_breadcrumbsLogLevel":3,"_maximumLogsTimePeriod":1.5,
             "_autoDetectErrors":true,"_enabledErrorTypes":{"OOMs":false},"_launchDurationMillis":5000000000,
             "_sendLaunchCrashesSynchronously":true,"_enableLaunchInfo":true,"_maximumBreadcrumbs":40,
             "_maxPersistedEvents":7,"_secondsPerUniqueLog":9})",
         R"({"breadcrumbEnabled":true,"notifyLogLevel":4,"breadcrumbsLogLevel":3,"maximumLogsTimePeriod":1.5,
             "autoDetectErrors":true,"enabledErrorTypes":{"OOMs":false},"launchDurationMillis":5000000000,
             "sendLaunchCrashesSynchronously":true,"enableLaunchInfo":true,"maximumBreadcrumbs":40,
             "maxPersistedEvents":7,"secondsPerUniqueLog":9})",
         Reads<BugSnagSettings>([](auto& s) {
             EXPECT_TRUE(s.BreadcrumbEnabled());
             EXPECT_EQ(s.NotifyLogLevel(), 4);
             EXPECT_EQ(s.BreadcrumbsLogLevel(), 3);
             EXPECT_DOUBLE_EQ(s.MaximumLogsTimePeriod(), 1.5);
             EXPECT_TRUE(s.AutoDetectErrors());
             ASSERT_TRUE(s.EnabledErrorTypes());
             // OOMs is the only kind named in the JSON. It turns false while Crashes stays true,
             // so the record starts from its own defaults and not from zeros.
             EXPECT_FALSE(s.EnabledErrorTypes()->OOMs);
             EXPECT_TRUE(s.EnabledErrorTypes()->Crashes) << "unnamed kinds keep their default";
             // The value is above 2147483647, the largest 32-bit integer. Cut to 32 bits it would
             // read as 705032704, so the member has to stay 64 bits wide.
             EXPECT_EQ(s.LaunchDurationMillis(), 5000000000LL);
             EXPECT_TRUE(s.SendLaunchCrashesSynchronously());
             EXPECT_TRUE(s.EnableLaunchInfo());
             EXPECT_EQ(s.MaximumBreadcrumbs(), 40);
             EXPECT_EQ(s.MaxPersistedEvents(), 7);
             EXPECT_EQ(s.SecondsPerUniqueLog(), 9);
         })},
        {"FcmTokenCaptureSettings", R"({"prodOnly":false,"whitelistedUids":["7"," 42 "]})",
         R"({"_prodOnly":false,"_whitelistedUids":["7"," 42 "]})",
         Reads<FcmTokenCaptureSettings>([](auto& s) {
             // Here the plain names are the field names and the underscored ones the aliases, the
             // reverse of most rows. False is the telling value because ProdOnly is true by
             // default.
             EXPECT_FALSE(s.ProdOnly());
             // The list keeps the spaces around 42 as they were given; trimming belongs to the uid
             // lookup. The extra parentheses are needed because the preprocessor would split the
             // macro arguments at the comma inside the braces.
             EXPECT_EQ(s.WhitelistedUids(), (std::vector<std::string>{"7", " 42 "}));
         })},
        {"FirstTimeBuyerPackSettings",
         R"({"_showPack":true,"_rewardAmount":250.5,"_storeProductName":"starter","_productId":"p1"})",
         R"({"showPack":true,"rewardAmount":250.5,"storeProductName":"starter","productId":"p1"})",
         Reads<FirstTimeBuyerPackSettings>([](auto& s) {
             EXPECT_TRUE(s.ShowPack());
             EXPECT_DOUBLE_EQ(s.RewardAmount(), 250.5);
             EXPECT_EQ(s.StoreProductName(), "starter");
             EXPECT_EQ(s.ProductId(), "p1");
         })},
        {"ZoltcoinStoreCardSettings", R"({"_showCard":true,"_rewardAmount":80,"_productId":"z"})",
         R"({"showCard":true,"rewardAmount":80,"productId":"z"})",
         Reads<ZoltcoinStoreCardSettings>([](auto& s) {
             EXPECT_TRUE(s.ShowCard());
             // The JSON holds the whole number 80, which a real member must accept without a
             // decimal point.
             EXPECT_DOUBLE_EQ(s.RewardAmount(), 80);
             EXPECT_EQ(s.ProductId(), "z");
         })},
        {"FloatingAdSettings",
         R"({"_minSeasonRequired":2,"_minPopUpInterval":30,"_maxPopUpInterval":90,"_intervalIfMissed":15,
             "_sessionStartPopUpBuffer":5,"_distancePerZoom":{"x":1.5,"y":-2},"_zoomDuration":0.5,
             "_hoverDuration":3,"_rewardSettings":{"soft":{"weight":2,"rewardedAmount":100,"adOfferChance":0.5,
             "adMultiplier":3}}})",
         R"({"minSeasonRequired":2,"minPopUpInterval":30,"maxPopUpInterval":90,"intervalIfMissed":15,
             "sessionStartPopUpBuffer":5,"distancePerZoom":{"x":1.5,"y":-2},"zoomDuration":0.5,
             "hoverDuration":3,"rewardSettings":{"soft":{"weight":2,"rewardedAmount":100,"adOfferChance":0.5,
             "adMultiplier":3}}})",
         Reads<FloatingAdSettings>([](auto& s) {
             EXPECT_EQ(s.MinSeasonRequired(), 2);
             EXPECT_FLOAT_EQ(s.MinPopUpInterval(), 30);
             EXPECT_FLOAT_EQ(s.MaxPopUpInterval(), 90);
             EXPECT_FLOAT_EQ(s.IntervalIfMissed(), 15);
             EXPECT_FLOAT_EQ(s.SessionStartPopUpBuffer(), 5);
             // The y value is negative and written without a fraction, so both the sign and the
             // step from whole number to float are covered.
             EXPECT_EQ(s.DistancePerZoom(), (Engine::Vector2{1.5f, -2}));
             EXPECT_FLOAT_EQ(s.ZoomDuration(), 0.5f);
             EXPECT_FLOAT_EQ(s.HoverDuration(), 3);
             ASSERT_TRUE(s.RewardSettings());
             // Only the soft entry is present in the JSON. The record exists as soon as one
             // currency is given, and the others are then zeroed rather than refused.
             EXPECT_FLOAT_EQ(s.RewardSettings()->soft.adMultiplier, 3);
             EXPECT_FLOAT_EQ(s.RewardSettings()->idle.weight, 0) << "an absent currency stays zeroed";
         })},
        {"GameReloadSettings", R"({"_awayDurationInSeconds":600})", R"({"awayDurationInSeconds":600})",
         Reads<GameReloadSettings>([](auto& s) { EXPECT_FLOAT_EQ(s.AwayDurationInSeconds(), 600); })},
        {"InterstitialAdSettings",
         R"({"_overrideOskel":true,"_displayAfterTimerTrunk":true,"_minimumSeason":3,"_lastPurchasedDay":14,
             "_adLoadTimeout":2})",
         R"({"overrrideOskel":true,"displayAfterTimerTrunk":true,"minimumSeason":3,"lastPurchasedDay":14,
             "adLoadTimeout":2})",
         Reads<InterstitialAdSettings>([](auto& s) {
             // The alias in the second text has three r in a row. That spelling is the accepted
             // key, so correcting it in the class or in this row would break the match.
             EXPECT_TRUE(s.OverrideOskel());
             EXPECT_TRUE(s.DisplayAfterTimerTrunk());
             EXPECT_EQ(s.MinimumSeason(), 3);
             EXPECT_EQ(s.LastPurchasedDay(), 14);
             EXPECT_FLOAT_EQ(s.AdLoadTimeout(), 2);
         })},
        {"SingularCustomEventsSettings", R"({"_levels":[1,4]})", R"({"levels":[1,4]})",
         Reads<SingularCustomEventsSettings>([](auto& s) {
             // The list holds level numbers counted from 1, while the argument is an index counted
             // from 0. With levels 1 and 4, index 0 is level 1 and index 3 is level 4, both
             // listed; index 1 is level 2 and index 4 is level 5, both missing. The JSON does not
             // enable the setting, so the answer here comes from the list alone.
             EXPECT_TRUE(s.ShouldSeasonTriggerLevelCompleteEvent(0));
             EXPECT_TRUE(s.ShouldSeasonTriggerLevelCompleteEvent(3));
             EXPECT_FALSE(s.ShouldSeasonTriggerLevelCompleteEvent(1));
             EXPECT_FALSE(s.ShouldSeasonTriggerLevelCompleteEvent(4));
             // Adding 1 to this index overflows a 32-bit signed integer, which is undefined
             // behaviour in C++. The sum needs a wider type, where it becomes 2147483648 and is
             // simply not in the list.
             EXPECT_FALSE(s.ShouldSeasonTriggerLevelCompleteEvent(INT32_MAX)) << "index + 1 does not wrap";
         })},
        {"StoreURLSettings", R"({"_iOsstoreUrl":"i","_androidStoreUrl":"a"})",
         R"({"iOSSTOREURL":"i","androidSTOREURL":"a"})", Reads<StoreURLSettings>([](auto& s) {
             // The capitals in these keys are part of the names; the defaults test shows that
             // another casing is ignored.
             EXPECT_EQ(s.IosStoreUrl(), "i");
             EXPECT_EQ(s.AndroidStoreUrl(), "a");
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each call parses a new object, so the alias text cannot pass on values left over from
        // the field names. A failed assertion in the first call ends only that call, and the
        // second still runs.
        c.check(c.byField);
        c.check(c.byAlias);
    }
}

// Each class's defaults, with "{}" and with members of other spellings that
// must not be taken for its own.
TEST(RemoteSettingsTest, AbsentAndMisspelledMembersKeepTheDefaults) {
    // A row needs one text here, since the check expects the defaults whether the JSON is empty or
    // merely misses the names.
    struct Case {
        const char* label;
        std::string json;
        std::function<void(const std::string&)> check;
    };
    const std::vector<Case> cases = {
        {"PromoSlotSettings", R"({"promoSlotCount":5})", Reads<PromoSlotSettings>([](auto& s) {
             // The 5 in the JSON is dropped without failing the parse: an unknown member is
             // ignored, and the count keeps its default of 1.
             EXPECT_EQ(s.PromoSlotCount(), 1) << "the member without underscore is not its name";
             EXPECT_FLOAT_EQ(s.PromoSlotMoveAnimationDuration(), 1.0f);
             EXPECT_FALSE(s.IsEnabled());
             EXPECT_FALSE(s.AbTestSettings());
         })},
        {"InterstitialAdSettings", R"({"overrideOskel":true})", Reads<InterstitialAdSettings>([](auto& s) {
             EXPECT_FALSE(s.OverrideOskel()) << "two r is not the alias";
             // The default is 3.5 and not zero, so it must come from the class and survive the
             // reading of a JSON that lacks the member.
             EXPECT_FLOAT_EQ(s.AdLoadTimeout(), 3.5f);
         })},
        {"StoreURLSettings", R"({"iosStoreUrl":"x","AndroidStoreUrl":"y"})",
         Reads<StoreURLSettings>([](auto& s) {
             // These keys differ from the accepted aliases only in letter case, so the comparison
             // of names has to be exact.
             EXPECT_EQ(s.IosStoreUrl(), "");
             EXPECT_EQ(s.AndroidStoreUrl(), "");
         })},
        {"FcmTokenCaptureSettings", "{}", Reads<FcmTokenCaptureSettings>([](auto& s) {
             EXPECT_TRUE(s.ProdOnly());
             EXPECT_TRUE(s.WhitelistedUids().empty());
         })},
        {"AccountDeletionSettings", "{}",
         Reads<AccountDeletionSettings>([](auto& s) { EXPECT_FALSE(s.DeletePromptDialogSetting()); })},
        {"SingularCustomEventsSettings", R"({"levels":null})",
         Reads<SingularCustomEventsSettings>([](auto& s) {
             // A null is harmless as the value of a member, but a null inside a list fails the
             // whole setting, as the bad JSON test shows for whitelisted uids.
             EXPECT_FALSE(s.Levels()) << "null reads as absent";
             // With no list to search, the lookup must answer false instead of dereferencing it.
             EXPECT_FALSE(s.ShouldSeasonTriggerLevelCompleteEvent(0));
         })},
        {"BugSnagSettings", "{}", Reads<BugSnagSettings>([](auto& s) {
             EXPECT_FALSE(s.BreadcrumbEnabled());
             // An absent record stays absent. Its inner defaults, such as Crashes being true,
             // appear only once the JSON contains the record.
             EXPECT_FALSE(s.EnabledErrorTypes());
             EXPECT_EQ(s.LaunchDurationMillis(), 0);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.check(c.json);
    }
}

// A number of the right kind but out of range does not fail the parse. It is moved to the nearest
// allowed value: a count below 1 becomes 1 and a negative duration becomes 0.
TEST(RemoteSettingsTest, ReadingCorrectsPromoSlotValuesOutOfRange) {
    for (const char* json : {R"({"_promoSlotCount":0})", R"({"_promoSlotCount":-7})"})
        EXPECT_EQ(Settings::SettingFromJson<PromoSlotSettings>(json)->PromoSlotCount(), 1) << json;
    auto s = Settings::SettingFromJson<PromoSlotSettings>(R"({"_promoSlotMoveAnimationDuration":-2})");
    EXPECT_FLOAT_EQ(s->PromoSlotMoveAnimationDuration(), 0);
    // The search text relies on the writer using the underscored field name and putting no space
    // after the colon.
    EXPECT_NE(s->SettingsJson().find(R"("_promoSlotMoveAnimationDuration":0)"), std::string::npos)
        << "the correction is stored";
}

// Neither spelling has priority; position in the text decides. In the first text _isEnabled comes
// last and gives false, in the second isEnabled comes last and gives true.
TEST(RemoteSettingsTest, WhenBothNamesAreGivenTheLaterMemberWins) {
    EXPECT_FALSE(
        Settings::SettingFromJson<Settings>(R"({"isEnabled":true,"_isEnabled":false})")->IsEnabled());
    EXPECT_TRUE(Settings::SettingFromJson<Settings>(R"({"_isEnabled":false,"isEnabled":true})")->IsEnabled());
}

// A member that cannot fill its field fails the whole setting, logged, so a
// reader keeps its own defaults rather than half a setting.
TEST(RemoteSettingsTest, BadJsonGivesNoneAndLogs) {
    // A row only reports whether parsing gave an object, so it returns a bool and needs no check
    // on the contents.
    struct Case {
        const char* label;
        std::string json;
        std::function<bool(const std::string&)> parses;
    };
    // Turns a type into a row's function. The tag carries the class as an ordinary argument, so no
    // setting has to be constructed and no template argument spelled on the lambda call.
    auto as = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](const std::string& json) { return Settings::SettingFromJson<T>(json) != nullptr; };
    };
    // The number rows sit past the limit of their member. 4294967296 is 2 to the power 32, whose
    // low 32 bits are all zero, so a truncating read would quietly give 0. 1e300 exceeds a 64-bit
    // integer, 1e400 a double, and 1e40 a float although a double can hold it. In the last row the
    // filler alone fills the size limit and the eight characters around it go past; its unknown
    // member x would otherwise be ignored.
    const std::vector<Case> cases = {
        {"not JSON", "{isEnabled:true", as(std::type_identity<Settings>{})},
        {"not an object", "[1,2]", as(std::type_identity<Settings>{})},
        {"empty text", "", as(std::type_identity<Settings>{})},
        {"text for a bool", R"({"isEnabled":"yes"})", as(std::type_identity<GameReloadSettings>{})},
        {"fraction for an integer", R"({"_promoSlotCount":1.5})",
         as(std::type_identity<PromoSlotSettings>{})},
        {"integer past 32 bits", R"({"minimumSeason":4294967296})",
         as(std::type_identity<InterstitialAdSettings>{})},
        {"real past 64 bits", R"({"launchDurationMillis":1e300})", as(std::type_identity<BugSnagSettings>{})},
        {"number past a double", R"({"rewardAmount":1e400})",
         as(std::type_identity<FirstTimeBuyerPackSettings>{})},
        {"number past a float", R"({"zoomDuration":1e40})", as(std::type_identity<FloatingAdSettings>{})},
        {"text in a list", R"({"levels":[1,"2"]})", as(std::type_identity<SingularCustomEventsSettings>{})},
        {"null in a list", R"({"whitelistedUids":["a",null]})",
         as(std::type_identity<FcmTokenCaptureSettings>{})},
        {"list for a record", R"({"_deletePromptDialogSetting":[]})",
         as(std::type_identity<AccountDeletionSettings>{})},
        {"number for a text", R"({"iOSSTOREURL":5})", as(std::type_identity<StoreURLSettings>{})},
        {"vector without object", R"({"distancePerZoom":[1,2]})",
         as(std::type_identity<FloatingAdSettings>{})},
        {"A/B test not an object", R"({"abTestSettings":"shop"})", as(std::type_identity<ATTSettings>{})},
        {"nested too deep", std::string(600, '[') + std::string(600, ']'),
         as(std::type_identity<Settings>{})},
        {"too large", R"({"x":")" + std::string(kMaxSettingJsonBytes, 'a') + R"("})",
         as(std::type_identity<Settings>{})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each row, made before the parse, keeps an earlier row's message from
        // satisfying the check.
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(c.parses(c.json));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#RemoteConfig# Failed to parse json: "));
    }
    // The counterpart of the 1.5 row: what counts is whether the value is whole, not whether it is
    // written with a decimal point.
    EXPECT_TRUE(Settings::SettingFromJson<InterstitialAdSettings>(R"({"minimumSeason":3.0})"))
        << "a whole real fills an integer";
}

// Every class: unreadable text, or a base member of the wrong kind, gives none and logs.
template <class... T>
void ExpectEveryClassRefuses(const std::string& json) {
    (
        [&] {
            // The fold over the comma operator calls this lambda once for each class, from left to
            // right. The lambda gives each class its own scope, so its trace and log capture end
            // before the next class starts. The type name depends on the compiler and serves only
            // as a label.
            SCOPED_TRACE(typeid(T).name());
            Engine::Testing::LogCapture log;
            EXPECT_FALSE(Settings::SettingFromJson<T>(json));
            // Exactly one error is expected even when the fault lies in a nested record, as with
            // the numeric testName, so the nested and outer levels must not both report it.
            EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
        }(),
        ...);
}

// The three texts are cut off early, give a number for a bool, and give a number for a text inside
// the A/B test. The 1 shows that numbers are not converted to true.
TEST(RemoteSettingsTest, EveryClassKeepsNothingOfBadJsonAndLogsIt) {
    for (const char* json :
         {"{\"isEnabled\":", R"({"isEnabled":1})", R"({"_abTestSettings":{"testName":7}})"}) {
        SCOPED_TRACE(json);
        // The list is kept by hand, so a new setting class is covered only after it is added here.
        ExpectEveryClassRefuses<RemoteConfigSettings, PromoSlotSettings, AccountDeletionSettings,
                                AssetBundleCompatibilitySettings, ATTSettings, BugSnagSettings,
                                FcmTokenCaptureSettings, FirstTimeBuyerPackSettings,
                                ZoltcoinStoreCardSettings, FloatingAdSettings, GameReloadSettings,
                                InterstitialAdSettings, SingularCustomEventsSettings, StoreURLSettings>(json);
    }
}

// The checks look at the second object, so a value passes only if it was read, written and read
// again.
TEST(RemoteSettingsTest, AWrittenSettingReadsBackTheSame) {
    auto ad = Settings::SettingFromJson<FloatingAdSettings>(
        R"({"isEnabled":true,"abTestSettings":{"testName":"t","testGroup":"Control"},"distancePerZoom":{"x":2,"y":3},
            "rewardSettings":{"hard":{"weight":1,"rewardedAmount":5,"adOfferChance":0.5,"adMultiplier":2}}})");
    ASSERT_TRUE(ad);
    auto again = Settings::SettingFromJson<FloatingAdSettings>(ad->SettingsJson());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsEnabled());
    ASSERT_TRUE(again->AbTestSettings());
    EXPECT_EQ(again->AbTestSettings()->TestName(), "t");
    EXPECT_EQ(again->DistancePerZoom(), (Engine::Vector2{2, 3}));
    ASSERT_TRUE(again->RewardSettings());
    EXPECT_FLOAT_EQ(again->RewardSettings()->hard.rewardedAmount, 5);
    // The capture begins after both parses, so the match can only come from PrintJson. The
    // expected text is built from the same object, which leaves the layout of the JSON open.
    Engine::Testing::LogCapture log;
    again->PrintJson();
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "#RemoteConfig# Json\n" + again->SettingsJson()));
}

// Spaces are trimmed on both sides of the comparison: the listed " 42 " matches both "42" and "
// 42". Letter case counts, so "abc" misses "Abc", and "4" shows that part of a uid is not enough.
TEST(RemoteSettingsTest, UidsMatchTrimmedAndCaseSensitive) {
    // The setting is enabled here and in the second object below, so a miss cannot be put down to
    // a disabled setting.
    auto s = Settings::SettingFromJson<FcmTokenCaptureSettings>(
        R"({"isEnabled":true,"whitelistedUids":[" 42 ","Abc"]})");
    ASSERT_TRUE(s);
    struct Case {
        const char* uid;
        bool listed;
    };
    for (const Case& c : {Case{"42", true}, Case{"  42", true}, Case{"Abc", true}, Case{"abc", false},
                          Case{"4", false}, Case{"", false}})
        EXPECT_EQ(s->IsUidWhitelisted(c.uid), c.listed) << '"' << c.uid << '"';
    auto empty = Settings::SettingFromJson<FcmTokenCaptureSettings>(R"({"isEnabled":true})");
    // A setting without a list answers false for any uid rather than failing.
    EXPECT_FALSE(empty->IsUidWhitelisted("42"));
}

TEST(RemoteSettingsTest, APurchaseSettingAddsItsProductOnceThroughTheStore) {
    int added = 0;
    std::string reference;
    // The hook stands in for the store and captures this test's locals by reference. It receives
    // the setting through its purchase interface, so the product id is read the same way for any
    // class that implements it.
    SetAddProductHook(
        [&](IPurchaseRemoteSetting& setting, const std::string& name, Engine::CancellationToken) {
            ++added;
            reference = name + ":" + setting.ProductId().value_or("");
            return Engine::RoutineHandle();
        });
    auto pack = Settings::SettingFromJson<FirstTimeBuyerPackSettings>(
        R"({"productId":"p9","hasAddedProductToTheStore":true})");
    ASSERT_TRUE(pack);
    // The JSON claims that the product was already added. The claim has to be ignored, or the
    // setting would start out marked as done.
    EXPECT_FALSE(pack->hasAddedProductToTheStore()) << "never read from JSON";
    pack->AddProductToTheStore("starter", {});
    // The repeated call must not reach the hook, so the counter stays at 1.
    pack->AddProductToTheStore("starter", {});
    // The hook outlives this test unless it is cleared, and it would then refer to locals that no
    // longer exist.
    SetAddProductHook({});
    EXPECT_EQ(added, 1);
    EXPECT_EQ(reference, "starter:p9");
}

}  // namespace

}  // namespace remote_settings_test
