/*
 * Exercises TQXNDBGrid, and briefly the plain TQXDBGrid, over a TQXQuery on the work-task table,
 * once for each database backend row. Each test builds its own TestDatabase, fills it with
 * addTasks, and wires a grid to a query through GridScreen; GridScreen's destructor saves the grid
 * layout and closes the query. The checks cover stripping a trailing ORDER BY, footer counts and
 * sums taken from one aggregate over the whole statement, background computing of those figures,
 * and their adjustment after writes. They also cover footer geometry, column set-up from
 * TFieldsData, saved column widths, the cell attribute callback and the memo and picture window.
 * ScriptedMessages captures the dialogs, and most tests require that none appeared.
 */
#include "../data/queryfixture.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "footeraggregate.h"
#include "gridfooter.h"
#include "gridscreenhook.h"
#include "scriptedmessages.h"
#include "testdatabase.h"
#include "texthelpers.h"
#include "tagproperty.h"
#include "tformmemo.h"
#include "tqxdbgrid.h"
#include "tqxdbmemo.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

// QtTest runs each private slot in declaration order, and runs every test once for each global
// data row.
class TestTQXNDBGrid : public QObject
{
    Q_OBJECT

private slots:
    // Global data: the backend rows added here make every test run once per backend, and
    // TestDatabase::currentBackend() picks up the active row.
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void withoutTrailingOrder_data();
    void withoutTrailingOrder();
    void footerOverEveryRow();
    void footerFollowsColumnsAndScrolling();
    void countComesWithTheFooter();
    void scrollBarDragMovesRowsOnRelease();
    void footerInBackground();
    void footerAdjustsToWrites();
    void columnSetUp();
    void layoutRoundTrip();
    void narrowedColumnAtNextOpen();
    void cellAttributes();
    void plainGridColumnsAndMemo();
};

namespace {

// Large enough that opening the query holds only a first page (footerOverEveryRow asserts
// loadedRowCount() < Tasks). Every third task is completed, so filtered statements expect Tasks /
// 3 = 1000 rows.
constexpr int Tasks = 3000;

// Work tasks 1..n: money i, paid i % 7, every third one completed.
void addTasks(DatabaseEngine &engine, int count)
{
    // All inserts go through one transaction and are committed together at the end.
    DatabaseEngine::Transaction transaction(engine);
    for (int i = 1; i <= count; ++i) {
        // Zero padding makes text order match numeric order. For example, i = 42 gives CAR_WORK_ID
        // "K000042", WORK_ID "0000000042", WORK_MONEY 42.25, WORK_PAY_MONEY 0 (42 % 7) and the
        // completed status (42 % 3 == 0). The long note is for the truncation checks.
        engine.run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS,WORK_MONEY,WORK_PAY_MONEY,NOTE) "
                                  "VALUES(?,?,?,?,?,?)"),
                   {QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                    i % 3 == 0 ? QStringLiteral("已完工") : QStringLiteral("未完工"), double(i) + 0.25, double(i % 7),
                    QStringLiteral("第%1号任务的备注，内容较长，用来检查单元格截断").arg(i)});
    }
    transaction.commit();
}

// Column rules shared by the query and the grid. WORK_ID counts rows through a "#,##0" footer
// format, and STATUS shows fixed footer text. WORK_OWE_MONEY's sum is taken from WORK_PAY_MONEY
// through FooterField, and WORK_NUMBER is numeric with a text footer. Widths -1 and -2 and Visible
// = false are all expected to hide their columns, as is any selected column with no entry here.
TFieldsDataArray taskFields()
{
    return TFieldsDataArray{
        TFieldsData{.FieldName = QStringLiteral("WORK_ID"), .Caption = QStringLiteral("工作编号"), .Width = 12,
                    .Footer = QStringLiteral("@Count"), .FooterFormat = QStringLiteral("共#,##0条")},
        TFieldsData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Footer = QStringLiteral("合计")},
        TFieldsData{.FieldName = QStringLiteral("WORK_MONEY"), .Caption = QStringLiteral("收费金额"), .Width = 16,
                    .Footer = QStringLiteral("@Sum"), .DataKind = QStringLiteral("N")},
        TFieldsData{.FieldName = QStringLiteral("WORK_PAY_MONEY"), .Caption = QStringLiteral("已收金额"), .Width = 16,
                    .Footer = QStringLiteral("@Sum"), .DataKind = QStringLiteral("N")},
        TFieldsData{.FieldName = QStringLiteral("WORK_OWE_MONEY"), .Caption = QStringLiteral("未收金额"),
                    .FooterField = QStringLiteral("WORK_PAY_MONEY"), .Footer = QStringLiteral("@Sum"),
                    .DataKind = QStringLiteral("N")},
        TFieldsData{.FieldName = QStringLiteral("WORK_NUMBER"), .Caption = QStringLiteral("次数"), .Footer = QStringLiteral("次"),
                    .DataKind = QStringLiteral("N")},
        TFieldsData{.FieldName = QStringLiteral("CAR_WORK_ID"), .Caption = QStringLiteral("纪录编号"), .Width = -1},
        TFieldsData{.FieldName = QStringLiteral("COMPANY_ID"), .Width = -2},
        TFieldsData{.FieldName = QStringLiteral("NOTE"), .Caption = QStringLiteral("备注"), .Visible = false},
    };
}

