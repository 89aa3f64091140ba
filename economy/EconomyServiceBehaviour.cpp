/*
 * Makes the main economy service when enabled and takes its economy away when disabled, without
 * destroying the service.
 */
#include "economy/EconomyServiceBehaviour.h"

#include "app/ports/IResettable.h"
#include "economy/model/EconomyService.h"
#include "economy/records/Economy.h"

EconomyServiceBehaviour::EconomyServiceBehaviour() = default;
EconomyServiceBehaviour::~EconomyServiceBehaviour() = default;

void EconomyServiceBehaviour::OnEnable() {
    if (EconomyService::main() == nullptr) {
        _service = std::make_unique<EconomyService>();
        EconomyService::SetMain(_service.get());
    }
    // Runs on every enable and also covers a main service made elsewhere, in which case _service
    // stays null.
    IResettableExtensions::RegisterForReset(EconomyService::main());
}

void EconomyServiceBehaviour::OnDisable() {
    if (EconomyService* service = EconomyService::main())
        service->DropEconomy();
}
