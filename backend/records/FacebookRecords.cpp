/*
 * Turns the social records into text: a profile into a one-line dump of its four fields, and an
 * error's kind into the name of its enumerator, leaving the error's own message out.
 */
#include "backend/records/FacebookRecords.h"

std::string FacebookProfileData::ToString() const {
    return "FacebookProfileData  appId[" + appId + "] name[" + name + "] pictureUrl[" + pictureUrl +
           "] pictureIsSilhouette[" + (pictureIsSilhouette ? "True" : "False") + "]";
}

std::string FacebookConnectServiceError::GetErrorString() const {
    using Kind = FacebookConnectError;
    // There is no default label, so a compiler that warns about unhandled enumerators points at a
    // new kind without a text.
    switch (facebookConnectError) {
        case Kind::MissingPublicProfilePermission:
            return "MissingPublicProfilePermission";
        case Kind::MissingUserFriendsPermission:
            return "MissingUserFriendsPermission";
        case Kind::FailedLogin:
            return "FailedLogin";
        case Kind::PagingError:
            return "PagingError";
        case Kind::FacebookNotInitialized:
            return "FacebookNotInitialized";
        case Kind::LoginCanceled:
            return "LoginCanceled";
        case Kind::FailedToRetrieveProfile:
            return "FailedToRetrieveProfile";
        case Kind::None:
            break;
    }
    // Reached for None and for a value outside the enumerators.
    return "";
}
