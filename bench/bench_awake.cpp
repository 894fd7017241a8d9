// The reminder screen's ranges over 200 000 reminders, each figure beside the same
// statement stepped directly through the SQLite C API:
//   awake_range_<code>   the screen loads range <code> (0 到期事务 ... 10 全部事务) as a click on
//                        the range list does, and the first 30 rows are read as a grid shows
//                        them; reference: the screen's statement, first page
//   awake_query_range_<code>  the same statement through the reminder query alone (no
//                        screen, grid, footer or bound fields); same reference
// Today is fixed at 2006-08-31 (the reminders are dated 2003 to 2006, a few active, most
// void), so the ranges hold from a handful to all of the rows.
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: bench_awake [--dir DIR]   (the database is made in DIR, default /tmp, and reused)

#include "awakerecords.h"
#include "databaseengine.h"
#include "installation.h"
#include "reminderdates.h"
#include "sqliteengine.h"
#include "tcarawakeform.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Reminders = 200000;
constexpr int VisibleRows = 30;
constexpr int Repeats = 15;

qint64 shown = 0;

// A data directory with the reminders, made once.
QString ensureDatabase(const QString &baseDir)
{
    const QString dataDir = QDir(baseDir).filePath(QStringLiteral("ruvelo-bench-awake-%1").arg(Reminders));
    if (QFileInfo::exists(SqliteEngine::filePath(dataDir) + QStringLiteral(".done")))
        return dataDir;
    QDir(dataDir).removeRecursively();
    QDir().mkpath(dataDir);
    Installation::createDatabase(dataDir);
    RawConnection raw(SqliteEngine::filePath(dataDir), true);
    raw.exec("BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(raw.handle(),
                       "INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE,AWAKE_NAME,AWAKE_RESULT,"
                       "AWAKE_EMPLOYEE_NAME,NOTE,CREATE_NAME,CREATE_DATE) VALUES(?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    const QStringList names{QStringLiteral("车辆年检"), QStringLiteral("保险续保"), QStringLiteral("二级维护"),
                            QStringLiteral("驾驶证审验"), QStringLiteral("营运证年审")};
    const QStringList people{QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("李四"), QStringLiteral("张三")};
    const QDate first(2003, 1, 1);
    const int days = int(first.daysTo(QDate(2006, 12, 31))) + 1;
    for (int i = 0; i < Reminders; ++i) {
        const QDate date = first.addDays(qint64(i) * 7919 % days);
        const QByteArray values[] = {
            QStringLiteral("%1%2").arg(date.year()).arg(i, 6, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("C%1").arg(i % 200, 5, 10, QLatin1Char('0')).toUtf8(),
            (i % 10 == 0 ? QStringLiteral("有效提醒") : QStringLiteral("作废提醒")).toUtf8(),
            date.toString(Qt::ISODate).toUtf8(),
            names.at(i % names.size()).toUtf8(),
            QStringLiteral("已处理").toUtf8(),
            people.at(i % people.size()).toUtf8(),
            QStringLiteral("提醒备注%1").arg(i % 97).toUtf8(),
            QStringLiteral("张三").toUtf8(),
            date.addDays(-30).toString(Qt::ISODate).toUtf8(),
        };
        for (int column = 0; column < 10; ++column)
            sqlite3_bind_text(insert, column + 1, values[column].constData(), int(values[column].size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
    QFile done(SqliteEngine::filePath(dataDir) + QStringLiteral(".done"));
    done.open(QIODevice::WriteOnly);
    return dataDir;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));
    QElapsedTimer generation;
    generation.start();
    const QString dataDir = ensureDatabase(baseDir);
    std::printf("# database %s (%d reminders) ready in %.1f s\n", qPrintable(dataDir), Reminders,
                double(generation.elapsed()) / 1000.0);
    qputenv("RUVELO_SETTINGS", QDir(dataDir).filePath(QStringLiteral("settings.ini")).toUtf8());
    DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir)).connect();
    RawConnection raw(SqliteEngine::filePath(dataDir));
    ReminderDates::Clock = [] { return QDate(2006, 8, 31); };

    TCarAwakeForm screen;
    screen.show();
    double worst = 0;
    double worstRatio = 0;
    for (int code = 0; code < ReminderDates::Count; ++code) {
        screen.SelectRange(code);
        const QString statement = screen.Query->sql();
        const auto [ours, reference] = pairedMedians(
            [&] {
                screen.Query->CloseQuery();
                screen.SelectRange(code);
                shown += showRows(*screen.Query, VisibleRows);
            },
            [&] { raw.read(statement, TQXDataset::FirstPageSize); }, Repeats);
        const QByteArray name = QStringLiteral("awake_range_%1").arg(code).toUtf8();
        report(name.constData(), ours, "ms", "sqlite3_first_page", reference);
        // The same statement through the reminder query alone (no screen, grid or footer).
        {
            TQXQuery alone;
            AwakeRecords::SetUpQuery(alone);
            const auto [query, raw2] = pairedMedians(
                [&] {
                    alone.CloseQuery();
                    alone.setSql(statement);
                    alone.OpenQuery();
                    shown += showRows(alone, VisibleRows);
                },
                [&] { raw.read(statement, TQXDataset::FirstPageSize); }, Repeats);
            const QByteArray queryName = QStringLiteral("awake_query_range_%1").arg(code).toUtf8();
            report(queryName.constData(), query, "ms", "sqlite3_first_page", raw2);
        }
        std::printf("# %s: %d reminders\n", qPrintable(ReminderDates::Captions().at(code)), screen.Query->recordCount());
        worst = std::max(worst, ours);
        worstRatio = std::max(worstRatio, reference > 0 ? ours / reference : 0);
    }
    std::printf("# slowest range %.1f ms, largest ratio %.2f; %lld characters shown\n", worst, worstRatio, shown);
    screen.Query->CloseQuery();
    return 0;
}
