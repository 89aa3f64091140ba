/*
 * Writes the services' start-up breadcrumbs; doing so leaves isInitialized unchanged.
 */
#include "core/ServiceBase.h"

#include "core/BugSnagHelper.h"

void ServiceBase::InitLogBreadCrumb(const std::string& serviceName) const {
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[Service] Initializing " + serviceName);
}
