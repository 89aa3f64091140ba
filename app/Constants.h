/*
 * Holds compile-time constants only, with no state and nothing to call. The texts are plain C
 * strings, so == between two of them compares addresses; compare through std::string or strcmp.
 * The values are compiled into every source file that includes this header, so a change takes
 * effect only where those files are rebuilt.
 */
#pragma once
// Constants: scene, bundle, asset and preference names, and a few numbers that
// many parts of the game share. The culture is fixed: every text the game
// formats or parses uses "en-US" (the engine's Format and DateTime do so).
//
// Project folders that only editor tooling and data generation use are not
// here: the running game has no project folder.

#include <cstdint>

class Constants {
public:
    static constexpr const char* AmericanLocale = "en-US";

    // Headers that define TRUE and FALSE as macros, as the Windows headers do, must not come
    // before this one: the preprocessor would replace the two names and the declarations would not
    // compile.
    static constexpr int32_t TRUE = 1;
    static constexpr int32_t FALSE = 0;
    // An integer, so 1 / FRAMERATE is 0; write 1.0 / FRAMERATE to get 0.02.
    static constexpr int32_t FRAMERATE = 50;

    static constexpr const char* LOADING_SCENE = "Loading";
    static constexpr const char* MAIN_SCENE = "Main";

    static constexpr const char* PATH_UI_LOCALIZATION_SETTINGS = "UILocalizationSettings.asset";
    static constexpr const char* PERMANENT_ECONOMY_ASSET_NAME = "Main.asset";
    // These four list names carry no file extension, unlike "Main.asset" above, so the two kinds
    // cannot be swapped in a lookup by exact name.
    static constexpr const char* ASSET_NAME_BUSINESS_DATA_LIST = "BusinessDataList";
    static constexpr const char* ASSET_NAME_SEASON_DATA_LIST = "SeasonDataList";
    static constexpr const char* ASSET_NAME_CHARACTERS_DATA_LIST = "CharacterDataList";
    static constexpr const char* ASSET_NAME_SHARD_DATA_LIST = "ShardDataList";

    // From here to PATH_DEEPLINK_CONFIG the texts are bare file names with their extension and no
    // folder, although the constants are called PATH.
    static constexpr const char* PATH_CORE_SETTINGS = "CoreSettings.asset";
    static constexpr const char* PATH_STORE_SETTINGS = "StoreSettings.asset";
    static constexpr const char* PATH_PURCHASE_SETTINGS = "PurchaseSettings.asset";
    static constexpr const char* PATH_NOTIFICATION_SETTINGS = "NotificationSettings.asset";
    static constexpr const char* PATH_BOSS_SETTINGS = "BossSettings.asset";
    static constexpr const char* PATH_AUDIO_SETTINGS = "AudioSettings.asset";
    static constexpr const char* PATH_PROMO_SETTINGS = "PromoSettings.asset";
    static constexpr const char* PATH_GLOBAL_PROMO_SETTINGS = "GlobalPromoConfigurationData.asset";
    static constexpr const char* PATH_AD_MEDIATION_SETTINGS = "AdMediationSettings.asset";
    static constexpr const char* PATH_OFFERWALL_SETTINGS = "OfferwallSettings.asset";
    static constexpr const char* PATH_ADBONUS_DATA = "DefaultAdBonus.asset";
    static constexpr const char* PATH_SHARE_SETTINGS = "ShareSettings.asset";
    static constexpr const char* PATH_FACEBOOK_FRIENDS_SETTINGS = "FacebookFriendsSettings.asset";
    static constexpr const char* PATH_LEADERBOARD_SETTINGS = "LeaderboardConfigurationData.asset";
    static constexpr const char* PATH_DEEPLINK_CONFIG = "DeeplinkConfigurationData.asset";
    // From here on a folder is part of the text. The map and event entries are whole paths from
    // "Assets/" down to the extension.
    static constexpr const char* PATH_MAP_SETTINGS = "Assets/AssetBundles/Data/Settings/MapSettings.asset";
    static constexpr const char* EVENT_MANAGER_ASSET_PATH =
        "Assets/AssetBundles/Events/Common/EventManager.asset";
    static constexpr const char* EVENT_COMMON_ASSET_PATH =
        "Assets/AssetBundles/Events/Common/EventCommonSettings.asset";
    // A folder, not a file: the closing slash lets a name be appended directly, and dropping it
    // would run the folder and the name together.
    static constexpr const char* PATH_CHARACTER_COSTUMES_DATA = "Assets/AssetBundles/Data/Costumes/";
    // Unlike the paths above, this one has neither the leading "Assets/" nor an extension.
    static constexpr const char* PATH_LOOT_SETTINGS = "Data/Settings/LootSettings";

