/*
 * Hands out crate item generators, owned by the caller, from one installed factory; SetFactory has
 * to run first, because Create throws std::logic_error while the slot is empty.
 */
#include "rewards/records/CrateItemGenerator.h"

#include <stdexcept>
#include "engine/Wiring.h"

namespace {
CrateItemGenerator::Factory& InstalledFactory() {
    return Engine::Wired<CrateItemGenerator::Factory, struct CrateItemGeneratorFactoryTable>("rewards");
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