// A screen's grid over the work-task query, wired as a document screen wires it.
struct GridScreen
{
    // Declared first, so it is destroyed after the query and the hook; the grid is a child of this
    // window and is deleted with it.
    QWidget window;
    TQXQuery query;
    GridScreenHook hook{&window};
    // Raw pointer owned by the window through Qt parenting, so it is never deleted here.
    TQXNDBGrid *grid = new TQXNDBGrid(&window);

    // Defaults to user U1 and the full table ordered by WORK_ID. The query is not opened here;
    // each test calls OpenQuery itself once it has made any changes it needs.
    explicit GridScreen(const QString &user = QStringLiteral("U1"), const QString &sql = QString())
    {
        window.resize(900, 500);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setGeometry(0, 0, 900, 500);
        // The query gets the rules first, and the grid receives the same array below, so both read
        // the same column rules.
        query.FieldsData = taskFields();
        query.setSql(sql.isEmpty() ? QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID") : sql);
        query.setScreenHook(&hook);
        grid->SetFieldsData(query.FieldsData);
        // Saved widths are keyed by this form name, the user and the grid's object name "DBGrid1"
        // (see the lookup in layoutRoundTrip), and are stored in SYS_CAR_WORK_TABLE.
        grid->SetLayoutOwner(QStringLiteral("CarWorkForm"), user, QStringLiteral("SYS_CAR_WORK_TABLE"));
        grid->setDataSet(&query);
        // Registering the grid with the hook is what lets the query's edit state disable the grid
        // (see columnSetUp).
        hook.addGrid(grid);
    }
    ~GridScreen()
    {
        // Saving happens when the screen goes, so layoutRoundTrip changes widths and then simply
        // lets the screen leave scope.
        grid->SaveLayout();
        query.CloseQuery();
    }
};

// Reads one number straight from the main database, so expected footer figures are computed
// independently of the grid.
double sqlNumber(const QString &sql)
{
    return GetNumberValue(MainDatabaseName, sql);
}

} // namespace

// Only an ORDER BY at the end of the top-level statement is removed, together with the blanks and
// semicolon after it. Order clauses inside quotes or subqueries stay, and so does one followed by
// LIMIT. A column name that starts with ORDER must not match.
void TestTQXNDBGrid::withoutTrailingOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing order") << "SELECT * FROM T WHERE A = 1 ORDER BY B" << "SELECT * FROM T WHERE A = 1";
    QTest::newRow("blanks and semicolon") << "SELECT * FROM T ORDER  BY B DESC;" << "SELECT * FROM T";
    QTest::newRow("quoted words") << "SELECT * FROM T WHERE N = 'x ORDER BY y'" << "SELECT * FROM T WHERE N = 'x ORDER BY y'";
    QTest::newRow("inner select only") << "SELECT * FROM (SELECT * FROM T ORDER BY B) X"
                                       << "SELECT * FROM (SELECT * FROM T ORDER BY B) X";
    // With LIMIT the ordering decides which rows are returned, so the statement is expected back
    // unchanged.
    QTest::newRow("limit decides rows") << "SELECT * FROM T ORDER BY B LIMIT 5" << "SELECT * FROM T ORDER BY B LIMIT 5";
    QTest::newRow("column named like it") << "SELECT ORDER_ID FROM T" << "SELECT ORDER_ID FROM T";
    // Only the outer trailing clause goes; the one inside the IN subquery stays.
    QTest::newRow("inner and outer") << "SELECT * FROM T WHERE A IN (SELECT A FROM U ORDER BY A) ORDER BY A"
                                     << "SELECT * FROM T WHERE A IN (SELECT A FROM U ORDER BY A)";
}

void TestTQXNDBGrid::withoutTrailingOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(WithoutTrailingOrder(sql), expected);
}

