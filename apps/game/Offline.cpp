/*
 * Fails backend and cloud save calls at once: the callbacks run before the call returns.
 */
#include "apps/game/Offline.h"

namespace Game {

void OfflineBackend::Fail(const std::string& route, const ErrorAction& onError) {
    BackendError error;
    // The route leads the text, as in "GetServerTime: the server could not be reached (no
    // connection)".
    error.errorDescription = route + ": " + kNoConnection;
    error.unreachable = true;
    if (onError)
        onError(error);
}

void OfflineRemoteStore::Load(LoadCompletion completion) {
    completion(
        Moorfield::GenericStore::GSSelectionType::LOCAL, Moorfield::GenericStore::LoadMethod::DEVICE, nullptr,
        Moorfield::GenericStore::GSError(Moorfield::GenericStore::GSErrorType::LoadFailed, kNoConnection));
}

void OfflineRemoteStore::Save(Moorfield::GenericStore::Category, const std::string&,
                              SaveCompletion completion) {
    // The completion is called unchecked, so callers must pass one.
    completion(
        Moorfield::GenericStore::GSError(Moorfield::GenericStore::GSErrorType::SaveFailed, kNoConnection));
}

}  // namespace Game
