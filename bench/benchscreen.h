#pragma once

// The application of a benchmark that shows screens: offscreen unless a display is given,
// with the program's font, so text measures as the program's does.

#include "cjkfont.h"
#include "databaseengine.h"
#include "messageservice.h"

#include <QApplication>
#include <cstdio>

class BenchApplication : public QApplication
{
public:
    BenchApplication(int &argc, char **argv) : QApplication(chosenPlatform(argc), argv)
    {
        setFont(CjkFont(QStringLiteral("宋体"), 9));
    }
    // The program's connection closes while Qt's SQL layer still exists: left to the
    // registry's static destruction it may outlive that layer and crash at exit.
    ~BenchApplication() override { DatabaseEngine::remove(MainDatabaseName); }

private:
    static int &chosenPlatform(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// Prints every message instead of showing it; questions are answered yes.
class BenchMessages final : public MessageService
{
public:
    void warning(const QString &text, QObject *) override { std::printf("# warning: %s\n", qPrintable(text)); }
    void error(const QString &text, QObject *) override { std::printf("# error: %s\n", qPrintable(text)); }
    bool question(const QString &, QObject *) override { return true; }
    QString openFileName(const QString &, const QString &, QObject *) override { return {}; }
    QString saveFileName(const QString &, const QString &, QObject *, const QString &) override { return {}; }
    QString existingDirectory(const QString &, const QString &, QObject *) override { return {}; }
    bool openWithDefaultApplication(const QString &, QObject *) override { return false; }
};
