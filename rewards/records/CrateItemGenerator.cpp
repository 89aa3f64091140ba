#include "rewards/records/CrateItemGenerator.h"

#include <stdexcept>

namespace {
CrateItemGenerator::Factory& InstalledFactory() {
    static CrateItemGenerator::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<CrateItemGenerator> CrateItemGenerator::Create() {
    if (!InstalledFactory())
        throw std::logic_error("CrateItemGenerator: no crate item generator is installed");
    return InstalledFactory()();
}

void CrateItemGenerator::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}
