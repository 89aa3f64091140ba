// The account deletion's prompt as it ships: Delete is off until the keyword
// is typed exactly, its look follows, and next is raised only then.

#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/InputField.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/DeleteAccDialog.h"

namespace delete_acc_dialog_test {

namespace {

using Features::Dialogs::DeleteAcc::DeleteAccDialog;

// The asset's "root" is turned back into text because AddDialog takes a JSON string. An unreadable
// file gives an empty string.
std::string ShippedPrompt() {
    auto bytes =
        Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                               "/../../content/bundles/prefabs/Prefabs/Dialogs/DeleteAccDialog.asset");
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

}  // namespace

TEST(DeleteAccDialogTest, OnlyTheExactKeywordEnablesDelete) {
    ScreenTest::Scene scene;
    // Done before the dialog is opened, so that its type and fields are known when the blueprint
    // is turned into components. The scene registers only its own set of types.
    DeleteAccDialog::RegisterFields();
    scene.AddDialog("DeleteAccDialog", ShippedPrompt());
    DeleteAccDialog* dialog = scene.Open<DeleteAccDialog>("DeleteAccDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup({"DELETE ACCOUNT", "Gone for good.", "DELETE", "Type {0} to confirm", "DELETE", "CANCEL"});
    ASSERT_NE(dialog->deleteMessageTitle.Get(), nullptr);
    // The placeholder {0} in the fourth text is filled with the keyword.
    EXPECT_EQ(dialog->deleteMessageTitle->text(), "Type DELETE to confirm");
    int next = 0;
    auto heard = dialog->onNextClicked.Subscribe([&] { ++next; });
    Engine::InputField* field = dialog->_inputField.Get();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* typed;
        bool enabled;
    };
    // The near misses are wrong case, one letter short and a trailing space, so the input may be
    // neither trimmed nor case-folded. The matching row comes last, after the button has been seen
    // disabled.
    const Case cases[] = {
        {"", false}, {"delete", false}, {"DELET", false}, {"DELETE ", false}, {"DELETE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText(c.typed);
        EXPECT_EQ(dialog->textMatch, c.enabled);
        EXPECT_EQ(dialog->nextButton->interactable(), c.enabled);
        EXPECT_EQ(dialog->checkMarkImage->node()->activeSelf(), c.enabled);
        // Calls the handler directly, past the disabled button, so the handler must check the
        // match itself. Five calls may raise next only once.
        dialog->OnNextClicked();
    }
    EXPECT_EQ(next, 1) << "next was raised without the keyword";
    // A keyword the remote setting leaves empty never matches.
    dialog->Setup({"", "", "", "", "", ""});
    // Empty input equals the empty keyword, so a bare comparison would enable Delete here; the
    // dialog has to rule this case out.
    field->SetText("");
    EXPECT_FALSE(dialog->nextButton->interactable());
}

}  // namespace delete_acc_dialog_test
