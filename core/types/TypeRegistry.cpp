/*
 * Keeps one heap-allocated entry per registered C++ type and finds it again by type_index or by
 * the name stored in text. Each registration builds a Type and hands it to Insert, which checks
 * for duplicates and files it under the registry's mutex. Lookups take the same mutex and return
 * raw pointers into entries that the registry owns. Type's own queries take no lock, because they
 * only read the entry and its chain of bases.
 */
#include "core/types/TypeRegistry.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include "engine/Wiring.h"

namespace Moorfield::Core {

namespace {

// The vector owns the entries, and the two maps are indexes of raw pointers into it. An entry must
// be in all three, so additions go through Insert.
struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<Type>> types;  // registration order
    std::unordered_map<std::type_index, const Type*> byCppType;
    std::unordered_map<std::string, const Type*> byFullName;
};

Registry& TheRegistry() {
    return Engine::Wired<Registry>("core");
}

// Strips spaces only; tabs and line breaks stay part of the name. The result is a view into the
// caller's text, so that text must outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Splits "FullName, Module, Version=..." into the full name and the module name.
// Generic names hold commas inside their brackets, so only a comma outside
// brackets ends the full name.
std::pair<std::string_view, std::string_view> SplitQualifiedName(std::string_view name) {
    // Counts the brackets still open. In "A.Box[[A.B, M]], Moorfield, Version=1" the first comma
    // is met at depth 2 and skipped; the next is at depth 0 and ends the full name.
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '[')
            ++depth;
        else if (name[i] == ']')
            --depth;
        else if (name[i] == ',' && depth == 0) {
            std::string_view rest = name.substr(i + 1);
            const size_t comma = rest.find(',');
            // With no second comma the search gives npos, and substr then takes the whole
            // remainder as the module name.
            return {Trim(name.substr(0, i)), Trim(rest.substr(0, comma))};
        }
    }
    return {Trim(name), {}};
}

}  // namespace

std::string CodeModule::Qualification() const {
    return name + ", Version=" + version + ", Culture=neutral, PublicKeyToken=" + publicKeyToken;
}

const CodeModule& CodeModule::Game() {
    // A function-local static is built on first call, so registrations that run during static
    // initialisation of other source files still get a finished module. Entries keep its address.
    static const CodeModule module{"Moorfield", "0.0.0.0", "null"};
    return module;
}

const CodeModule& CodeModule::BaseLibrary() {
    static const CodeModule module{"mscorlib", "4.0.0.0", "b77a5c561934e089"};
    return module;
}

std::string Type::Name() const {
    // The search runs backwards from the first "[", so dots inside generic arguments are not taken
    // for separators: "A.B+Box[[C.D, M]]" gives "Box[[C.D, M]]". Without a bracket, find returns
    // npos and the whole name is searched.
    const size_t cut = fullName_.find_last_of(".+", fullName_.find('['));
    return cut == std::string::npos ? fullName_ : fullName_.substr(cut + 1);
}

std::string Type::AssemblyQualifiedName() const {
    return fullName_ + ", " + module_->Qualification();
}

bool Type::IsSubclassOf(const Type& other) const {
    // Comparing addresses is enough because Insert keeps a single entry for each C++ type.
    // Starting at base_ is what leaves the type itself out.
    for (const Type* t = base_; t != nullptr; t = t->base_)
        if (t == &other)
            return true;
    return false;
}

bool Type::IsAssignableFrom(const Type& other) const {
    return &other == this || other.IsSubclassOf(*this);
}

std::optional<std::string> Type::EnumName(int64_t value) const {
    for (const auto& [name, number] : members_)
        if (number == value)
            return name;
    return std::nullopt;
}

std::optional<int64_t> Type::EnumValue(std::string_view name) const {
    for (const auto& [member, number] : members_)
        if (member == name)
            return number;
    return std::nullopt;
}

const Type& TypeRegistry::Insert(std::unique_ptr<Type> type) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // The C++ type is checked before the name, so repeating a registration returns the existing
    // entry instead of throwing over its own name. The newly built Type is then discarded, even if
    // its name or base differs.
    if (const auto found = registry.byCppType.find(type->cppType_); found != registry.byCppType.end())
        return *found->second;
    if (registry.byFullName.count(type->fullName_))
        throw std::logic_error("Two types registered under the name " + type->fullName_);
    // The address is taken before the move below empties the pointer. It stays valid when the
    // vector grows, since only the owning pointers are relocated, not the Type objects.
    const Type* entry = type.get();
    registry.byCppType.emplace(type->cppType_, entry);
    registry.byFullName.emplace(type->fullName_, entry);
    registry.types.push_back(std::move(type));
    return *entry;
}

const Type& TypeRegistry::RegisterClass(std::type_index cppType, std::string fullName, const Type* base,
                                        bool isAbstract) {
    // Type's constructor is private and open to TypeRegistry as a friend, which std::make_unique
    // is not, hence the plain new.
    std::unique_ptr<Type> type(new Type());
    type->fullName_ = std::move(fullName);
    type->module_ = &CodeModule::Game();
    type->base_ = base;
    type->kind_ = isAbstract ? Type::Kind::AbstractClass : Type::Kind::Class;
    type->cppType_ = cppType;
    return Insert(std::move(type));
}

void TypeRegistry::RegisterStoredName(std::type_index cppType, const std::string& storedName) {
    // The name check matters because Insert throws when another C++ type holds the name. Each of
    // these calls locks the non-recursive mutex itself, so none may be made with it held.
    if (Find(cppType) == nullptr && GetType(storedName) == nullptr)
        RegisterClass(cppType, storedName, nullptr, false);
}

const Type& TypeRegistry::RegisterEnum(std::type_index cppType, std::string fullName,
                                       std::vector<Type::EnumMember> members) {
    std::unique_ptr<Type> type(new Type());
    type->fullName_ = std::move(fullName);
    type->module_ = &CodeModule::Game();
    // base_ stays null, so an enumeration is never a subclass of anything.
    type->kind_ = Type::Kind::Enumeration;
    type->members_ = std::move(members);
    type->cppType_ = cppType;
    return Insert(std::move(type));
}

const Type* TypeRegistry::Find(std::type_index cppType) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.byCppType.find(cppType);
    return found == registry.byCppType.end() ? nullptr : found->second;
}

const Type* TypeRegistry::GetType(std::string_view name) {
    const auto [fullName, moduleName] = SplitQualifiedName(name);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // The map is keyed by std::string, so the view is copied into one for the lookup. The match is
    // exact, including case.
    const auto found = registry.byFullName.find(std::string(fullName));
    if (found == registry.byFullName.end())
        return nullptr;
    // A bare name leaves the module part empty and matches on the full name alone; a module that
    // is given must match the entry's.
    if (!moduleName.empty() && moduleName != found->second->Module().name)
        return nullptr;
    return found->second;
}

std::vector<const Type*> TypeRegistry::AllTypes() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Returns a snapshot, so callers can walk it without holding the lock; later registrations do
    // not appear in it.
    std::vector<const Type*> all;
    all.reserve(registry.types.size());
    for (const auto& type : registry.types)
        all.push_back(type.get());
    return all;
}

}  // namespace Moorfield::Core
