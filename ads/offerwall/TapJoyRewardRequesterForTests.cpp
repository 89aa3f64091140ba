#if defined(MOORFIELD_DEV)

#include "ads/offerwall/TapJoyRewardRequesterForTests.h"

#include "core/Debug.h"
#include "core/crypto/Crypto.h"

std::string TapJoyRewardRequesterForTests::RewardUrl(const std::string& userId,
                                                     int32_t currencyAmount) const {
    const std::string secret = _sources.testSecret ? _sources.testSecret() : std::string();
    if (secret.empty() || !_sources.backendRoot)
        return std::string();
    const std::string amount = std::to_string(currencyAmount);
    const int64_t fileTime = _sources.localFileTime ? _sources.localFileTime() : 0;
    const std::string transactionId = userId + "-" + std::to_string(fileTime);
    const std::string signed_ = transactionId + ":" + userId + ":" + amount + ":" + secret;
    const std::string verifier = Moorfield::Core::Crypto::ToHex(
        Moorfield::Core::Crypto::Md5(Moorfield::Core::Crypto::AsBytes(signed_)));
    return _sources.backendRoot() + "tapJoyCallback?" + "display_multiplier=1.0" + "&currency=" + amount +
           "&snuid=" + userId + "&id=" + transactionId + "&verifier=" + verifier;
}

bool TapJoyRewardRequesterForTests::SendReward(const std::string& userId, int32_t currencyAmount) {
    const std::string url = RewardUrl(userId, currencyAmount);
    if (url.empty() || !_sources.post) {
        Moorfield::Core::Debug::LogError(
            "#Tapjoy#: no test secret in the development settings; no reward is requested");
        return false;
    }
    DEBUG_LOG("#Tapjoy#: requesting a test reward: " + url);
    _sources.post(url, [](int status, const std::string& error, const std::string& body) {
        if (status != 200)
            Moorfield::Core::Debug::LogError("#Tapjoy#: the test reward failed: " +
                                             (error.empty() ? "status " + std::to_string(status) : error));
        DEBUG_LOG("#Tapjoy#: " + body);
    });
    return true;
}

#endif
