/*
 * Fills a box of labelled lines with build facts from the manifest helper and the content version
 * from the asset manager. Start calls Show, which writes every line anew, so a later call
 * refreshes the box. Awake connects the close button separately.
 */
#include "ui/BuildInfoDialog.h"

#include "app/ManifestInfo.h"
#include "assets/AssetManager.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "ui/DialogParts.h"

namespace {
// A fact absent from the manifest shows the NOT_AVAILABLE text, so its line keeps its caption.
std::string Line(const char* format, const std::optional<std::string>& value) {
    return Engine::Format(format, value.value_or(ManifestInfoHelper::NOT_AVAILABLE));
}
}  // namespace

void BuildInfoDialog::Awake() {
    // The close handler is inherited; this class adds no step of its own before closing.
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void BuildInfoDialog::Show() {
    DialogParts::SetLabel(_scmBranch, Line("scmBranch : \n{0}", ManifestInfoHelper::scmBranch()));
    DialogParts::SetLabel(_scmCommitId, Line("scmCommitID : \n{0}", ManifestInfoHelper::scmCommit()));
    DialogParts::SetLabel(_buildNumber, Line("Build Number : {0}", ManifestInfoHelper::buildNumber()));
    DialogParts::SetLabel(_cloudBuildTarget,
                          Line("Cloud Build Target : {0}", ManifestInfoHelper::cloudBuildTargetName()));
    DialogParts::SetLabel(_environment, Line("Environment : {0}", ManifestInfoHelper::environment()));
    // The label stays empty when the data manager or its localization settings are absent, and the
    // last line then shows only its caption.
    std::string label;
    if (const DataManager* data = DataManager::instance())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings())
            label = texts->FormatAssetVersion(
                Moorfield::Services::AssetManagement::AssetManager::Instance().GetOnlineAssetVersion());
    // The label opens with its 15-character caption; a shorter one shows as it is.
    const std::string version = label.size() > 15 ? label.substr(15) : label;
    // A 20-character label shows its last five characters; one of exactly 15 is not cut.
    DialogParts::SetLabel(_assetVersion, Engine::Format("Asset Version : {0}", version));
}

void BuildInfoDialog::RegisterType() {
    using Engine::Fields;
    using D = BuildInfoDialog;
    Fields::Register<D, Engine::SerializableComponent>(
        "BuildInfoDialog",
        {Fields::Field("_scmBranch", &D::_scmBranch), Fields::Field("_scmCommitId", &D::_scmCommitId),
         Fields::Field("_buildNumber", &D::_buildNumber),
         Fields::Field("_cloudBuildTarget", &D::_cloudBuildTarget),
         Fields::Field("_environment", &D::_environment), Fields::Field("_assetVersion", &D::_assetVersion),
         Fields::Field("_closeButton", &D::_closeButton)});
}
