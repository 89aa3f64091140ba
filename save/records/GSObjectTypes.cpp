/*
 * Maps registered record types to the functions that construct them. Register enters the class in
 * the type registry, then files its factory under the address of the returned type; Create looks
 * that address up. One mutex guards the map for both.
 */
#include "save/records/GSObjectTypes.h"

#include <mutex>
#include <unordered_map>

#include "engine/Wiring.h"
#include "save/records/GSObject.h"

namespace Moorfield::GenericStore {

namespace {

struct Factories {
    std::mutex mutex;
    std::unordered_map<const Core::Type*, GSObjectTypes::Factory> byType;
};

Factories& TheFactories() {
    return Engine::Wired<Factories>("save");
}

}  // namespace

const Core::Type& GSObjectTypes::Register(const std::type_info& cppType, std::string fullName,
                                          const Core::Type* base, Factory factory) {
    // A class without a factory is passed on with the last argument true and gets no map entry, so
    // Create gives null for it.
    const Core::Type& type =
        Core::TypeRegistry::RegisterClass(std::type_index(cppType), std::move(fullName), base, !factory);
    Factories& factories = TheFactories();
    std::lock_guard lock(factories.mutex);
    // emplace keeps the first factory if the same type is registered again.
    if (factory)
        factories.byType.emplace(&type, std::move(factory));
    return type;
}

bool GSObjectTypes::IsRecordType(const Core::Type& type) {
    return GSObject::StaticType().IsAssignableFrom(type);
}

std::shared_ptr<GSObject> GSObjectTypes::Create(const Core::Type& type) {
    Factory factory;
    {
        Factories& factories = TheFactories();
        std::lock_guard lock(factories.mutex);
        const auto found = factories.byType.find(&type);
        if (found == factories.byType.end())
            return nullptr;
        // Copied so that it runs after the lock is released: a record's constructor may itself
        // reach Register or Create, which take this same non-recursive mutex.
        factory = found->second;
    }
    return factory();
}

}  // namespace Moorfield::GenericStore
