/*
 * Builds node trees from JSON documents and checks the result: fields, references by node id,
 * activation, copies, scenes and blueprint assets from bundles. A document is checked as a whole
 * before any node is made, so a structural fault leaves nothing behind, while a bad field value or
 * a sprite that cannot be found is logged and the tree is still built. The fixture registers small
 * component types that record what they saw when they woke, which makes the order of building,
 * linking and waking visible. Each test starts with an empty scene and one parent node.
 */
#include "engine/Documents.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace documents_test {

namespace {

using Engine::ComponentReference;
using Engine::Documents;
using Engine::Json;
using Engine::Node;
using Engine::NodeReference;

// Writes its text into the log when it wakes, so the log also proves whether the fields were
// already filled in by then.
class Label : public Engine::SerializableComponent {
public:
    std::string text;
    int32_t size = 0;
    std::vector<std::string> lifecycle;

protected:
    void Awake() override { lifecycle.push_back("Awake:" + text); }
    void OnEnable() override { lifecycle.push_back("OnEnable"); }
};

class Panel : public Engine::SerializableComponent {
public:
    ComponentReference<Label> label;
    NodeReference target;
    std::vector<NodeReference> items;
    std::string labelSeenInAwake;

protected:
    void Awake() override { labelSeenInAwake = label ? label->text : "<none>"; }
};

// Registered like the others but left off the whitelist used below, so a type that is known yet
// forbidden can be told from one that is unknown.
class Hidden : public Engine::SerializableComponent {};

class DocumentsTest : public ::testing::Test {
protected:
    // Runs anew for each test, so registering the same names repeatedly must work. The parent is
    // made after the scene is loaded and so belongs to it; loading another scene takes it away.
    DocumentsTest() {
        Engine::RegisterDocumentTypes();
        Engine::Fields::Register<Label, Engine::SerializableComponent>(
            "Testing.Label",
            {Engine::Fields::Field("text", &Label::text), Engine::Fields::Field("size", &Label::size)});
        Engine::Fields::Register<Panel, Engine::SerializableComponent>(
            "Testing.Panel",
            {Engine::Fields::Field("label", &Panel::label), Engine::Fields::Field("target", &Panel::target),
             Engine::Fields::Field("items", &Panel::items)});
        Engine::Fields::Register<Hidden, Engine::SerializableComponent>("Testing.Hidden", {});
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        parent = Node::Create("Parent");
    }

    // The panel names nodes that come later in the text, so references can be resolved only after
    // the whole tree exists. "label" names a node, but the field wants a component, which is
    // looked up on that node.
    static constexpr const char* kRow = R"({
        "name": "Row", "id": "row",
        "components": [{"$type": "Testing.Panel",
                        "fields": {"label": {"$node": "label"}, "target": {"$node": "icon"},
                                   "items": [{"$node": "label"}, {"$node": "icon"}]}}],
        "children": [
            {"name": "Label", "id": "label",
             "components": [{"$type": "Testing.Label", "fields": {"text": "Coins", "size": 12}}]},
            {"name": "Icon", "id": "icon", "active": false,
             "children": [{"name": "Deep", "components": [{"$type": "Testing.Label", "enabled": false}]}]}
        ]})";

    Engine::Testing::FrameDriver driver;
    Node* parent = nullptr;
};

TEST_F(DocumentsTest, ABlueprintBuildsItsTreeWithFieldsAndReferencesBeforeAnythingWakes) {
    // A successful call has to clear the old message, which the check for an empty error below
    // confirms.
    std::string error = "stale";
    Node* row = Documents::Instantiate(Engine::ParseJson(kRow), parent, &error);
    ASSERT_NE(row, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(row->parent(), parent);
    EXPECT_EQ(row->name(), "Row");
    EXPECT_TRUE(row->activeSelf());
    ASSERT_EQ(row->childCount(), 2u);
    Node* label = row->GetChild(0);
    Node* icon = row->GetChild(1);
    EXPECT_EQ(icon->name(), "Icon");
    EXPECT_FALSE(icon->activeSelf());
    ASSERT_EQ(icon->childCount(), 1u);
    EXPECT_FALSE(icon->GetChild(0)->GetComponent<Label>()->enabled());

    auto* panel = row->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->label.Get(), label->GetComponent<Label>());
    EXPECT_EQ(panel->target.Get(), icon);
    ASSERT_EQ(panel->items.size(), 2u);
    EXPECT_EQ(panel->items[1].Get(), icon);
    EXPECT_EQ(panel->labelSeenInAwake, "Coins") << "references are set before Awake";
    EXPECT_EQ(label->GetComponent<Label>()->size, 12);
    EXPECT_EQ(label->GetComponent<Label>()->lifecycle, (std::vector<std::string>{"Awake:Coins", "OnEnable"}));
    EXPECT_TRUE(icon->GetChild(0)->GetComponent<Label>()->lifecycle.empty()) << "inactive parts stay asleep";

    // The node goes away at the next Step and not within this call, so the reference is read after
    // it.
    Node::Destroy(icon);
    driver.Step();
    EXPECT_EQ(panel->target.Get(), nullptr) << "a reference reads null once its node is gone";
}

