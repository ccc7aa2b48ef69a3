#include "gui/app/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    CApplication::PrepareProcess();
    QApplication qtApplication(argc, argv);
    CApplication application;
    return application.Run(QCoreApplication::arguments());
}
