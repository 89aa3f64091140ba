#pragma once
// BuildInfoDialog: the developer box with the build's facts (branch, commit,
// build number, build target, environment) and the content's version.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class BuildInfoDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _scmBranch, _scmCommitId, _buildNumber, _cloudBuildTarget,
        _environment, _assetVersion;

    // Closes the box.
    Engine::ComponentReference<Engine::Button> _closeButton;

    // Fills the six lines from the build manifest and the loaded content; the
    // box fills itself when it starts.
    void Show();

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override { Show(); }

private:
    Engine::Subscription _closeClick;
};
