/*
 * Holds the one installed traveller as a plain pointer that is not owned or deleted here.
 */
#include "map/ports/AutomatedBusinessTraveller.h"

namespace {
AutomatedBusinessTraveller* installed = nullptr;
}  // namespace

AutomatedBusinessTraveller* AutomatedBusinessTraveller::instance() {
    return installed;
}

void AutomatedBusinessTraveller::SetInstance(AutomatedBusinessTraveller* traveller) {
    installed = traveller;
}
