/*
 * Turns a crate into a filled odds dialog. Setup takes the labels from the localization settings
 * and the odds from CrateGachaUtilities, then asks CreateContainer for a section per table that
 * has lines; the section draws its own rows. Start hides the template node that the sections are
 * cloned from. Nothing here removes earlier sections, so a second Setup adds to those already
 * under the group.
 */
#include "rewards/crates/GachaOddsDialog.h"

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "rewards/RewardTexts.h"
#include "rewards/crates/CrateGachaUtilities.h"

void GachaOddsDialog::Awake() {
    // The handler captures the raw this pointer, so the subscription is held in a member next to
    // the object it calls.
    if (Engine::Button* confirm = _confirmButton.Get())
        _confirmClick = confirm->onClick.Subscribe([this] { HandleConfirmButtonPressed(); });
}

void GachaOddsDialog::Start() {
    // Only the copies are shown.
    if (Engine::Node* section = _gachaOddsDialogContainer.Get())
        section->SetActive(false);
}

void GachaOddsDialog::Setup(const CrateData& crate) {
    // Without a data manager or its texts the labels keep what they show, and the sections below
    // are still built, with an empty header.
    const DataManager* data = DataManager::instance();
    const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
    if (texts != nullptr) {
        if (_titleText)
            _titleText->SetText(texts->Get(RewardTexts::rewardOdds).GetLocalized());
        if (_confirmButtonText)
            _confirmButtonText->SetText(texts->Get(DataTexts::okButton).GetLocalized());
    }
    const CrateDropRates table = CrateGachaUtilities::GetPlayerDropRates(crate);
    // An empty table makes no section, so no header stands without lines. Currencies come first
    // because copies are made in call order.
    if (!table.currencyDropRates().empty())
        if (GachaOddsDialogContainer* section = CreateContainer())
            section->RenderDropRates(
                table.currencyDropRates(),
                texts ? texts->Get(RewardTexts::currenciesText).GetLocalized() : std::string());
    if (!table.itemDropRates().empty())
        if (GachaOddsDialogContainer* section = CreateContainer())
            section->RenderDropRates(
                table.itemDropRates(),
                texts ? texts->Get(RewardTexts::cardsText).GetLocalized() : std::string());
}

GachaOddsDialogContainer* GachaOddsDialog::CreateContainer() {
    Engine::Node* original = _gachaOddsDialogContainer.Get();
    Engine::Node* group = _containerGroup.Get();
    if (original == nullptr || group == nullptr) {
        Moorfield::Core::Debug::LogError("[GachaOddsDialog] The section template or its group is not set");
        return nullptr;
    }
    Engine::Node* copy = Engine::Documents::InstantiateClone(*original, group);
    if (copy == nullptr)
        return nullptr;
    // Start may already have switched the template off, so the copy is activated explicitly
    // instead of relying on the template's state.
    copy->SetActive(true);
    return copy->GetComponent<GachaOddsDialogContainer>();
}

void GachaOddsDialog::RegisterType() {
    // The static initializer runs once, so repeated calls register the types a single time.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = GachaOddsDialog;
        GachaOddsDialogContainer::RegisterType();
        F::Register<D, Engine::SerializableComponent>(
            "GachaOddsDialog",
            {F::Field("_titleText", &D::_titleText), F::Field("_confirmButtonText", &D::_confirmButtonText),
             F::Field("_containerGroup", &D::_containerGroup),
             F::Field("_gachaOddsDialogContainer", &D::_gachaOddsDialogContainer),
             F::Field("_confirmButton", &D::_confirmButton)});
        return true;
    }();
    (void)once;
}
