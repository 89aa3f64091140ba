/*
 * Fetches the crate items' shared services, wired under the name "rewards".
 */
#include "rewards/crates/CrateItemServices.h"
#include "engine/Wiring.h"

CrateItemServices& CrateItemServices::services() {
    return Engine::Wired<CrateItemServices>("rewards");
}
