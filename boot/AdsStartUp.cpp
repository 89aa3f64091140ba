#include "boot/AdsStartUp.h"

namespace AdsStartUp {

void AddServices(Engine::Node* services) {
    (void)services;
}

AdVideos* Mediation() {
    return nullptr;
}

}  // namespace AdsStartUp
