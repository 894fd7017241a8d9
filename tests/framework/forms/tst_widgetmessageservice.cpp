/*
 * Runs WidgetMessageService against real Qt dialogs and the running platform, with no scripted
 * answers.
 */
#include "widgetmessageservice.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The message service of the running program: the save choice offers the name it is given,
// and nothing is opened where there is no desktop.
class tst_WidgetMessageService : public QObject
{
    Q_OBJECT

private slots:
    void saveChoiceOffersTheFileName()
    {
        QTemporaryDir dir;
        WidgetMessageService service;
        QString offered;
        // The save dialog is modal, so saveFileName blocks; this zero-delay timer fires inside the
        // dialog's event loop, reads the proposed name from its fileNameEdit line edit and
        // accepts.
        QTimer::singleShot(0, this, [&offered] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString chosen = service.saveFileName("导出文件", QString(), nullptr, dir.filePath("行驶证.jpg"));
        QCOMPARE(offered, QString("行驶证.jpg"));
        // Accepting with the offered name returns the full path in the temporary directory.
        QCOMPARE(chosen, dir.filePath("行驶证.jpg"));
    }

    void nothingOpensWithoutADesktop()
    {
        // Runs only on the offscreen platform, where there is no desktop to open the file with.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("a desktop would open the file");
        QTemporaryDir dir;
        QFile file(dir.filePath("a.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        WidgetMessageService service;
        QVERIFY(!service.openWithDefaultApplication(file.fileName(), nullptr));
    }
};

QTEST_MAIN(tst_WidgetMessageService)
#include "tst_widgetmessageservice.moc"
