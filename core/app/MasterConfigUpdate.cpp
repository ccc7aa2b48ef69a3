#include "app/MasterConfig.h"

#include "app/UpdateCheck.h"

std::string CMasterConfig::CheckUpdate(const CAppContext& context) const
{
    return CUpdateCheck(context).NewestVersion();
}
