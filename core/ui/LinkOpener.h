#pragma once
// LinkOpener: opens the link a player taps in a rich text (a <link="url">
// stretch of the text on the same node).
//
// Texts come from design data, which downloaded bundles and A/B content can
// change, so a link is opened only when its scheme is http, https, mailto or
// one of the game's own deep-link schemes, compared without case; anything
// else (file:, javascript:, intent:, a link without a scheme) is logged once
// per tap and ignored. The deep-link schemes are process-wide: the boot sets
// them from the deep-link configuration.
//
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RichText.h"
#include "engine/ui/Input.h"

class LinkOpener : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // The game's own deep-link schemes ("moorfield", without "://").
    static void SetDeepLinkSchemes(std::vector<std::string> schemes);
    static const std::vector<std::string>& deepLinkSchemes();

    // Whether a link may be handed to the operating system.
    static bool IsAllowed(std::string_view link);
    // Opens an allowed link through the engine; logs and ignores any other.
    // True when it was opened.
    static bool TryOpen(const std::string& link);

    Engine::RichText* pRichText() const { return pRichText_.Get(); }

    void OnPointerClick(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RichText> pRichText_;
};
