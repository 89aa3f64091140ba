/*
 * Formats the duration minus the time played.
 */
#include "sim/SimulationStatus.h"

#include "core/text/FormattingUtilities.h"

namespace Moorfield::Simulator {

std::string RemainingTimeText(Engine::TimeSpan duration, Engine::TimeSpan played, bool running) {
    const Engine::TimeSpan remaining = duration - played;
    // The negated comparison sends zero and overrun alike to the fixed word.
    if (!running || !(remaining.TotalSeconds() > 0))
        return "Completed";
    return FormattingUtilities::GetFormattedFriendlyTime(remaining);
}

}  // namespace Moorfield::Simulator
