/*
 * Swaps the credentials loader for one that builds an asset around a captured key.
 */
#include "FakeCredentials.h"

namespace Testing {

FakeCredentials::FakeCredentials(std::string encryptedFileSecretKey) {
    CredentialsInfo::SetLoader([key = std::move(encryptedFileSecretKey)] {
        auto asset = std::make_shared<CredentialsInfo>();
        asset->encryptedFileSecretKey = key;
        return asset;
    });
}

FakeCredentials FakeCredentials::Missing() {
    CredentialsInfo::SetLoader([] { return std::shared_ptr<CredentialsInfo>(); });
    // Returned as a temporary, so no copy is needed and the destructor resets the loader once.
    return FakeCredentials();
}

FakeCredentials::~FakeCredentials() {
    CredentialsInfo::SetLoader(nullptr);
}

}  // namespace Testing
