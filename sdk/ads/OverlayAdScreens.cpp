/*
 * Draws a video ad or a two-button prompt as a node tree built in code, and reports taps through
 * callbacks. Each show request goes through NewRoot, which withdraws the current screen and builds
 * an inactive root with a backdrop; the elements are added, and Show then activates the tree. The
 * video's countdown runs in a component on that root, which holds references to the text and the
 * close button it updates. A tap takes its callback out, withdraws the screen and then runs the
 * callback, so the callback may open the next screen.
 */
#include "sdk/ads/OverlayAdScreens.h"

#include <cmath>
#include <utility>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace Sdk::Ads {

namespace {

constexpr Engine::Color kBackdrop{0.04f, 0.05f, 0.08f, 1};
constexpr Engine::Color kPanel{0.16f, 0.22f, 0.36f, 1};
constexpr Engine::Color kBox{0.97f, 0.95f, 0.90f, 1};
constexpr Engine::Color kDarkText{0.12f, 0.10f, 0.10f, 1};
constexpr Engine::Color kAcceptColour{0.18f, 0.55f, 0.28f, 1};
constexpr Engine::Color kDeclineColour{0.45f, 0.45f, 0.48f, 1};
constexpr Engine::Color kCloseColour{0.85f, 0.30f, 0.22f, 1};

// Both layout points are 0.5, 0.5, so the position counts from the middle of the parent: the
// default {0, 0} centres the element.
Engine::RectTransform* Rect(const std::string& name, Engine::Node* parent, Engine::Vector2 size,
                            Engine::Vector2 position = {0, 0}) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return rect;
}

Engine::Image* Panel(Engine::RectTransform* rect, Engine::Color colour) {
    auto* image = rect->node()->AddComponent<Engine::Image>();
    image->color = colour;
    return image;
}

Engine::RichText* Label(Engine::Node* parent, const std::string& name, const std::string& text, float size,
                        Engine::Vector2 box, Engine::Vector2 position, Engine::Color colour) {
    Engine::RectTransform* rect = Rect(name, parent, box, position);
    auto* label = rect->node()->AddComponent<Engine::RichText>();
    label->SetText(text);
    label->SetFontSize(size);
    // Text that does not fit may shrink to half the asked size: a button label of 44 can go down
    // to 22.
    label->SetAutoSizing(true, size * 0.5f, size);
    label->SetWordWrapping(true);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->color = colour;
    label->raycastTarget = false;
    return label;
}

Engine::Button* LabelledButton(Engine::Node* parent, const std::string& name, const std::string& text,
                               Engine::Vector2 size, Engine::Vector2 position, Engine::Color colour) {
    Engine::RectTransform* rect = Rect(name, parent, size, position);
    Panel(rect, colour);
    auto* button = rect->node()->AddComponent<Engine::Button>();
    // The label's box is inset by 15 on each side and by 8 above and below: a 420 by 140 button
    // gives its text 390 by 124.
    Engine::RichText* label =
        Label(rect->node(), "Label", text, 44, {size.x - 30, size.y - 16}, {0, 0}, Engine::Color::White());
    label->SetFontStyle(true, false);
    return button;
}

// Counts the video down on unscaled time and shows the close button at its end.
class VideoCountdown final : public Engine::Component {
public:
    // Seconds left; at 0 the countdown is over and Update does nothing.
    double remaining = 0;
    bool closable = false;
    std::string endingText;
    Engine::Ref<Engine::RichText> countdown;
    Engine::Ref<Engine::Node> closeButton;
    std::function<void()> onCountdownEnded;

    VideoCountdown() { SetUpdateEnabled(true); }
    void Start() override { Refresh(); }
    void Update() override {
        // Once the countdown has reached 0, later frames stop here, so the ending runs at most
        // once.
        if (remaining <= 0)
            return;
        remaining -= Engine::Time::unscaledDeltaTime();
        if (remaining > 0) {
            Refresh();
            return;
        }
        remaining = 0;
        Refresh();
        // Taken out first: the callback may withdraw the screens and this component with them.
        std::function<void()> ended = std::move(onCountdownEnded);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        onCountdownEnded = nullptr;
        if (ended)
            ended();
    }

private:
    // Seconds are rounded up, so the number shown never reads 0: 4.2 seconds left show as 5 and
    // 0.3 as 1, and at 0 the thanks replace the number.
    void Refresh() {
        if (Engine::RichText* text = countdown.Get())
            text->SetText(remaining > 0 ? endingText + " " + std::to_string(int(std::ceil(remaining)))
                                        : "Thanks for watching!");
        if (Engine::Node* close = closeButton.Get())
            close->SetActive(closable || remaining <= 0);
    }
};

}  // namespace

OverlayAdScreens::OverlayAdScreens(std::function<std::shared_ptr<const Engine::Sprite>()> picture)
    : picture_(std::move(picture)) {}

OverlayAdScreens::~OverlayAdScreens() {
    Withdraw();
}

Engine::Node* OverlayAdScreens::shown() const {
    return root_.Get();
}

// Does nothing when no screen is up, so NewRoot and the destructor can call it without a check.
void OverlayAdScreens::Withdraw() {
    if (Engine::Node* root = root_.Get())
        Engine::Node::Destroy(root);
    root_ = nullptr;
}

