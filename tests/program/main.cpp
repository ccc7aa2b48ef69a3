// The program as the tests start it: the real start-up, window and event loop, with prompts that
// answer without windows and no first-start wizard (nobody would answer it).

#include "gui/app/Application.h"
#include "gui/support/UnattendedPrompts.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    CApplication::PrepareProcess();
    QApplication qtApplication(argc, argv);
    CApplication application;
    auto prompts = std::make_unique<UnattendedPrompts>(application.m_context);
    prompts->SetQuestionsWait(qEnvironmentVariableIntValue(UnattendedPrompts::kQuestionsWaitVariable) == 1);
    application.UsePrompts(std::move(prompts));
    application.m_runStartWizard = [] { return false; };
    return application.Run(QCoreApplication::arguments());
}
