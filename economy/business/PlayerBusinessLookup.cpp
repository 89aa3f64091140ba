#include "economy/business/PlayerBusinessLookup.h"

#include "economy/business/AbstractBusiness.h"
#include "player/ports/UserDataService.h"

AbstractBusinessData::PlayerBusiness PlayerBusinessOf(const AbstractBusinessData& data) {
    const UserDataService* service = UserDataService::instance();
    if (service == nullptr)
        return {};
    const std::shared_ptr<AbstractBusiness> business = service->GetBusinessFromData(data);
    return {service->hasCurrentUser(), business.get(), business != nullptr && business->purchased()};
}
