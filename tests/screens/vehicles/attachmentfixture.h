#pragma once

#include "appvalues.h"
#include "carfixture.h"
#include "tcarform.h"
#include "tqxchild.h"
#include "tqxpagecontrol.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// The vehicle screen with one attachment page, on a data directory, a temporary directory
// and a folder of files to pick, all fresh per test.
class AttachmentFixture : public CarFixture
{
protected:
    std::unique_ptr<QTemporaryDir> folders;
    QPointer<TCarForm> screen;

    QString dataFile(const QString &name) const { return QDir(App().DataDir).filePath(name); }
    QString pickable(const QString &name) const { return folders->filePath("pick/" + name); }

    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // The files of the data directory, staged ones included.
    static QStringList dataFiles()
    {
        QStringList names = QDir(App().DataDir).entryList(QDir::Files | QDir::Hidden);
        names.removeIf([](const QString &name) { return name.startsWith("RuveloDataBase"); });
        names.sort();
        return names;
    }

    void setUpAttachments()
    {
        setUpFleetTest();
        folders = std::make_unique<QTemporaryDir>();
        QDir(folders->path()).mkpath("data");
        QDir(folders->path()).mkpath("temp");
        QDir(folders->path()).mkpath("pick");
        App().DataDir = folders->filePath("data");
        App().TempDir = folders->filePath("temp") + '/';
        grantRights(1, 1, AddRight | EditRight | DeleteRight | BrowseRight | PrintRight);
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID = '车辆编号'");
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11");
        addVehicle("A2", "00002", "京A2", "东风", "T11", "D11");
    }

    // Runs `act` on the next modal dialog of type Dialog.
    template <typename Dialog>
    void onModal(const std::function<void(Dialog &)> &act)
    {
        auto *poll = new QTimer(screen ? static_cast<QObject *>(screen.data()) : main.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        });
        poll->start();
    }

    // Opens the screen with the page `make` builds, on the vehicle `plate`, and shows the
    // page with Ctrl+`key`.
    void openOn(const QString &plate, const CarPageFactory &make, int key)
    {
        answerChoice(2);
        screen = new TCarForm(main.get(), {make});
        openScreen(screen, *screen->Query);
        backToScreen();
        screen->QXTreeView->setFocus();
        showVehicle(plate);
        press(key, Qt::ControlModifier);
        backToScreen();
        QCOMPARE(screen->PageControl1->currentIndex(), 1);
    }
    void backToScreen() { QApplication::setActiveWindow(screen->window()); }
    void showVehicle(const QString &plate) { moveToValue(*screen->Query, "CAR_ID", plate); }
};
