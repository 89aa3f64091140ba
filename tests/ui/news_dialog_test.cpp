// The news dialog from its shipped blueprint: which item shows, the default
// news, pictures that answer late, the body container that grows, the link
// (only safe addresses open) and what is reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Files.h"
#include "support/FakeDataManager.h"
#include "support/FakeNewsService.h"
#include "support/FakePictureCacheService.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/NewsDialog.h"

namespace news_dialog_test {

namespace {

// Passes on just the "root" of the asset as JSON text, the form AddDialog expects. An unreadable
// file becomes an empty string.
std::string Shipped(const std::string& name) {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/prefabs/Prefabs/Dialogs/" + name + ".asset");
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

// Derives every text from the id, so a check can name the item it expects: Item(3) has the body
// "News 3" and the button text "Read 3". Without a second argument the item has no link.
NewsData Item(int32_t id, std::string url = "") {
    NewsData item;
    item.id = id;
    item.imageUrl = "https://pictures.example/" + std::to_string(id) + ".png";
    item.text = "News " + std::to_string(id);
    item.buttonText = "Read " + std::to_string(id);
    item.buttonUrl = std::move(url);
    return item;
}

// Holds the dialog's surroundings for one test: the texts, the news, the pictures, and an opener
// that only records addresses, so nothing leaves the test. The opener keeps a pointer to this
// object, which must therefore stay where it was built.
struct NewsScene {
    ScreenTest::Scene scene;
    Testing::FakeDataManager data;
    Testing::FakeNewsService news;
    Testing::FakePictureCacheService pictures;
    // Must be declared before the member below, whose initialiser installs a function that writes
    // into this vector; members are built in order of declaration.
    std::vector<std::string> opened;
    Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    NewsDialog* dialog = nullptr;
    std::string defaultBody;

    NewsScene() {
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({"_okButton": {"_text": "OK"}})"));
        scene.AddDialog("NewsDialog", Shipped("NewsDialog"));
    }
    // Puts the earlier opener back, as the installed one would otherwise point to a destroyed
    // scene.
    ~NewsScene() { Engine::Application::SetUrlOpener(previous); }

    NewsDialog* Open(std::optional<NewsData> at = std::nullopt) {
        dialog = scene.Open<NewsDialog>("NewsDialog");
        if (dialog != nullptr) {
            // Read before Setup, while the body still has the blueprint's own text; afterwards a
            // news item may have replaced it.
            defaultBody = dialog->_body->text();
            dialog->Setup(std::move(at));
        }
        return dialog;
    }
    // The game actions sent, as "action source".
    std::vector<std::string> Actions() const {
        // Other events are passed over. A kept one reads like "viewNews 1", the action's name
        // followed by its source.
        std::vector<std::string> actions;
        for (const auto& event : scene.telvar.sent)
            if (event.name == "action")
                actions.push_back(event.fields["name"].get<std::string>() + " " +
                                  event.fields["source"].get<std::string>());
        return actions;
    }
};

TEST(NewsDialogTest, ShowsTheItemAskedForOrTheFirstAndReportsIt) {
    struct Case {
        std::optional<int32_t> openAt;
        int32_t shown;
    };
    // No item asked for gives the first in the list; asking for 2 shows 2 although 1 comes before
    // it.
    const Case cases[] = {{std::nullopt, 1}, {2, 2}};
    for (const Case& c : cases) {
        NewsScene s;
        s.news.items = {Item(1), Item(2)};
        ASSERT_NE(s.Open(c.openAt ? std::optional<NewsData>(Item(*c.openAt)) : std::nullopt), nullptr);
        EXPECT_EQ(s.dialog->_body->text(), "News " + std::to_string(c.shown));
        // Only the item on display is marked as seen, not the whole list.
        EXPECT_EQ(s.news.seen, (std::vector<int32_t>{c.shown}));
        EXPECT_EQ(s.Actions(), (std::vector<std::string>{"viewNews " + std::to_string(c.shown)}));
        // No picture has been delivered in this test, so the loading effect must still be running.
        EXPECT_TRUE(s.dialog->_imageLoadingEffect->activeSelf());
    }
}

TEST(NewsDialogTest, WithoutNewsOrOnAnErrorTheDefaultNewsShowsAndNoneIsReported) {
    for (bool fail : {false, true}) {
        NewsScene s;
        s.news.fail = fail;
        // The failing service does have an item, so the default news can appear only because of
        // the error and not because the list is empty.
        if (fail)
            s.news.items = {Item(1)};
        ASSERT_NE(s.Open(), nullptr);
        EXPECT_EQ(s.dialog->_body->text(), s.defaultBody);
        // Guards the comparison above, which would also pass if the blueprint had no text and the
        // dialog showed nothing.
        EXPECT_FALSE(s.defaultBody.empty());
        EXPECT_EQ(s.dialog->_urlButtonText->text(), "OK");
        EXPECT_TRUE(s.dialog->_urlButton->node()->activeSelf());
        EXPECT_EQ(s.Actions(), (std::vector<std::string>{"viewNews none"}));
        EXPECT_TRUE(s.news.seen.empty());
    }
}

TEST(NewsDialogTest, OnlyThePictureOfTheItemShownIsShown) {
    NewsScene s;
    s.news.items = {Item(1)};
    // Holds back the service's answer, so the items change only through the ShowNews calls below.
    s.news.holdAnswer = true;
    ASSERT_NE(s.Open(), nullptr);
    const auto defaultSprite = s.dialog->_image->sprite();
    s.dialog->ShowNews(Item(7));
    // Both pictures are now on order while item 1 is on display. They are answered in the order 7,
    // 1, and only the second answer may change the image.
    s.dialog->ShowNews(Item(1));
    s.pictures.Deliver("https://pictures.example/7.png");  // late answer for an item no longer shown
    EXPECT_EQ(s.dialog->_image->sprite(), defaultSprite);
    const auto sprite = s.pictures.Deliver("https://pictures.example/1.png");
    EXPECT_EQ(s.dialog->_image->sprite(), sprite);
    EXPECT_FALSE(s.dialog->_imageLoadingEffect->activeSelf());
    s.dialog->ShowNews(Item(2));
    // Item 1's picture was on display until now. A failed request must bring back the default one,
    // not leave the previous item's picture beside the new text.
    s.pictures.Fail("https://pictures.example/2.png");
    EXPECT_EQ(s.dialog->_image->sprite(), defaultSprite);
}

TEST(NewsDialogTest, TheBodyContainerGrowsToFitTheTextAFrameLater) {
    NewsScene s;
    s.news.holdAnswer = true;
    ASSERT_NE(s.Open(), nullptr);
    // Lets the container settle around the default text before its size is taken as the starting
    // point.
    s.scene.driver.Step(2);
    const float before = s.dialog->_bodyContainer->sizeDelta().y;
    const float width = s.dialog->_bodyContainer->sizeDelta().x;
    std::string longer;
    for (int i = 0; i < 12; ++i)
        longer += s.defaultBody + " ";
    s.dialog->SetBodyText(longer);
    // In the same frame the size is still the old one; the container follows in the next step.
    EXPECT_EQ(s.dialog->_bodyContainer->sizeDelta().y, before);
    s.scene.driver.Step();
    EXPECT_GT(s.dialog->_bodyContainer->sizeDelta().y, before * 2);
    // The height comes out as exactly what the text asks for, and the width must stay as it was.
    EXPECT_FLOAT_EQ(s.dialog->_bodyContainer->sizeDelta().y, s.dialog->_body->preferredHeight());
    EXPECT_EQ(s.dialog->_bodyContainer->sizeDelta().x, width);
}

// Tries one address per scene and expects three results to agree: whether it was opened, whether
// the visit was reported, and that the dialog stays open either way.
TEST(NewsDialogTest, TheLinkOpensOnlySafeAddressesAndKeepsTheDialogOpen) {
    struct Case {
        std::string url;
        bool opens;
    };
    // Web and mail addresses open, and the scheme may be in capitals. Custom, file and script
    // schemes do not, nor does a web address without a host or a path without a scheme.
    const Case cases[] = {{"https://example.test/a", true},
                          {"mailto:team@example.test", true},
                          {"moorfield://store?screen=Store", false},
                          {"HTTPS://example.test/b", true},
                          {"intent://x", false},
                          {"file:///x", false},
                          {"javascript:x", false},
                          {"https:///x", false},
                          {"news/page", false}};
    for (const Case& c : cases) {
        NewsScene s;
        s.news.items = {Item(3, c.url)};
        ASSERT_NE(s.Open(), nullptr);
        EXPECT_EQ(s.dialog->_urlButtonText->text(), "Read 3");
        ASSERT_TRUE(s.scene.input.Tap(s.dialog->_urlButton->node()));
        // The address reaches the opener exactly as written, so the one in capitals is not
        // converted to lower case.
        EXPECT_EQ(s.opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        EXPECT_EQ(s.scene.telvar.Count("gameAction:visitNewsPage"), c.opens ? 1 : 0) << c.url;
        EXPECT_FALSE(s.dialog->isClosed()) << c.url;
    }
}

// An item without a link turns the button into a plain close button: it reads "OK" although the
// item's own button text is "Read 4".
TEST(NewsDialogTest, ALinkButtonWithoutAnAddressClosesSilentlyAndReportsTheItemOnce) {
    NewsScene s;
    s.news.items = {Item(4)};
    ASSERT_NE(s.Open(), nullptr);
    int closeSounds = 0;
    // Changes a copy of the current frame, so everything but the close sound stays as it was.
    DialogFrame frame = DialogFrame::current();
    frame.playCloseSound = [&] { ++closeSounds; };
    DialogFrame::Install(frame);
    EXPECT_EQ(s.dialog->_urlButtonText->text(), "OK");
    s.dialog->HandleUrlButtonClicked();
    // A second close right after the one caused by the button; it must add neither a sound nor
    // another "closeNews 4".
    s.dialog->Close();
    EXPECT_EQ(closeSounds, 0);
    EXPECT_EQ(s.Actions(), (std::vector<std::string>{"viewNews 4", "closeNews 4"}));
    s.scene.driver.Step();
    EXPECT_TRUE(s.scene.screens->openDialogs().empty());
    // The frame is shared beyond this test, and its sound handler refers to a local counter, so it
    // has to be replaced before the test returns.
    DialogFrame::Install({});
}

}  // namespace

}  // namespace news_dialog_test
