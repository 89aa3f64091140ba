/*
 * Turns a tap on rich text into a request to open a URL, after checking the link's scheme. Awake
 * finds the text component, OnPointerClick looks up the link under the pointer, and TryOpen passes
 * it on only if IsAllowed accepts it. The list behind SetDeepLinkSchemes extends the fixed
 * schemes, and both sides of the comparison are lower-cased beforehand.
 */
#include "core/ui/LinkOpener.h"

#include <algorithm>
#include <cctype>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/TextLinks.h"

namespace {

std::vector<std::string>& Schemes() {
    return Engine::Wired<std::vector<std::string>, struct SchemesTable>("core");
}

// The unsigned char parameter matters: std::tolower is undefined for most negative values, which a
// plain char can hold.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The scheme before the first ':' (letter, then letters, digits, '+', '-',
// '.'), lower-cased; empty when the link does not start with one.
std::string SchemeOf(std::string_view link) {
    const size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    const std::string_view scheme = link.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())))
        return {};
    // A colon later in a path is not taken for the end of a scheme: in shop/item:3 the slash
    // rejects the prefix.
    for (const char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    return Lower(scheme);
}

}  // namespace

// Replaces the whole list. Entries must be bare scheme names, since one holding a colon can never
// equal what SchemeOf returns.
void LinkOpener::SetDeepLinkSchemes(std::vector<std::string> schemes) {
    for (std::string& scheme : schemes)
        scheme = Lower(scheme);
    Schemes() = std::move(schemes);
}

const std::vector<std::string>& LinkOpener::deepLinkSchemes() {
    return Schemes();
}

bool LinkOpener::IsAllowed(std::string_view link) {
    const std::string scheme = SchemeOf(link);
    if (scheme.empty())
        return false;
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        return true;
    const auto& own = Schemes();
    return std::find(own.begin(), own.end(), scheme) != own.end();
}

bool LinkOpener::TryOpen(const std::string& link) {
    if (!IsAllowed(link)) {
        Moorfield::Core::Debug::LogError("[LinkOpener] Refused to open a link whose scheme is not allowed: " +
                                         link);
        return false;
    }
    // The link goes out as written; lower-casing it could break a case-sensitive path.
    Engine::Application::OpenURL(link);
    return true;
}

void LinkOpener::Awake() {
    pRichText_ = Engine::Ref<Engine::RichText>(GetComponent<Engine::RichText>());
    if (!pRichText_)
        Moorfield::Core::Debug::LogError("[LinkOpener] " + node()->name() +
                                         ": its text component was not found");
}

void LinkOpener::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!pRichText_)
        return;
    const auto link = Engine::TextLinks::FindLinkAtScreenPoint(*pRichText_, eventData.position);
    if (link)
        TryOpen(*link);
}
