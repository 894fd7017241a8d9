// The record grid over a big fleet database, each figure beside the engine running the
// same SQL directly through the SQLite C API (a separate connection to the same file):
//   footer_sums_all    the grid's footer (a count and three sums) over every work task,
//                      beside the hand-written "SELECT COUNT(*),SUM(..)" of the table
//   footer_sums_find   the same for a find result, beside the aggregate over its FROM/WHERE
//   find_run           a find by category subtree and date range as a screen runs it: the
//                      conditions built (find dialog and subtree), the statement opened in
//                      the grid's query (first page), columns set up, footer computed;
//                      beside the engine stepping the first page of that statement and
//                      computing the same aggregate
//   scroll_to_last     Ctrl+End on the whole list until the last row is painted, beside the
//                      engine stepping every row of the same statement
// The work-task list as its screen opens it (the list statement joined to the vehicles with
// the screen's default sort, the look-up names, the footer grid), each figure beside the
// engine doing the same work on its own connection in the same run:
//   list_first_rows    open until the first rows are painted, beside stepping the first
//                      page of the same statement, the two in turn, each after the
//                      footer of the open before was let finish (…_back_to_back: five
//                      opens in a row beside five reads in a row)
//   list_footer_ready  open until the footer's figures are shown, beside the best plan of
//                      the same aggregate (the task table as the outer loop)
//   list_save_task     edit one task's money and save it with the grid shown (footer exact
//                      at once), beside the same UPDATE in a transaction
//   list_cancel_edit   edit and cancel, beside nothing to do (reference: one empty step)
//   list_add_delete    add a task, save it, delete it, beside the INSERT and DELETE
//   list_ctrl_end      Ctrl+End until the last row is painted, beside stepping every row
//   list_find          a find by category subtree and date range with the screen's sort
//                      until the first rows are painted, beside its first page (in turn,
//                      as list_first_rows; also …_back_to_back)
// The query plans of the statements are printed ("# plan ...").
// Usage: bench_grid [--tasks N] [--vehicles N] [--dir DIR] [--shots DIR]
// The database is generated into DIR (default /tmp) and reused when present. With --shots
// the grid and the find dialog are also saved as pictures into that directory.

#include "databaseengine.h"
#include "dbhelpers.h"
#include "descendantcondition.h"
#include "findcondition.h"
#include "findeditors.h"
#include "fleetgenerator.h"
#include "footeraggregate.h"
#include "messageservice.h"
#include "gridfooter.h"
#include "gridscreenhook.h"
#include "sqliteengine.h"
#include "texthelpers.h"
#include "tfindformdialog.h"
#include "tqxcomboedit.h"
#include "tqxedit.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "treetable.h"

#include "benchlistpath.h"
#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

using ListPath::Join;
using ListPath::ListSort;
using ListPath::SortTail;
using ListPath::WorkList;
using ListPath::workFields;

