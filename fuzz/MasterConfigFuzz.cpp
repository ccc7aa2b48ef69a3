// CMasterConfig::Load on any bytes, in a user data folder of its own that is emptied after every
// input, and the workspace restored from its feed list: the feeds are read from where it says;
// without prompts every unreadable feed is closed without asking.

#include "FuzzFolder.h"
#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CFuzzFolder folder;
    const std::string path = folder.Path() + CMasterConfig::kFileName;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (written) {
        CAppContext context;
        context.m_userDataFolder = folder.Path();
        context.m_defaultFeedFolder = folder.Path();
        CMasterConfig config;
        config.m_passwordProtector.SetSecretServiceEnabled(false);
        CWorkspace workspace(context);
        workspace.BeginRestore(config.Load(path, context));
        for (const auto& [index, entry] : workspace.PendingEntries())
            workspace.Restored(index, CWorkspace::ReadEntry(context, entry));
    }
    folder.Empty();
    return 0;
}
