/*
 * Formats a crash-report breadcrumb that names the service being initialised.
 */
#include "app/ServiceBase.h"

#include "analytics/BugSnagHelper.h"

void ServiceBase::InitLogBreadCrumb(const std::string& serviceName) const {
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[Service] Initializing " + serviceName);
}
