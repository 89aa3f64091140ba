/*
 * Builds the widget from a scene document and checks how it treats its two images and its list of
 * rows. The fixture registers the types, loads an empty scene and instantiates the document; the
 * first frame step then lets the widget take the row template out of the list. Rows for input
 * values are copied from that detached template, so the tests step once before they look at the
 * list. The template is no longer under the root by then, which is why its destruction has a test
 * of its own.
 */
#include "assets/DebugABTestingWidget.h"

#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeFieldRowDisplay.h"

namespace debug_ab_testing_widget_test {

namespace {

using Moorfield::Services::DebugABTestingWidget;
using Testing::FakeFieldRowDisplay;

// The widget as its scene document lays it out: two images, a list holding the row template.
constexpr const char* kWidget = R"({
    "name": "DebugABTesting",
    "components": [{"$type": "DebugABTestingWidget", "fields": {
        "_square": {"$node": "square"}, "_circle": {"$node": "circle"},
        "_listDisplaySource": {"$node": "row"}, "_listContainer": {"$node": "list"}}}],
    "children": [
        {"name": "Square", "id": "square",
         "components": [{"$type": "Image", "fields": {"color": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1}}}]},
        {"name": "Circle", "id": "circle",
         "components": [{"$type": "Image", "fields": {"color": {"r": 1, "g": 0, "b": 0, "a": 0.8}}}]},
        {"name": "List", "id": "list", "children": [
            {"name": "Row", "id": "row", "components": [{"$type": "Testing.FakeFieldRowDisplay",
                                                         "fields": {"label": "template"}}]}]}]})";

class DebugABTestingWidgetTest : public ::testing::Test {
protected:
    // The component types are registered before Instantiate, since the document names them by
    // their $type. If the document fails to load, root and widget stay null and error holds the
    // reason, so each test asserts on widget before using it.
    DebugABTestingWidgetTest() {
        Moorfield::Services::RegisterDebugABTestingWidget();
        FakeFieldRowDisplay::Register();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        root = Engine::Documents::Instantiate(Engine::ParseJson(kWidget), nullptr, &error);
        widget = root ? root->GetComponent<DebugABTestingWidget>() : nullptr;
    }

    // Allows half a step of an 8-bit channel, about 0.002, so rounding in a colour's storage does
    // not count as a change.
    static bool Near(const Engine::Color& a, const Engine::Color& b) {
        auto close = [](float x, float y) { return std::abs(x - y) <= 0.5f / 255.0f; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    }

    Engine::Testing::FrameDriver driver;
    std::string error;
    Engine::Node* root = nullptr;
    DebugABTestingWidget* widget = nullptr;
};

TEST_F(DebugABTestingWidgetTest, WithoutTheSdkTheImagesKeepTheirDesignedColours) {
    ASSERT_NE(widget, nullptr) << error;
    // Taken before the step, while the node still sits in the list, so the checks below follow the
    // same node out of it.
    Engine::Node* template_ = widget->_listDisplaySource->node();
    driver.Step();
    EXPECT_EQ(template_->parent(), nullptr) << "the template leaves the list";
    EXPECT_FALSE(template_->activeSelf());
    EXPECT_EQ(root->FindChild("List")->childCount(), 0u);
    EXPECT_TRUE(Near(widget->_defaultSquareColor, {0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(Near(widget->_square->color, {0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(Near(widget->_circle->color, {1, 0, 0, 0.8f}));
}

TEST_F(DebugABTestingWidgetTest, EachInputValueGetsACopiedRowUnderTheList) {
    ASSERT_NE(widget, nullptr) << error;
    driver.Step();
    // The template gets a scale of 3 so that a row at scale 1 proves the scale is set on the copy
    // and not inherited from the template.
    Engine::GetTransform(widget->_listDisplaySource->node())->localScale = {3, 3, 3};
    widget->DisplayInputValue("coins", "120", 0);
    widget->DisplayInputValue("gems", "4", 1);
    Engine::Node* list = root->FindChild("List");
    ASSERT_EQ(list->childCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        Engine::Node* row = list->GetChild(size_t(i));
        EXPECT_TRUE(row->activeInHierarchy());
        EXPECT_EQ(Engine::GetTransform(row)->localScale, (Engine::Vector3{1, 1, 1}));
        auto* display = row->GetComponent<FakeFieldRowDisplay>();
        ASSERT_NE(display, nullptr);
        // The label is set only in the document's template row, so finding it here shows the row
        // was cloned and not built from nothing.
        EXPECT_EQ(display->label, "template") << "a copy of the template";
        ASSERT_EQ(display->rendered.size(), 1u);
        EXPECT_EQ(display->rendered[0].index, i);
    }
    EXPECT_EQ(list->GetChild(1)->GetComponent<FakeFieldRowDisplay>()->rendered[0].fieldName, "gems");
    // The values went to the copies alone. Had the template been drawn into, later copies could
    // carry old values along.
    EXPECT_TRUE(static_cast<FakeFieldRowDisplay*>(widget->_listDisplaySource.Get())->rendered.empty());
}

TEST_F(DebugABTestingWidgetTest, DestroyingTheWidgetTakesTheDetachedTemplateWithIt) {
    ASSERT_NE(widget, nullptr) << error;
    driver.Step();
    // The reference turns null once its node is destroyed. After the step the template has no
    // parent, so destroying the root does not reach it through the tree; the widget has to take it
    // along.
    Engine::Ref<Engine::Node> template_ = widget->_listDisplaySource->node();
    Engine::Node::Destroy(root);
    driver.Step();
    EXPECT_EQ(template_.Get(), nullptr);
}

}  // namespace

}  // namespace debug_ab_testing_widget_test
