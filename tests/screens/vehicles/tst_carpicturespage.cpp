#include "attachmentfixture.h"
#include "carpicturespage.h"
#include "picturearea.h"
#include "teditpictureform.h"
#include "tpictureform.h"
#include "tqxcomboedit.h"
#include "tqxdbgrid.h"
#include "tqxedit.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

// The pictures page, its picture dialog and the viewer: a picked picture is stored under
// the key read after the save, and only then; title-only edits and "关闭" touch no file;
// the file goes after its row; the viewer fits and centres the picture and lets it be
// dragged.
class tst_CarPicturesPage : public QObject, AttachmentFixture
{
    Q_OBJECT

    CarPicturesPage *page = nullptr;

    void open(const QString &plate = "京A1")
    {
        openOn(plate, [this](TCarForm &form) {
            auto made = std::make_unique<CarPicturesPage>(form);
            page = made.get();
            return made;
        }, Qt::Key_B);
    }
    QString field(const QString &name) const { return page->PageQuery()->fieldByName(name).asText(); }
    static QByteArray picture(int width, int height, const char *format)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    // Scripts the next picture dialog: order (empty: as shown), title, picked file (empty:
    // none), then "保存" or "关闭".
    void inDialog(const QString &order, const QString &title, const QString &file, bool save = true)
    {
        onModal<TEditPictureForm>([this, order, title, file, save](TEditPictureForm &dialog) {
            if (!order.isEmpty())
                dialog.Edit1->setText(order);
            dialog.Edit2->setText(title);
            if (!file.isEmpty()) {
                messages->fileAnswers.enqueue(file);
                dialog.ComboEdit1->button()->click();
            }
            (save ? dialog.ButtonSave : dialog.ButtonClose)->click();
            if (dialog.isVisible())
                dialog.ButtonClose->click();
        });
    }
    static QStringList pictures(const QString &vehicle)
    {
        return column("SELECT ORDER_ID || '|' || CAR_PICTURE_NAME || '|' || CAR_PICTURE FROM QX_CAR_PICTURE_TABLE WHERE "
                      "CAR_RECORD_ID = '" + vehicle + "' ORDER BY ORDER_ID");
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpAttachments();
        write(pickable("车 头 'a'.jpg"), picture(40, 30, "JPG"));
        write(pickable("side.BMP"), picture(20, 10, "BMP"));
        write(pickable("fake.jpg"), "not a picture");
        write(pickable("plan.png"), picture(8, 8, "PNG"));
    }

    void cleanup()
    {
        if (page && page->PageQuery()->isEditing())
            page->PageQuery()->CancelRecord();
        page = nullptr;
        tearDownScreenTest();
    }

    // Two pictures of a vehicle are numbered 1 and 2 whatever the other vehicle holds; each
    // file is stored under its record's key, the first picture shows and "取图片" is on.
    void addNumbersPerVehicleAndStoresUnderTheKey()
    {
        run("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,ORDER_ID) "
            "VALUES('A2','B000000000009','别车','x.jpg',7)");
        open();
        QVERIFY(!screen->button_check->isEnabled());
        inDialog(QString(), "车头", pickable("车 头 'a'.jpg"));
        screen->button_add->click();
        inDialog(QString(), "侧面", pickable("side.BMP"));
        screen->button_add->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(pictures("A1"), (QStringList{"1|车头|车 头 'a'.jpg", "2|侧面|side.BMP"}));
        const QStringList keys = column("SELECT CAR_PICTURE_ID FROM QX_CAR_PICTURE_TABLE WHERE CAR_RECORD_ID = 'A1' ORDER BY ORDER_ID");
        QCOMPARE(read(dataFile(keys.at(0))), read(pickable("车 头 'a'.jpg")));
        QCOMPARE(read(dataFile(keys.at(1))), read(pickable("side.BMP")));
        QCOMPARE(dataFiles(), keys);
        QVERIFY(page->Image1->HasPicture());
        QCOMPARE(screen->button_check->text(), QString("取图片"));
        QVERIFY(screen->button_check->isEnabled());
        QVERIFY(page->DBGridPicture->isVisible());
    }

