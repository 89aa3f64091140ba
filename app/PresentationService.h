#pragma once
// PresentationService: hands a manual new-unlock presentation (a title and a
// description) to the HUD's presentation queue. Found and registered like the
// sequence service: the first live one in the scene, forgotten on reset.
//
// Threading: main thread only.

#include <string>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"

class PresentationService : public ServiceBase, public IResettable {
public:
    ~PresentationService() override;

    static PresentationService* instance();

    void Initialize() override;
    void Reset() override;

    // Queues the presentation on the HUD's controller; without one it is logged and dropped.
    void TriggerManualPresentation(const std::string& title, const std::string& description);

protected:
    void Awake() override;
    void OnDestroy() override;
};
