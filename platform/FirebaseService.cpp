/*
 * Holds the flag that tells other services the platform SDK is ready: cleared in Awake, set in
 * Start, read through a static getter.
 */
#include "platform/FirebaseService.h"

#include "engine/Log.h"
#include "engine/Wiring.h"

namespace Services {

namespace {

bool& Ready() {
    return Engine::Wired<bool, struct FirebaseAppReady>("platform");
}

}  // namespace

FirebaseService::~FirebaseService() = default;

bool FirebaseService::HasInitializedFirebaseApp() {
    return Ready();
}

void FirebaseService::SetHasInitializedFirebaseApp(bool ready) {
    Ready() = ready;
}

void FirebaseService::Awake() {
    // The flag outlives the object, so a value left by an earlier instance must not count as
    // ready.
    Ready() = false;
}

void FirebaseService::Start() {
    Engine::Log(Engine::LogType::Log, "#FirebaseService# Firebase initialized successfully");
    Ready() = true;
}

}  // namespace Services