Engine::Node* OverlayAdScreens::NewRoot(const std::string& name) {
    Withdraw();
    Engine::Node* root = Engine::Node::Create(name);
    // Built inactive: the canvas takes its scaling when it is enabled.
    root->SetActive(false);
    root->SetSurviveSceneLoads();
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    // Sizes and positions of the elements below are in units of this 1080 by 1920 portrait layout.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0;
    canvas->overrideSorting = true;
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<Engine::GraphicRaycaster>();
    Engine::RectTransform* backdrop = Rect("Backdrop", root, {0, 0});
    backdrop->Stretch();
    Panel(backdrop, kBackdrop);
    root_ = root;
    return root;
}

void OverlayAdScreens::Show(Engine::Node* root) {
    root->SetActive(true);
}

// A player who closes early gets onClosed alone, because the timer goes with the root; after a
// full countdown onCountdownEnded has already run by the time the tap runs onClosed.
void OverlayAdScreens::ShowVideo(const VideoRequest& request, std::function<void()> onCountdownEnded,
                                 std::function<void()> onClosed) {
    Engine::Node* root = NewRoot("AdVideoOverlay");
    const bool rewarded = request.adFormat == "REWARDED";
    Label(root, "Sponsor", rewarded ? "SPONSORED VIDEO" : "ADVERTISEMENT", 40, {900, 70}, {0, 760},
          {0.8f, 0.8f, 0.85f, 1});
    Engine::RectTransform* poster = Rect("Picture", root, {860, 860}, {0, 200});
    Engine::Image* picture = Panel(poster, kPanel);
    if (picture_)
        if (std::shared_ptr<const Engine::Sprite> sprite = picture_()) {
            picture->SetSprite(std::move(sprite));
            picture->color = Engine::Color::White();
            picture->preserveAspect = true;
        }
    picture->raycastTarget = false;
    Label(root, "Title", request.title, 52, {900, 140}, {0, -330}, Engine::Color::White());
    Engine::RichText* countdown =
        Label(root, "Countdown", "", 60, {900, 100}, {0, -480}, {1, 0.85f, 0.35f, 1});
    Engine::Button* close = LabelledButton(root, kCloseButton, "CLOSE", {420, 140}, {0, -680}, kCloseColour);

    auto* timer = root->AddComponent<VideoCountdown>();
    // A negative length counts as 0, which shows the close button at once.
    timer->remaining = request.countdownSeconds > 0 ? request.countdownSeconds : 0;
    timer->closable = request.closableAtOnce;
    timer->endingText = rewarded ? "Reward in" : "Ends in";
    timer->countdown = countdown;
    timer->closeButton = close->node();
    timer->onCountdownEnded = std::move(onCountdownEnded);
    // The timer first refreshes the button in its Start; setting the state here keeps a button
    // that must wait hidden from the moment the tree is activated.
    close->node()->SetActive(request.closableAtOnce || timer->remaining <= 0);

    // Held through a shared pointer so that copies of the click handler share one callback: the
    // first tap empties it and a second finds nothing to run.
    auto closed = std::make_shared<std::function<void()>>(std::move(onClosed));
    Show(root);
    (void)close->onClick
        .Subscribe([this, closed] {
            std::function<void()> callback = std::move(*closed);
            *closed = nullptr;
            // Comes before the callback: a screen opened by the callback would otherwise be
            // withdrawn here.
            Withdraw();
            if (callback)
                callback();
        })
        .Release();
}

void OverlayAdScreens::ShowPrompt(const std::string& name, const std::string& title,
                                  const std::string& message, const std::string& accept,
                                  const std::string& decline, std::function<void(bool)> answered) {
    Engine::Node* root = NewRoot(name);
    Engine::RectTransform* box = Rect("Box", root, {900, 760});
    Panel(box, kBox);
    Label(box->node(), "Title", title, 56, {800, 110}, {0, 270}, kDarkText)->SetFontStyle(true, false);
    Label(box->node(), "Message", message, 38, {800, 300}, {0, 50}, kDarkText);
    // Both buttons share this one callback, so the first tap answers and a later tap on either
    // finds it empty.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answered));
    auto answer = [this, once](bool yes) {
        // Moved to a local because Withdraw destroys the buttons whose handlers hold the shared
        // pointer.
        std::function<void(bool)> callback = std::move(*once);
        *once = nullptr;
        Withdraw();
        if (callback)
            callback(yes);
    };
    Engine::Button* yes =
        LabelledButton(box->node(), kAcceptButton, accept, {380, 130}, {-200, -250}, kAcceptColour);
    Engine::Button* no =
        LabelledButton(box->node(), kDeclineButton, decline, {380, 130}, {200, -250}, kDeclineColour);
    Show(root);
    (void)yes->onClick.Subscribe([answer] { answer(true); }).Release();
    (void)no->onClick.Subscribe([answer] { answer(false); }).Release();
}

// The callback gets true for AGREE and false for NO THANKS; the caller must store the answer,
// since nothing here keeps it.
void OverlayAdScreens::ShowConsentPrompt(std::function<void(bool agreed)> answered) {
    ShowPrompt("AdConsentPrompt", "Your privacy",
               "We and our ad partners use your data to show ads that suit you. You can change this at any "
               "time in the settings.",
               "AGREE", "NO THANKS", std::move(answered));
}

void OverlayAdScreens::ShowTrackingPrompt(std::function<void(bool allowed)> answered) {
    ShowPrompt("AdTrackingPrompt", "Allow tracking?",
               "Allow Moorfield to use your device's advertising identifier to measure ads across apps?",
               "ALLOW", "DON'T ALLOW", std::move(answered));
}

}  // namespace Sdk::Ads
