#pragma once
// An error the ad network reports for a load or a show: its description and
// its code. The default value (no description, code 0) means "no error"
// throughout the mediation. Its text form is "{code}: {description}".
//
// A record (Engine::Record) so that the ad configuration can list the errors
// that still earn the reward.
//
// Threading: a value type; any thread.

#include <cstdint>
#include <string>

#include "data/records/RecordFields.h"

class AdMediationError : public Engine::Record {
#define MOORFIELD_AD_MEDIATION_ERROR(F, H, P) \
    H(std::string, _description, )            \
    H(int32_t, _errorCode, 0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_AD_MEDIATION_ERROR)

public:
    static constexpr const char* ERROR_STRING_FORMAT_SOURCE = "{0}: {1}";

    AdMediationError() = default;
    AdMediationError(std::string description, int32_t errorCode)
        : _description(std::move(description)), _errorCode(errorCode) {}
    // An error known only by its text: code -1.
    explicit AdMediationError(std::string description) : AdMediationError(std::move(description), -1) {}

    const std::string& description() const {
        return _description;
    }
    int32_t errorCode() const {
        return _errorCode;
    }
    // The default value: no description and code 0.
    bool IsNone() const {
        return _errorCode == 0 && _description.empty();
    }

    // "{code}: {description}".
    std::string ToString() const;

    // Equal codes and equal descriptions (exact, case-sensitive).
    friend bool operator==(const AdMediationError& a, const AdMediationError& b) {
        return a._errorCode == b._errorCode && a._description == b._description;
    }
    friend bool operator!=(const AdMediationError& a, const AdMediationError& b) {
        return !(a == b);
    }
};

// Registers the record with the field registry. Idempotent.
void RegisterAdMediationErrorType();
