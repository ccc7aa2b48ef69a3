#pragma once

#include "support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

// The program on temporary folders: its own XDG data, config, cache and runtime folders, a feed
// folder, the offscreen platform. What runs is the real application with prompts that answer
// without windows (tidewright_unattended, tests/program).
class ProgramRun {
public:
    ProgramRun()
    {
        for (const char* sub : {"data", "config", "cache", "runtime", "feeds"})
            std::filesystem::create_directories(m_root.Path() + sub);
        std::filesystem::permissions(m_root.Path() + "runtime", std::filesystem::perms::owner_all);
        const QString base = QString::fromStdString(m_root.Path());
        m_environment.insert(QStringLiteral("HOME"), base + QStringLiteral("home"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("data"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("config"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), base + QStringLiteral("cache"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("runtime"));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    const TempFolder& Root() const { return m_root; }
    // The user data folder the program finds through XDG_DATA_HOME.
    std::string DataFolder() const { return m_root.Path() + "data/Morvane/Tidewright/"; }
    // The local socket that exists once the program listens for a second start.
    QString SocketPath() const
    {
        return QString::fromStdString(m_root.Path()) + QStringLiteral("runtime/TidewrightApp");
    }
    void SetVariable(const char* name, const QString& value) { m_environment.insert(QString::fromLatin1(name), value); }

    // Standard error is forwarded to the test's unless kept for reading.
    bool Start(QProcess& process, const QStringList& arguments, bool readErrors = false) const
    {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(readErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TIDEWRIGHT_BIN_DIR "/tidewright_unattended"), arguments);
        return process.waitForStarted(10000);
    }

private:
    TempFolder m_root;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};
