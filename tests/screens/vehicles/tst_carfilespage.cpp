#include "attachmentfixture.h"
#include "carfilespage.h"
#include "filesizelimit.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxdbmemo.h"
#include "tqxndbgrid.h"

#include <QToolButton>

// The documents page: an attached file replaces the document's stored file only once the
// document was saved; cancel and a failed save keep the old file and row; the file goes
// after its row; stored names never lead out of the temporary folder.
class tst_CarFilesPage : public QObject, AttachmentFixture
{
    Q_OBJECT

    CarFilesPage *page = nullptr;

    void open()
    {
        openOn("京A1", [this](TCarForm &form) {
            auto made = std::make_unique<CarFilesPage>(form);
            page = made.get();
            return made;
        }, Qt::Key_D);
        page->DBGrid2->setFocus();
    }
    QString field(const QString &name) const { return page->PageQuery()->fieldByName(name).asText(); }
    // Attaches `file` through the document file button.
    void attach(const QString &file)
    {
        messages->fileAnswers.enqueue(file);
        page->DBComboEditFile->button()->click();
    }
    static void addDocument(const QString &key, const QString &title, const QString &name)
    {
        run("INSERT INTO QX_CAR_FILE_TABLE(FILE_RECORD_ID,CAR_RECORD_ID,FILE_TITLE_NAME,FILE_SAVE_NAME,SAVE_DATE) "
            "VALUES(?,'A1',?,?,'2006-08-01')",
            {key, title, name.isNull() ? QVariant() : QVariant(name)});
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpAttachments();
        addDocument("B1", "旧合同", "old.pdf");
        write(dataFile("B1"), "old");
        write(pickable("合同 \"2006\" 'a'.pdf"), "new");
    }

    void cleanup()
    {
        if (page && page->PageQuery()->isEditing())
            page->PageQuery()->CancelRecord();
        page = nullptr;
        tearDownScreenTest();
    }

    // A new document: the file is staged while it is added (cancel stays enabled) and
    // becomes <data>/<key> owner-only with the save.
    void attachToNewDocument()
    {
        open();
        screen->button_add->click();
        QVERIFY(page->PageQuery()->isEditing());
        page->DBEditTitle->setFocus();
        type("保险单");
        attach(pickable("合同 \"2006\" 'a'.pdf"));
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(field("FILE_SAVE_NAME"), QString("合同 \"2006\" 'a'.pdf"));
        QVERIFY(screen->button_cancel->isEnabled());
        const QString key = field("FILE_RECORD_ID");
        QCOMPARE(read(dataFile(key)), QByteArray("<missing>"));
        screen->button_save->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(!page->PageQuery()->isEditing());
        QCOMPARE(cell("SELECT FILE_SAVE_NAME FROM QX_CAR_FILE_TABLE WHERE FILE_TITLE_NAME = '保险单'"),
                 QString("合同 \"2006\" 'a'.pdf"));
        QCOMPARE(read(dataFile(field("FILE_RECORD_ID"))), QByteArray("new"));
        QVERIFY(!(QFile::permissions(dataFile(field("FILE_RECORD_ID"))) & (QFile::ReadGroup | QFile::ReadOther)));
        QCOMPARE(dataFiles(), (QStringList{"B1", field("FILE_RECORD_ID")}));
    }

