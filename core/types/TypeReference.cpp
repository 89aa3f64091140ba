/*
 * Resolves stored class names to registered types and answers subclass and field queries. The
 * public subclass queries differ in where their candidates come from (one module, a list of
 * modules or the whole registry) and then share one filter; the forms taking a name resolve it
 * through RequireType first. Field lookups walk a separate registry, from a type up through its
 * bases, by way of BasesNearestFirst.
 */
#include "core/types/TypeReference.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "core/Debug.h"

namespace Moorfield::Core {

const Type* TypeReference::type() const {
    if (_typeCache == nullptr)
        _typeCache = TypeRegistry::GetType(_typeName);
    return _typeCache;
}

// Sets the cache and the name together, so the next type() returns this pointer without a lookup.
// Changing one without the other would let typeName() and type() disagree.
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
    // Compares addresses, not names; null matches only when the list itself holds a null.
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<const Type*> ReflectionUtils::GetSubclassesFromTypes(const std::vector<const Type*>& types,
                                                                 const Type& baseClass) {
    std::vector<const Type*> found;
    if (!baseClass.IsClass()) {
        Debug::LogError("[ReflectionUtils] Cannot check for subclasses of a non-class type");
        return found;
    }
    // Null entries are skipped because callers may pass a list of their own.
    for (const Type* type : types)
        if (type != nullptr && type->IsSubclassOf(baseClass))
            found.push_back(type);
    return found;
}

std::vector<const Type*> ReflectionUtils::ModuleTypes(const CodeModule& module) {
    std::vector<const Type*> types;
    for (const Type* type : TypeRegistry::AllTypes())
        if (type->Module().name == module.name)
            types.push_back(type);
    return types;
}

std::vector<const Type*> ReflectionUtils::ModulesTypes(const std::vector<const CodeModule*>& modules) {
    std::vector<const Type*> types;
    // Null modules are skipped. A module listed twice contributes its types twice, as duplicates
    // are not removed.
    for (const CodeModule* module : modules)
        if (module != nullptr)
            for (const Type* type : ModuleTypes(*module))
                types.push_back(type);
    return types;
}

std::vector<const Type*> ReflectionUtils::SubclassesIn(const Type& baseClass,
                                                       const std::vector<const Type*>& types) {
    std::vector<const Type*> found;
    // Entries are dereferenced without a null check, so the list must hold none; the templates in
    // the header pass lists drawn from the type registry.
    for (const Type* type : types)
        if (type->IsSubclassOf(baseClass))
            found.push_back(type);
    return found;
}

std::vector<const Type*> ReflectionUtils::GetSubClasses(const Type& baseClass) {
    return GetSubclassesFromTypes(ModuleTypes(baseClass.Module()), baseClass);
}

std::vector<const Type*> ReflectionUtils::GetSubClassesFromAssemblies(
    const Type& baseClass, const std::vector<const CodeModule*>& modules) {
    return GetSubclassesFromTypes(ModulesTypes(modules), baseClass);
}

std::vector<const Type*> ReflectionUtils::GetSubClassesFromAllAssemblies(const Type& baseClass) {
    return GetSubclassesFromTypes(TypeRegistry::AllTypes(), baseClass);
}

namespace {

// Gives a reference, so the overloads taking a name can hand the result straight to those taking a
// Type; the throw happens before any candidates are collected.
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

std::vector<const Type*> ReflectionUtils::GetSubClassesFromAssemblies(
    std::string_view className, const std::vector<const CodeModule*>& modules) {
    return GetSubClassesFromAssemblies(RequireType(className), modules);
}

std::vector<const Type*> ReflectionUtils::GetSubClassesFromAllAssemblies(std::string_view className) {
    return GetSubClassesFromAllAssemblies(RequireType(className));
}

namespace {

// A registered type and its bases, nearest first (bounded, as a base may be
// registered again under a name that closes a loop).
std::vector<const Engine::TypeInfo*> BasesNearestFirst(const Engine::TypeInfo* type) {
    std::vector<const Engine::TypeInfo*> chain;
    // If A names B as its base and B names A, the chain goes A, B, A, B and stops at 64 entries
    // instead of running forever.
    while (type != nullptr && chain.size() < 64) {
        chain.push_back(type);
        type = type->baseName.empty() ? nullptr : Engine::Fields::Find(type->baseName);
    }
    return chain;
}

}  // namespace

std::vector<const Engine::FieldDescription*> ReflectionUtils::GetFieldsRecursive(
    const Engine::TypeInfo* type) {
    std::vector<const Engine::FieldDescription*> fields;
    // A field name declared on both a type and its base appears twice, the type's own first. The
    // pointers refer into the registered descriptions, so they hold only while those field lists
    // stay unchanged.
    for (const Engine::TypeInfo* t : BasesNearestFirst(type))
        for (const Engine::FieldDescription& field : t->fields)
            fields.push_back(&field);
    return fields;
}

const Engine::FieldDescription* ReflectionUtils::GetFieldInfo(const Engine::Record& object,
                                                              std::string_view fieldName) {
    return ReflectionExtensions::GetFieldIncludingBaseTypes(
        Engine::Fields::Find(std::type_index(typeid(object))), fieldName);
}

const Engine::FieldDescription* ReflectionExtensions::GetFieldIncludingBaseTypes(const Engine::TypeInfo* type,
                                                                                 std::string_view fieldName) {
    // Nearest first means that a field hides one of the same name further up: if a type and its
    // base both have "id", the type's is returned. A null type gives an empty chain and falls
    // through to null.
    for (const Engine::TypeInfo* t : BasesNearestFirst(type))
        for (const Engine::FieldDescription& field : t->fields)
            if (field.name == fieldName)
                return &field;
    return nullptr;
}

}  // namespace Moorfield::Core
