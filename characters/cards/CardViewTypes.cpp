/*
 * Registers the card components in one fixed sequence, starting with the common base, and installs
 * the crate card makers along the way. A new card view that blueprints should hold needs its
 * registration reached from here.
 */
#include "characters/cards/CardViewTypes.h"
#include "characters/cards/ShardCardDisplay.h"

#include "characters/cards/BusinessCardDisplay.h"
#include "characters/cards/CardDisplayBase.h"
#include "characters/cards/CardGroupRenderer.h"
#include "characters/cards/CardStack.h"
#include "characters/cards/CharacterCardDisplay.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "characters/cards/CrateCardMakers.h"
#include "characters/cards/CurrencyCardDisplay.h"
#include "characters/cards/TradeAndStoreCards.h"
#include "characters/cards/TradeCurrencyCards.h"

void RegisterCardViewTypes() {
    // The static's initializer runs on the first call only, and later calls find it set and do
    // nothing. The types' own RegisterType functions shown here use the same guard, so reaching
    // one by another route as well does no harm.
    static const bool once = [] {
        CardDisplayBase::RegisterType();
        CurrencyPileCardDisplay::RegisterType();
        TradableCurrencyCardDisplay::RegisterType();
        TradeRewardCurrencyCardDisplay::RegisterType();
        CardStack::RegisterType();
        CardGroupRenderer::RegisterType();
        CrateCardMakers::Install();
        NewCharacterCardDisplay::RegisterType();
        NonInteractableCostumeCardDisplay::RegisterType();
        NewCostumeCardDisplay::RegisterType();
        NonInteractableBusinessCardDisplay::RegisterType();
        StoreBusinessCardDisplay::RegisterType();
        StoreCharacterCardDisplay::RegisterType();
        TradableBusinessCardDisplay::RegisterType();
        TradableCharacterCardDisplay::RegisterType();
        TradeRewardBusinessCardDisplay::RegisterType();
        TradeRewardCharacterCardDisplay::RegisterType();
        ShardCardDisplay::RegisterType();
        TradeRewardShardCardDisplay::RegisterType();
        return true;
    }();
    (void)once;
}
