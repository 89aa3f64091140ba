#pragma once
// The columns a balance export writes for an economy modifier: the name of the
// variable it changes, the source text of its transformation and the name of
// its display type. The breakpoint rows of the developer tools and the story's
// plot-point rows both write them.
//
// Threading: main thread.

#include <string>

class EconomyModifier;

struct ModifierExportColumns {
    std::string modifiedVariable;
    std::string modifierEquation;
    std::string modifierDisplayType;
};

// Fills `columns` from the modifier. A modifier without a target variable or
// without an equation logs "can't export economy variable" (or "... equation")
// after `where` and leaves that column as it was; false when either was missing.
bool ExportModifierColumns(const EconomyModifier& modifier, const std::string& where,
                           ModifierExportColumns& columns);