    // Replacing asks first; No changes nothing. Yes, then cancel, or a save that fails (the
    // row was deleted meanwhile): the old file and row stay, nothing staged remains.
    void replaceThenCancelOrFailedSave_data()
    {
        QTest::addColumn<bool>("failSave");
        QTest::newRow("cancel") << false;
        QTest::newRow("failed save") << true;
    }
    void replaceThenCancelOrFailedSave()
    {
        QFETCH(bool, failSave);
        open();
        screen->button_edit->click();
        attach(pickable("合同 \"2006\" 'a'.pdf"));
        QCOMPARE(messages->questions, QStringList{"以前保存的文件\"old.pdf\"将被新选的文件替换，是否继续 ?"});
        QCOMPARE(field("FILE_SAVE_NAME"), QString("old.pdf"));
        messages->clear();
        messages->answers.enqueue(true);
        attach(pickable("合同 \"2006\" 'a'.pdf"));
        QCOMPARE(field("FILE_SAVE_NAME"), QString("合同 \"2006\" 'a'.pdf"));
        QCOMPARE(dataFiles().size(), 2);
        if (failSave) {
            run("DELETE FROM QX_CAR_FILE_TABLE");
            screen->button_save->click();
            QCOMPARE(messages->warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
            QVERIFY(page->PageQuery()->isEditing());
            QVERIFY(screen->button_cancel->isEnabled());
        }
        screen->button_cancel->click();
        QVERIFY(!page->PageQuery()->isEditing());
        QCOMPARE(read(dataFile("B1")), QByteArray("old"));
        QCOMPARE(dataFiles(), QStringList{"B1"});
        if (!failSave)
            QCOMPARE(cell("SELECT FILE_SAVE_NAME FROM QX_CAR_FILE_TABLE WHERE FILE_RECORD_ID = 'B1'"), QString("old.pdf"));
    }

    // Files that cannot be attached: their message, and the record keeps its file name.
    void badFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("vanished") << "gone.pdf" << "E:附件保存过程发生错误";
        QTest::newRow("zero bytes") << "empty.pdf" << "W:必须选择要保存的文件";
        QTest::newRow("full disk") << "big.pdf" << "E:附件保存过程发生错误";
        QTest::newRow("folder chosen") << "" << "W:必须选择要保存的文件";
    }
    void badFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        write(pickable("empty.pdf"), QByteArray());
        write(pickable("big.pdf"), QByteArray(256 * 1024, 'x'));
        open();
        screen->button_edit->click();
        messages->answers.enqueue(true);
        {
            FileSizeLimit limit(64 * 1024);
            attach(file.isEmpty() ? folders->filePath("pick/") : pickable(file));
        }
        QCOMPARE(messages->all.mid(1), QStringList{message});
        QCOMPARE(field("FILE_SAVE_NAME"), QString("old.pdf"));
        QCOMPARE(dataFiles(), QStringList{"B1"});
        QCOMPARE(read(dataFile("B1")), QByteArray("old"));
    }

    // The file goes after its row; a document without a file name deletes no file.
    void deleteRemovesTheFileAfterTheRow()
    {
        addDocument("B2", "附录", QString());
        write(dataFile("B2"), "not this document's");
        open();
        QCOMPARE(field("FILE_RECORD_ID"), QString("B1"));
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_FILE_TABLE WHERE FILE_RECORD_ID = 'B1'"), QString("0"));
        QCOMPARE(dataFiles(), QStringList{"B2"});
        QCOMPARE(field("FILE_RECORD_ID"), QString("B2"));
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(dataFiles(), QStringList{"B2"});
    }

    // Viewing copies to the temporary folder under the name's last part only; a missing
    // stored copy names the file.
    void viewUsesOnlyTheFileName()
    {
        run("UPDATE QX_CAR_FILE_TABLE SET FILE_SAVE_NAME = '../../x' WHERE FILE_RECORD_ID = 'B1'");
        open();
        emit page->DBGrid2->doubleClicked(page->DBGrid2->currentIndex());
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(messages->openedFiles, QStringList{App().TempDir + "x"});
        QCOMPARE(read(App().TempDir + "x"), QByteArray("old"));
        QVERIFY(!QFile::exists(folders->filePath("x")));
        QFile::remove(dataFile("B1"));
        emit page->DBGrid2->doubleClicked(page->DBGrid2->currentIndex());
        QCOMPARE(messages->warnings, QStringList{"\"../../x\"文件不存在"});
    }

    // Export from the file button in browse: the stored name's last part is offered; the
    // copy replaces the chosen file.
    void exportOffersTheName()
    {
        run("UPDATE QX_CAR_FILE_TABLE SET FILE_SAVE_NAME = 'C:\\docs\\合同.pdf' WHERE FILE_RECORD_ID = 'B1'");
        write(folders->filePath("out.pdf"), "to be replaced");
        open();
        answerChoice(1);
        messages->fileAnswers.enqueue(folders->filePath("out.pdf"));
        page->DBComboEditFile->button()->click();
        QCOMPARE(messages->offeredFileNames, QStringList{"合同.pdf"});
        QCOMPARE(messages->warnings, QStringList{"文件成功导出到：" + folders->filePath("out.pdf")});
        QCOMPARE(read(folders->filePath("out.pdf")), QByteArray("old"));
    }
};

QTEST_MAIN(tst_CarFilesPage)
#include "tst_carfilespage.moc"
