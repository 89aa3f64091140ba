/*
 * Tests the type registry and what is built on it: references stored by name, subclass searches,
 * the type filter and field lookup. A set of dialog types is registered once per process and then
 * found by name, by C++ type or through its base. The registry is shared by all tests and nothing
 * is removed from it, so a test must allow for types another test has added. The last tests cover
 * field lookup through registered records, and dictionaries stored as two lists.
 */
#include <gtest/gtest.h>

#include "core/collections/Pair.h"
#include "core/files/SerializedDictionaryExtensions.h"
#include "core/types/TypeReference.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"

namespace type_reference_test {

using namespace Moorfield::Core;

namespace {

// These structs do not inherit from each other in C++. Their hierarchy exists only through the
// base pointer passed at registration.
struct DialogBase {};
struct EventDialog {};
struct FinaleDialog {};
// Kept out of SetUp on purpose: one test needs this name to be unknown at first.
struct LateDialog {};
enum class Direction { Up, Down };

const Type& Base() {
    // The function-local static registers the type on first use only, and later calls return the
    // same object. Tests can therefore compare addresses.
    static const Type& type =
        TypeRegistry::RegisterClass(typeid(DialogBase), "Tests.Dialogs.DialogBase", nullptr, true);
    return type;
}
const Type& Event() {
    // Calling Base() in the argument list registers the base first, whichever function a test
    // calls first.
    static const Type& type =
        TypeRegistry::RegisterClass(typeid(EventDialog), "Tests.Dialogs.EventDialog", &Base(), false);
    return type;
}
const Type& Finale() {
    // The part after the plus sign marks a nested type, and Name() returns only that part.
    static const Type& type = TypeRegistry::RegisterClass(
        typeid(FinaleDialog), "Tests.Dialogs.EventDialog+Finale", &Event(), false);
    return type;
}
const Type& DirectionType() {
    static const Type& type =
        TypeRegistry::RegisterEnum(typeid(Direction), "Tests.Direction", {{"Up", 0}, {"Down", 1}});
    return type;
}

class TypeReferenceTest : public ::testing::Test {
protected:
    // Lookups by name find only registered types, so each test has to make sure of the
    // registrations, even when it runs alone.
    void SetUp() override {
        Base();
        Event();
        Finale();
        DirectionType();
    }
};

}  // namespace

TEST_F(TypeReferenceTest, NamesAndLookups) {
    EXPECT_EQ(Finale().Name(), "Finale");
    EXPECT_EQ(Event().AssemblyQualifiedName(),
              "Tests.Dialogs.EventDialog, Moorfield, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // The full name, the name with its module and the bare name lead to the same type. A wrong
    // module gives null instead of falling back to the bare name.
    EXPECT_EQ(TypeRegistry::GetType(Event().AssemblyQualifiedName()), &Event());
    EXPECT_EQ(TypeRegistry::GetType("Tests.Dialogs.EventDialog, Moorfield"), &Event());
    EXPECT_EQ(TypeRegistry::GetType("Tests.Dialogs.EventDialog"), &Event());
    EXPECT_EQ(TypeRegistry::GetType("Tests.Dialogs.EventDialog, OtherModule"), nullptr);
    EXPECT_EQ(TypeRegistry::Find<FinaleDialog>(), &Finale());
    // Holds across two levels, Finale to Event to Base. A type is not a subclass of itself.
    EXPECT_TRUE(Finale().IsSubclassOf(Base()));
    EXPECT_FALSE(Base().IsSubclassOf(Base()));
    // Registering a C++ type a second time returns the first registration and ignores the new name
    // and base.
    EXPECT_EQ(TypeRegistry::RegisterClass(typeid(EventDialog), "Ignored", nullptr, false).FullName(),
              "Tests.Dialogs.EventDialog");
    // A name already taken by another C++ type is an error, since a lookup by name could no longer
    // tell them apart.
    EXPECT_THROW(TypeRegistry::RegisterClass(typeid(int), "Tests.Dialogs.EventDialog", nullptr, false),
                 std::logic_error);
}

TEST_F(TypeReferenceTest, UnknownNameResolvesOnceTheTypeIsKnown) {
    const TypeReference reference(
        "Tests.Dialogs.LateDialog, Moorfield, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // An unknown name gives null without throwing. The failed lookup must not be remembered,
    // because the same const reference has to find the type once it is registered.
    EXPECT_EQ(reference.type(), nullptr);
    const Type& late =
        TypeRegistry::RegisterClass(typeid(LateDialog), "Tests.Dialogs.LateDialog", &Base(), false);
    EXPECT_EQ(reference.type(), &late);
    EXPECT_EQ(static_cast<const Type*>(reference), &late);
}

TEST_F(TypeReferenceTest, WritingTheTypeStoresItsQualifiedName) {
    TypeReference reference;
    reference.SetType(&Finale());
    EXPECT_EQ(reference.type(), &Finale());
    EXPECT_EQ(reference.typeName(), Finale().AssemblyQualifiedName());
    // The stored name alone is enough to find the type again, which is what lets a reference be
    // saved as text.
    EXPECT_EQ(TypeReference(reference.typeName()).type(), &Finale());
}

TEST_F(TypeReferenceTest, SubclassesLeaveTheBaseOutButTheFilterOffersIt) {
    // Neither the base of the search nor a type above it is returned, only what derives from it.
    EXPECT_EQ(ReflectionUtils::GetSubclassesFromTypes({&Base(), &Event(), &Finale()}, Event()),
              std::vector<const Type*>{&Finale()});
    const auto all = ReflectionUtils::GetSubClasses("Tests.Dialogs.DialogBase");
    // Checks membership rather than the whole list, because LateDialog is also in the registry
    // once its own test has run.
    EXPECT_NE(std::find(all.begin(), all.end(), &Finale()), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), &Base()), all.end());
    // An unknown base name throws, so a misspelt name is not mistaken for a base without
    // subclasses.
    EXPECT_THROW(ReflectionUtils::GetSubClassesFromAllAssemblies("No.Such.Type"), TypeLoadException);

    const TypeReferenceFilterAttribute concrete(Event(), false);
    // Unlike the subclass search, the filter accepts its base type itself. Base() is accepted as
    // its own base only when the second argument is true.
    EXPECT_TRUE(concrete.IsMatch(&Event()));
    EXPECT_TRUE(concrete.IsMatch(&Finale()));
    EXPECT_FALSE(concrete.IsMatch(&Base()));
    EXPECT_TRUE(TypeReferenceFilterAttribute(Base(), true).IsMatch(&Base()));
    EXPECT_FALSE(TypeReferenceFilterAttribute(Base(), false).IsMatch(&Base()));
}

TEST_F(TypeReferenceTest, EnumerationsAreNotClasses) {
    Engine::Testing::LogCapture log;
    EXPECT_TRUE(ReflectionUtils::GetSubClasses(DirectionType()).empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "[ReflectionUtils] Cannot check for subclasses of a non-class type"));
    EXPECT_EQ(DirectionType().EnumValue("Down"), 1);
    EXPECT_EQ(DirectionType().EnumName(0), "Up");
    // A number without an enumerator gives an empty optional rather than a made-up name.
    EXPECT_EQ(DirectionType().EnumName(5), std::nullopt);
}