    // A file that is not a picture is refused when picked; a file that vanished before the
    // save refuses the save; "关闭" after a pick: no row, no file, in each case.
    void badPicksStoreNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("removeBeforeSave");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("not a picture") << "fake.jpg" << false
                                       << QStringList{"W:图形文件装载过程发生错误", "W:必须选择房源图片"};
        QTest::newRow("vanished") << "side.BMP" << true << QStringList{"E:图片保存过程发生错误"};
        QTest::newRow("closed") << "side.BMP" << false << QStringList();
    }
    void badPicksStoreNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, removeBeforeSave);
        QFETCH(QStringList, shown);
        open();
        const bool closed = QString(QTest::currentDataTag()).endsWith("closed");
        onModal<TEditPictureForm>([&](TEditPictureForm &dialog) {
            dialog.Edit2->setText("车头");
            messages->fileAnswers.enqueue(pickable(file));
            dialog.ComboEdit1->button()->click();
            if (removeBeforeSave)
                QFile::remove(pickable(file));
            if (!closed)
                dialog.ButtonSave->click();
            dialog.ButtonClose->click();
        });
        screen->button_add->click();
        QCOMPARE(messages->all, shown);
        QCOMPARE(pictures("A1"), QStringList());
        QCOMPARE(dataFiles(), QStringList());
        QVERIFY(!page->Image1->HasPicture());
    }

    // Changing the title only keeps the stored file; a new pick replaces it; a picture
    // without a decoder is stored, not shown, and still exported.
    void editKeepsOrReplacesTheFile()
    {
        run("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,ORDER_ID) "
            "VALUES('A1','B000000000001','车头','车 头 ''a''.jpg',1)");
        write(dataFile("B000000000001"), read(pickable("车 头 'a'.jpg")));
        open();
        QVERIFY(page->Image1->HasPicture());
        inDialog(QString(), "车头正面", QString());
        screen->button_edit->click();
        QCOMPARE(pictures("A1"), QStringList{"1|车头正面|车 头 'a'.jpg"});
        QCOMPARE(read(dataFile("B000000000001")), read(pickable("车 头 'a'.jpg")));
        inDialog("3", "平面图", pickable("plan.png"));
        screen->button_edit->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(pictures("A1"), QStringList{"3|平面图|plan.png"});
        QCOMPARE(read(dataFile("B000000000001")), read(pickable("plan.png")));
        QCOMPARE(dataFiles(), QStringList{"B000000000001"});
        QVERIFY(!page->Image1->HasPicture());
        QVERIFY(screen->button_check->isEnabled());
        messages->fileAnswers.enqueue(folders->filePath("exported.png"));
        screen->button_check->click();
        QCOMPARE(messages->offeredFileNames, QStringList{"plan.png"});
        QCOMPARE(messages->warnings, QStringList{"图片成功导出到：" + folders->filePath("exported.png")});
        QCOMPARE(read(folders->filePath("exported.png")), read(pickable("plan.png")));
    }

    // The stored file goes after the row; a row from an archive whose key is a path deletes
    // nothing outside the data directory.
    void deleteRemovesTheFileAfterTheRow()
    {
        run("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,ORDER_ID) "
            "VALUES('A1','B000000000001','车头','a.jpg',1),('A1','../outside','外','b.jpg',2)");
        write(dataFile("B000000000001"), read(pickable("车 头 'a'.jpg")));
        write(folders->filePath("outside"), "keep");
        open();
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(pictures("A1"), QStringList{"2|外|b.jpg"});
        QCOMPARE(dataFiles(), QStringList());
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(pictures("A1"), QStringList());
        QCOMPARE(read(folders->filePath("outside")), QByteArray("keep"));
    }

    // A 4000 x 1000 picture in a 1000 x 800 area shows at 1000 x 250, left 0, top 260.
    void viewerGeometry_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("wide") << QSize(4000, 1000) << QSize(1000, 800) << QRect(0, 260, 1000, 250);
        QTest::newRow("tall") << QSize(400, 2200) << QSize(1000, 800) << QRect(430, 0, 140, 770);
        QTest::newRow("small") << QSize(200, 100) << QSize(1000, 800) << QRect(400, 335, 200, 100);
        QTest::newRow("no room below") << QSize(200, 770) << QSize(1000, 800) << QRect(400, 0, 200, 770);
    }
    void viewerGeometry()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, panel);
        QFETCH(QRect, shown);
        QCOMPARE(TPictureForm::PictureRect(picture, panel), shown);
    }

    // Shown, the viewer is maximised and places the picture by the rule; a left-button drag
    // moves it by the mouse's displacement and it stays there.
    void viewerShowsAndDrags()
    {
        QImage image(4000, 1000, QImage::Format_RGB32);
        image.fill(Qt::blue);
        TPictureForm viewer(image, main.get());
        viewer.show();
        QTRY_VERIFY(viewer.Panel1->width() > 100);
        QVERIFY(viewer.windowState() & Qt::WindowMaximized);
        QCOMPARE(viewer.windowTitle(), QString("图片浏览"));
        const QRect placed = TPictureForm::PictureRect(image.size(), viewer.Panel1->size());
        QCOMPARE(viewer.Image1->geometry(), placed);
        const QPoint start = viewer.Image1->mapToGlobal(QPoint(10, 10));
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, viewer.Image1->mapFromGlobal(global), global,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewer.Image1, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(-30, 40), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(-30, 40), Qt::NoButton);
        send(QEvent::MouseMove, start + QPoint(100, 100), Qt::NoButton);
        QCOMPARE(viewer.Image1->pos(), placed.topLeft() + QPoint(-30, 40));
        QCOMPARE(viewer.Image1->cursor().shape(), Qt::PointingHandCursor);
        viewer.resize(viewer.size() - QSize(50, 50));
        QCOMPARE(viewer.Image1->pos(), placed.topLeft() + QPoint(-30, 40));
    }
};

QTEST_MAIN(tst_CarPicturesPage)
#include "tst_carpicturespage.moc"