    static constexpr const char* INTRO_ASSET_BUNDLE_NAME = "intro";
    static constexpr const char* MATERIALS_ASSET_BUNDLE_NAME = "materials";
    static constexpr const char* FACEBOOK_BACKGROUD_ASSET_BUNDLE_NAME = "fbbackground";
    static constexpr const char* ART_ASSET_BUNDLE_NAME = "art";
    static constexpr const char* EVENT_ASSET_BUNDLE_NAME = "event";
    static constexpr const char* EVENT_COMMON_BUNDLE_NAME = "eventcommon";
    static constexpr const char* EVENT_BALANCE_BUNDLE_NAME = "eventbalance";
    static constexpr const char* EVENT_CONTENT_BUNDLE_NAME = "eventcontent";
    static constexpr const char* DATA_ASSET_BUNDLE_GENERATOR_NAME = "data";
    // The constant's name and its text differ here, so a search for uses of the bundle should look
    // for "prefabs" as well.
    static constexpr const char* BLUEPRINTS_ASSET_BUNDLE_GENERATOR_NAME = "prefabs";
    static constexpr const char* COSTUMES_ASSET_BUNDLE_GENERATOR_NAME = "costumes";

    static constexpr const char* DEV = "DEV";
    static constexpr const char* STAGE = "STAGE";
    static constexpr const char* PROD = "PROD";

    static constexpr const char* WENDEL_MAP_SCREEN_KEY = "Wendel";
    static constexpr const char* DUNMORE_CAR_OLD_CHARACTER_DATA_KEY = "DunmoreCar";
    static constexpr const char* VELMORA_DATA_NAME = "Velmora";

    // The texts here differ in style: "SeasonIndex" starts with a capital, the others do not.
    // Renaming a constant is harmless, but changing its text makes it a different key, and a value
    // stored under the old text is no longer found.
    static constexpr const char* CLIENT_VERSION_OF_LAST_MINIMUM_SPEC_CHECK =
        "clientVersionOfLastMinimumSpecCheck";
    static constexpr const char* FORCE_FAIL_RAM_CHECK = "forceFailRamCheck";
    static constexpr const char* FORCE_FAIL_GRAPHICS_DEVICE_CHECK = "forceFailGraphicsDeviceCheck";
    static constexpr const char* ACCOUNT_DELETION_STATUS = "accountDeletionStatus";
    static constexpr const char* LOCAL_SAVED_SEASON_INDEX_PREF = "SeasonIndex";
    static constexpr int32_t MINIMUM_SEASON_INDEX = 2;

    // Each of the five prefixes ends in an underscore and none is the beginning of another, so an
    // item name matches at most one and the order of testing does not matter. For example,
    // "Card_Abc" without its first 5 characters is "Abc".
    static constexpr const char* CARD_CRATE_ITEM_PREFIX = "Card_";
    static constexpr const char* UNLOCK_CRATE_ITEM_PREFIX = "Unlock_";
    static constexpr const char* SHARD_CRATE_ITEM_PREFIX = "Shard_";
    static constexpr const char* REPEATER_CRATE_ITEM_PREFIX = "Repeater_";
    static constexpr const char* CURRENCY_CRATE_ITEM_PREFIX = "Currency_";
    static constexpr const char* LEGACY_PROMO_DIALOG_TEMPLATE = "SeasonalPromoDialog";
    static constexpr double BACKUP_HACK_ADD_CASH_IF_0_CASH = 550000.0;
    // The blanks belong to the separator: "A :: B" split on the whole text gives "A" and "B",
    // while splitting on "::" alone would leave a blank on each part.
    static constexpr const char* COSTUMECARD_DROPDOWN_SEPARATOR = " :: ";
};
