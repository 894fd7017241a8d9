/*
 * Checks the record picker dialog against each database backend. The static width fitter is tested
 * on its own with tables of input and expected widths. The other tests open a real query on the
 * program table and build the dialog on it. They then check how the dialog ends (by key, button or
 * double click), which record the query is left on, how the dialog changes the query's field
 * display widths when shown, and that the query is closed when the dialog is destroyed.
 */
#include "databaseengine.h"
#include "scriptedmessages.h"
#include "testdatabase.h"
#include "tqxdataset.h"
#include "tselectform.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TestTSelectForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs every test once for each global data row, so each test below repeats once per
    // backend this adds.
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void fitsDisplayWidths_data();
    void fitsDisplayWidths();
    void keysAndDoubleClick_data();
    void keysAndDoubleClick();
    void showingFitsTheShownColumns();
    void closesTheQueryWhenDestroyed();
};

void TestTSelectForm::fitsDisplayWidths_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("fitted");

    // The expected lists are the only rule shown for the fitter. The input sums are 30, 101, 97,
    // 99, 100, 112, 180, 102 and 117, and the fitted sums are 99, 101, 101, 99, 100, 94, 162, 102
    // and 97.
    QTest::newRow("no columns") << QList<int>{} << QList<int>{};
    QTest::newRow("narrow set gains an equal share") << QList<int>{10, 10, 10} << QList<int>{33, 33, 33};
    QTest::newRow("101 exactly: gains nothing") << QList<int>{101} << QList<int>{101};
    // 40 + 57 = 97, and each column gains 2, giving a sum of 101.
    QTest::newRow("gain 1.5 rounds to 2") << QList<int>{40, 57} << QList<int>{42, 59};
    QTest::newRow("gain 0.5 rounds to 0") << QList<int>{49, 50} << QList<int>{49, 50};
    QTest::newRow("just below with many columns: not narrowed") << QList<int>{20, 20, 20, 20, 20}
                                                                << QList<int>{20, 20, 20, 20, 20};
    // The sum of 112 falls to 94, and every column loses something.
    QTest::newRow("wide set loses by size") << QList<int>{40, 30, 20, 12, 6, 4} << QList<int>{36, 26, 16, 8, 5, 3};
    // Only the widest column changes: 60 loses 18 and the other three are left alone.
    QTest::newRow("share 18.5 rounds to 18") << QList<int>{60, 50, 40, 30} << QList<int>{42, 50, 40, 30};
    QTest::newRow("just above with many columns: not widened") << QList<int>{30, 30, 30, 12}
                                                               << QList<int>{30, 30, 30, 12};
    // 117 falls to 97, with 70 losing 8, 18 losing 6, 15 losing 4, 8 losing 2 and 6 losing
    // nothing.
    QTest::newRow("share 2: each band") << QList<int>{70, 18, 15, 8, 6} << QList<int>{62, 12, 11, 6, 6};
}

void TestTSelectForm::fitsDisplayWidths()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, fitted);
    QCOMPARE(TSelectForm::FitDisplayWidths(widths), fitted);
}

void TestTSelectForm::keysAndDoubleClick_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("result");
    QTest::newRow("F3") << "F3" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "Enter" << int(QDialog::Accepted);
    QTest::newRow("Return") << "Return" << int(QDialog::Accepted);
    QTest::newRow("F12") << "F12" << int(QDialog::Rejected);
    QTest::newRow("double click") << "double click" << int(QDialog::Accepted);
    // The row name is the button's caption; the input string picks which button is clicked.
    QTest::newRow("确认[F3]") << "ok button" << int(QDialog::Accepted);
    QTest::newRow("关闭[F12]") << "close button" << int(QDialog::Rejected);
}

// The row the grid points at is the query's current record when the window ends.
void TestTSelectForm::keysAndDoubleClick()
{
    QFETCH(QString, input);
    QFETCH(int, result);
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    TQXDataset query;
    query.setSql(QStringLiteral("SELECT COMPOSE_ID,PROGRAM_ID,PROGRAM_NAME FROM SYS_PROGRAM_TABLE ORDER BY COMPOSE_ID,PROGRAM_ID"));
    query.open();
    TSelectForm form(&query);
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    // Focus is only checked after the window is exposed, because before that no widget of the
    // dialog can hold focus.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("数据选择窗口"));
    QTableView *grid = form.grid();
    // The grid holds focus, so the key presses below reach the dialog through the grid.
    QCOMPARE(QApplication::focusWidget(), grid);

    // Row 2, column 2 is the third record's program name, and it is the cell every input acts on.
    const QModelIndex third = grid->model()->index(2, 2);
    if (input == QLatin1String("double click")) {
        const QPoint centre = grid->visualRect(third).center();
        // The single click first makes the cell current; the double click then ends the dialog.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    } else {
        grid->setCurrentIndex(third);
        if (input == QLatin1String("ok button"))
            form.okButton()->click();
        else if (input == QLatin1String("close button"))
            form.closeButton()->click();
        else
            QTest::keyClick(grid, input == "F3" ? Qt::Key_F3 : input == "F12" ? Qt::Key_F12
                                  : input == "Enter" ? Qt::Key_Enter : Qt::Key_Return);
    }
    // Exactly one finished signal, so no input ends the dialog twice.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(form.result(), result);
    // The query is left on row 2 for both accept and reject, so the current record follows the
    // grid even when the dialog is closed.
    QCOMPARE(query.currentRow(), 2);
    QCOMPARE(query.fieldByName(QStringLiteral("PROGRAM_NAME")).asText(), QStringLiteral("车辆维修资料管理"));
}

void TestTSelectForm::showingFitsTheShownColumns()
{
    TestDatabase db(TestDatabase::currentBackend());
    TQXDataset query;
    query.setSql(QStringLiteral("SELECT COMPOSE_ID,PROGRAM_ID,PROGRAM_NAME FROM SYS_PROGRAM_TABLE"));
    query.open();
    query.field(0).setDisplayWidth(10);
    query.field(1).setDisplayWidth(40);
    // The hidden column's width of 40 is left out of the fitting, and the expectations below
    // confirm it stays 40.
    query.field(1).setVisible(false);
    query.field(2).setDisplayWidth(20);
    TSelectForm form(&query);
    form.show();

    // 10 + 20 of the shown columns gain (102 - 30) / 2 - 1 = 35 each; the hidden one keeps its width.
    QCOMPARE(query.field(0).displayWidth(), 45);
    QCOMPARE(query.field(1).displayWidth(), 40);
    QCOMPARE(query.field(2).displayWidth(), 55);
    QVERIFY(form.grid()->isColumnHidden(1));
    // The grid's pixel widths follow the fitted display widths: 55 against 45.
    QVERIFY(form.grid()->columnWidth(2) > form.grid()->columnWidth(0));
}

void TestTSelectForm::closesTheQueryWhenDestroyed()
{
    TestDatabase db(TestDatabase::currentBackend());
    TQXDataset query;
    query.setSql(QStringLiteral("SELECT PROGRAM_NAME FROM SYS_PROGRAM_TABLE"));
    query.open();
    {
        // The dialog lives only in this block, so its destructor has run before the check that the
        // query is inactive.
        TSelectForm form(&query);
        form.show();
        QVERIFY(query.isActive());
    }
    QVERIFY(!query.isActive());
}

QTEST_MAIN(TestTSelectForm)
#include "tst_tselectform.moc"
