/*
 * Declares the records behind the friends and leaderboard screens, with accessors that turn stored
 * fields into values a caller can use. Texts are kept as localizable strings, which the accessors
 * written out here look up on each call, and art is kept as asset references and handed out as
 * shared pointers. Apart from LayoutPadding, each record names its fields once in a list macro
 * that MOORFIELD_RECORD_MEMBERS expands. For the friend bonus, the content mode picks one of two
 * FacebookLiquorBonusConfig records, whose rate and maximum then give the amount. The display
 * records precede LeaderboardConfigurationData because it holds them by value.
 */
#pragma once
// The Facebook friends configuration ("FacebookFriendsSettings.asset": texts,
// the connect credit and the liquor bonus per connected friend) and the
// leaderboard configuration ("LeaderboardConfigurationData.asset": texts,
// layout and display records of the leaderboard screens).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/text/LocalizableString.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/RecordFields.h"
#include "data/records/UserDataContent.h"
#include "engine/Bundles.h"

// The liquor bonus of connected friends: at most `maxFriendCount` friends count,
// each worth `friendCountToLiquorConversionRate` liquor.
class FacebookLiquorBonusConfig : public Engine::Record {
// Both defaults are zero, so a default-constructed record grants no bonus. With a maximum of 10
// and a rate of 0.25, 3 friends give ceiling(0.75) = 1, while 25 friends count as 10 and give
// ceiling(2.5) = 3.
#define MOORFIELD_FACEBOOK_LIQUOR_BONUS_CONFIG(F, H, P) \
    F(int32_t, _maxFriendCount, maxFriendCount, 0)      \
    F(float, _friendCountToLiquorConversionRate, friendCountToLiquorConversionRate, 0.0f)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_FACEBOOK_LIQUOR_BONUS_CONFIG)

public:
    // Must stay spelled out: the two-argument constructor suppresses the implicit default one, and
    // the record could then not be created empty.
    FacebookLiquorBonusConfig() = default;
    // The maximum comes first and the rate second. Both are plain numbers that convert into each
    // other, so a call in parentheses with the two swapped still compiles and turns a rate of 0.25
    // into a maximum of 0.
    FacebookLiquorBonusConfig(int32_t maxFriendCount, float rate)
        : _maxFriendCount(maxFriendCount), _friendCountToLiquorConversionRate(rate) {}
};

