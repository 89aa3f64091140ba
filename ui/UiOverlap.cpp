/*
 * Registers UiOverlap under its type name with no fields, once however often called.
 */
#include "ui/UiOverlap.h"

#include "engine/Fields.h"

void UiOverlap::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<UiOverlap, Engine::SerializableComponent>("UiOverlap", {});
        return true;
    }();
    (void)once;
}