// The footer counts and sums every row of the statement, from one aggregate, before the
// rows are read, and does not run again while the user scrolls to the end.
void TestTQXNDBGrid::footerOverEveryRow()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addTasks(db.engine(), Tasks);
    GridScreen screen;
    screen.window.show();
    screen.query.OpenQuery();
    // Only a first page is held after opening, yet the footer figures below cover all 3000 rows.
    QVERIFY(screen.query.loadedRowCount() < Tasks);
    TQXNDBGrid &grid = *screen.grid;
    // All footers come from a single aggregate statement.
    QCOMPARE(grid.footerQueries(), 1);
    const double money = sqlNumber(QStringLiteral("SELECT SUM(WORK_MONEY) FROM QX_CAR_WORK_TABLE"));
    const double paid = sqlNumber(QStringLiteral("SELECT SUM(WORK_PAY_MONEY) FROM QX_CAR_WORK_TABLE"));
    // 3000 formatted through "共#,##0条" gives the thousands separator.
    QCOMPARE(grid.footerText(QStringLiteral("WORK_ID")), QStringLiteral("共3,000条"));
    QCOMPARE(grid.footerText(QStringLiteral("WORK_MONEY")), FormatMoney(2, false, money));
    QCOMPARE(grid.footerText(QStringLiteral("WORK_PAY_MONEY")), FormatMoney(2, false, paid));
    // The owed column shows the paid sum because its FooterField names WORK_PAY_MONEY.
    QCOMPARE(grid.footerText(QStringLiteral("WORK_OWE_MONEY")), FormatMoney(2, false, paid));
    QCOMPARE(grid.footerText(QStringLiteral("STATUS")), QStringLiteral("合计"));
    // Fixed text aligns left, while a numeric column aligns right even when its footer is plain
    // text (WORK_NUMBER).
    QCOMPARE(grid.footerAlignment(QStringLiteral("STATUS")), Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(grid.footerAlignment(QStringLiteral("WORK_NUMBER")), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(grid.footerAlignment(QStringLiteral("WORK_MONEY")), Qt::Alignment(Qt::AlignRight));

    // Ctrl+End fetches every remaining row and makes the last one current.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(screen.query.loadedRowCount(), Tasks);
    QCOMPARE(screen.query.currentRow(), Tasks - 1);
    const int workId = screen.query.fieldByName(QStringLiteral("WORK_ID")).index();
    const QRect last = grid.visualRect(grid.queryModel()->index(Tasks - 1, workId));
    QVERIFY(last.isValid());
    // The footer covers the bottom of the viewport, so the last row must end above the footer's
    // top edge, not merely inside the viewport.
    QVERIFY(last.bottom() < grid.viewport()->height() - grid.footer()->height());
    QCOMPARE(grid.currentIndex().row(), Tasks - 1);
    QVERIFY(grid.selectionModel()->isRowSelected(Tasks - 1, QModelIndex()));
    // Painted above the footer, as the selected row.
    const QImage shot = grid.viewport()->grab().toImage();
    QCOMPARE(grid.rowAt(last.center().y()), Tasks - 1);
    // A pixel two points inside the cell's right edge must carry the highlight colour, showing the
    // row is painted as selected.
    QCOMPARE(shot.pixelColor(last.right() - 2, last.center().y()), grid.palette().color(QPalette::Highlight));
    // Fetching to the end did not rerun the aggregate.
    QCOMPARE(grid.footerQueries(), 1);

    // A filtered statement: the footer follows the statement, not the rows held.
    screen.query.CloseQuery();
    screen.query.setSql(QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工' ORDER BY WORK_ID"));
    screen.query.OpenQuery();
    // 1000 completed tasks; the count comes from the new statement rather than from rows already
    // held.
    QCOMPARE(grid.footerText(QStringLiteral("WORK_ID")), QStringLiteral("共1,000条"));
    QCOMPARE(grid.footerText(QStringLiteral("WORK_MONEY")),
             FormatMoney(2, false, sqlNumber(QStringLiteral("SELECT SUM(WORK_MONEY) FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工'"))));

    // Editing suspends the footer; the save brings it up to date.
    screen.query.EditRecord();
    screen.query.fieldByName(QStringLiteral("WORK_MONEY")).setValue(1000000.0);
    grid.RefreshFooters();
    QCOMPARE(grid.footerQueries(), 2);
    screen.query.SaveRecord();
    QCOMPARE(grid.footerQueries(), 3);
    QCOMPARE(grid.footerText(QStringLiteral("WORK_MONEY")),
             FormatMoney(2, false, sqlNumber(QStringLiteral("SELECT SUM(WORK_MONEY) FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工'"))));
    // No dialog of any kind was raised.
    QVERIFY(messages.all.isEmpty());
}

// The footer's count is the list's row count: the query does not count the same rows a second
// time while the footer does; without a footer grid it counts them itself.
void TestTQXNDBGrid::countComesWithTheFooter()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addTasks(db.engine(), Tasks);
    GridScreen screen;
    screen.window.show();
    TQXNDBGrid &grid = *screen.grid;
    screen.query.OpenQuery();
    // Rows remain unfetched, yet the model's row count below reaches Tasks through the footer's
    // count.
    QVERIFY(screen.query.canFetchMore());
    // QTRY waits for the background figures, which supply the row count.
    QTRY_COMPARE(grid.queryModel()->rowCount(), Tasks);
    QCOMPARE(grid.shownFooterText(QStringLiteral("WORK_ID")), QStringLiteral("共3,000条"));
    // The query ran no count statement of its own.
    QCOMPARE(screen.query.countQueries(), 0);

    // A query with no grid or hook attached, so it must count its rows itself, and does so with
    // exactly one statement.
    TQXQuery alone;
    alone.setSql(QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工' ORDER BY WORK_ID"));
    alone.OpenQuery();
    QVERIFY(alone.canFetchMore());
    // The rows keep being fetched without the test asking for them until none remain.
    QTRY_VERIFY(!alone.canFetchMore());
    QCOMPARE(alone.loadedRowCount(), Tasks / 3);
    QCOMPARE(alone.countQueries(), 1);
    QVERIFY(messages.all.isEmpty());
}

// Over a list read a page at a time, a drag of the scroll bar moves the rows only where it is
// let go; over rows all held it moves them as it goes.
void TestTQXNDBGrid::scrollBarDragMovesRowsOnRelease()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addTasks(db.engine(), Tasks);
    GridScreen screen;
    screen.window.show();
    TQXNDBGrid &grid = *screen.grid;
    screen.query.OpenQuery();
    // The list is read a page at a time here, which is what makes the drag behave lazily.
    QVERIFY(!screen.query.holdsEveryRow());
    // The bar spans every row once the count has come.
    QTRY_COMPARE(grid.queryModel()->rowCount(), Tasks);
    QScrollBar *bar = grid.verticalScrollBar();
    const int held = screen.query.loadedRowCount();
    // A held slider stands for a drag in progress. The four positions run from 10% to 40% of the
    // range, and none of them may move the rows yet.
    bar->setSliderDown(true);
    for (int step = 1; step <= 4; ++step)
        bar->setSliderPosition(bar->maximum() * step / 10);
    grid.viewport()->repaint();
    // While dragging, the top row stays at 0 and no further rows are fetched.
    QCOMPARE(grid.rowAt(0), 0);
    QCOMPARE(screen.query.loadedRowCount(), held);
    // On release the view jumps to the last position, 40% of 3000 ≈ 1200, which is above Tasks /
    // 3.
    bar->setSliderDown(false);
    grid.viewport()->repaint();
    QVERIFY2(grid.rowAt(0) > Tasks / 3, qPrintable(QString::number(grid.rowAt(0))));

    screen.query.CloseQuery();
    // Completed tasks with WORK_ID up to 150 are the multiples of 3 from 3 to 150, i.e. 50 rows,
    // few enough to be held whole at open.
    screen.query.setSql(QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工' AND WORK_ID <= '0000000150' ORDER BY WORK_ID"));
    screen.query.OpenQuery();
    QVERIFY(screen.query.holdsEveryRow());
    bar->setSliderDown(true);
    // With every row held, the top row follows the slider while it is still down.
    bar->setSliderPosition(bar->maximum());
    QVERIFY(grid.rowAt(0) > 0);
    bar->setSliderDown(false);
    QVERIFY(messages.all.isEmpty());
}

// The footer over a result longer than its first page is computed in the background: the
// rows are there first, the figures follow; a statement replaced meanwhile never shows its
// figures.
void TestTQXNDBGrid::footerInBackground()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addTasks(db.engine(), Tasks);
    GridScreen screen;
    screen.window.show();
    TQXNDBGrid &grid = *screen.grid;
    screen.query.OpenQuery();
    QVERIFY(screen.query.loadedRowCount() > 0);
    // The result is longer than the first page, so figures are still pending. Numeric footers show
    // the placeholder text, while the fixed STATUS text appears at once.
    QVERIFY(grid.footersComputing());
    QCOMPARE(grid.shownFooterText(QStringLiteral("WORK_MONEY")), TQXNDBGrid::computingText());
    QCOMPARE(grid.shownFooterText(QStringLiteral("STATUS")), QStringLiteral("合计"));

    // Replaced before its figures arrived: only the new statement's figures show.
    screen.query.CloseQuery();
    screen.query.setSql(QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工' ORDER BY WORK_ID"));
    screen.query.OpenQuery();
    // Lets queued events run before blocking on the outstanding computation, so a late result for
    // the replaced statement would have had a chance to land.
    QTest::qWait(200);
    grid.waitForFooters();
    QVERIFY(!grid.footersComputing());
    QCOMPARE(grid.shownFooterText(QStringLiteral("WORK_ID")), QStringLiteral("共1,000条"));
    QCOMPARE(grid.shownFooterText(QStringLiteral("WORK_MONEY")),
             FormatMoney(2, false, sqlNumber(QStringLiteral("SELECT SUM(WORK_MONEY) FROM QX_CAR_WORK_TABLE WHERE STATUS = '已完工'"))));

    // Closed while computing: nothing arrives afterwards, and the grid goes without a wait.
    screen.query.CloseQuery();
    screen.query.setSql(QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID"));
    screen.query.OpenQuery();
    QVERIFY(grid.footersComputing());
    // Closing cancels the computation at once rather than waiting for it.
    screen.query.CloseQuery();
    QVERIFY(!grid.footersComputing());
    QTest::qWait(100);
    // After a pause nothing from the cancelled computation has been shown; the footer is empty.
    QVERIFY(grid.shownFooterText(QStringLiteral("WORK_MONEY")).isEmpty());
    QVERIFY(messages.all.isEmpty());
}

// After a save, cancel or delete the figures are adjusted by the record alone and equal a
// new aggregate, also when the record leaves or enters the statement's rows.
void TestTQXNDBGrid::footerAdjustsToWrites()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    // Two true answers are queued for any questions the steps raise; afterwards only warnings and
    // errors are checked.
    messages.answers << true << true;
    addTasks(db.engine(), Tasks);
    const QString where = QStringLiteral(" WHERE STATUS = '已完工'");
    GridScreen screen(QStringLiteral("U1"), QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE") + where + QStringLiteral(" ORDER BY WORK_ID"));
    TQXQuery &query = screen.query;
    // The table name and key-based update statements keyed on CAR_WORK_ID make the query writable.
    query.setTableName(QStringLiteral("QX_CAR_WORK_TABLE"), false);
    query.UpdateSQL = statementsFor(QStringLiteral("QX_CAR_WORK_TABLE"), {QStringLiteral("CAR_WORK_ID")});
    screen.window.show();
    TQXNDBGrid &grid = *screen.grid;
    query.OpenQuery();
    // The steps start from complete figures.
    grid.waitForFooters();
    const auto field = [&](const char *name) -> TQXField & { return query.fieldByName(QString::fromLatin1(name)); };
    // Compares the shown count and both sums with fresh aggregates over the same WHERE clause,
    // tagging failures with the step name.
    const auto expectExact = [&](const char *step) {
        const QString from = QStringLiteral(" FROM QX_CAR_WORK_TABLE") + where;
        const QString count = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*)") + from);
        QVERIFY2(grid.shownFooterText(QStringLiteral("WORK_ID")) == QStringLiteral("共%1条").arg(FormatMoney(10, false, count.toDouble())),
                 step);
        QVERIFY2(grid.shownFooterText(QStringLiteral("WORK_MONEY"))
                     == FormatMoney(2, false, sqlNumber(QStringLiteral("SELECT SUM(WORK_MONEY)") + from)), step);
        QVERIFY2(grid.shownFooterText(QStringLiteral("WORK_PAY_MONEY"))
                     == FormatMoney(2, false, sqlNumber(QStringLiteral("SELECT SUM(WORK_PAY_MONEY)") + from)), step);
    };
    const struct
    {
        const char *step;
        std::function<void()> change;
        // An upper bound, checked as the difference in footerQueries() around the change.
        int statements;  // footer statements the change may run: the record read back
    } steps[] = {
        {"money edited", [&] { query.EditRecord(); field("WORK_MONEY").setValue(12345.67); query.SaveRecord(); }, 1},
        {"edit cancelled", [&] { query.EditRecord(); field("WORK_MONEY").setValue(1.0); query.CancelRecord(); }, 0},
        {"record leaves the rows", [&] { query.EditRecord(); field("STATUS").setAsText(QStringLiteral("未完工")); query.SaveRecord(); }, 1},
        {"record added outside the rows", [&] {
             // The new record gets the uncompleted status, so it lies outside the statement's rows
             // and the figures must stay as they were.
             query.AppendRecord();
             field("CAR_WORK_ID").setAsText(QStringLiteral("NEW1"));
             field("STATUS").setAsText(QStringLiteral("未完工"));
             field("WORK_MONEY").setValue(50.5);
             query.SaveRecord();
         }, 1},
        {"added record enters the rows", [&] {
             // Per the step name, this edits the record just added and gives it the completed
             // status, bringing it into the statement's rows so the figures must grow by its
             // amounts.
             query.EditRecord();
             field("STATUS").setAsText(QStringLiteral("已完工"));
             field("WORK_PAY_MONEY").setValue(0.35);
             query.SaveRecord();
         }, 1},
        {"record deleted", [&] { query.DeleteRecord(); }, 0},
        {"another record deleted", [&] { query.last(); query.DeleteRecord(); }, 0},
    };
    // Each change must finish with no background computing left, run no more statements than its
    // bound, and leave figures equal to a fresh aggregate.
    for (const auto &step : steps) {
        const int before = grid.footerQueries();
        step.change();
        QVERIFY2(!grid.footersComputing(), step.step);
        QVERIFY2(grid.footerQueries() - before <= step.statements, step.step);
        expectExact(step.step);
    }
    // Many small changes leave no rounding drift.
    for (int i = 0; i < 20; ++i) {
        query.EditRecord();
        field("WORK_MONEY").setValue(0.1 * i + 0.01);
        query.SaveRecord();
    }
    expectExact("twenty edits");
    QVERIFY(messages.warnings.isEmpty());
    QVERIFY(messages.errors.isEmpty());
}

void TestTQXNDBGrid::footerFollowsColumnsAndScrolling()
{
    TestDatabase db(TestDatabase::currentBackend());
    addTasks(db.engine(), 20);
    GridScreen screen;
    // A 300-pixel width forces horizontal scrolling.
    screen.grid->resize(300, 300);
    screen.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
    screen.query.OpenQuery();
    TQXNDBGrid &grid = *screen.grid;
    const int money = screen.query.fieldByName(QStringLiteral("WORK_MONEY")).index();
    // A footer cell is aligned when its left edge and width match the header section in viewport
    // coordinates.
    const auto aligned = [&] {
        const QRect cell = grid.footer()->cellRect(money);
        return cell.left() == grid.horizontalHeader()->sectionViewportPosition(money)
            && cell.width() == grid.columnWidth(money);
    };
    QVERIFY(aligned());
    // The footer lies along the viewport's left and bottom edges.
    QCOMPARE(grid.footer()->geometry().left(), grid.viewport()->geometry().left());
    QCOMPARE(grid.footer()->geometry().bottom(), grid.viewport()->geometry().bottom());
    // Alignment must hold after a column resize and after scrolling to the far right.
    grid.horizontalHeader()->resizeSection(money, 150);
    QVERIFY(aligned());
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QVERIFY(grid.horizontalScrollBar()->value() > 0);
    QVERIFY(aligned());

    // A figure too wide for its cell is never shown cut.
    const GridFooter &footer = *grid.footer();
    // A figure that fits is returned unchanged.
    QCOMPARE(footer.fitted(QStringLiteral("1,234.00"), Qt::AlignRight, 200), QStringLiteral("1,234.00"));
    // A number too wide becomes all '#' rather than a misleading cut figure.
    QVERIFY(footer.fitted(QStringLiteral("1,234,567.00"), Qt::AlignRight, 30).contains(QRegularExpression("^#+$")));
    // Text too wide ends with the horizontal ellipsis, U+2026.
    QVERIFY(footer.fitted(QStringLiteral("合计金额合计金额"), Qt::AlignLeft, 30).endsWith(QChar(0x2026)));
}

void TestTQXNDBGrid::columnSetUp()
{
    TestDatabase db(TestDatabase::currentBackend());
    addTasks(db.engine(), 5);
    GridScreen screen(QStringLiteral("U1"));
    // An empty layout owner means no saved widths apply, so only the defaults from the rules are
    // seen.
    screen.grid->SetLayoutOwner(QString(), QString(), QString());
    screen.query.OpenQuery();
    TQXNDBGrid &grid = *screen.grid;
    const auto column = [&](const char *name) { return screen.query.fieldByName(QString::fromLatin1(name)).index(); };
    QVERIFY(grid.columnsSetUp());
    QCOMPARE(grid.queryModel()->headerData(column("WORK_MONEY"), Qt::Horizontal).toString(), QStringLiteral("收费金额"));
    // The rule's 16 characters are converted to pixels; STATUS has no Width, so it takes the
    // field's display width.
    QCOMPARE(grid.columnWidth(column("WORK_MONEY")), grid.pixelsForCharacters(16));
    QCOMPARE(grid.columnWidth(column("STATUS")), grid.pixelsForCharacters(screen.query.fieldByName("STATUS").displayWidth()));
    QVERIFY(grid.isColumnHidden(column("CAR_WORK_ID")));   // -1
    QVERIFY(grid.isColumnHidden(column("COMPANY_ID")));    // -2
    QVERIFY(grid.isColumnHidden(column("NOTE")));          // not Visible
    // WORK_PLACE comes from SELECT * but has no rule, so it is hidden.
    QVERIFY(grid.isColumnHidden(column("WORK_PLACE")));    // no rule
    QVERIFY(!grid.isColumnHidden(column("WORK_ID")));

    // The query's grid requests: disabled while editing (tag 1: left alone).
    screen.query.EditRecord();
    QVERIFY(!grid.isEnabled());
    screen.query.CancelRecord();
    QVERIFY(grid.isEnabled());
    grid.setProperty("tag", 1);
    screen.query.EditRecord();
    QVERIFY(grid.isEnabled());
    screen.query.CancelRecord();
}

// Widths the user sets are saved when the screen goes and come back at the next open.
void TestTQXNDBGrid::layoutRoundTrip()
{
    TestDatabase db(TestDatabase::currentBackend());
    addTasks(db.engine(), 5);
    // Kept outside the scope so the later screens can look up the same column.
    int statusColumn = -1;
    {
        GridScreen screen;
        screen.query.OpenQuery();
        statusColumn = screen.query.fieldByName(QStringLiteral("STATUS")).index();
        // The resize is saved when the screen leaves scope just below.
        screen.grid->horizontalHeader()->resizeSection(statusColumn, 180);
    }
    const QString stored = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT FIELD_WIDTH FROM SYS_CAR_WORK_TABLE WHERE "
                                                                          "USE_ID = 'U1' AND FORM_NAME = 'CarWorkForm' AND "
                                                                          "DBGRID_NAME = 'DBGrid1' AND FIELD_NAME = 'STATUS'"));
    // A grid used only for its design-pixel conversion: the stored width is in design pixels, not
    // screen pixels.
    GridScreen probe;
    QCOMPARE(stored.toInt(), probe.grid->designPixels(180));
    {
        GridScreen again;
        again.query.OpenQuery();
        // The same user gets the saved 180 back.
        QCOMPARE(again.grid->columnWidth(statusColumn), 180);
        GridScreen other(QStringLiteral("U2"));
        other.query.OpenQuery();
        // Another user has no saved row and gets the default width.
        QCOMPARE(other.grid->columnWidth(statusColumn), other.grid->pixelsForCharacters(other.query.fieldByName("STATUS").displayWidth()));
    }
    // The right mouse button offers the defaults back; widths set afterwards are not saved.
    const auto rows = [] { return GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM SYS_CAR_WORK_TABLE")); };
    QVERIFY(rows() != QStringLiteral("0"));
    {
        ScriptedMessages messages;
        // One yes answer for the restore-defaults question.
        messages.answers.enqueue(true);
        GridScreen screen;
        screen.window.show();
        screen.query.OpenQuery();
        // A right click on the viewport asks whether to restore defaults. Answering yes removes
        // every layout row and warns that the window must be reopened.
        QTest::mouseClick(screen.grid->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(messages.questions, QStringList{"是否恢复默认显示设置 ?"});
        QCOMPARE(messages.warnings, QStringList{"请关闭窗口后再重新打开"});
        QCOMPARE(rows(), QStringLiteral("0"));
        // Widths changed after the restore are not written when this screen goes.
        screen.grid->horizontalHeader()->resizeSection(statusColumn, 250);
    }
    QCOMPARE(rows(), QStringLiteral("0"));
}

void TestTQXNDBGrid::narrowedColumnAtNextOpen()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addTasks(db.engine(), 5);
    {
        GridScreen screen;
        screen.query.OpenQuery();
        const QHeaderView *header = screen.grid->horizontalHeader();
        // Both columns are narrowed to 3 pixels.
        screen.grid->horizontalHeader()->resizeSection(screen.query.fieldByName(QStringLiteral("STATUS")).index(), 3);
        screen.grid->horizontalHeader()->resizeSection(screen.query.fieldByName(QStringLiteral("WORK_MONEY")).index(), 3);
        QVERIFY(header);
    }
    GridScreen screen;
    screen.query.OpenQuery();
    const int status = screen.query.fieldByName(QStringLiteral("STATUS")).index();
    const int money = screen.query.fieldByName(QStringLiteral("WORK_MONEY")).index();
    // At the next open, STATUS is hidden and its saved row is gone. WORK_MONEY stays visible at
    // width 0, keeps its saved row and still has a footer figure.
    QVERIFY(screen.grid->isColumnHidden(status));
    QVERIFY(!screen.grid->isColumnHidden(money));
    QCOMPARE(screen.grid->columnWidth(money), 0);
    QVERIFY(!screen.grid->footerText(QStringLiteral("WORK_MONEY")).isEmpty());
    QCOMPARE(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM SYS_CAR_WORK_TABLE WHERE FIELD_NAME = 'STATUS'")),
             QStringLiteral("0"));
    QCOMPARE(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM SYS_CAR_WORK_TABLE WHERE FIELD_NAME = 'WORK_MONEY'")),
             QStringLiteral("1"));
    QVERIFY(messages.all.isEmpty());
}

void TestTQXNDBGrid::cellAttributes()
{
    TestDatabase db(TestDatabase::currentBackend());
    addTasks(db.engine(), 6);
    GridScreen screen;
    // No layout owner, so saved widths do not shift the cells sampled below.
    screen.grid->SetLayoutOwner(QString(), QString(), QString());
    QStringList fields;
    // Called for each painted cell. It records the field names, and colours unselected rows of
    // completed tasks red using that row's STATUS value.
    screen.grid->OnApplyCellAttr = [&](const GridCell &cell, TCellAttr &attr) {
        fields << cell.fieldName;
        const int status = cell.dataSet->findField(QStringLiteral("STATUS"))->index();
        if (!cell.selected && cell.dataSet->value(cell.row, status).toString() == QStringLiteral("已完工"))
            attr.Background = Qt::red;
    };
    screen.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
    screen.query.OpenQuery();
    screen.grid->setFocus();
    const QImage shot = screen.grid->viewport()->grab().toImage();
    const int column = screen.query.fieldByName(QStringLiteral("WORK_ID")).index();
    // Samples two pixels inside the cell's right edge, at its vertical centre.
    const auto colourAt = [&](int row) {
        const QRect cell = screen.grid->visualRect(screen.grid->queryModel()->index(row, column));
        return shot.pixelColor(cell.right() - 2, cell.center().y());
    };
    // Row 2 is task 3, and 3 % 3 == 0 means completed; row 1 is task 2, which is not.
    QCOMPARE(colourAt(2), QColor(Qt::red));  // the third task is completed
    QVERIFY(colourAt(1) != QColor(Qt::red));
    QVERIFY(fields.contains(QStringLiteral("WORK_ID")));
}

void TestTQXNDBGrid::plainGridColumnsAndMemo()
{
    TestDatabase db(TestDatabase::currentBackend());
    addTasks(db.engine(), 3);
    QWidget window;
    window.resize(600, 300);
    TQXQuery query;
    GridScreenHook hook(&window);
    // The plain grid has no layout owner and no footer.
    auto *grid = new TQXDBGrid(&window);
    grid->setGeometry(0, 0, 600, 300);
    query.FieldsData = TFieldsDataArray{
        TFieldsData{.FieldName = QStringLiteral("WORK_ID"), .Caption = QStringLiteral("工作编号"), .Width = 12},
        TFieldsData{.FieldName = QStringLiteral("NOTE"), .Caption = QStringLiteral("备注"), .Width = -1},
        TFieldsData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Visible = false},
    };
    query.setSql(QStringLiteral("SELECT WORK_ID,NOTE,STATUS FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID"));
    query.setScreenHook(&hook);
    grid->SetFieldsData(query.FieldsData);
    grid->setDataSet(&query);
    grid->setMemoField(QStringLiteral("NOTE"));
    hook.addGrid(grid);
    SetTag(grid, 100);
    window.show();
    query.OpenQuery();
    QVERIFY(grid->columnsSetUp());
    QCOMPARE(grid->columnWidth(0), grid->pixelsForCharacters(12));
    // In this grid NOTE, with Width -1, is shown at 200 design pixels converted to screen pixels.
    QCOMPARE(grid->columnWidth(1), grid->screenPixels(200));
    QVERIFY(grid->isColumnHidden(2));
    QCOMPARE(grid->queryModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("备注"));

    const QFontMetrics metrics(grid->font());
    const QString note = query.value(0, 1).toString();
    // The note is cut to 60 pixels: it ends with "...", fits the width and keeps a prefix of the
    // text. Short text comes back unchanged.
    const QString cut = CellAttrDelegate::cutText(note, metrics, 60);
    QVERIFY(cut.endsWith(QLatin1String("...")));
    QVERIFY(metrics.horizontalAdvance(cut) <= 60);
    QVERIFY(note.startsWith(cut.chopped(3)));
    QCOMPARE(CellAttrDelegate::cutText(QStringLiteral("短"), metrics, 60), QStringLiteral("短"));

    // Opening the memo column's cell opens an editable window titled with the caption and holding
    // the full note.
    grid->OpenCell(grid->queryModel()->index(0, 1));
    QPointer<TFormMemo> memo = grid->memoWindow();
    QVERIFY(memo);
    QCOMPARE(memo->windowTitle(), QStringLiteral("备注"));
    QVERIFY(!memo->showsPicture());
    QCOMPARE(memo->memo()->toPlainText(), note);
    QVERIFY(!memo->memo()->isReadOnly());
    query.CloseQuery();
    // Closing the query closes the window; QTRY waits until the QPointer turns null once the
    // window is deleted.
    QTRY_VERIFY(!memo);

    // A picture column shows the picture its field names.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("car.png"));
    // An 8×8 green image saved to a temporary file, and every row's NOTE is set to its path.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(file));
    db.engine().run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET NOTE = ?"), {file});
    // The memo mode is switched off before NOTE becomes a picture field, and the query is reopened
    // to read the new values.
    grid->setMemoField(QStringLiteral("NOTE"), false);
    grid->setPictureField(QStringLiteral("NOTE"));
    query.OpenQuery();
    grid->OpenCell(grid->queryModel()->index(0, 1));
    QVERIFY(grid->memoWindow()->showsPicture());
    // The window shows the picture loaded from the path in the field.
    QCOMPARE(grid->memoWindow()->picture().pixelColor(0, 0), QColor(Qt::green));
    query.CloseQuery();
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTQXNDBGrid)
#include "tst_tqxndbgrid.moc"
