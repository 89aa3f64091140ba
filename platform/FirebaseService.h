#pragma once
// FirebaseService: the start-up of the platform SDK (analytics, remote
// configuration, push). Its readiness flag is false while the component is
// new and true once the SDK's start has completed, whatever the outcome: the
// remote configuration, the analytics sink and the push service wait for it,
// testing once per frame. This desktop's SDK stand-ins need no start-up: the
// start completes at the component's Start, the frame after it was made.
//
// Threading: main thread.

#include "core/ServiceBase.h"

namespace Services {

class FirebaseService final : public ServiceBase {
public:
    ~FirebaseService() override;

    static bool HasInitializedFirebaseApp();
    // Tests set it directly.
    static void SetHasInitializedFirebaseApp(bool ready);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Services
