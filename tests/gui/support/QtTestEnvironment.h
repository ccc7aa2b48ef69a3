#pragma once

#include <gtest/gtest.h>

#include <string>

class QApplication;

// One QApplication for the whole test program, on the offscreen platform, created before the
// first test and destroyed after the last. Before it exists, HOME and the XDG folders point into
// a temporary folder of this run, so that nothing a test does (QSettings included, whose path Qt
// fixes at first use) reaches the real home. Registered by a static initializer: every test of
// the program that links this file has the application.
class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static QApplication* App();
    // The temporary home of this run, ending in "/".
    static const std::string& HomeFolder();
};
