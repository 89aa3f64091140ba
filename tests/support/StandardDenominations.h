#pragma once
// The formatting's denominations for tests ("", K/Thousand, M/Million,
// B/Billion, T/Trillion), handed to the number formatting while it lives, as
// a loaded core configuration would be; the one handed over before comes back
// at its end. Tests of the formatting use it without the data repository.

#include <memory>

#include "data/records/CoreConfigurationData.h"
#include "engine/Json.h"

namespace Testing {

class StandardDenominations {
public:
    StandardDenominations();
    ~StandardDenominations();
    StandardDenominations(const StandardDenominations&) = delete;
    StandardDenominations& operator=(const StandardDenominations&) = delete;

    // The configuration's fields that hold these denominations.
    static Engine::Json Fields();

    CoreConfigurationData configuration;

private:
    std::shared_ptr<const IDenominations> previous_;
};

}  // namespace Testing
