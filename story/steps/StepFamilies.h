#pragma once
// Registers every tutorial step family beyond the first ones (wait, boss
// fight and open screen, game state, pop-ups, more dim, finger and
// highlight steps) with the field registry, so content can name them.
// Idempotent.

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

void RegisterStepFamilies();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