// Holds two bonus records side by side, one for permanent content and one for events. The asset
// does not know how many friends are connected: liquorBonus takes the count as an argument.
class FacebookFriendsConfigurationData : public Engine::Asset {
    using Text = Moorfield::Services::Localization::LocalizableString;
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;

// clang-format off
#define MOORFIELD_FACEBOOK_FRIENDS_CONFIGURATION_DATA(F, H, P)                                         \
    F(std::string, _facebookInviteURL, facebookInviteURL, ) \
    F(std::string, _facebookInviteImageURL, facebookInviteImageURL, )                                \
    F(Text, _noConnectionTitle, noConnectionTitle, ) F(Text, _noConnectionBody, noConnectionBody, ) \
    F(Text, _facebookNotAvailableTitle, facebookNotAvailableTitle, )                                 \
    F(Text, _facebookNotAvailableBody, facebookNotAvailableBody, )                                   \
    F(Text, _facebookPromptDialogTitle, facebookPromptDialogTitle, )                                 \
    F(Text, _facebookPromptDialogMessage, facebookPromptDialogMessage, )                             \
    F(int32_t, _connectCreditAmount, connectCreditAmount, 5)                                           \
    H(Text, _connectCreditTitle, )                                                                   \
    H(Text, _connectCreditFormat, )                                                                  \
    F(Text, _creditReceivedDialogMessageFormat, creditReceivedDialogMessageFormat, )                 \
    H(FacebookLiquorBonusConfig, _facebookLiquorBonusConfig, )                                       \
    H(FacebookLiquorBonusConfig, _facebookEventLiquorBonusConfig, )                                  \
    H(SpriteRef, _mainGameLiquorSprite, )                                                            \
    H(Text, _liquorBonusTitle, ) H(Text, _liquorBonusDescription, ) H(Text, _liquorBonusFormat, ) \
    H(Text, _liquorBonusInfoTitle, ) H(Text, _liquorBonusInfoDescription, )                        \
    H(Text, _liquorBonusEventInfoDescription, ) H(Text, _friendsListButtonFormat, )                \
    H(Text, _friendsListLoginButton, ) H(Text, _friendsListLogoutButton, )                         \
    H(Text, _friendsListEventTitle, ) H(Text, _friendsListEventResults, )                          \
    H(Text, _friendsListEmptyDescription, )                                                          \
    F(Text, _friendsListSeasonFormat, friendsListSeasonFormat, )                                     \
    F(Text, _friendsPanelLoading, friendsPanelLoading, )                                             \
    H(Text, _logoutDialogTitle, ) H(Text, _logoutDialogContent, ) H(Text, _permissionMissingTitle, ) \
    H(Text, _profilePermissionMissingDescription, ) H(Text, _friendsPermissionMissingDescription, ) \
    H(Text, _permissionMissingYesButton, ) H(Text, _permissionMissingNoButton, )                   \
    H(Text, _facebookErrorTitle, ) H(Text, _facebookErrorMessage, )                                \
    H(Text, _facebookLoginCancelledMessage, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_FACEBOOK_FRIENDS_CONFIGURATION_DATA)

public:
    // The localized texts.
    std::string liquorBonusTitle() const {
        // The text is looked up on each call and returned as a new string. A string kept by a
        // caller is a snapshot; only another call looks the text up again.
        return _liquorBonusTitle.GetLocalized();
    }
    std::string liquorBonusDescription() const {
        return _liquorBonusDescription.GetLocalized();
    }
    // Returns the pattern with nothing filled in, so the caller supplies the values.
    // connectCreditAmountFormatted differs in that it binds connectCreditAmount itself.
    std::string liquorBonusFormat() const {
        return _liquorBonusFormat.GetLocalized();
    }
    std::string liquorBonusInfoTitle() const {
        return _liquorBonusInfoTitle.GetLocalized();
    }
    std::string liquorBonusInfoDescription() const {
        return _liquorBonusInfoDescription.GetLocalized();
    }
    // A separate text for events. The accessor takes no content mode, so the caller has to choose
    // between this one and liquorBonusInfoDescription.
    std::string liquorBonusEventInfoDescription() const {
        return _liquorBonusEventInfoDescription.GetLocalized();
    }
    std::string friendsListButtonFormat() const {
        return _friendsListButtonFormat.GetLocalized();
    }
    std::string friendsListLoginButton() const {
        return _friendsListLoginButton.GetLocalized();
    }
    std::string friendsListLogoutButton() const {
        return _friendsListLogoutButton.GetLocalized();
    }
    std::string friendsListEventTitle() const {
        return _friendsListEventTitle.GetLocalized();
    }
    std::string friendsListEventResults() const {
        return _friendsListEventResults.GetLocalized();
    }
    std::string friendsListEmptyDescription() const {
        return _friendsListEmptyDescription.GetLocalized();
    }
    std::string logoutDialogTitle() const {
        return _logoutDialogTitle.GetLocalized();
    }
    std::string logoutDialogContent() const {
        return _logoutDialogContent.GetLocalized();
    }
    // The asset has one title and one pair of button texts for a missing permission but two
    // descriptions, so the caller picks the profile or the friends description.
    std::string permissionMissingTitle() const {
        return _permissionMissingTitle.GetLocalized();
    }
    std::string profilePermissionMissingDescription() const {
        return _profilePermissionMissingDescription.GetLocalized();
    }
    std::string friendsPermissionMissingDescription() const {
        return _friendsPermissionMissingDescription.GetLocalized();
    }
    std::string permissionMissingYesButton() const {
        return _permissionMissingYesButton.GetLocalized();
    }
    std::string permissionMissingNoButton() const {
        return _permissionMissingNoButton.GetLocalized();
    }
    std::string facebookErrorTitle() const {
        return _facebookErrorTitle.GetLocalized();
    }
    std::string facebookErrorMessage() const {
        return _facebookErrorMessage.GetLocalized();
    }
    std::string facebookLoginCancelledMessage() const {
        return _facebookLoginCancelledMessage.GetLocalized();
    }

    // The localized title; none when the title holds no text.
    std::optional<std::string> connectCreditTitle() const;
    // The credit format localized with connectCreditAmount; none when the format holds no text.
    std::optional<std::string> connectCreditAmountFormatted() const;
    std::shared_ptr<Engine::Sprite> mainGameLiquorSprite() const;

