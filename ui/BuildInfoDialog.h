#pragma once
// BuildInfoDialog: the developer box with the build's facts (branch, commit,
// build number, build target, environment) and the content's version.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/RichText.h"
#include "ui/ports/DialogBase.h"

class BuildInfoDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _scmBranch, _scmCommitId, _buildNumber, _cloudBuildTarget,
        _environment, _assetVersion;

    // Fills the six lines from the build manifest and the loaded content.
    void Show();

    static void RegisterType();
};