TEST_F(DocumentsTest, ARefusedDocumentBuildsNothingAndSaysWhy) {
    // Starts with one node and wraps it kMaxDepth times, which makes one level more than allowed:
    // 65 for a limit of 64.
    std::string deep = R"({"name":"n"})";
    for (int i = 1; i < Documents::kMaxDepth + 1; ++i)
        deep = R"({"name":"n","children":[)" + deep + "]}";
    struct Case {
        std::string document, reason;
    };
    // Each reason is a part of the expected message. The forbidden type sits in a child, so the
    // check must go through the whole tree before the first node is made.
    const std::vector<Case> cases = {
        {R"({"name":"a","components":[{"$type":"Testing.Nope"}]})",
         "unknown component type \"Testing.Nope\""},
        {R"({"name":"a","components":[{"$type":"TextAsset"}]})", "\"TextAsset\" is not a component"},
        {R"({"name":"a","children":[{"name":"b","components":[{"$type":"Testing.Hidden"}]}]})",
         "\"Testing.Hidden\" is not allowed here"},
        {R"({"name":"a","components":[{"fields":{}}]})", "a component has no \"$type\""},
        {R"({"name":"a","script":"rm -rf"})", "unknown member \"script\""},
        {R"({"name":"a","active":"yes"})", "\"active\" is not a bool"},
        {R"({"name":"a","children":{}})", "\"children\" is not a list"},
        {R"({"name":"a","id":"x","children":[{"id":"x"}]})", "the id \"x\" is used twice"},
        {R"([1,2])", "a node is not an object"},
        {deep, "deeper than 64 levels"},
    };
    // "TextAsset" is not on this list either, yet its message says that it is not a component. The
    // kind of type is therefore judged before the whitelist.
    const Engine::TypeWhitelist onlyLabelsAndPanels{"Testing.Label", "Testing.Panel"};
    for (const Case& c : cases) {
        Engine::Testing::LogCapture log;
        std::string error;
        EXPECT_EQ(Documents::Instantiate(Engine::ParseJson(c.document), parent, &error, onlyLabelsAndPanels),
                  nullptr)
            << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.reason)) << c.reason;
        EXPECT_EQ(parent->childCount(), 0u) << "nothing built for " << c.reason;
    }
    // One level less than the limit is fine.
    const Json fits = Engine::ParseJson(deep)["children"][0];
    // An empty string from Validate means that the document is accepted.
    EXPECT_EQ(Documents::Validate(fits), "");
    EXPECT_NE(Documents::Instantiate(fits, parent), nullptr);
}

TEST_F(DocumentsTest, BadFieldValuesAreLoggedAndKeepTheirDefaults) {
    Engine::Testing::LogCapture log;
    // Three faults in one component: an id that no node has, a list mixing a good reference with a
    // number, and a string where a reference belongs. They lead to warnings and default values,
    // not to a refusal.
    Node* row = Documents::Instantiate(Engine::ParseJson(R"({"name":"r","id":"r","components":[
        {"$type":"Testing.Panel","fields":{"target":{"$node":"nowhere"},"items":[{"$node":"r"},5],"label":"x"}}]})"),
                                       parent);
    ASSERT_NE(row, nullptr);
    auto* panel = row->GetComponent<Panel>();
    EXPECT_EQ(panel->target.Get(), nullptr);
    EXPECT_TRUE(panel->items.empty()) << "a list with one bad element is refused whole";
    EXPECT_EQ(panel->label.Get(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "No node with the id \"nowhere\""));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Testing.Panel.label cannot take"));
}

