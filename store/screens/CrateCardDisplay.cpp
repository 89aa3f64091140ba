/*
 * Fills a card from a crate: Setup keeps the crate, then picks the backing by crate type and the
 * chest icon by art type from the core configuration, and writes the name. Image references that
 * are not set are skipped.
 */
#include "store/screens/CrateCardDisplay.h"

#include <utility>

#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"
#include "rewards/records/CrateData.h"
#include "ui/DialogParts.h"

void CrateCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    (void)data;
}

void CrateCardDisplay::Setup(std::shared_ptr<CrateData> crate) {
    // Stored before the null test, so a null crate empties crateData() while the images and the
    // name stay as they were.
    _crateData = std::move(crate);
    if (_crateData == nullptr)
        return;
    const DataManager* data = ScreenServices::Current().data;
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    // Without a core configuration the images keep their sprites, but the name is still written.
    if (core != nullptr) {
        if (Engine::Image* backing = _cardBackingImage.Get())
            backing->SetSprite(core->GetCharacterCardBackingForCrateType(_crateData->crateType()));
        if (Engine::Image* icon = _crateIcon.Get())
            icon->SetSprite(core->GetChestIconForType(_crateData->crateArtType(), true));
    }
    DialogParts::SetLabel(_nameText, _crateData->displayName());
}

void CrateCardDisplay::RegisterType() {
    using F = Engine::Fields;
    using C = CrateCardDisplay;
    F::Register<C, Engine::SerializableComponent>(
        "CrateCardDisplay",
        {F::Field("_nameText", &C::_nameText), F::Field("_cardBackingImage", &C::_cardBackingImage),
         F::Field("_crateIcon", &C::_crateIcon)});
}
