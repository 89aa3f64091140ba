// Texts from outside shown in labels (localised texts, remote settings, the
// backend's messages, players' names), with the rich-text tags on: the tag
// reading, the line layout under every overflow, alignment and wrapping, the
// label's auto-sizing, and the label inside a column that sizes to its text.
// The first two bytes pick the label's settings and the rest is its text. No
// text may crash or hang any of them; what is laid out lies within the shown
// text, each run's style is a span's, every link names one of the text's
// links, and a size that fits is within the auto-size bounds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextLinks.h"
#include "engine/ui/UiSystem.h"

namespace {

struct Setup {
    Setup() {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
    }
    Engine::Testing::FrameDriver driver;
};

void CheckLayout(const Engine::StyledText& styled, const Engine::TextLayoutResult& out) {
    for (const auto& run : out.runs) {
        if (run.begin > run.end || run.end > out.text.size())
            std::abort();
        if (run.style.link > out.links.size())
            std::abort();
    }
    if (out.links != styled.links || out.lines < 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 2)
        return 0;
    const uint8_t a = data[0], b = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    // The model alone, as every label uses it.
    Engine::TextStyle base;
    base.size = float(8 + (a & 31) * 3);
    const Engine::StyledText styled = Engine::ParseRichText(text, base, (b & 1) == 0);
    for (const auto& span : styled.spans)
        if (span.begin > span.end || span.end > styled.plain.size() || span.style.link > styled.links.size())
            std::abort();
    const Engine::FixedAdvanceFontMetrics metrics;
    Engine::TextSettings settings;
    settings.rect = {0, 0, float(40 + (a >> 5) * 90), float(20 + ((b >> 1) & 7) * 60)};
    settings.alignment = Engine::TextAnchor((b >> 4) % 9);
    settings.wrap = (b & 0x80) == 0;
    settings.lineSpacing = (a & 0x40) ? 1.5f : 1.0f;
    for (const auto overflow :
         {Engine::TextOverflow::Overflow, Engine::TextOverflow::Truncate, Engine::TextOverflow::Ellipsis}) {
        settings.overflow = overflow;
        Engine::TextLayoutResult out;
        Engine::LayoutText(styled, settings, metrics, out);
        CheckLayout(styled, out);
        if (overflow != Engine::TextOverflow::Overflow && !out.truncated && out.lines > 0 &&
            out.bounds.height > settings.rect.height + 1e-2f)
            std::abort();  // said to fit, yet taller than its rectangle
    }
    (void)Engine::MeasureTextWidth(styled, settings, metrics);
    (void)Engine::MeasureTextHeight(styled, settings, settings.rect.width, metrics);

    // A label in a column that sizes to it, auto-sizing between bounds.
    Engine::Node* root = Engine::Node::Create("Canvas");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>();
    Engine::Node* column = Engine::Node::Create("Column", root);
    auto* columnRect = column->AddComponent<Engine::RectTransform>();
    columnRect->SetSizeDelta({settings.rect.width, settings.rect.height});
    auto* group = column->AddComponent<Engine::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    auto* fitter = column->AddComponent<Engine::ContentSizeFitter>();
    fitter->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    Engine::Node* labelNode = Engine::Node::Create("Label", column);
    auto* labelRect = labelNode->AddComponent<Engine::RectTransform>();
    labelRect->SetSizeDelta({10, 10});
    auto* label = labelNode->AddComponent<Engine::RichText>();
    label->SetFontSize(base.size);
    label->SetAlignment(settings.alignment);
    label->SetWordWrapping(settings.wrap);
    label->SetOverflow(Engine::TextOverflow((b >> 2) % 3));
    label->SetRichText((b & 1) == 0);
    const bool autoSize = (a & 0x20) != 0;
    if (autoSize)
        label->SetAutoSizing(true, 10, 60);
    label->SetText(text);
    Engine::UiSystem::Get().RunPass();
    const auto& layout = label->layout();
    CheckLayout(Engine::ParseRichText(text, Engine::TextStyle{}, label->richText()), layout);
    const float shown = label->shownFontSize();
    if (!std::isfinite(shown) || (autoSize && (shown < 10 - 1e-3f || shown > 60 + 1e-3f)))
        std::abort();
    if (!std::isfinite(columnRect->rect().height) || !std::isfinite(labelRect->rect().width))
        std::abort();
    for (const auto& run : layout.runs)
        if (run.style.link != 0 && run.style.size >= 1 && std::isfinite(run.position.x) &&
            std::isfinite(run.position.y) && std::isfinite(run.width) && std::abs(run.position.y) < 1e6f &&
            !Engine::TextLinks::FindLinkAt(*label, {run.position.x + run.width / 2, run.position.y + 1}))
            std::abort();  // a link's own run does not answer a tap in its middle
    (void)Engine::TextLinks::FindLinkAt(*label, {0, 0});
    Engine::Node::Destroy(root);
    setup.driver.Step();
    return 0;
}
