// The text field: the focus a tap gives, what typing and backspace do, the
// limit, and handlers that tear down what raised them.

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiTestScene.h"

namespace input_field_test {

using namespace Engine;

namespace {

// Centre of the 1080 x 1920 test screen. The 600 x 100 field sits there without an offset, so it
// spans x 240 to 840 and y 910 to 1010 and a tap here lands on it.
const Vector2 kMiddle{540, 960};

// One text field with its label and placeholder, and a log of each text that onValueChanged
// reports. The handler captures this, so a Form must stay where it was built and not be copied or
// moved. Members are destroyed in reverse order, so the subscription goes before the log it writes
// to and before the scene.
struct Form {
    UiTest::Scene scene;
    Testing::UiInput input{scene.driver};
    InputField* field = nullptr;
    RichText* shown = nullptr;
    RichText* hint = nullptr;
    std::vector<std::string> heard;
    Subscription listening;

    // A limit of 0 leaves the field with no limit of its own; kMaxCharacters then still applies.
    explicit Form(int32_t limit = 0) {
        RectTransform* rect = scene.Rect("Field", nullptr, {600, 100});
        rect->node()->AddComponent<Image>();
        field = rect->node()->AddComponent<InputField>();
        field->characterLimit = limit;
        shown = scene.Rect("Text", rect->node(), {600, 100})->node()->AddComponent<RichText>();
        hint = scene.Rect("Hint", rect->node(), {600, 100})->node()->AddComponent<RichText>();
        field->textComponent = shown;
        field->placeholder = hint;
        listening =
            field->onValueChanged.Subscribe([this](const std::string& text) { heard.push_back(text); });
        scene.driver.Step();
    }
};

}  // namespace

// TypeText() and Backspace() are static and name no field, so whichever field holds the focus
// receives them. With no focus the text is dropped, not kept for the field that is tapped next.
TEST(InputFieldTest, TypingReachesOnlyTheFieldATapFocused) {
    Form form;
    InputField::TypeText("lost");
    EXPECT_EQ(form.field->text(), "") << "typing before a tap reached the field";
    form.input.Tap(kMiddle);
    ASSERT_TRUE(form.field->isFocused());
    InputField::TypeText("DEL");
    InputField::TypeText("ETE");
    EXPECT_EQ(form.field->text(), "DELETE");
    EXPECT_EQ(form.shown->text(), "DELETE");
    EXPECT_FALSE(form.hint->enabled()) << "the placeholder shows over typed text";
    InputField::Backspace();
    EXPECT_EQ(form.field->text(), "DELET");
    // Each accepted change reports the whole text, not the piece typed. The early "lost" adds no
    // entry.
    EXPECT_EQ(form.heard, (std::vector<std::string>{"DEL", "DELETE", "DELET"}));
    // Hidden, it gives the keyboard up.
    form.field->node()->SetActive(false);
    // The field is shown again before the check, so this also proves that the X was not held back
    // and delivered later.
    InputField::TypeText("X");
    form.field->node()->SetActive(true);
    EXPECT_EQ(form.field->text(), "DELET");
}

// The limit is counted in bytes but cuts between characters. The two bytes c3 a9 form one UTF-8
// character, so "abc" plus that character is 5 bytes: a limit of 5 keeps it whole, while a limit
// of 4 drops both bytes and leaves 3.
TEST(InputFieldTest, ControlBytesAreDroppedAndTheLimitKeepsWholeCharacters) {
    struct Case {
        const char* name;
        int32_t limit;
        std::string typed;
        std::string kept;
    };
    // The first input is split into two literals because a hex escape takes every hex digit that
    // follows; joined, the d would become part of the escape.
    const Case cases[] = {
        {"control bytes", 0,
         "a\nb\tc\x7f"
         "d",
         "abcd"},
        {"the limit", 4, "abcdef", "abcd"},
        {"a cut inside a character", 4, "abc\xc3\xa9", "abc"},
        {"a whole character at the limit", 5, "abc\xc3\xa9z", "abc\xc3\xa9"},
        {"no limit set keeps the field's most", 0, std::string(300, 'x'),
         std::string(InputField::kMaxCharacters, 'x')},
    };
    // Each case builds its own scene, so focus and text from one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form(c.limit);
        form.input.Tap(kMiddle);
        InputField::TypeText(c.typed);
        EXPECT_EQ(form.field->text(), c.kept);
    }
    // Backspace takes a whole character.
    Form form;
    form.input.Tap(kMiddle);
    InputField::TypeText("a\xc3\xa9");
    InputField::Backspace();
    EXPECT_EQ(form.field->text(), "a");
    // The first of these two removes the "a"; the second meets an empty text and must leave it
    // empty. The placeholder then comes back.
    InputField::Backspace();
    InputField::Backspace();
    EXPECT_EQ(form.field->text(), "");
    EXPECT_TRUE(form.hint->enabled());
}

// The handler destroys the scene while the field is still inside its own notification. The later
// typing and backspace must find no focused field, and the closing check asks the static focused()
// instead of going through form.field, whose node is gone by then.
TEST(InputFieldTest, AHandlerMayDestroyTheFieldItHeard) {
    Form form;
    form.input.Tap(kMiddle);
    auto destroyer =
        form.field->onValueChanged.Subscribe([&](const std::string&) { Node::Destroy(form.scene.root); });
    InputField::TypeText("a");
    form.scene.driver.Step();
    InputField::TypeText("b");
    InputField::Backspace();
    EXPECT_EQ(InputField::focused(), nullptr);
}

}  // namespace input_field_test