TEST_F(TypeReferenceTest, SubclassesByModuleListAndByCppType) {
    // Read from the registry as it is now, so the comparisons below hold whether or not LateDialog
    // has been registered.
    const auto inGame = ReflectionUtils::GetSubClasses(Base());
    EXPECT_EQ(ReflectionUtils::GetSubClassesFromAssemblies(Base(), {&CodeModule::Game()}), inGame);
    // The results are joined module by module without removing duplicates, so naming a module
    // twice returns its types twice, in the same order.
    auto twice = inGame;
    twice.insert(twice.end(), inGame.begin(), inGame.end());
    EXPECT_EQ(ReflectionUtils::GetSubClassesFromAssemblies("Tests.Dialogs.DialogBase",
                                                           {&CodeModule::Game(), &CodeModule::Game()}),
              twice);
    EXPECT_TRUE(ReflectionUtils::GetSubClassesFromAssemblies(Base(), {&CodeModule::BaseLibrary()}).empty());
    // The base name is resolved even when there is no module to search, so an unknown name still
    // throws.
    EXPECT_THROW(ReflectionUtils::GetSubClassesFromAssemblies("No.Such.Type", {}), TypeLoadException);

    EXPECT_EQ(ReflectionUtils::GetSubClasses<DialogBase>(), inGame);
    EXPECT_EQ(ReflectionUtils::GetSubClassesFromAllAssemblies<EventDialog>(),
              std::vector<const Type*>{&Finale()});
    EXPECT_EQ(ReflectionUtils::GetSubClassesFromAssemblies<EventDialog>({&CodeModule::Game()}),
              std::vector<const Type*>{&Finale()});
    Engine::Testing::LogCapture log;
    EXPECT_TRUE(ReflectionUtils::GetSubClasses<int>().empty()) << "never registered";
    // An enumeration gives an empty list without an error, whereas the form that takes a Type logs
    // one.
    EXPECT_TRUE(ReflectionUtils::GetSubClasses<Direction>().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << "the C++-type forms make no class check";
}

namespace {

class ShopItem : public Engine::Record {
public:
    std::string id;
    int32_t price = 0;
};
// Inherits from ShopItem in C++ as well, unlike the dialog types, because the field pointers refer
// to real members.
class ShopOffer : public ShopItem {
public:
    int32_t offerPrice = 0;  // stored as "price": the offer's own price hides the item's
    std::string label;
};
// Never registered, so a field lookup on it has no type information to search.
class UnregisteredItem : public Engine::Record {};

}  // namespace

TEST(ReflectionFieldsTest, FieldsComeOwnFirstAndTheNearestDeclarationWins) {
    Engine::Fields::Register<ShopItem>(
        "Tests.Reflection.ShopItem",
        {Engine::Fields::Field("id", &ShopItem::id), Engine::Fields::Field("price", &ShopItem::price)});
    // The second template argument names the base whose fields are searched after the type's own.
    Engine::Fields::Register<ShopOffer, ShopItem>("Tests.Reflection.ShopOffer",
                                                  {Engine::Fields::Field("price", &ShopOffer::offerPrice),
                                                   Engine::Fields::Field("label", &ShopOffer::label)});
    const Engine::TypeInfo* offer = Engine::Fields::Find<ShopOffer>();
    const Engine::TypeInfo* item = Engine::Fields::Find<ShopItem>();
    // The pointer is dereferenced below, so the test has to stop here if the lookup failed.
    ASSERT_NE(offer, nullptr);

    std::vector<std::string> names;
    for (const auto* field : ReflectionUtils::GetFieldsRecursive(offer))
        names.push_back(field->name);
    // A hidden field stays in the list: both prices appear, the offer's before the item's.
    EXPECT_EQ(names, (std::vector<std::string>{"price", "label", "id", "price"}));
    EXPECT_TRUE(ReflectionUtils::GetFieldsRecursive(nullptr).empty());

    const ShopOffer object;
    // The first match in that order wins, so "price" is the offer's own field. The address shows
    // which declaration was found, which the name could not.
    EXPECT_EQ(ReflectionUtils::GetFieldInfo(object, "price"), &offer->fields[0]);
    EXPECT_EQ(ReflectionUtils::GetFieldInfo(object, "id"), &item->fields[0]);
    EXPECT_EQ(ReflectionUtils::GetFieldInfo(object, "missing"), nullptr);
    EXPECT_EQ(ReflectionUtils::GetFieldInfo(UnregisteredItem(), "id"), nullptr);
    // Starting from the base finds the base's own price; the search goes upwards only.
    EXPECT_EQ(ReflectionExtensions::GetFieldIncludingBaseTypes(item, "price"), &item->fields[1]);
    EXPECT_EQ(ReflectionExtensions::GetFieldIncludingBaseTypes(nullptr, "price"), nullptr);
}

TEST(SerializedDictionaryExtensions, RoundTripAndErrors) {
    OrderedDictionary<std::string, int32_t> dictionary;
    dictionary.Set("b", 2);
    dictionary.Set("a", 1);
    std::vector<std::string> keys;
    std::vector<int32_t> values;
    SerializedDictionaryExtensions::writeDictionary(dictionary, keys, values);
    // Keys come out in insertion order, not sorted, and each value has the same index as its key.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(values, (std::vector<int32_t>{2, 1}));

    const std::vector<std::string> twice{"x", "y", "x"};
    // The third key repeats the first. A repeated key is an error, not an overwrite.
    EXPECT_THROW(SerializedDictionaryExtensions::readDictionary(dictionary, &twice, {1, 2, 3}),
                 ArgumentException);
    EXPECT_EQ(dictionary.Count(), 2u);
    // Two keys but only one value: lists of unequal length are refused.
    EXPECT_THROW(SerializedDictionaryExtensions::readDictionary(dictionary, &keys, {1}),
                 ArgumentOutOfRangeException);
    // A null key list empties the dictionary, even though values are passed.
    SerializedDictionaryExtensions::readDictionary(dictionary, nullptr, values);
    EXPECT_EQ(dictionary.Count(), 0u);

    Pair<std::string, int32_t> pair("left", 1);
    pair.Right = 2;
    EXPECT_EQ(pair.Left, "left");
    EXPECT_EQ(pair.Right, 2);
}

}  // namespace type_reference_test
