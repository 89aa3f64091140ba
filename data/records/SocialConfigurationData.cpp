/*
 * Supplies the computed getters of the social configuration: localised texts, sprites and
 * materials resolved from asset references, and the liquor bonus for a number of friends. The
 * bonus getters share liquorBonusConfig(), which picks the settings for the content mode.
 */
#include "data/records/SocialConfigurationData.h"

#include <algorithm>
#include <cmath>

#include "data/records/CoreFieldCodecs.h"

MOORFIELD_RECORD_DESCRIBE(FacebookLiquorBonusConfig, MOORFIELD_FACEBOOK_LIQUOR_BONUS_CONFIG)
MOORFIELD_RECORD_DESCRIBE(FacebookFriendsConfigurationData, MOORFIELD_FACEBOOK_FRIENDS_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(PlayerPanelDisplaySettings, MOORFIELD_PLAYER_PANEL_DISPLAY_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(RewardPanelDisplaySettings, MOORFIELD_REWARD_PANEL_DISPLAY_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(RewardTierDisplaySettings, MOORFIELD_REWARD_TIER_DISPLAY_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(LeaderboardConfigurationData, MOORFIELD_LEADERBOARD_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::LoadedAsset;

std::optional<std::string> FacebookFriendsConfigurationData::connectCreditTitle() const {
    // Without a text the result is nullopt, so a caller can tell a missing title from an empty
    // one.
    if (!_connectCreditTitle.text())
        return std::nullopt;
    return _connectCreditTitle.GetLocalized();
}

std::optional<std::string> FacebookFriendsConfigurationData::connectCreditAmountFormatted() const {
    if (!_connectCreditFormat.text())
        return std::nullopt;
    return _connectCreditFormat.FormatLocalized(_connectCreditAmount);
}

std::shared_ptr<Engine::Sprite> FacebookFriendsConfigurationData::mainGameLiquorSprite() const {
    return LoadedAsset(_mainGameLiquorSprite);
}

const FacebookLiquorBonusConfig& FacebookFriendsConfigurationData::liquorBonusConfig(
    UserDataContent contentMode) const {
    // Any mode other than Permanent gets the event settings.
    return contentMode == UserDataContent::Permanent ? _facebookLiquorBonusConfig
                                                     : _facebookEventLiquorBonusConfig;
}

float FacebookFriendsConfigurationData::liquorConversionRate(UserDataContent contentMode) const {
    return liquorBonusConfig(contentMode).friendCountToLiquorConversionRate();
}

int32_t FacebookFriendsConfigurationData::maxFriendCount(UserDataContent contentMode) const {
    return liquorBonusConfig(contentMode).maxFriendCount();
}

int32_t FacebookFriendsConfigurationData::liquorBonus(UserDataContent contentMode, int32_t friends) const {
    const FacebookLiquorBonusConfig& config = liquorBonusConfig(contentMode);
    const float counted = float(std::min(config.maxFriendCount(), friends));
    // Friends are capped first, then the product is rounded up. With rate 0.5 and a maximum of 10,
    // 7 friends give 3.5 and so 4, while 25 friends count as 10 and give 5. There is no lower cap,
    // so a negative count gives a negative or zero bonus at that rate.
    const float bonus = std::ceil(config.friendCountToLiquorConversionRate() * counted);
    // A bonus no int can hold (a runaway rate in the asset) is capped, not undefined.
    if (std::isnan(bonus))
        return 0;
    // The bound is 2^31, which a float holds exactly; INT32_MAX itself is not representable as a
    // float. Hence >= here: 2^31 is already one too large for the cast below.
    if (bonus >= 2147483648.0f)
        return INT32_MAX;
    if (bonus <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(bonus);
}

std::shared_ptr<Engine::Sprite> PlayerPanelDisplaySettings::background() const {
    return LoadedAsset(_background);
}

std::shared_ptr<Engine::Material> PlayerPanelDisplaySettings::nameFontMaterial() const {
    return LoadedAsset(_nameFontMaterial);
}

std::shared_ptr<Engine::Sprite> RewardPanelDisplaySettings::background() const {
    return LoadedAsset(_background);
}

std::shared_ptr<Engine::Sprite> RewardTierDisplaySettings::GetAssetBasedOnTier(int32_t placement) const {
    // The sign is tested before the cast, since a negative placement would turn into a huge
    // size_t. Placements count from 0: with three sprites, 0 to 2 pick from the list, while 3 or
    // -1 gives the default. A listed sprite that resolves to null is returned as null, without
    // trying the default.
    if (placement >= 0 && size_t(placement) < placementSprites.size())
        return LoadedAsset(placementSprites[size_t(placement)]);
    return LoadedAsset(defaultPlacementSprite);
}

std::shared_ptr<Engine::Sprite> LeaderboardConfigurationData::emptyRewardTierTalkingHeadSprite() const {
    return LoadedAsset(_emptyRewardTierTalkingHeadSprite);
}

std::shared_ptr<PlotPointSequenceData> LeaderboardConfigurationData::rewardedLeaderboardFTUEData() const {
    return LoadedAsset(_rewardedLeaderboardFTUEData);
}
