/*
 * Follows an interface-typed reference through being written, read, copied and destroyed. The
 * fixture registers the test types by name and loads an empty scene, then each test takes one of
 * two routes into the same kind of field. On the scene route a document names a target node by its
 * id, and the field ends up with a component on that node. On the asset route a packed bundle
 * names a target by path, and the field ends up with another asset of that bundle. Failed lookups
 * are checked through the captured warnings as well as the empty reference.
 */
#include "core/files/SerializedInterface.h"

#include <gtest/gtest.h>

#include "engine/BundlePacker.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace serialized_interface_test {

namespace {

using Engine::Json;
using Engine::Node;
using Moorfield::Core::SerializedInterface;

// Has no engine base itself, so whether a reference to an implementer can be stored depends on the
// implementing class: a component or an asset can be named in JSON, a plain object cannot.
class IFallback {
public:
    virtual ~IFallback() = default;
    virtual int Price() const = 0;
};

// Not an engine object, so a reference to it works in memory but is written as a null target.
class PlainFallback : public IFallback {
public:
    int Price() const override { return 5; }
};

// A product record as design data holds one: its fallback through the interface.
class Product : public Engine::Record {
public:
    SerializedInterface<IFallback> fallback;
};

// Scene side: a component that is a fallback, one that is not, and a holder.
class OfferComponent : public Engine::SerializableComponent, public IFallback {
public:
    int price = 0;
    int Price() const override { return price; }
};
// Leaves out the interface on purpose. In the scene document it stands before the OfferComponent
// on one node, where the lookup must pass over it, and alone on another, where the lookup must
// come up empty.
class Decoration : public Engine::SerializableComponent {};
class Shelf : public Engine::SerializableComponent {
public:
    SerializedInterface<IFallback> fallback;
};

// Asset side: a data asset that is a fallback (and holds one), and one that is not.
class OfferAsset : public Engine::Asset, public IFallback {
public:
    int price = 0;
    SerializedInterface<IFallback> fallback;
    std::vector<SerializedInterface<IFallback>> alternatives;
    int Price() const override { return price; }
};
class Banner : public Engine::Asset {};

// Registers the names that the tests use as "$type", as bundle entry types and in FromJson; a new
// test type needs an entry here before JSON can name it. It runs from the fixture's constructor,
// so it is repeated for each test of the fixture.
void RegisterTypes() {
    Engine::RegisterBuiltInAssetTypes();
    using Engine::Fields;
    Fields::Register<Product>("Testing.Product", {Fields::Field("fallback", &Product::fallback)});
    Fields::Register<OfferComponent, Engine::SerializableComponent>(
        "Testing.OfferComponent", {Fields::Field("price", &OfferComponent::price)});
    Fields::Register<Decoration, Engine::SerializableComponent>("Testing.Decoration", {});
    Fields::Register<Shelf, Engine::SerializableComponent>("Testing.Shelf",
                                                           {Fields::Field("fallback", &Shelf::fallback)});
    Fields::Register<OfferAsset, Engine::Asset>(
        "Testing.OfferAsset",
        {Fields::Field("price", &OfferAsset::price), Fields::Field("fallback", &OfferAsset::fallback),
         Fields::Field("alternatives", &OfferAsset::alternatives)});
    Fields::Register<Banner, Engine::Asset>("Testing.Banner", {});
}

// Builds the stored form of an asset reference. With an empty bundleToCheck the tests find the
// asset in the bundle being read; naming that same bundle works too, while another bundle's name
// leaves the reference empty.
Json AssetTarget(const std::string& path, const std::string& bundle = "") {
    return Json{{"_target", Json{{"_guid", ""}, {"_path", path}, {"bundleToCheck", bundle}}}};
}

// The three member names must match the field names registered for OfferAsset, since the result is
// used as the text of such an asset.
Json Offer(int price, Json fallback, Json alternatives = Json::array()) {
    return Json{
        {"price", price}, {"fallback", std::move(fallback)}, {"alternatives", std::move(alternatives)}};
}

// Both members are built before the constructor's body runs, so the log capture already exists
// while the types are registered and the scene is loaded.
class SerializedInterfaceJsonTest : public ::testing::Test {
protected:
    SerializedInterfaceJsonTest() {
        RegisterTypes();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
};

TEST_F(SerializedInterfaceJsonTest, APlainObjectIsThereUntilWrittenAndAnEmptyReferenceWritesNull) {
    // The wrapping object stays even when there is nothing to store; just the value of its member
    // is null.
    const Json empty = Json{{"_target", nullptr}};

    PlainFallback plain;
    Product product;
    // The field is given a bare address, and plain is declared before product so that it outlives
    // the reference to it.
    product.fallback = SerializedInterface<IFallback>(&plain);
    const Json written = Engine::Fields::ToJson(product);
    EXPECT_EQ(written["fallback"], empty) << "not an engine object: nothing to store";
    EXPECT_EQ(product.fallback.AsInteface(), &plain) << "writing leaves the record as it was";
    auto readBack = Engine::Fields::FromJson("Testing.Product", written);
    // FromJson hands back the record through a base type; the cast holds because "Testing.Product"
    // was registered for Product.
    EXPECT_EQ(static_cast<Product&>(*readBack).fallback.AsInteface(), nullptr);

    Product none;
    none.fallback = SerializedInterface<IFallback>(nullptr);
    EXPECT_EQ(Engine::Fields::ToJson(none)["fallback"], empty);

    // An overwrite without "_target" keeps the reference; an explicit null clears it.
    EXPECT_EQ(Engine::Fields::Overwrite(product, Json{{"fallback", Json::object()}}), 1);
    EXPECT_EQ(product.fallback.AsInteface(), &plain);
    // Both overwrites return 1 although the first left the pointer alone, so the result says that
    // the field was accepted, not that its value changed.
    EXPECT_EQ(Engine::Fields::Overwrite(product, Json{{"fallback", empty}}), 1);
    EXPECT_EQ(product.fallback.AsInteface(), nullptr);
}

TEST_F(SerializedInterfaceJsonTest, ValuesThatAreNoTargetAreRefusedAndKeepTheField) {
    PlainFallback plain;
    Product product;
    product.fallback = SerializedInterface<IFallback>(&plain);
    // Each text breaks the form in one way: a bare string instead of the wrapping object, a number
    // as the target, a node id that is a number, a bundle name that is a number, and a member the
    // form does not know.
    for (const char* text : {R"("Data/Offer.asset")", R"({"_target": 3})", R"({"_target": {"$node": 4}})",
                             R"({"_target": {"_path": "a", "bundleToCheck": 2}})",
                             R"({"_target": {"_path": "a", "extra": "b"}})"}) {
        // A refused value gives 0 and no exception. The same product serves all the texts, so a
        // single one that cleared the field would also show up in the rounds after it.
        EXPECT_EQ(Engine::Fields::Overwrite(product, Json{{"fallback", Engine::ParseJson(text)}}), 0) << text;
        EXPECT_EQ(product.fallback.AsInteface(), &plain) << text;
    }
}

TEST_F(SerializedInterfaceJsonTest, ADocumentKeepsItsComponentTargetThroughWritingAndCopying) {
    // The shelf on the root names "offer" before the child with that id appears in the text, so
    // the link can be made no earlier than when the children exist.
    const Json document = Engine::ParseJson(R"({
        "name": "Shop",
        "components": [{"$type": "Testing.Shelf", "fields": {"fallback": {"_target": {"$node": "offer"}}}}],
        "children": [
            {"name": "Offer", "id": "offer",
             "components": [{"$type": "Testing.Decoration"},
                            {"$type": "Testing.OfferComponent", "fields": {"price": 40}}]},
            {"name": "Sign", "id": "sign", "components": [{"$type": "Testing.Decoration"}]}
        ]})");
    Node* shop = Engine::Documents::Instantiate(document, nullptr);
    ASSERT_NE(shop, nullptr);
    Node* offer = shop->GetChild(0);
    auto* shelf = shop->GetComponent<Shelf>();
    ASSERT_NE(shelf->fallback.AsInteface(), nullptr) << "the node's first component that is a fallback";
    // IFallback is the second base of OfferComponent, so the two pointers may hold different
    // addresses for one object. The comparison converts the component pointer to the interface
    // first; comparing raw addresses would not do.
    EXPECT_EQ(shelf->fallback.AsInteface(), offer->GetComponent<OfferComponent>());
    EXPECT_EQ(shelf->fallback.AsInteface()->Price(), 40);

