/*
 * Builds a configuration record from JSON and swaps it into the shared number formatting, keeping
 * the earlier one for the destructor to put back. Instances that overlap must therefore end in
 * reverse order of construction, or a stale configuration is restored.
 */
#include "support/StandardDenominations.h"

#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"

namespace Testing {

namespace {

Engine::Json Named(const char* shortText, const char* longText) {
    return Engine::Json{{"_shortForm", {{"_text", shortText}}}, {"_longForm", {{"_text", longText}}}};
}

}  // namespace

Engine::Json StandardDenominations::Fields() {
    // Entries ascend in steps of 1000, from the unnamed units up to Trillion.
    return Engine::Json{{"_denominations",
                         {Named("", ""), Named("K", "Thousand"), Named("M", "Million"), Named("B", "Billion"),
                          Named("T", "Trillion")}}};
}

StandardDenominations::StandardDenominations() : previous_(FormattingUtilities::denominations()) {
    CoreConfigurationData::RegisterTypes();
    Engine::Fields::Overwrite(configuration, Fields());
    // Held, not owned: the member outlives what the formatting is told here.
    FormattingUtilities::SetDenominations(
        std::shared_ptr<const CoreConfigurationData>(std::shared_ptr<void>(), &configuration));
}

StandardDenominations::~StandardDenominations() {
    FormattingUtilities::SetDenominations(previous_);
}

}  // namespace Testing