// Answers yes to the delete confirmation and prints every other message.
// The whole display as a person sees it (under a virtual display: import -window root).
void rootShot(const QString &shots, const QString &name)
{
    if (shots.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QApplication::processEvents();
    const QString path = QDir(shots).filePath(name);
    const int code = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    std::printf("# %s %s\n", qPrintable(path), code == 0 ? "saved" : "NOT saved");
}

void printPlan(RawConnection &raw, const char *what, const QString &sql)
{
    sqlite3_stmt *plan = nullptr;
    const QByteArray utf8 = QStringLiteral("EXPLAIN QUERY PLAN ").append(sql).toUtf8();
    std::printf("# plan %s: %s\n", what, qPrintable(sql));
    if (sqlite3_prepare_v2(raw.handle(), utf8.constData(), -1, &plan, nullptr) != SQLITE_OK) {
        std::printf("#   (no plan: %s)\n", sqlite3_errmsg(raw.handle()));
        return;
    }
    while (sqlite3_step(plan) == SQLITE_ROW)
        std::printf("#   %s\n", reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

QString sumsOf(const QString &from)
{
    return QStringLiteral("SELECT COUNT(*),SUM(A.WORK_NUMBER),SUM(A.WORK_MONEY),SUM(A.WORK_PAY_MONEY),SUM(A.WORK_OWE_MONEY) ")
        + from;
}

// The footer texts the raw aggregate gives, in the grid's format.
QStringList expectedFooter(const QList<double> &raw)
{
    return {QStringLiteral("共%1条").arg(FormatMoney(10, false, raw.value(0))), FormatMoney(2, false, raw.value(1)),
            FormatMoney(2, false, raw.value(2)), FormatMoney(2, false, raw.value(3)), FormatMoney(2, false, raw.value(4))};
}

QStringList shownFooter(const TQXNDBGrid &grid)
{
    return {grid.footerText(QStringLiteral("WORK_ID")), grid.footerText(QStringLiteral("WORK_NUMBER")),
            grid.footerText(QStringLiteral("WORK_MONEY")), grid.footerText(QStringLiteral("WORK_PAY_MONEY")),
            grid.footerText(QStringLiteral("WORK_OWE_MONEY"))};
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The window as the screen shows it, decorations included when a window manager runs.
void saveShot(QWidget &window, const QString &path)
{
    window.show();
    window.raise();
    window.activateWindow();
    settle(700);
    QImage shot;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.screen())
        shot = window.screen()->grabWindow(0, window.frameGeometry().x(), window.frameGeometry().y(),
                                           window.frameGeometry().width(), window.frameGeometry().height()).toImage();
    if (shot.isNull())
        shot = window.grab().toImage();
    std::printf("# %s %s\n", qPrintable(path), shot.save(path) ? "saved" : "NOT saved");
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));
    counts.takeArguments(arguments);
    const QString shots = option(arguments, "--shots");
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    std::printf("# database %s (%d tasks), platform %s\n", qPrintable(dataDir), counts.tasks,
                qPrintable(QGuiApplication::platformName()));
    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    RawConnection raw(SqliteEngine::filePath(dataDir));

    ListPath::addFindCategories(engine);

    WorkList list;
    list.window.show();
    TQXNDBGrid &grid = *list.grid;
    BenchMessages messages;
    MessageService::install(&messages);
    const auto paint = [&] { list.paint(); };
    // ---- The work-task list as its screen opens it -------------------------------------------
    const QString listSql = Join + ListSort;
    const QStringList &sumFields = ListPath::SumFields;
    const QString bestFooter = QStringLiteral(
        "SELECT COUNT(*),COALESCE(SUM(A.WORK_NUMBER),0),COALESCE(SUM(A.WORK_MONEY),0),COALESCE(SUM(A.WORK_PAY_MONEY),0),"
        "COALESCE(SUM(A.WORK_OWE_MONEY),0) FROM QX_CAR_WORK_TABLE A CROSS JOIN QX_CAR_TABLE B "
        "WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
    printPlan(raw, "list, stepped by the dataset", listSql);
    printPlan(raw, "list, a page clause of its own (stepped instead when this sorts everything)",
              listSql + QStringLiteral(" LIMIT 64 OFFSET 0"));
    printPlan(raw, "list read from the end (rows of the second half)",
              Join + QStringLiteral(" ORDER BY A.WORK_START_DATE DESC,B.CAR_ID DESC LIMIT 256 OFFSET 0"));
    printPlan(raw, "footer", FooterAggregateSql(listSql, sumFields));
    printPlan(raw, "footer, best raw plan", bestFooter);
    printPlan(raw, "saved task read back by its key",
              FooterAggregateSql(listSql, sumFields) + QStringLiteral(" WHERE CAR_WORK_ID = 'x'"));

    QString whileComputing;
    const auto [ourFirst, rawFirst] = ListPath::firstRowsBeside(
        list, listSql, [&] { raw.read(listSql, TQXDataset::FirstPageSize); }, &whileComputing);
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    list.open(listSql);
    rootShot(shots, QStringLiteral("list-opened.png"));
    report("list_first_rows", ourFirst, "ms", "sqlite3_first_page_same_sql", rawFirst);
    // As measured before: five opens back to back (each footer replaced by the next while it
    // runs) beside the engine's read repeated back to back.
    const double rawFirstHot = median([&] { raw.read(listSql, TQXDataset::FirstPageSize); }, 5);
    report("list_first_rows_back_to_back", ListPath::firstRows(list, listSql, nullptr, false), "ms",
           "sqlite3_first_page_same_sql_back_to_back", rawFirstHot);
    std::printf("# first rows: %d rows held, money footer then \"%s\"\n", list.query.loadedRowCount(),
                qPrintable(whileComputing));

    QList<double> rawTotals;
    const double rawCross = median([&] { rawTotals = raw.read(bestFooter, 1); }, 3);
    const double rawSame = median([&] { raw.read(FooterAggregateSql(listSql, sumFields), 1); }, 3);
    // The best raw plan is the faster of the task table as the outer loop and the engine's
    // own choice over the same statement (which the footer index may make the faster).
    const double rawBest = std::min(rawCross, rawSame);
    std::printf("# raw footer: tasks outer %.3f ms, engine's plan %.3f ms\n", rawCross, rawSame);
    const double ourFooter = ListPath::footerReady(list, listSql);
    report("list_footer_ready", ourFooter, "ms", "sqlite3_best_plan_aggregate", rawBest);
    rootShot(shots, QStringLiteral("list-footer-ready.png"));
    report("list_footer_ready_same_sql", ourFooter, "ms", "sqlite3_same_aggregate", rawSame);
    std::printf("# footer %s, money %s; exact: %s\n", qPrintable(grid.footerText(QStringLiteral("WORK_ID"))),
                qPrintable(grid.footerText(QStringLiteral("WORK_MONEY"))),
                shownFooter(grid) == expectedFooter(rawTotals) ? "yes" : "NO");

    // Save, cancel, add and delete with the grid and its footer shown.
    RawConnection rawWrite(SqliteEngine::filePath(dataDir), true);
    list.query.moveTo(10);
    const QString editedKey = list.query.fieldByName(QStringLiteral("CAR_WORK_ID")).asText();
    const QVariant originalMoney = list.query.fieldByName(QStringLiteral("WORK_MONEY")).value();
    int step = 0;
    const double ourSave = ListPath::saveTask(list, step);
    const QString rawUpdate = QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET WORK_MONEY = %2 WHERE CAR_WORK_ID = '%1'");
    const double rawSave = median([&] {
        rawWrite.exec("BEGIN");
        rawWrite.exec(rawUpdate.arg(editedKey).arg(1000.25 + step).toUtf8().constData());
        rawWrite.exec("COMMIT");
    }, 9);
    report("list_save_task", ourSave, "ms", "sqlite3_update_transaction", rawSave);
    rootShot(shots, QStringLiteral("list-saved.png"));
    const int queriesBefore = grid.footerQueries();
    const double ourCancel = ListPath::cancelEdit(list);
    report("list_cancel_edit", ourCancel, "ms", "sqlite3_update_transaction", rawSave);
    std::printf("# cancel ran %d footer statements\n", grid.footerQueries() - queriesBefore);
    const QString rawInsert = QStringLiteral(
        "INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID,WORK_ID,STATUS,WORK_START_DATE,WORK_MONEY,NOTE) "
        "VALUES('RAWBENCH','A020301100000000','RAWBENCH','未完工','2006-08-31',1200,'bench')");
    const double rawAddDelete = median([&] {
        rawWrite.exec("BEGIN");
        rawWrite.exec(rawInsert.toUtf8().constData());
        rawWrite.exec("COMMIT");
        rawWrite.exec("BEGIN");
        rawWrite.exec("DELETE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'RAWBENCH'");
        rawWrite.exec("COMMIT");
    }, 5);
    const double ourAddDelete = ListPath::addDelete(list);
    report("list_add_delete", ourAddDelete, "ms", "sqlite3_insert_and_delete", rawAddDelete);
    rawTotals = raw.read(bestFooter, 1);
    std::printf("# after the saves, cancels, adds and deletes: footer %s, money %s; exact: %s\n",
                qPrintable(grid.footerText(QStringLiteral("WORK_ID"))), qPrintable(grid.footerText(QStringLiteral("WORK_MONEY"))),
                shownFooter(grid) == expectedFooter(rawTotals) ? "yes" : "NO");
    engine.run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET WORK_MONEY = ? WHERE CAR_WORK_ID = ?"), {originalMoney, editedKey});

    // Ctrl+End over the whole list.
    const double rawEnd = milliseconds([&] { raw.read(listSql, INT_MAX); });
    list.open(listSql);
    grid.waitForFooters();
    const double endBefore = rssMegabytes();
    const double ourEnd = ListPath::ctrlEnd(list);
    report("list_ctrl_end", ourEnd, "ms", "sqlite3_step_every_row", rawEnd);
    rootShot(shots, QStringLiteral("list-end.png"));
    // A task saved at the end of the list, the footer adjusted at once.
    list.query.EditRecord();
    list.query.fieldByName(QStringLiteral("NOTE")).setAsText(QStringLiteral("末行保存"));
    const double endSave = milliseconds([&] {
        list.query.SaveRecord();
        paint();
    });
    std::printf("# saved the last task in %.3f ms\n", endSave);
    rootShot(shots, QStringLiteral("list-end-saved.png"));
    std::printf("# Ctrl+End: row %d of %d current; memory %.0f MB -> %.0f MB\n", list.query.currentRow() + 1,
                list.query.loadedRowCount(), endBefore, rssMegabytes());
    list.query.CloseQuery();

    // ---- Footer over every task --------------------------------------------------------------
    list.open(Join + SortTail);
    const QString allFrom = QStringLiteral("FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
    QList<double> rawAll;
    const double rawFooterAll = median([&] { rawAll = raw.read(sumsOf(allFrom), 1); }, 5);
    const double ourFooterAll = median([&] {
        grid.RefreshFooters();
        grid.waitForFooters();
    }, 5);
    report("footer_sums_all", ourFooterAll, "ms", "sqlite3_count_sum", rawFooterAll);
    std::printf("# footer over %s rows (%d held): %s; exact: %s\n", qPrintable(grid.footerText(QStringLiteral("WORK_ID"))),
                list.query.loadedRowCount(), qPrintable(grid.footerText(QStringLiteral("WORK_MONEY"))),
                shownFooter(grid) == expectedFooter(rawAll) ? "yes" : "NO");

    // ---- A find by category subtree and date range -------------------------------------------
    QString statement;
    QString treeCondition;
    const auto buildFind = [&] { statement = ListPath::findStatement(engine, SortTail, &treeCondition); };
    buildFind();
    const QString findFrom = statement.mid(statement.indexOf(QLatin1String("FROM ")));
    const QString findAggregate = sumsOf(findFrom.left(findFrom.indexOf(SortTail)));
    QList<double> rawFind;
    const double rawRun = median([&] {
        raw.read(statement, TQXDataset::FirstPageSize);
        rawFind = raw.read(findAggregate, 1);
    }, 5);
    const double ourRun = median([&] {
        buildFind();
        list.open(statement);
        grid.waitForFooters();
    }, 5);
    report("find_run", ourRun, "ms", "sqlite3_first_page_and_aggregate", rawRun);
    const double rawFooterFind = median([&] { rawFind = raw.read(findAggregate, 1); }, 5);
    const double ourFooterFind = median([&] {
        grid.RefreshFooters();
        grid.waitForFooters();
    }, 5);
    report("footer_sums_find", ourFooterFind, "ms", "sqlite3_count_sum", rawFooterFind);
    std::printf("# find %s: %s tasks, money %s; exact: %s\n# statement: %s\n", qPrintable(treeCondition),
                qPrintable(grid.footerText(QStringLiteral("WORK_ID"))), qPrintable(grid.footerText(QStringLiteral("WORK_MONEY"))),
                shownFooter(grid) == expectedFooter(rawFind) ? "yes" : "NO", qPrintable(statement));

    // The same find with the screen's sort: until the first rows are painted.
    const QString listFind = statement.left(statement.indexOf(SortTail)) + ListSort;
    printPlan(raw, "find with the screen's sort", listFind);
    const auto [ourListFind, rawListFind] = ListPath::findFirstRowsBeside(
        list, engine, [&] { raw.read(listFind, TQXDataset::FirstPageSize); });
    report("list_find", ourListFind, "ms", "sqlite3_first_page_same_sql", rawListFind);
    const double rawFindHot = median([&] { raw.read(listFind, TQXDataset::FirstPageSize); }, 5);
    report("list_find_back_to_back", ListPath::findFirstRows(list, engine, false), "ms",
           "sqlite3_first_page_same_sql_back_to_back", rawFindHot);
    grid.waitForFooters();

    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        grid.setFocus();
        saveShot(list.window, QDir(shots).filePath(QStringLiteral("grid-footer.png")));
        TFindFormDialog dialog(&list.window);
        dialog.SetFieldsData(workFields());
        dialog.Caption = QStringLiteral("车辆工作任务");
        dialog.BaseSQL = Join;
        dialog.Prepare();
        TQXFindForm &form = *dialog.window();
        FindEditors &editors = form.editors();
        const auto add = [&](const QString &caption, const QString &relation, const QString &value) {
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText(caption));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText(relation));
            if (editors.valueStack->currentWidget() == editors.textBox)
                editors.textBox->setText(value);
            else
                editors.popupBox->setText(value);
            form.AddCondition();
        };
        form.show();
        add(QStringLiteral("起始日期"), QStringLiteral("大于等于"), QStringLiteral("2005-01-01"));
        form.andButton()->setChecked(true);
        add(QStringLiteral("起始日期"), QStringLiteral("小于等于"), QStringLiteral("2005-12-31"));
        form.orButton()->setChecked(true);
        add(QStringLiteral("工作内容"), QStringLiteral("相似"), QStringLiteral("50%吊装"));
        add(QStringLiteral("收费金额"), QStringLiteral("大于等于"), QStringLiteral("1000"));
        saveShot(form, QDir(shots).filePath(QStringLiteral("grid-find.png")));
        for (const QString &line : form.sqlLines())
            std::printf("# find line: %s\n", qPrintable(line));
        form.hide();
    }

    // ---- Ctrl+End over every task --------------------------------------------------------------
    const double rawLast = milliseconds([&] { raw.read(Join + SortTail, INT_MAX); });
    list.open(Join + SortTail);
    const double before = rssMegabytes();
    const double ourLast = milliseconds([&] {
        grid.GoLast();
        grid.viewport()->repaint();
    });
    report("scroll_to_last", ourLast, "ms", "sqlite3_step_every_row", rawLast);
    const QModelIndex last = grid.queryModel()->index(list.query.currentRow(), grid.columnOf(QStringLiteral("WORK_ID")));
    const QRect cell = grid.visualRect(last);
    std::printf("# last row %d of %d shown: %s (cell bottom %d, footer top %d); memory %.0f MB -> %.0f MB\n",
                list.query.currentRow() + 1, list.query.loadedRowCount(),
                cell.isValid() && cell.bottom() < grid.viewport()->height() - grid.footer()->height() ? "yes" : "NO",
                cell.bottom(), grid.viewport()->height() - grid.footer()->height(), before, rssMegabytes());
    if (!shots.isEmpty())
        saveShot(list.window, QDir(shots).filePath(QStringLiteral("grid-last.png")));

    list.query.CloseQuery();
    ListPath::removeFindCategories(engine);
    return 0;
}
