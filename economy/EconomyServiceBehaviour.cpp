#include "economy/EconomyServiceBehaviour.h"

#include "app/IResettable.h"
#include "economy/Economy.h"
#include "economy/model/EconomyService.h"

EconomyServiceBehaviour::EconomyServiceBehaviour() = default;
EconomyServiceBehaviour::~EconomyServiceBehaviour() = default;

void EconomyServiceBehaviour::OnEnable() {
    if (EconomyService::main() == nullptr) {
        _service = std::make_unique<EconomyService>();
        EconomyService::SetMain(_service.get());
    }
    IResettableExtensions::RegisterForReset(EconomyService::main());
}

void EconomyServiceBehaviour::OnDisable() {
    if (EconomyService* service = EconomyService::main())
        service->DropEconomy();
}
