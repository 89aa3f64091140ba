// Whether a frame's draw list shows anything other than the one kept before
// (DrawListSnapshot): every kind of change a player can see counts, however it
// was made (a setter, a field written straight, a tween, a scroll's glide, a
// parent moved, a node shown), and a frame in which nothing changed does not.

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UiTestScene.h"

namespace draw_changes_test {

using namespace Engine;

namespace {

// A small screen with one of everything that draws or moves what is drawn.
struct Screen {
    // Declared first, so it is built before the members that use it and destroyed after them. The
    // plain pointers below lead to nodes and components of this scene.
    UiTest::Scene scene;
    Node* panel = nullptr;
    Image* box = nullptr;
    Image* ring = nullptr;
    RichText* label = nullptr;
    CanvasGroup* group = nullptr;
    Node* dialog = nullptr;
    ScrollRect* scroll = nullptr;
    // Held here as well as by the image, so that a test can change the material itself and leave
    // the image untouched. The same goes for the sprite.
    std::shared_ptr<Material> material = std::make_shared<Material>();
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    DrawList list;
    // Keeps what the last compared list showed. The list can be rebuilt in place each frame
    // because the comparison is made against this.
    DrawListSnapshot snapshot;

    Screen() {
        panel = scene.Rect("Panel", nullptr, {600, 600})->node();
        group = panel->AddComponent<CanvasGroup>();
        box = scene.Rect("Box", panel, {100, 100}, {-150, 150})->node()->AddComponent<Image>();
        box->material = material;
        ring = scene.Rect("Ring", panel, {80, 80}, {150, 150})->node()->AddComponent<Image>();
        ring->SetSprite(sprite);
        // The fill method and amount show only on a filled image, so the type has to be set for
        // the ring's changes to be seen.
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->SetFillAmount(0.25f);
        label = scene.Rect("Count", panel, {300, 60}, {0, 0})->node()->AddComponent<RichText>();
        label->SetText("1,000");
        // A list in a masked view, one row further down than the view shows.
        RectTransform* view = scene.Rect("View", panel, {300, 200}, {0, -200});
        view->node()->AddComponent<RectMask2D>();
        RectTransform* content = scene.Rect("Content", view->node(), {300, 400});
        scene.Rect("Row", content->node(), {300, 100}, {0, 150})->node()->AddComponent<Image>();
        scroll = view->node()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Nothing pulls the content back to an edge, so it rests where a test puts it. Such a pull
        // would go on changing the frames after the one under test.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        dialog = scene.Rect("Dialog", nullptr, {400, 300})->node();
        dialog->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
        // Built in full but switched off, so that opening it takes a single SetActive and no new
        // nodes.
        dialog->SetActive(false);
        // Lets the first layout settle, so that leftover movement from building the screen is not
        // taken for a change.
        scene.driver.Step(2);
    }

