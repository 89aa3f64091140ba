/*
 * Registers the dialog under its type name with an empty field list, once per process.
 */
#include "ui/ActivityIndicatorDialog.h"

#include "engine/Fields.h"

void ActivityIndicatorDialog::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<ActivityIndicatorDialog, Engine::SerializableComponent>(
            "ActivityIndicatorDialog", {});
        return true;
    }();
    (void)once;
}