    // The permanent settings in Permanent, the event's in any other mode.
    const FacebookLiquorBonusConfig& liquorBonusConfig(UserDataContent contentMode) const;
    // Pass the same content mode here and to maxFriendCount, or the rate of one bonus record is
    // combined with the maximum of the other. liquorBonus takes the mode once for both.
    float liquorConversionRate(UserDataContent contentMode) const;
    // Limits how many friends are counted, not how many may be connected: with a maximum of 10, a
    // saved count of 12 earns the same bonus as 10.
    int32_t maxFriendCount(UserDataContent contentMode) const;
    // ceiling(rate × min(maximum, friends)) in single precision; `friends` is
    // the saved count of connected friends.
    int32_t liquorBonus(UserDataContent contentMode, int32_t friends) const;
};

// --- leaderboards ---

// The padding of a list layout.
class LayoutPadding : public Engine::Record {
public:
    // Unlike the other records, this one has plain public fields and no list macro.
    // RegisterLeaderboardRecordTypes registers the type, so a field added or renamed here concerns
    // that function as well.
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// The anchor of a list layout's children.
enum class TextAnchor : int32_t {
    // The numbers run row by row from the upper left: value = 3 × row + column, so MiddleRight is
    // 3 × 1 + 2 = 5. Data that stores an anchor as a number depends on them, so keep the existing
    // values when adding an entry.
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
MOORFIELD_ENUM_FIELD(TextAnchor);

// The leaderboard asset holds two of these, one for the user's panel and one for the friends'
// panels, so a field added here needs a suitable value in both.
class PlayerPanelDisplaySettings : public Engine::Record {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using MaterialRef = Moorfield::Services::AssetManagement::AssetReferenceMaterial;
// The preprocessor ignores class scope, so this name is visible in each file that includes the
// header and must not clash with another macro.
#define MOORFIELD_PLAYER_PANEL_DISPLAY_SETTINGS(F, H, P) \
    H(SpriteRef, _background, )                          \
    H(MaterialRef, _nameFontMaterial, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_PLAYER_PANEL_DISPLAY_SETTINGS)

public:
    std::shared_ptr<Engine::Sprite> background() const;
    std::shared_ptr<Engine::Material> nameFontMaterial() const;
};

// Carries a background only, without the font material of PlayerPanelDisplaySettings. The asset
// holds one for the user's reward and one as the default.
class RewardPanelDisplaySettings : public Engine::Record {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
#define MOORFIELD_REWARD_PANEL_DISPLAY_SETTINGS(F, H, P) H(SpriteRef, _background, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_REWARD_PANEL_DISPLAY_SETTINGS)

public:
    std::shared_ptr<Engine::Sprite> background() const;
};

// Maps a placement to an image. The reward icons and the banners share this type, so both follow
// the same fallback rule in GetAssetBasedOnTier.
class RewardTierDisplaySettings : public Engine::Record {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using SpriteRefs = std::vector<SpriteRef>;
// placementSprites is positional, so inserting an entry shifts the images of the placements after
// it. The list may be shorter than the number of placements: those without an entry get
// defaultPlacementSprite, and with an empty list each placement does.
#define MOORFIELD_REWARD_TIER_DISPLAY_SETTINGS(F, H, P) \
    P(SpriteRef, defaultPlacementSprite, )              \
    P(SpriteRefs, placementSprites, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_REWARD_TIER_DISPLAY_SETTINGS)

public:
    // The image of that placement; the default image outside the list.
    std::shared_ptr<Engine::Sprite> GetAssetBasedOnTier(int32_t placement) const;
};

// The nested panel and tier records are part of this asset, while sprites, materials and the plot
// point sequence are references to other assets. Layout fields left at their defaults describe an
// upper-left list with no padding or spacing.
class LeaderboardConfigurationData : public Engine::Asset {
    using Text = Moorfield::Services::Localization::LocalizableString;
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using PlotPointRef = Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData;

// clang-format off
#define MOORFIELD_LEADERBOARD_CONFIGURATION_DATA(F, H, P)                                               \
    F(int32_t, _leaderboardResultsPollFrequencySeconds, leaderboardResultsPollFrequencySeconds, 0)      \
    H(Text, _globalLeaderboardTabName, ) H(Text, _friendsLeaderboardTabName, )                      \
    H(Text, _leaderboardListEmptyDescription, ) H(Text, _leaderboardFinalResultsTitle, )            \
    H(Text, _continueToRewards, ) H(Text, _waitingForLeaderboardResultsTitle, )                     \
    H(Text, _waitingForLeaderboardResultsContent, ) H(Text, _waitingForLeaderboardResultsButtonTitle, ) \
    H(Text, _noInternetConnectionTitle, ) H(Text, _noInternetConnectionBody, )                      \
    F(LayoutPadding, _padding, padding, )                                                             \
    F(int32_t, _spacing, spacing, 0) F(int32_t, _rowPadding, rowPadding, 0)                             \
    F(bool, _stickToBottom, stickToBottom, false)                                                       \
    F(TextAnchor, _childAlignment, childAlignment, TextAnchor::UpperLeft)                               \
    F(PlayerPanelDisplaySettings, _leaderboardUserPanel, leaderboardUserPanel, )                      \
    F(PlayerPanelDisplaySettings, _leaderboardFriendsPanel, leaderboardFriendsPanel, )                \
    H(RewardTierDisplaySettings, _leaderboardRewardIcons, )                                           \
    H(RewardTierDisplaySettings, _leaderboardBanners, )                                               \
    F(RewardPanelDisplaySettings, _leaderboardUserRewardPanel, leaderboardUserRewardPanel, )          \
    F(RewardPanelDisplaySettings, _leaderboardDefaultRewardPanel, leaderboardDefaultRewardPanel, )    \
    H(SpriteRef, _emptyRewardTierTalkingHeadSprite, )                                                 \
    H(Text, _playerInEmptyRewardTierMessage, ) H(Text, _emptyRewardTierMessage, )                   \
    H(Text, _rewardsSubtitle, )                                                                       \
    H(PlotPointRef, _rewardedLeaderboardFTUEData, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_LEADERBOARD_CONFIGURATION_DATA)

public:
    // The name shown for the player's own row.
    static constexpr const char* ACTIVE_PLAYER_NAME = "Me";