    const Json written = Engine::Documents::ToDocument(*shop);
    // Compared with the id written for the child, not with the literal "offer", so the test asks
    // for a link that is consistent within the new document and not for a particular id.
    EXPECT_EQ(written["components"][0]["fields"]["fallback"]["_target"]["$node"],
              written["children"][0]["id"]);

    Node* copy = Engine::Documents::Clone(*shop, nullptr);
    ASSERT_NE(copy, nullptr);
    // The copy's shelf must point into the copy. A clone that merely copied the pointer would
    // still refer to the first tree's offer and fail here.
    EXPECT_EQ(copy->GetComponent<Shelf>()->fallback.AsInteface(),
              copy->GetChild(0)->GetComponent<OfferComponent>());

    // A node with no fallback on it is stored, and reads back as no fallback.
    Json pointsAtSign = document;
    pointsAtSign["components"][0]["fields"]["fallback"]["_target"]["$node"] = "sign";
    Node* other = Engine::Documents::Instantiate(pointsAtSign, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetComponent<Shelf>()->fallback.AsInteface(), nullptr);

    // A target that is destroyed is no longer handed out.
    Node::Destroy(offer);
    // Runs a frame between the destruction and the check, so the test promises an empty reference
    // after that frame and says nothing about the moment right after Destroy.
    driver.Step();
    EXPECT_EQ(shelf->fallback.AsInteface(), nullptr);
}

TEST_F(SerializedInterfaceJsonTest, ABundleAssetFindsTheDataAssetItNamesAndWritesItBack) {
    // Gold and Silver name each other, one with an empty bundle name and one with "store". Odd
    // gathers the cases that yield no fallback: an asset of the wrong type, a path that is not
    // packed, and a path that is packed but asked of another bundle.
    const std::string bytes = Engine::BundlePacker::PackBundle(
        "store",
        {{"Data/Gold.asset", "Testing.OfferAsset", Offer(90, AssetTarget("Data/Silver.asset")).dump()},
         {"Data/Silver.asset", "Testing.OfferAsset",
          Offer(50, AssetTarget("Data/Gold.asset", "store")).dump()},
         {"Data/Banner.asset", "Testing.Banner", "{}"},
         {"Data/Odd.asset", "Testing.OfferAsset",
          Offer(1, AssetTarget("Data/Banner.asset"),
                Json::array({AssetTarget("Data/Missing.asset"), AssetTarget("Data/Gold.asset", "elsewhere")}))
              .dump()}});
    auto bundle = Engine::AssetBundle::LoadFromMemory(bytes);
    ASSERT_NE(bundle, nullptr);

    auto gold = bundle->LoadAsset<OfferAsset>("Data/Gold.asset");
    ASSERT_NE(gold, nullptr);
    auto silver = bundle->LoadAsset<OfferAsset>("Data/Silver.asset");
    // Both assets are loaded before either reference is looked at. Equality with silver.get()
    // shows that the reference and a direct load give the same object, not two copies read from
    // the same entry.
    ASSERT_EQ(gold->fallback.AsInteface(), silver.get());
    EXPECT_EQ(silver->fallback.AsInteface(), gold.get()) << "two assets may name each other";

    auto odd = bundle->LoadAsset<OfferAsset>("Data/Odd.asset");
    ASSERT_NE(odd, nullptr);
    // target() tells whether an asset is held at all, while AsInteface() also needs that asset to
    // implement the interface. The banner passes the first and fails the second.
    EXPECT_TRUE(odd->fallback.target()) << "the banner is stored";
    EXPECT_EQ(odd->fallback.AsInteface(), nullptr) << "but it is no fallback";
    // A target that cannot be found leaves an empty element in its place, so the list keeps its
    // length and the later elements keep their indexes.
    ASSERT_EQ(odd->alternatives.size(), 2u);
    EXPECT_EQ(odd->alternatives[0].AsInteface(), nullptr) << "not in the bundle";
    EXPECT_EQ(odd->alternatives[1].AsInteface(), nullptr) << "in another bundle";
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "Data/Missing.asset"));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "of the bundle elsewhere"));

    // Written back in the form it was read from, and read again from a new bundle.
    const Json written = Engine::Fields::ToJson(*gold);
    // The bundle name is still empty here: writing does not fill in "store", although that is
    // where Silver was found.
    EXPECT_EQ(written["fallback"], AssetTarget("Data/Silver.asset"));
    // Silver costs 55 in this bundle and 50 in the first, which has the same name and is still
    // loaded. Reading 55 below therefore shows that the reference was resolved in the new bundle.
    auto again = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle(
        "store",
        {{"Data/Gold.asset", "Testing.OfferAsset", written.dump()},
         {"Data/Silver.asset", "Testing.OfferAsset", Offer(55, Json{{"_target", nullptr}}).dump()}}));
    ASSERT_NE(again, nullptr);
    // The bare file name, without folder and extension, finds the entry "Data/Gold.asset".
    auto goldAgain = again->LoadAsset<OfferAsset>("Gold");
    ASSERT_NE(goldAgain, nullptr);
    ASSERT_NE(goldAgain->fallback.AsInteface(), nullptr);
    EXPECT_EQ(goldAgain->fallback.AsInteface()->Price(), 55);

    // The reference does not keep its asset: once the bundle lets it go it is empty.
    again->Unload(true);
    // The test still holds Gold itself, so its field can be read after the unload; nothing here
    // holds Silver, which is why the reference to it has become empty.
    EXPECT_FALSE(goldAgain->fallback.target());
    EXPECT_EQ(goldAgain->fallback.AsInteface(), nullptr);
}

