#pragma once
// Test double of the credentials asset: while it lives, CredentialsInfo::instance()
// is an asset with the given file key (or absent, for FakeCredentials::Missing()).

#include <memory>
#include <string>

#include "app/records/CredentialsInfo.h"

namespace Testing {

class FakeCredentials {
public:
    explicit FakeCredentials(std::string encryptedFileSecretKey);
    // No asset can be loaded.
    static FakeCredentials Missing();
    ~FakeCredentials();
    FakeCredentials(const FakeCredentials&) = delete;
    FakeCredentials& operator=(const FakeCredentials&) = delete;

private:
    FakeCredentials() = default;
};

}  // namespace Testing
