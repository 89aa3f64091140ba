// The credit dialog: its lines follow the credits given, in order, each with
// its text and icon; an empty entry shows the message and no line; a line
// whose credit fails ends the listing and leaves the dialog usable.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/credits/Credit.h"
#include "rewards/credits/CreditDialog.h"

namespace credit_dialog_test {

namespace {

// The blueprint "line" is itself a child of the "Lines" container and starts inactive, so it sits
// at child 0 and the lines made for credits begin at child 1. The text is no valid JSON until Open
// replaces %FORCE% with a bare true or false.
constexpr const char* kDialog = R"({
  "name": "CreditDialog", "components": [{"$type": "RectTransform"}, {"$type": "CreditDialog", "fields": {
      "_title": {"$node": "title"}, "_messageDisplay": {"$node": "message"},
      "_creditItemContainer": {"$node": "lines"}, "_creditItemBlueprint": {"$node": "line"}}}],
  "children": [
    {"name": "Title", "id": "title", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Message", "id": "message", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Lines", "id": "lines", "components": [{"$type": "RectTransform"}], "children": [
      {"name": "Line", "id": "line", "active": false, "components": [{"$type": "RectTransform"},
          {"$type": "CreditDialogItem", "fields": {"_icon": {"$node": "icon"}, "_text": {"$node": "text"},
                                                   "_shouldForceAlignment": %FORCE%}}],
       "children": [
          {"name": "Icon", "id": "icon", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
          {"name": "Text", "id": "text", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]}]}]})";

class Line final : public Credit {
public:
    // With fails set, the text given here is not returned: GetCreditText throws instead, as a
    // credit does whose line cannot be built.
    Line(std::string text, bool fails = false) : text_(std::move(text)), fails_(fails) {}
    void Initialize(const Engine::Json&) override {}
    void Give() override {}
    bool isValid() const override { return true; }
    int32_t priority() const override { return 1; }
    std::string GetCreditText() const override {
        // The exception leaves while the dialog is asking for the text, so Show itself has to
        // catch it for the failing-line test to reach its checks.
        if (fails_)
            throw std::runtime_error("no text");
        return text_;
    }
    // Null unless a test sets the icon, which is the case the hidden image is checked with.
    std::shared_ptr<const Engine::Sprite> GetCreditIcon() const override { return icon; }
    std::shared_ptr<Engine::Sprite> icon;

private:
    std::string text_;
    bool fails_;
};

class CreditDialogTest : public ::testing::Test {
protected:
    // Both registrations come before Instantiate, because the document names its components by
    // "$type". A failure is reported here with the loader's error and null is returned, so a test
    // that goes on must have a dialog to work with.
    CreditDialog* Open(bool force = true) {
        Engine::RegisterDocumentTypes();
        CreditDialog::RegisterType();
        std::string text = kDialog;
        // 7 is the length of "%FORCE%"; a renamed placeholder needs a new count, or part of it
        // stays in the JSON.
        text.replace(text.find("%FORCE%"), 7, force ? "true" : "false");
        std::string error;
        Engine::Node* node = Engine::Documents::Instantiate(Engine::ParseJson(text), nullptr, &error);
        EXPECT_NE(node, nullptr) << error;
        return node != nullptr ? node->GetComponent<CreditDialog>() : nullptr;
    }
    // The texts of the shown lines, in order.
    static std::vector<std::string> Lines(CreditDialog& dialog) {
        std::vector<std::string> out;
        Engine::Node* lines = dialog.node()->FindChild("Lines");
        // Walks the children in container order, which is what lets the tests compare the order of
        // the credits.
        for (size_t i = 0; i < lines->childCount(); ++i) {
            Engine::Node* line = lines->GetChild(i);
            // Leaves out the inactive blueprint: after two credits the container has children 0 to
            // 2, but two texts are returned.
            if (line->activeSelf())
                out.push_back(line->GetComponent<CreditDialogItem>()->_text->text());
        }
        return out;
    }

    Engine::Testing::FrameDriver driver;
};

TEST_F(CreditDialogTest, TheLinesFollowTheCreditsInOrderWithTheirIcons) {
    CreditDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto first = std::make_shared<Line>("50");
    first->icon = std::make_shared<Engine::Sprite>();
    dialog->Show({first, std::make_shared<Line>("125K")}, "Sorry!");
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"50", "125K"}));
    EXPECT_EQ(dialog->_messageDisplay->text(), "Sorry!");
    Engine::Node* lines = dialog->node()->FindChild("Lines");
    // Child 0 is the blueprint, so child 1 is the "50" line and child 2 the "125K" line.
    auto* shown = lines->GetChild(1)->GetComponent<CreditDialogItem>();
    EXPECT_EQ(shown->_icon->sprite(), first->icon);
    // The document sets no alignment; MiddleRight comes from _shouldForceAlignment, which Open
    // turns on by default.
    EXPECT_EQ(shown->_text->alignment(), Engine::TextAnchor::MiddleRight);
    // A line without an icon hides its image.
    EXPECT_FALSE(lines->GetChild(2)->GetComponent<CreditDialogItem>()->_icon->node()->activeSelf());
}

TEST_F(CreditDialogTest, AnEmptyEntryShowsTheMessageAndNoLine) {
    CreditDialog* dialog = Open();
    dialog->Show({}, "");
    EXPECT_TRUE(Lines(*dialog).empty());
    EXPECT_EQ(dialog->lineCount(), 0u);
}

TEST_F(CreditDialogTest, ALineThatFailsEndsTheListingThere) {
    CreditDialog* dialog = Open();
    Engine::Testing::LogCapture log;
    // The second credit throws. "1" is already listed and stays, while "3" is not reached although
    // it would have worked.
    dialog->Show({std::make_shared<Line>("1"), std::make_shared<Line>("", true), std::make_shared<Line>("3")},
                 "m");
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "could not be made"));
}

TEST_F(CreditDialogTest, TheBlueprintMayKeepItsOwnAlignment) {
    CreditDialog* dialog = Open(false);
    // With forcing off, the line keeps the alignment its text component has from the blueprint,
    // here UpperLeft.
    dialog->Show({std::make_shared<Line>("7")}, "");
    auto* shown = dialog->node()->FindChild("Lines")->GetChild(1)->GetComponent<CreditDialogItem>();
    EXPECT_EQ(shown->_text->alignment(), Engine::TextAnchor::UpperLeft);
}

}  // namespace

}  // namespace credit_dialog_test
