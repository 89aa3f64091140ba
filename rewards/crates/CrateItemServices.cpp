#include "rewards/crates/CrateItemServices.h"

CrateItemServices& CrateItemServices::services() {
    static CrateItemServices installed;
    return installed;
}
