/*
 * Checks the helpers around nodes and components: finding a component, reporting null references,
 * copying a component, reading values out of dictionaries, and naming an editor button. Many of
 * them report trouble through the log and carry on, so the tests pair each result with the
 * captured entries and their count. LayoutSettings and TestScreen are sample components; their
 * namespace shows up in the expected messages, where type names are written with dots.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EditorAttributes.h"
#include "core/collections/IDictionaryExtensions.h"
#include "core/nodes/ComponentExtensions.h"
#include "core/nodes/NodeExtensions.h"
#include "core/nodes/NullChecker.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace TestUi {

class LayoutSettings : public Engine::Component {
public:
    float preferredWidth = 0;
    std::string label;
    // Copies the private member along with the public ones, which code outside the class could not
    // do. A field added to this class must be added here too, or copies made through this method
    // will lack it.
    void CopyFieldsFrom(const LayoutSettings& source) {
        preferredWidth = source.preferredWidth;
        label = source.label;
        secret_ = source.secret_;
    }
    int secret() const { return secret_; }
    void SetSecret(int s) { secret_ = s; }

private:
    int secret_ = 0;
};

// A screen that checks its references when it wakes, and carries on.
class TestScreen : public Engine::Component {
public:
    Engine::Image* titleText = nullptr;
    bool awoke = false;
    // Runs during AddComponent, before a caller can set titleText, so the check meets a null
    // reference. It logs and returns instead of throwing, which is why awoke still becomes true.
    void Awake() override {
        Utilities::Extensions::NullChecker::CheckForNull(this, titleText);
        awoke = true;
    }
};

}  // namespace TestUi

namespace component_helpers_test {

using Engine::LogType;
using Engine::Node;
using Engine::Testing::FrameDriver;
using Engine::Testing::LogCapture;
using Moorfield::Core::ComponentExtensions;
using Moorfield::Core::IDictionaryExtensions;
using Moorfield::Core::KeyPath;
using Utilities::Extensions::NodeExtensions;
using Utilities::Extensions::NullChecker;

using TestUi::LayoutSettings;
using TestUi::TestScreen;

TEST(NodeExtensionsTest, GetComponentFillsTheSlotOrLogsWhatIsMissing) {
    FrameDriver driver;
    Node* node = Node::Create("Card");
    auto* image = node->AddComponent<Engine::Image>();
    // An address that is not null and is never followed. It lets the test see that a failed lookup
    // writes null into the slot and does not leave the old value there.
    LayoutSettings* layout = reinterpret_cast<LayoutSettings*>(1);
    Engine::Image* found = nullptr;
    LogCapture log;
    NodeExtensions::GetComponent(node, found, "CardView");
    EXPECT_EQ(found, image);
    NodeExtensions::GetComponent(node, layout, "CardView");
    EXPECT_EQ(layout, nullptr);
    const auto lines = log.entries(LogType::Exception);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(
        lines[0].message.find("CardView component: [TestUi.LayoutSettings] couldn't been found on Card node. "
                              "Please, assign the component on it."),
        std::string::npos)
        << lines[0].message;
    // A null node is a caller's mistake and throws, unlike a missing component, which is logged.
    EXPECT_THROW(NodeExtensions::GetComponent<Engine::Image>(nullptr, found, "CardView"),
                 Moorfield::Core::ArgumentNullException);
}

TEST(NullCheckerTest, AMissingReferenceLogsOnceAndTheScreenGoesOn) {
    FrameDriver driver;
    Node* node = Node::Create("ShopScreen");
    LogCapture log;
    auto* screen = node->AddComponent<TestScreen>();
    // No frame has been stepped, so the screen must have woken within AddComponent itself.
    EXPECT_TRUE(screen->awoke);
    const auto lines = log.entries(LogType::Exception);
    ASSERT_EQ(lines.size(), 1u);
    // The entry reads like an exception although none reached the test. As the reference is null,
    // the type named first comes from the declared pointer type; the owner gives its node's name
    // and its own class.
    EXPECT_EQ(lines[0].message,
              "Engine::NullReferenceException: Engine.Image is null. Please assign parameter to ShopScreen "
              "(TestUi.TestScreen).");
}

TEST(NullCheckerTest, FormsAndWhatCountsAsNull) {
    FrameDriver driver;
    Node* owner = Node::Create("Owner");
    auto* image = owner->AddComponent<Engine::Image>();
    LogCapture log;
    NullChecker::CheckForNull(owner, image);
    // Values and colours pass through the same call as pointers, so it can be used on a field of
    // either sort; the count below shows that these four calls log nothing.
    NullChecker::CheckForNull(owner, 0);                // a value is never null
    NullChecker::CheckForNull(owner, Engine::Color{});  // nor is a colour
    NullChecker::CheckForNull(owner, Engine::Ref<Engine::Image>(image));
    EXPECT_EQ(log.Count(LogType::Exception), 0u);

    NullChecker::CheckForNull(owner, static_cast<Engine::Image*>(nullptr), "Title");
    NullChecker::CheckForNull(owner, std::function<void()>{});
    // The owner may be null as well, in which case the message says "null" in its place. For a
    // smart pointer the type named is the one it points to, here int.
    NullChecker::CheckForNull(nullptr, std::shared_ptr<int>{});
    // Logs and also returns its answer, with wording of its own that names the object passed last.
    EXPECT_TRUE(NullChecker::IsComponentNull(owner, static_cast<Engine::Image*>(nullptr), "Banner"));
    EXPECT_FALSE(NullChecker::IsComponentNull(owner, image, "Banner"));
    const auto lines = log.entries(LogType::Exception);
    // Three failed checks and one missing component make four entries; the call with a valid image
    // adds none. The indexes used below follow the order of the calls.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].message.find(
                  "Engine.Image is null. Please assign parameter to Owner (Engine.Node). Object name: "
                  "Title."),
              std::string::npos)
        << lines[0].message;
    EXPECT_NE(lines[2].message.find("int is null. Please assign parameter to null."), std::string::npos);
    EXPECT_NE(lines[3].message.find("Engine.Image component is not found on Banner object"),
              std::string::npos);
}

TEST(ComponentExtensionsTest, CopyToAddsOrOverwrites) {
    FrameDriver driver;
    auto* source = Node::Create("Lifted")->AddComponent<LayoutSettings>();
    source->preferredWidth = 120;
    source->label = "row";
    source->SetSecret(7);
    Node* placeholder = Node::Create("Placeholder");
    auto* existing = placeholder->AddComponent<LayoutSettings>();

    // With false, a component of this type already on the target is overwritten and returned, so
    // the count stays at one.
    LayoutSettings* copy = ComponentExtensions::CopyTo(source, placeholder, false);
    EXPECT_EQ(copy, existing);
    EXPECT_EQ(placeholder->GetComponents<LayoutSettings>().size(), 1u);
    EXPECT_EQ(copy->preferredWidth, 120);
    EXPECT_EQ(copy->label, "row");
    EXPECT_EQ(copy->secret(), 7);
    EXPECT_EQ(placeholder->name(), "Placeholder");

    // With true, a second component is added even though one is already there.
    LayoutSettings* added = ComponentExtensions::CopyTo(source, placeholder, true);
    EXPECT_NE(added, existing);
    EXPECT_EQ(added->preferredWidth, 120);
    EXPECT_EQ(placeholder->GetComponents<LayoutSettings>().size(), 2u);

    // The type has to be spelled out because it cannot be deduced from a bare nullptr. A null
    // source or a null target gives null back and does not throw.
    EXPECT_EQ(ComponentExtensions::CopyTo<LayoutSettings>(nullptr, placeholder, true), nullptr);
    EXPECT_EQ(ComponentExtensions::CopyTo(source, nullptr, true), nullptr);
}

TEST(IDictionaryExtensionsTest, ContainsKeyPath) {
    const auto d = Engine::Json::parse(R"({"a": {"b": 1, "n": null}, "x": 2})");
    struct Case {
        const char* path;
        bool expected;
    };
    // A path holds if each step finds a key, so "a/n" counts although its value is null. "a/b/c"
    // fails because b is a number, "b" because the search does not go below the top level by
    // itself, and "a/" and "/a" because of their empty step.
    const Case cases[] = {{"a/b", true},  {"a/b/c", false}, {"", false},   {"a", true},  {"a/n", true},
                          {"x/y", false}, {"b", false},     {"a/", false}, {"/a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IDictionaryExtensions::ContainsKeyPath(d, c.path), c.expected) << c.path;
    EXPECT_FALSE(IDictionaryExtensions::ContainsKeyPath(Engine::Json::array({1}), "a"));
}

TEST(IDictionaryExtensionsTest, AddToListInValuesKeepsOrder) {
    std::map<std::string, std::vector<int>> groups;
    // The first value under a new key creates its list, so the caller need not prepare one; later
    // values are appended to it.
    IDictionaryExtensions::AddToListInValues(groups, std::string("daily"), 1);
    IDictionaryExtensions::AddToListInValues(groups, std::string("daily"), 2);
    IDictionaryExtensions::AddToListInValues(groups, std::string("quest"), 3);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups["daily"], (std::vector<int>{1, 2}));
    EXPECT_EQ(groups["quest"], (std::vector<int>{3}));
}

TEST(IDictionaryExtensionsTest, GetIfAvailableConvertsOrFallsBack) {
    const auto d = Engine::Json::parse(
        R"({"count": 3, "half": 2.5, "text": "12", "flag": "True", "word": "abc", "none": null, "big": 5000000000,
            "inner": {"deep": {"level": 4}}})");
    LogCapture log;
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "count", 0), 3);
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "half", 0), 2);  // halves to even
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "text", 0), 12);
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "count", 0.0), 3.0);
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "count", std::string()), "3");
    EXPECT_TRUE(IDictionaryExtensions::GetIfAvailable(d, "flag", false));
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "missing", 9), 9);
    // A stored null counts as absent. Both cases give the fallback without logging an error, as
    // the check below confirms.
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "none", 9), 9);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "word", 7), 7);
    // 5000000000 does not fit into 32 bits, so the fallback is returned and an error logged; the
    // number is not cut down to fit.
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable(d, "big", int32_t{-1}), -1);
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the message begins with this text.
    EXPECT_EQ(errors[0].message.rfind("Exception while converting for key : word", 0), 0u)
        << errors[0].message;
    EXPECT_EQ(errors[1].message.rfind("Exception while converting for key : big", 0), 0u);
}

TEST(IDictionaryExtensionsTest, GetIfAvailableAlongAPath) {
    const auto d = Engine::Json::parse(R"({"inner": {"deep": {"level": 4}}, "leaf": 1})");
    LogCapture log;
    // The path leads to the object that holds the key, and the key is then looked up there. An
    // empty path, as below, stays at the top of the document.
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable<int>(d, "level", KeyPath{"inner/deep"}), 4);
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable<int>(d, "leaf", KeyPath{""}), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // Without a fallback argument the result is the type's default, 0 here and an empty string
    // below.
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable<int>(d, "level", KeyPath{"inner/shallow"}), 0);
    // The path exists but ends at a number, which can hold no keys, so this is logged as an error
    // too.
    EXPECT_EQ(IDictionaryExtensions::GetIfAvailable<std::string>(d, "x", KeyPath{"leaf"}), "");
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message.rfind("Path not found inner/shallow", 0), 0u);
}

TEST(IDictionaryExtensionsTest, GetKeyFindsTheFirstMatchingKey) {
    const auto d = Engine::Json::parse(R"({"z": 1, "a": 2, "b": 2})");
    // Both "a" and "b" hold 2, and the first of them is returned. When no value matches, the
    // result is empty, so no key name has to be set aside to mean "not found".
    EXPECT_EQ(IDictionaryExtensions::GetKey(d, Engine::Json(2)), "a");
    EXPECT_EQ(IDictionaryExtensions::GetKey(d, Engine::Json(5)), std::nullopt);
    const std::map<std::string, int> m{{"one", 1}, {"two", 2}};
    EXPECT_EQ(IDictionaryExtensions::GetKey(m, 2), "two");
    EXPECT_EQ(IDictionaryExtensions::GetKey(m, 3), std::nullopt);
}

TEST(EditorAttributesTest, ButtonNamesTheMethod) {
    const ButtonAttribute plain("Rebuild", typeid(Engine::Image));
    EXPECT_EQ(plain.buttonName, "Method: Engine.Image.Rebuild()");
    EXPECT_FALSE(plain.buttonDisabledFunctionIsSet());
    EXPECT_FALSE(plain.buttonHiddenFunctionIsSet());
    // An empty function name counts as not set, so this button has a disabling function but no
    // hiding one.
    const ButtonAttribute gated("Rebuild", typeid(Engine::Image), "CannotRebuild", "");
    EXPECT_TRUE(gated.buttonDisabledFunctionIsSet());
    EXPECT_FALSE(gated.buttonHiddenFunctionIsSet());
}

}  // namespace component_helpers_test
