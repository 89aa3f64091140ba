#pragma once
// Registers the component types of the store's currency, liquor, time-skip
// and card sections, their cards, the small card and store card dialogs and
// the offer-wall banner. Idempotent.

void RegisterStoreCurrencySectionTypes();
