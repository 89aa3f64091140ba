#pragma once
// Registers the crate dialogs' component types (the crate dialog and its card
// reveal, the trunk confirmation, the summary grid, the contents list) and
// the odds dialog they open, for their blueprints.

namespace Features::Crates::Dialog {

void RegisterCrateDialogTypes();

}  // namespace Features::Crates::Dialog