TEST_F(DocumentsTest, ACloneCopiesFieldsAndPointsItsInnerReferencesAtTheCopies) {
    Node* original = Documents::Instantiate(Engine::ParseJson(kRow), parent);
    ASSERT_NE(original, nullptr);
    // Changed after building, so the copy can show "Gems" only if it is made from the live
    // component and not from the original document.
    original->GetChild(0)->GetComponent<Label>()->text = "Gems";
    auto* outside = Node::Create("Outside");
    // Gives the list a third entry that points out of the tree, which a copy has no counterpart
    // for.
    original->GetComponent<Panel>()->items.push_back(NodeReference(outside));
    original->SetActive(false);

    Node* copy = Documents::Clone(*original, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Label>()->text, "Gems");
    auto* panel = copy->GetComponent<Panel>();
    EXPECT_EQ(panel->label.Get(), copy->GetChild(0)->GetComponent<Label>());
    EXPECT_EQ(panel->target.Get(), copy->GetChild(1));
    ASSERT_EQ(panel->items.size(), 3u);
    EXPECT_EQ(panel->items[2].Get(), outside) << "outside the copied tree: still the same node";

    const Json document = Documents::ToDocument(*original);
    // Compares the two written values with each other and not with "label", since what matters is
    // that the reference and its target carry the same id within this document.
    EXPECT_EQ(document["components"][0]["fields"]["label"]["$node"], document["children"][0]["id"]);
    EXPECT_EQ(document["children"][1]["children"][0]["components"][0]["enabled"], false);
}

TEST_F(DocumentsTest, ScenesLoadByNameFromADocumentOrAResource) {
    auto scene = std::make_shared<Engine::SceneDocument>();
    // Hud refers to a root that comes after it, so the references of a scene are resolved across
    // all roots together and not root by root.
    scene->roots = Engine::ParseJson(R"([
        {"name":"Hud","components":[{"$type":"Testing.Panel","fields":{"target":{"$node":"shop"}}}]},
        {"name":"Shop","id":"shop"}])");
    ASSERT_TRUE(Documents::RegisterScene("DocMain", scene));
    // The fixture's parent node belonged to the scene replaced here, so its pointer must not be
    // used from this point on.
    driver.LoadScene("DocMain");
    Node* hud = Node::Find("Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<Panel>()->target.Get(), Node::Find("Shop")) << "references cross roots";
    EXPECT_EQ(Node::Find("Parent"), nullptr) << "the old scene is gone";

    auto bad = std::make_shared<Engine::SceneDocument>();
    // The fault is found when the scene is registered, not when it is loaded, and the name stays
    // free.
    bad->roots = Engine::ParseJson(R"([{"name":"x","components":[{"$type":"Evil"}]}])");
    std::string error;
    {
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(Documents::RegisterScene("DocBad", bad, &error));
    }
    EXPECT_FALSE(Engine::SceneManager::IsRegistered("DocBad"));

    Engine::Files::WriteAtomic(
        Engine::Application::resourcesPath() + "/Scenes/Shop.json",
        R"({"$type":"SceneDocument","roots":[{"name":"ShopRoot","children":[{"name":"Till"}]}]})");
    // The resource is named by its path below the resources folder without ".json". The file was
    // written just before, because the load that follows reads it.
    Documents::RegisterSceneResource("DocShop", "Scenes/Shop");
    driver.LoadScene("DocShop");
    ASSERT_NE(Node::Find("ShopRoot"), nullptr);
    EXPECT_EQ(Node::Find("ShopRoot")->GetChild(0)->name(), "Till");
    EXPECT_EQ(Node::Find("Hud"), nullptr);
    // The loaded resources are not part of the scene or the fixture, so they are dropped here to
    // keep them from reaching later tests.
    Engine::Resources::UnloadAll();
}

TEST_F(DocumentsTest, ABlueprintAssetFromABundleInstantiates) {
    // A blueprint asset keeps its tree under "root", so the bare node document is wrapped before
    // packing.
    const std::string bytes = Engine::BundlePacker::PackBundle(
        "prefabs", {{"Prefabs/Row.json", "Blueprint", R"({"root":)" + std::string(kRow) + "}"}});
    auto bundle = Engine::AssetBundle::LoadFromMemory(bytes);
    ASSERT_NE(bundle, nullptr);
    // The file name without folder and extension is enough to find the asset packed as
    // "Prefabs/Row.json".
    auto blueprint = bundle->LoadAsset<Engine::Blueprint>("Row");
    ASSERT_NE(blueprint, nullptr);
    Node* a = Documents::Instantiate(*blueprint, parent);
    Node* b = Documents::Instantiate(*blueprint, parent);
    ASSERT_TRUE(a && b);
    // Both trees use the same ids, yet each reference must lead into its own tree. Ids therefore
    // count only within one instantiation.
    EXPECT_NE(a->GetComponent<Panel>()->target.Get(), b->GetComponent<Panel>()->target.Get());
    EXPECT_EQ(b->GetComponent<Panel>()->target.Get(), b->GetChild(1));
}

