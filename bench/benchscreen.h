#pragma once

// The application of a benchmark that shows screens: offscreen unless a display is given,
// with the program's font, so text measures as the program's does.

#include "cjkfont.h"
#include "databaseengine.h"

#include <QApplication>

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
