/*
 * Creates equations through one process-wide factory that has to be installed with SetFactory
 * before the first Create.
 */
#include "economy/EconomyEquation.h"

#include <stdexcept>

namespace {
// A function-local static is built on first use, so SetFactory works even when called during
// static initialization.
EconomyEquation::Factory& InstalledFactory() {
    static EconomyEquation::Factory factory;
    return factory;
}
}  // namespace

std::shared_ptr<EconomyEquation> EconomyEquation::Create(const std::string& name,
                                                         const std::string& formula) {
    if (!InstalledFactory())
        throw std::logic_error("EconomyEquation: no formula compiler is installed");
    return InstalledFactory()(name, formula);
}

void EconomyEquation::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}
