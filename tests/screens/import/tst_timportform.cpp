/*
 * Drives the import window through a user's steps against a test database and checks what it shows
 * and stores. For each test, init sets up the screen fixture, fixes today's text, grants rights,
 * adds the fleet trees and vehicle A1 with plate 京A1, then opens the form as its own window.
 * cleanup deletes the form before tearing the fixture down. Answers queued on messages are taken
 * in order by file choices and confirmations, so each one is queued before the action that asks
 * for it.
 */
#include "carfixture.h"

#include "appvalues.h"
#include "timportform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// The import window driven as a user does: a file chosen, the mapping filled in from the
// captions, the rows checked with F5, the refused ones listed, the import confirmed.
class tst_TImportForm : public QObject, public CarFixture
{
    Q_OBJECT

    QTemporaryDir m_files;
    // Created in init and deleted in cleanup, so every test slot gets a new form.
    TImportForm *form = nullptr;

    // Writes text as UTF-8 to cars.csv in the temporary directory and returns its path; each call
    // overwrites the same file.
    QString csv(const QString &text)
    {
        const QString fileName = m_files.filePath(QStringLiteral("cars.csv"));
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return fileName;
    }

    // Texts of column c from top to bottom, with an empty string for a cell without an item, so a
    // comparison still lines up row by row.
    static QStringList column(const QTableWidget &table, int c)
    {
        QStringList texts;
        for (int r = 0; r < table.rowCount(); ++r)
            texts.append(table.item(r, c) ? table.item(r, c)->text() : QString());
        return texts;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        App().TodayText = "2006-08-31";
        grantRights(3, 7, AddRight | BrowseRight);
        addFleetTrees();
        // 京A1 already exists, so the CSV row with that plate must be refused as a duplicate.
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11");
        form = new TImportForm(main.get());
        form->setWindowFlag(Qt::Window);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    void cleanup()
    {
        delete form;
        tearDownScreenTest();
    }

    void checkAndImport()
    {
        // Four data rows under a note line and a caption line: 京B1 is complete, 京A1 repeats the
        // vehicle from init, 京B2 has no model and 京B3 has no department.
        messages->fileAnswers.enqueue(csv("说明：车辆清单\n"
                                          "车辆牌号,车辆型号,车辆类别,部门\n"
                                          "京B1,解放,货车,运输部\n"
                                          "京A1,东风,货车,运输部\n"
                                          "京B2,,客车,工程部\n"
                                          "京B3,宇通,客车,\n"));
        QTest::mouseClick(form->findChild<QPushButton *>("ButtonChoose"), Qt::LeftButton);
        QCOMPARE(form->previewTable()->rowCount(), 5);  // the captions are on the second row
        // Taking row 2 as the captions leaves the 4 data rows in the preview, one fewer than when
        // the note line was the caption row.
        form->headerRowBox()->setValue(2);
        QCOMPARE(form->previewTable()->rowCount(), 4);
        // "部门" matches no caption: the department is mapped by hand to column D.
        auto *department = qobject_cast<QComboBox *>(form->mappingTable()->cellWidget(4, 2));
        QCOMPARE(form->mappingTable()->item(4, 0)->text(), QString("所属部门"));
        QCOMPARE(department->currentText(), QString("（不导入）"));
        department->setCurrentIndex(department->findText("D：部门"));
        // A field the file lacks can take one text for every row, typed into the mapping.
        QVERIFY(form->mappingTable()->editTriggers() != QAbstractItemView::NoEditTriggers);
        // Import stays disabled until a check with F5 has run.
        QVERIFY(!form->importButton()->isEnabled());

        form->activateWindow();
        form->previewTable()->setFocus();
        press(Qt::Key_F5);
        QCOMPARE(form->summaryLabel()->text(), QString("可导入 1 行，不能导入 3 行"));
        // Refused rows are numbered by their line in the file, so the three after the note and
        // caption lines are 4, 5 and 6; a row that breaks two rules lists both reasons joined by a
        // comma.
        QCOMPARE(column(*form->rejectionTable(), 0), QStringList({"4", "5", "6"}));
        QCOMPARE(column(*form->rejectionTable(), 3),
                 QStringList({"已有该牌号的车辆,车辆牌号重复", "车辆型号不能为空", "所属部门不能为空"}));
        QVERIFY(form->importButton()->isEnabled());

        // A declined confirmation imports nothing, so the table still holds only 京A1.
        messages->answers.enqueue(false);
        press(Qt::Key_F6);
        QCOMPARE(messages->questions.value(0), QString("将可导入的 1 行导入到“车辆资料”，不能导入的 3 行不导入 ?"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE"), QString("1"));

        messages->answers.enqueue(true);
        press(Qt::Key_F6);
        // Model name, category identifier and department identifier concatenated: 货车 is stored as
        // T1 and 运输部 as D1.
        QCOMPARE(cell("SELECT CAR_NAME || CAR_TYPE_ID || COMPANY_ID FROM QX_CAR_TABLE WHERE CAR_ID = '京B1'"),
                 QString("解放T1D1"));
        QCOMPARE(messages->warnings.last(), QString("已导入 1 行到“车辆资料”"));
        // Import is disabled again once the rows are stored, until another check runs.
        QVERIFY(!form->importButton()->isEnabled());
    }

    void templateAndBadFile()
    {
        // The template follows the chosen target: its offered file name and first captions are
        // those of 车辆工作任务.
        form->targetBox()->setCurrentIndex(form->targetBox()->findText("车辆工作任务"));
        const QString fileName = m_files.filePath("template.xlsx");
        messages->fileAnswers.enqueue(fileName);
        QTest::mouseClick(form->templateButton(), Qt::LeftButton);
        QCOMPARE(messages->offeredFileNames.value(0), QString("车辆工作任务导入模板.xlsx"));
        const WorksheetCells sheet = WorksheetCells::read(fileName);
        QCOMPARE(sheet.row(1).mid(0, 3), QStringList({"工作编号", "车辆牌号", "工作类别"}));

        // The template itself reads back with every field mapped.
        form->OpenFile(fileName);
        for (int f = 0; f < form->mappingTable()->rowCount(); ++f)
            QVERIFY(qobject_cast<QComboBox *>(form->mappingTable()->cellWidget(f, 2))->currentIndex() > 0);

        QFile text(m_files.filePath("notes.xlsx"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Starts like a zip but is not one, under an .xlsx name.
        text.write("PK but not a zip");
        text.close();
        form->OpenFile(text.fileName());
        QCOMPARE(messages->warnings.last(), QString("文件无法导入：该文件不是有效的 .xlsx 工作簿，或文件不完整"));
        QCOMPARE(form->previewTable()->rowCount(), 0);
        // With nothing loaded, a check is refused with a warning.
        QTest::mouseClick(form->checkButton(), Qt::LeftButton);
        QCOMPARE(messages->warnings.last(), QString("请先选择要导入的文件"));
    }
};

QTEST_MAIN(tst_TImportForm)
#include "tst_timportform.moc"
