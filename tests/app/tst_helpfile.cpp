/*
 * Checks that OpenHelpFile asks the message service to open the help file only when it exists, and
 * shows the expected warning when it is missing or when opening it fails. Each data row pairs
 * whether a temporary help file exists and the answer ScriptedMessages gives to the open request
 * with the warnings expected.
 */
#include "helpfile.h"
#include "scriptedmessages.h"

#include <QTemporaryDir>
#include <QtTest>

// The help command opens the help file through the message service and says why when it
// cannot.
class tst_HelpFile : public QObject
{
    Q_OBJECT

private slots:
    void openHelpFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("opened") << true << true << QStringList{};
        QTest::newRow("no viewer for it") << true << false << QStringList{"帮助文件不能打开"};
        QTest::newRow("missing") << false << true << QStringList{"帮助文件不存在"};
    }
    void openHelpFile()
    {
        QFETCH(bool, exists);
        QFETCH(bool, opens);
        QFETCH(QStringList, warnings);
        QTemporaryDir dir;
        const QString file = dir.filePath("路威车辆管理系统帮助.html");
        if (exists) {
            QFile help(file);
            // Opening for writing creates a 0-byte file, which is enough for the file to count as
            // existing.
            QVERIFY(help.open(QIODevice::WriteOnly));
        }
        ScriptedMessages messages;
        // The answer is queued in every row, but it is consumed only if an open is attempted.
        messages.openAnswers.enqueue(opens);
        OpenHelpFile(file);
        // A missing file must not reach the message service at all, so no open is recorded for it.
        QCOMPARE(messages.openedFiles, exists ? QStringList{file} : QStringList{});
        QCOMPARE(messages.warnings, warnings);
    }
};

QTEST_MAIN(tst_HelpFile)
#include "tst_helpfile.moc"
