#pragma once
// A class named by design data rather than an object: which dialog classes count
// as event dialogs, which reward display goes with a reward class. The stored
// form is the class's qualified name; the type is looked up in the type
// registry on first use. Around it: the editor hints that narrow the classes
// offered for such a field, and the subclass queries over the registry.
//
// Threading: main thread (a reference caches its lookup without a lock).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/TypeRegistry.h"

namespace Moorfield::Core {

class TypeReference {
public:
    TypeReference() = default;
    explicit TypeReference(std::string typeName) : _typeName(std::move(typeName)) {}
    explicit TypeReference(const Type* type) { SetType(type); }

    // The referenced type, or null while no registered type has the stored name;
    // a failed lookup is tried again at the next read.
    const Type* type() const;
    void SetType(const Type* type);
    explicit operator const Type*() const { return type(); }

    const std::string& typeName() const { return _typeName; }

private:
    std::string _typeName;
    mutable const Type* _typeCache = nullptr;
};

// Editor hint on a TypeReference field: the classes the field may name.
class TypeReferenceFilterAttribute {
public:
    // Every registered type that `baseType` is assignable from (itself included),
    // in registration order; abstract ones only when asked.
    TypeReferenceFilterAttribute(const Type& baseType, bool includeAbstract);
    explicit TypeReferenceFilterAttribute(std::vector<const Type*> types) : types(std::move(types)) {}

    bool IsMatch(const Type* type) const;

    std::vector<const Type*> types;
};

// Editor hint: the public field that holds the unique identifier of the objects
// of the marked field's type.
class UniqueIdentifierForTypeAttribute {
public:
    explicit UniqueIdentifierForTypeAttribute(std::string fieldName) : fieldName(std::move(fieldName)) {}
    std::string fieldName;
};

// Identity references between assets: editor data that nothing reads at run time.
class CoreGuidReferenceableAttribute {
public:
    explicit CoreGuidReferenceableAttribute(const Type* referenceType) : referenceType(referenceType) {}
    const Type* referenceType;
};

class CoreGuidReferenceAttribute {
public:
    std::vector<const Type*> types;
    std::vector<const Type*> excludes;
};

class ICoreGuidReferenceableAsset {
public:
    virtual ~ICoreGuidReferenceableAsset() = default;
    virtual std::string id() const = 0;
    virtual const Type* dataType() const = 0;
    virtual void ResetId() = 0;
};

// Subclass queries over the registry. The game has one code module, so the
// module-list forms are the all-modules form.
class ReflectionUtils {
public:
    // The types of `types`, in order, that derive from `baseClass` (itself left
    // out). A base that is not a class logs an error and gives nothing.
    static std::vector<const Type*> GetSubclassesFromTypes(const std::vector<const Type*>& types,
                                                           const Type& baseClass);
    static std::vector<const Type*> GetSubClasses(const Type& baseClass);
    static std::vector<const Type*> GetSubClassesFromAllAssemblies(const Type& baseClass);
    // By name: an unknown name throws TypeLoadException.
    static std::vector<const Type*> GetSubClasses(std::string_view className);
    static std::vector<const Type*> GetSubClassesFromAllAssemblies(std::string_view className);
};

class TypeLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Moorfield::Core
