/*
 * Turns the remote store's attribute texts into typed values and colours, and keeps track of which
 * service object is the current one. The header's GetValue fetches a text through RemoteText and
 * hands it to the Convert overload for its type, where false means the caller's default. Colours
 * travel the same road as texts and are then parsed by ParseHtmlColour. These reads are static and
 * need no service object; the list of live services and the cached current one serve only
 * instance().
 */
#include "assets/ABTestingService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>
#include "engine/Wiring.h"

namespace Moorfield::Services {

namespace {

// Holds every constructed service until its destructor takes it out, in construction order, which
// is the order instance() searches.
std::vector<ABTestingService*>& LiveServices() {
    return Engine::Wired<std::vector<ABTestingService*>, struct LiveServicesTable>("assets");
}
ABTestingService*& Current() {
    return Engine::Wired<ABTestingService*>("assets");
}

// Gives -1 for a character that is no hex digit; ParseHtmlColour relies on that to reject a text.
int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::function<const ABTestingSdk*()> ABTestingService::sdkProvider;

ABTestingService::ABTestingService() {
    LiveServices().push_back(this);
}
ABTestingService::~ABTestingService() {
    // Both the list and the cached pointer must let go of the object, or instance() would call
    // IsAlive on freed memory.
    std::erase(LiveServices(), this);
    if (Current() == this)
        Current() = nullptr;
}

ABTestingService* ABTestingService::instance() {
    ABTestingService*& current = Current();
    // The cached service is tested again on each call, since it may have died or been asked to go
    // since it was chosen.
    if (current != nullptr && current->IsAlive() && !current->IsDestroyRequested())
        return current;
    // Clearing first means the result is null when no listed service qualifies; the next call then
    // searches again.
    current = nullptr;
    for (ABTestingService* s : LiveServices())
        if (s->IsAlive() && !s->IsDestroyRequested()) {
            current = s;
            break;
        }
    return current;
}

void ABTestingService::Initialize() {
    InitLogBreadCrumb("ABTestingService");
    IResettableExtensions::RegisterForReset(this);
    ServiceBase::Initialize();
}

void ABTestingService::Reset() {
    // Forgets only the cached choice. The list is kept, so the next instance() call may choose
    // this same object again.
    Current() = nullptr;
}

std::optional<std::string> ABTestingService::RemoteText(const std::string& resourceId,
                                                        const std::string& attributeName) {
    // The provider is asked on each read, so an SDK that starts later is picked up without a
    // restart. Calling an empty std::function would throw, hence the test.
    const ABTestingSdk* sdk = sdkProvider ? sdkProvider() : nullptr;
    if (sdk == nullptr || !sdk->initialised || sdk->resourceManager == nullptr)
        return std::nullopt;
    return sdk->resourceManager->GetAttributeText(resourceId, attributeName);
}

// Case is ignored but the whole text must be the word: "TRUE" converts, while "1" and " true" do
// not.
bool ABTestingService::Convert(const std::string& text, bool& out) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "true" || lower == "false") {
        out = lower == "true";
        return true;
    }
    return false;
}
bool ABTestingService::Convert(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The number must use up the whole text, so "1.5x" fails because parsing stops at the x.
    // from_chars also accepts "inf" and "nan", which the last test refuses. out may already be
    // written when this returns false, so callers must ignore it then.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}
bool ABTestingService::Convert(const std::string& text, float& out) {
    double d = 0;
    // Parsing as double first lets the range be tested before narrowing, since casting a double
    // beyond float's range is undefined. The limit lies just under the largest float.
    if (!Convert(text, d) || std::fabs(d) > 3.4e38)
        return false;
    out = static_cast<float>(d);
    return true;
}
bool ABTestingService::Convert(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // "12.0" fails because parsing stops at the dot, and a number too large for int fails through
    // ec.
    return ec == std::errc() && ptr == end;
}

std::string ABTestingService::ToHtmlStringRGBA(const Engine::Color& c) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {c.r, c.g, c.b, c.a}) {
        // NaN is replaced first because clamp would let it through to lround, which has no defined
        // result for it. A channel of 0.5 becomes 127.5, rounds to 128 and is written as "80".
        const int v =
            static_cast<int>(std::lround(std::clamp(std::isnan(channel) ? 0.f : channel, 0.f, 1.f) * 255.f));
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::optional<Engine::Color> ABTestingService::ParseHtmlColour(const std::string& text) {
    static const std::map<std::string, std::string> named = {
        {"red", "#FF0000FF"},      {"cyan", "#00FFFFFF"},      {"blue", "#0000FFFF"},
        {"darkblue", "#0000A0FF"}, {"lightblue", "#ADD8E6FF"}, {"purple", "#800080FF"},
        {"yellow", "#FFFF00FF"},   {"lime", "#00FF00FF"},      {"fuchsia", "#FF00FFFF"},
        {"white", "#FFFFFFFF"},    {"silver", "#C0C0C0FF"},    {"grey", "#808080FF"},
        {"black", "#000000FF"},    {"orange", "#FFA500FF"},    {"brown", "#A52A2AFF"},
        {"maroon", "#800000FF"},   {"green", "#008000FF"},     {"olive", "#808000FF"},
        {"navy", "#000080FF"},     {"teal", "#008080FF"},      {"aqua", "#00FFFFFF"},
        {"magenta", "#FF00FFFF"},
    };
    if (text.empty())
        return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        auto it = named.find(lower);
        // Each table value starts with "#", so this recursion goes one level deep at most.
        return it == named.end() ? std::nullopt : ParseHtmlColour(it->second);
    }
    const std::string hex = text.substr(1);
    std::vector<int> v;
    for (char c : hex) {
        if (Hex(c) < 0)
            return std::nullopt;
        v.push_back(Hex(c));
    }
    // Alpha starts at 255, so the forms without an alpha part come out opaque.
    int channels[4] = {255, 255, 255, 255};
    if (v.size() == 3 || v.size() == 4) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88" in the long form.
        for (size_t i = 0; i < v.size(); ++i)
            channels[i] = v[i] * 17;
    } else if (v.size() == 6 || v.size() == 8) {
        for (size_t i = 0; i < v.size() / 2; ++i)
            channels[i] = v[2 * i] * 16 + v[2 * i + 1];
    } else {
        return std::nullopt;
    }
    return Engine::Color{channels[0] / 255.f, channels[1] / 255.f, channels[2] / 255.f, channels[3] / 255.f};
}

Engine::Color ABTestingService::GetColourValue(const std::string& resourceId,
                                               const std::string& attributeName,
                                               Engine::Color defaultColour) {
    // With no remote text the default itself makes the trip through text, which also clamps its
    // channels to 0 to 1: 0.5 comes back as 128/255, about 0.502.
    const std::string text =
        GetValue<std::string>(resourceId, attributeName, ToHtmlStringRGBA(defaultColour));
    if (auto parsed = ParseHtmlColour(text))
        return *parsed;
    return defaultColour;
}

}  // namespace Moorfield::Services