    std::string globalLeaderboardTabName() const {
        return _globalLeaderboardTabName.GetLocalized();
    }
    std::string friendsLeaderboardTabName() const {
        return _friendsLeaderboardTabName.GetLocalized();
    }
    std::string leaderboardListEmptyDescription() const {
        return _leaderboardListEmptyDescription.GetLocalized();
    }
    std::string leaderboardFinalResultsTitle() const {
        return _leaderboardFinalResultsTitle.GetLocalized();
    }
    std::string continueToRewards() const {
        return _continueToRewards.GetLocalized();
    }
    std::string waitingForLeaderboardResultsTitle() const {
        return _waitingForLeaderboardResultsTitle.GetLocalized();
    }
    std::string waitingForLeaderboardResultsContent() const {
        return _waitingForLeaderboardResultsContent.GetLocalized();
    }
    std::string waitingForLeaderboardResultsButtonTitle() const {
        return _waitingForLeaderboardResultsButtonTitle.GetLocalized();
    }
    std::string noInternetConnectionTitle() const {
        return _noInternetConnectionTitle.GetLocalized();
    }
    std::string noInternetConnectionBody() const {
        return _noInternetConnectionBody.GetLocalized();
    }
    // There are two messages about an empty reward tier, this one and emptyRewardTierMessage. The
    // accessors take no placement, so the caller decides which one applies.
    std::string playerInEmptyRewardTierMessage() const {
        return _playerInEmptyRewardTierMessage.GetLocalized();
    }
    std::string emptyRewardTierMessage() const {
        return _emptyRewardTierMessage.GetLocalized();
    }
    // The backing field is _rewardsSubtitle, without the Format suffix. The string comes back as
    // localized, with no values filled in.
    std::string rewardsSubtitleFormat() const {
        return _rewardsSubtitle.GetLocalized();
    }
    // By value.
    RewardTierDisplaySettings leaderboardRewardIcons() const {
        // Copies the whole record including its placementSprites vector, so changing the result
        // leaves the asset untouched. Code that looks up many placements should fetch the record
        // once rather than for each of them.
        return _leaderboardRewardIcons;
    }
    // Calling GetAssetBasedOnTier directly on the result works: the temporary record lives to the
    // end of the full expression, and the shared pointer it returns stays valid afterwards.
    RewardTierDisplaySettings leaderboardBanners() const {
        return _leaderboardBanners;
    }
    std::shared_ptr<Engine::Sprite> emptyRewardTierTalkingHeadSprite() const;
    std::shared_ptr<PlotPointSequenceData> rewardedLeaderboardFTUEData() const;
};

// Registers LayoutPadding (its fields are public). Part of the configuration types.
void RegisterLeaderboardRecordTypes();
