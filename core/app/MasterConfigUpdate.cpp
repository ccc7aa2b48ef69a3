/*
 * Passes the version question on to a temporary CUpdateCheck built from the context.
 */
#include "core/app/MasterConfig.h"

#include "core/app/UpdateCheck.h"

std::string CMasterConfig::CheckUpdate(const CAppContext& context) const
{
    return CUpdateCheck(context).NewestVersion();
}
