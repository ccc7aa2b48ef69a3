/*
 * Answers a lone --version on the console; otherwise prepares the process, sets up Qt and runs the
 * application, whose result becomes the exit code.
 */
#include "core/TidewrightVersion.h"
#include "gui/app/Application.h"

#include <QApplication>

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "tidewright " << kTidewrightVersion << std::endl;
        // std::endl has flushed by now, so a failed write shows here.
        return std::cout ? 0 : 1;
    }
    CApplication::PrepareProcess();
    QApplication qtApplication(argc, argv);
    CApplication application;
    return application.Run(QCoreApplication::arguments());
}