TEST_F(SerializedInterfaceJsonTest, AListThatFailsDropsTheAssetFillsItsElementsQueued) {
    // The first alternative is a well-formed asset reference and the second is not, so the list is
    // refused after an element that names an asset. A fill still waiting for that element would
    // have no list left to write into.
    const std::string bytes = Engine::BundlePacker::PackBundle(
        "store", {{"Data/Gold.asset", "Testing.OfferAsset",
                   Offer(90, Json{{"_target", nullptr}},
                         Json::array({AssetTarget("Data/Silver.asset"), Json{{"_target", 7}}}))
                       .dump()},
                  {"Data/Silver.asset", "Testing.OfferAsset", Offer(50, Json{{"_target", nullptr}}).dump()}});
    auto bundle = Engine::AssetBundle::LoadFromMemory(bytes);
    ASSERT_NE(bundle, nullptr);
    auto gold = bundle->LoadAsset<OfferAsset>("Data/Gold.asset");
    // The refusal stays within the one field: the asset around it still loads.
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->alternatives.empty()) << "the refused list keeps its default";
}

// A record whose text the direct read hands back to the document read (here
// for a member named twice) is read once: the asset it names is looked for
// once and the last value of the repeated member is the one kept.
TEST_F(SerializedInterfaceJsonTest, ARecordReadTheDocumentWayAfterAllNamesItsAssetsOnce) {
    // Put together as text because a Json object keeps one value per name, so Offer could not
    // produce "price" twice.
    const std::string text = R"({"price":90,"fallback":)" + AssetTarget("Data/Missing.asset").dump() +
                             R"(,"alternatives":[],"price":91})";
    auto bundle = Engine::AssetBundle::LoadFromMemory(
        Engine::BundlePacker::PackBundle("store", {{"Data/Gold.asset", "Testing.OfferAsset", text}}));
    ASSERT_NE(bundle, nullptr);
    auto gold = bundle->LoadAsset<OfferAsset>("Data/Gold.asset");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->price, 91);
    // Counts the matching warnings because Contains would be satisfied by one or more; a record
    // read twice would give 2 here.
    size_t named = 0;
    for (const auto& entry : logs.entries(Engine::LogType::Warning))
        named += entry.message.find("Data/Missing.asset") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1u);
}

// FromJson has no bundle to search, so the asset reference ends in a warning and an empty field.
// The record itself is still created, unlike a failed read.
TEST_F(SerializedInterfaceJsonTest, AnAssetNamedOutsideABundleReadStaysEmpty) {
    auto product =
        Engine::Fields::FromJson("Testing.Product", Json{{"fallback", AssetTarget("Data/Gold.asset")}});
    ASSERT_NE(product, nullptr);
    EXPECT_FALSE(static_cast<Product&>(*product).fallback.target());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "outside a bundle read"));
}

}  // namespace

}  // namespace serialized_interface_test
