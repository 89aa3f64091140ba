#include "core/ServiceBase.h"

#include "analytics/ports/BugSnagHelper.h"

void ServiceBase::InitLogBreadCrumb(const std::string& serviceName) const {
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[Service] Initializing " + serviceName);
}