// A blueprint's image names a sprite of its own bundle by path; a path the
// bundle lacks (or holds as something else), or one named from another
// bundle's blueprint, draws nothing and says where.
TEST_F(DocumentsTest, ABlueprintImageNamesASpriteOfItsOwnBundle) {
    // The path is pasted into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    const auto blueprintNaming = [](const std::string& path) {
        return R"({"root": {"name": "Badge", "components": [{"$type": "Image", "fields": {"sprite": ")" +
               path + R"("}}]}})";
    };
    const std::string sprite = R"({"image": "Art/Dot.png", "width": 96, "height": 96})";
    // One blueprint names a real sprite, one a path that the bundle does not have, and one a path
    // that holds plain text.
    auto prefabs = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle(
        "prefabs", {{"Art/Dot.asset", "Sprite", sprite},
                    {"Art/Note.txt", "TextAsset", "not a picture"},
                    {"Badge.asset", "Blueprint", blueprintNaming("Art/Dot.asset")},
                    {"Missing.asset", "Blueprint", blueprintNaming("Art/Gone.asset")},
                    {"NotASprite.asset", "Blueprint", blueprintNaming("Art/Note.txt")}}));
    // Names a path that exists in the first bundle while both are loaded, so a search across all
    // bundles would wrongly find it.
    auto other = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle(
        "other", {{"Foreign.asset", "Blueprint", blueprintNaming("Art/Dot.asset")}}));
    ASSERT_TRUE(prefabs && other);

    Node* badge = Documents::Instantiate(*prefabs->LoadAsset<Engine::Blueprint>("Badge"), parent);
    ASSERT_NE(badge, nullptr);
    const auto* image = badge->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite(), prefabs->LoadAsset<Engine::Sprite>("Art/Dot.asset"))
        << "the bundle's own asset";
    // The size comes from the sprite's own "width" of 96; the bundle holds no file "Art/Dot.png"
    // to measure.
    EXPECT_EQ(Engine::SpriteMetrics::Of(image->sprite().get()).size.x, 96);
    // Writing the node out gives the path back, so the document can name the same sprite again.
    EXPECT_EQ(Documents::ToDocument(*badge)["components"][0]["fields"]["sprite"], "Art/Dot.asset");

    Node* copy = Documents::Clone(*badge, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Engine::Image>()->sprite(), image->sprite())
        << "a copy shows the same picture";

    struct Case {
        std::shared_ptr<Engine::AssetBundle> bundle;
        const char* blueprint;
        const char* named;
    };
    // Each of these logs an error and leaves the sprite null, but the node and its Image component
    // are still there. A new log capture for each case keeps one message from satisfying the check
    // of another.
    for (const Case& c :
         {Case{prefabs, "Missing", "Art/Gone.asset"}, Case{prefabs, "NotASprite", "Art/Note.txt"},
          Case{other, "Foreign", "Art/Dot.asset"}}) {
        Engine::Testing::LogCapture log;
        Node* built = Documents::Instantiate(*c.bundle->LoadAsset<Engine::Blueprint>(c.blueprint), parent);
        ASSERT_NE(built, nullptr) << c.blueprint << ": the rest of the tree still builds";
        EXPECT_EQ(built->GetComponent<Engine::Image>()->sprite(), nullptr) << c.blueprint;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, std::string("names the sprite \"") + c.named + "\""))
            << c.blueprint;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, std::string(c.blueprint) + ".asset, node \"Badge\""))
            << c.blueprint << ": the message names the document and the node";
    }

    // A document that comes from no bundle, and a path past the limit.
    Engine::Testing::LogCapture log;
    Node* loose = Documents::Instantiate(
        Engine::ParseJson(
            R"({"name": "Loose", "components": [{"$type": "Image", "fields": {"sprite": "Art/Dot"}}]})"),
        parent);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetComponent<Engine::Image>()->sprite(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "comes from no bundle"));
    // One character more than the limit, the shortest path that must be refused.
    const std::string longPath(Engine::Detail::kMaxDocumentSpritePath + 1, 'a');
    auto longOne = Engine::AssetBundle::LoadFromMemory(
        Engine::BundlePacker::PackBundle("long", {{"Long.asset", "Blueprint", blueprintNaming(longPath)}}));
    ASSERT_NE(longOne, nullptr);
    Node* refused = Documents::Instantiate(*longOne->LoadAsset<Engine::Blueprint>("Long"), parent);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetComponent<Engine::Image>()->sprite(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "a path longer than"));
}

}  // namespace

}  // namespace documents_test
