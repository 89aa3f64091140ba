#include "core/types/TypeReference.h"

#include <algorithm>

#include "core/Debug.h"

namespace Moorfield::Core {

const Type* TypeReference::type() const {
    if (_typeCache == nullptr)
        _typeCache = TypeRegistry::GetType(_typeName);
    return _typeCache;
}

void TypeReference::SetType(const Type* type) {
    _typeCache = type;
    _typeName = type ? type->AssemblyQualifiedName() : std::string();
}

TypeReferenceFilterAttribute::TypeReferenceFilterAttribute(const Type& baseType, bool includeAbstract) {
    for (const Type* type : TypeRegistry::AllTypes())
        if (baseType.IsAssignableFrom(*type) && (includeAbstract || !type->IsAbstract()))
            types.push_back(type);
}

bool TypeReferenceFilterAttribute::IsMatch(const Type* type) const {
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<const Type*> ReflectionUtils::GetSubclassesFromTypes(const std::vector<const Type*>& types,
                                                                 const Type& baseClass) {
    std::vector<const Type*> found;
    if (!baseClass.IsClass()) {
        Debug::LogError("[ReflectionUtils] Cannot check for subclasses of a non-class type");
        return found;
    }
    for (const Type* type : types)
        if (type != nullptr && type->IsSubclassOf(baseClass))
            found.push_back(type);
    return found;
}

std::vector<const Type*> ReflectionUtils::GetSubClasses(const Type& baseClass) {
    return GetSubclassesFromTypes(TypeRegistry::AllTypes(), baseClass);
}

std::vector<const Type*> ReflectionUtils::GetSubClassesFromAllAssemblies(const Type& baseClass) {
    return GetSubclassesFromTypes(TypeRegistry::AllTypes(), baseClass);
}

namespace {

const Type& RequireType(std::string_view className) {
    const Type* type = TypeRegistry::GetType(className);
    if (type == nullptr)
        throw TypeLoadException("Could not load type '" + std::string(className) + "'.");
    return *type;
}

}  // namespace

std::vector<const Type*> ReflectionUtils::GetSubClasses(std::string_view className) {
    return GetSubClasses(RequireType(className));
}

std::vector<const Type*> ReflectionUtils::GetSubClassesFromAllAssemblies(std::string_view className) {
    return GetSubClassesFromAllAssemblies(RequireType(className));
}

}  // namespace Moorfield::Core
