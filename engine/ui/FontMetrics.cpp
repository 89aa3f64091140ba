/*
 * Keeps the one process-wide metrics object that text layout measures with, and a counter that
 * lets cached layouts notice when it was replaced.
 */
#include "engine/ui/FontMetrics.h"

namespace Engine {

namespace {
struct Installed {
    std::shared_ptr<const IFontMetrics> metrics;
    unsigned generation = 0;
};
Installed& TheMetrics() {
    static Installed installed{std::make_shared<FixedAdvanceFontMetrics>(), 0};
    return installed;
}
}  // namespace

// The reference holds until the next Set, which may release the object behind it.
const IFontMetrics& FontMetrics::Current() {
    return *TheMetrics().metrics;
}

void FontMetrics::Set(std::shared_ptr<const IFontMetrics> metrics) {
    Installed& installed = TheMetrics();
    installed.metrics = metrics ? std::move(metrics) : std::make_shared<FixedAdvanceFontMetrics>();
    ++installed.generation;
}

unsigned FontMetrics::generation() {
    return TheMetrics().generation;
}

}  // namespace Engine
