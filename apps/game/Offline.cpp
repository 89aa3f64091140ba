#include "apps/game/Offline.h"

#include <cstdio>

namespace Game {

void OfflineBackend::Fail(const std::string& route, const ErrorAction& onError) {
    BackendError error;
    error.errorDescription = route + ": the server could not be reached (no connection)";
    error.unreachable = true;
    if (onError)
        onError(error);
}

void OfflineRemoteStore::Load(LoadCompletion completion) {
    completion(Moorfield::GenericStore::GSSelectionType::LOCAL, Moorfield::GenericStore::LoadMethod::DEVICE,
               nullptr,
               Moorfield::GenericStore::GSError(Moorfield::GenericStore::GSErrorType::LoadFailed,
                                                "the server could not be reached (no connection)"));
}

void OfflineRemoteStore::Save(Moorfield::GenericStore::Category, const std::string&,
                              SaveCompletion completion) {
    completion(Moorfield::GenericStore::GSError(Moorfield::GenericStore::GSErrorType::SaveFailed,
                                                "the server could not be reached (no connection)"));
}

void PrintingReporter::LogBreadCrumb(const std::string& message) {
    std::printf("[Breadcrumb] %s\n", message.c_str());
}

void PrintingReporter::Notify(const std::exception& exception) {
    std::printf("[Crash report] %s\n", exception.what());
}

}  // namespace Game
