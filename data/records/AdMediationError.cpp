/*
 * Turns an error into text, so code -1 with description "timeout" reads "-1: timeout", and
 * registers its serialised fields at most once.
 */
#include "data/records/AdMediationError.h"

MOORFIELD_RECORD_DESCRIBE(AdMediationError, MOORFIELD_AD_MEDIATION_ERROR)

std::string AdMediationError::ToString() const {
    return std::to_string(_errorCode) + ": " + _description;
}

void RegisterAdMediationErrorType() {
    static const bool once = [] {
        Engine::Fields::Register<AdMediationError>("AdMediationError", AdMediationError::SerialisedFields());
        return true;
    }();
    (void)once;
}