    // A frame, then whether what it shows differs from the frame before.
    bool Frame() {
        // The order matters: the frame applies layout, tweens and scrolling, the list is then
        // built from the result, and only then is it compared.
        scene.driver.Step();
        list.Build();
        // Update both compares and keeps the new list, so each call moves the reference on. A
        // second call with the same list would report no change.
        return snapshot.Update(list);
    }
};

struct Change {
    // Used in the failure messages and, with all but its letters and digits removed, as the name
    // of the test.
    std::string name;
    std::function<void(Screen&)> make;
};

class DrawChanges : public ::testing::TestWithParam<Change> {};

// Each case runs the same course: one frame to fill the snapshot, two still ones, the change, one
// frame that must differ and one that must not. The last shows that the change was kept as the new
// reference and is not reported over and over.
TEST_P(DrawChanges, AChangeShowsInTheNextFrameAndThenTheScreenIsStillAgain) {
    Screen screen;
    EXPECT_TRUE(screen.Frame()) << "the first frame has nothing to compare with";
    EXPECT_FALSE(screen.Frame()) << "nothing changed";
    EXPECT_FALSE(screen.Frame()) << "nothing changed";
    GetParam().make(screen);
    EXPECT_TRUE(screen.Frame()) << GetParam().name << " went unseen";
    EXPECT_FALSE(screen.Frame()) << "nothing changed after " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DrawChanges,
    ::testing::Values(
        Change{"a colour written into the image",
               [](Screen& s) {
                   // A plain field, written with no setter to report it, so the change can only be
                   // found by comparing values.
                   s.box->color = {1, 0, 0, 1};
               }},
        Change{"a nearly equal colour", [](Screen& s) { s.box->color.g = 1.0f - 1e-6f; }},
        Change{"the material's colour",
               [](Screen& s) {
                   // The image keeps the same material pointer; only the colour behind it differs.
                   s.material->color = {0.5f, 0.5f, 0.5f, 1};
               }},
        Change{"a timer ring that turns on", [](Screen& s) { s.ring->SetFillAmount(0.26f); }},
        Change{"another fill method", [](Screen& s) { s.ring->fillMethod = Image::FillMethod::Horizontal; }},
        Change{"a count-up text",
               [](Screen& s) {
                   // As long as before: only the characters differ.
                   s.label->SetText("1,001");
               }},
        Change{"the text's colour",
               [](Screen& s) {
                   s.label->color = {0, 1, 0, 1};
               }},
        Change{"the text's font", [](Screen& s) { s.label->SetFont("Other"); }},
        Change{"a canvas group fading", [](Screen& s) { s.group->alpha = 0.5f; }},
        Change{"a parent moved", [](Screen& s) { s.panel->GetComponent<Transform>()->localPosition.x += 1; }},
        Change{"a dialog opening", [](Screen& s) { s.dialog->SetActive(true); }},
        Change{"a widget hidden", [](Screen& s) { s.box->node()->SetActive(false); }},
        Change{"a graphic switched off", [](Screen& s) { s.box->SetEnabled(false); }},
        Change{"a new widget",
               [](Screen& s) {
                   s.scene.Rect("New", s.panel, {10, 10})->node()->AddComponent<Image>();
               }},
        Change{"a widget destroyed", [](Screen& s) { Node::Destroy(s.box->node()); }},
        Change{"another sprite", [](Screen& s) { s.ring->SetSprite(std::make_shared<Sprite>()); }},
        Change{"a nine-slice border",
               [](Screen& s) {
                   // The sprite stays the same object here, and only its border data changes, so
                   // comparing sprite pointers would miss it.
                   s.sprite->metadata["border"] = {{"left", 4}, {"bottom", 4}, {"right", 4}, {"top", 4}};
               }},
        Change{"the list scrolled",
               [](Screen& s) {
                   auto* content = s.scroll->content.Get();
                   // Moves the content by a single unit, without the scroll view being told of it.
                   content->SetAnchoredPosition(content->anchoredPosition() + Vector2{0, 1});
               }},
        Change{"widgets re-ordered", [](Screen& s) { s.box->node()->SetSiblingIndex(3); }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        // The test framework accepts only letters, digits and underscores in these names, so "the
        // material's colour" becomes "thematerialscolour". Two changes whose names differ only in
        // spaces or signs would clash.
        std::string name;
        for (char c : info.param.name)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

TEST(DrawChangesTest, ATweenAndAGlidingScrollChangeEveryFrameUntilTheyStop) {
    Screen screen;
    // The first frame differs from an empty snapshot in any case, so it is left out of the count.
    screen.Frame();
    Tweens::LocalMoveBy(screen.box->node()->GetComponent<Transform>(), {0, 50, 0}, 0.5f);
    screen.scroll->SetVelocity({0, 400});
    int changed = 0, frames = 0;
    // 0.5 s of frames: the tween moves in each of them.
    for (; frames < 30; ++frames)
        changed += screen.Frame();
    // Each frame that differs adds 1, so the sum equals the number of frames only if none of the
    // 30 was taken for still.
    EXPECT_EQ(changed, frames);
    // The scroll is stopped by hand; the tween has had its 0.5 s, and five more frames let it
    // finish even if rounding left it a frame short.
    screen.scroll->StopMovement();
    for (int i = 0; i < 5; ++i)
        screen.Frame();
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_FALSE(screen.Frame()) << "both have stopped";
}

TEST(DrawChangesTest, ASpriteMadeWhereAFreedOneWasIsAnotherPicture) {
    // Both sprites in the same memory, as an allocator may place them.
    alignas(Sprite) static unsigned char place[sizeof(Sprite)];
    // Builds the sprite in the static bytes. The deleter runs only the destructor, because the
    // memory did not come from the heap and must not be given back to it.
    const auto inPlace = [](const std::string& name) {
        auto* sprite = new (place) Sprite();
        sprite->name = name;
        return std::shared_ptr<Sprite>(sprite, [](Sprite* s) { s->~Sprite(); });
    };
    Screen screen;
    screen.ring->SetSprite(inPlace("first"));
    screen.Frame();
    EXPECT_FALSE(screen.Frame());
    // The first sprite has to be gone before the next is built in its place, or a new object would
    // be written over a live one. That is why the image is emptied in a step of its own.
    screen.ring->SetSprite(nullptr);  // the first sprite goes
    screen.ring->SetSprite(inPlace("second"));
    // Built without going through Frame, so that the list can be looked at before the snapshot
    // takes it in.
    screen.list.Build();
    const DrawItem* ring = nullptr;
    // Picks the ring's item by its node; the pointer stays null if the ring is not drawn, which
    // the check below catches.
    for (const DrawItem& item : screen.list.items)
        ring = item.node == screen.ring->node() ? &item : ring;
    ASSERT_NE(ring, nullptr);
    // Makes sure the test tests what it means to: the address is the same as before, so a snapshot
    // that compared addresses alone would see no change.
    ASSERT_EQ(static_cast<const void*>(ring->sprite), static_cast<const void*>(place));
    EXPECT_TRUE(screen.snapshot.Update(screen.list));
    EXPECT_FALSE(screen.Frame());
    screen.ring->SetSprite(nullptr);
}

TEST(DrawChangesTest, NumbersThatAreNoNumbersDoNotCountAsAChangeEveryFrame) {
    Screen screen;
    // NaN is not equal even to itself, so a plain comparison of floats would find this colour
    // changed in every frame and the screen would never count as still.
    screen.box->color.r = std::nanf("");
    screen.Frame();
    EXPECT_FALSE(screen.Frame());
}

TEST(DrawChangesTest, AClearedSnapshotCountsTheNextListAsChanged) {
    Screen screen;
    screen.Frame();
    EXPECT_FALSE(screen.snapshot.empty());
    // After a clear there is nothing to compare with, so the next frame counts as changed although
    // the screen is the same.
    screen.snapshot.Clear();
    EXPECT_TRUE(screen.snapshot.empty());
    EXPECT_TRUE(screen.Frame());
}

}  // namespace

}  // namespace draw_changes_test
