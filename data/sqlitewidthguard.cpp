#include "sqlitewidthguard.h"

#include "engineerror.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace {

QString quoted(const QString &name)
{
    QString text = name;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString literal(const QString &text)
{
    QString value = text;
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

void execute(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw EngineError(EngineCondition::Other, text, sqlite3_extended_errcode(db));
    }
}

// Every text column with a declared width, by table.
QMap<QString, QList<QPair<QString, int>>> declaredWidths(sqlite3 *db)
{
    static const QRegularExpression varchar(QStringLiteral("^\\s*VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QList<QPair<QString, int>>> widths;
    sqlite3_stmt *statement = nullptr;
    const char *sql = "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                      "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw EngineError(EngineCondition::Other, QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto match = varchar.match(text(2));
        if (match.hasMatch())
            widths[text(0)].append({text(1), match.captured(1).toInt()});
    }
    sqlite3_finalize(statement);
    return widths;
}

} // namespace

void SqliteWidthGuard::install(sqlite3 *db)
{
    const auto widths = declaredWidths(db);
    QStringList statements;
    for (auto table = widths.cbegin(); table != widths.cend(); ++table) {
        QString insertBody;
        QString updateBody;
        QStringList columns;
        for (const auto &[column, width] : table.value()) {
            const QString refusal = QStringLiteral("SELECT RAISE(ABORT, %1) WHERE ")
                                        .arg(literal(QStringLiteral("CHECK constraint failed: width_") + column));
            const QString tooWide = QStringLiteral("gbk_width(NEW.%1) > %2;").arg(quoted(column)).arg(width);
            insertBody += refusal + tooWide;
            // A value the update leaves as it was is not the update's to refuse.
            updateBody += refusal + QStringLiteral("NEW.%1 IS NOT OLD.%1 AND ").arg(quoted(column)) + tooWide;
            columns << quoted(column);
        }
        const QString target = QStringLiteral("main.") + quoted(table.key());
        statements << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 BEGIN %3 END")
                          .arg(quoted(QStringLiteral("width_insert_") + table.key()), target, insertBody);
        statements << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 BEGIN %4 END")
                          .arg(quoted(QStringLiteral("width_update_") + table.key()), columns.join(QLatin1Char(',')), target, updateBody);
    }
    execute(db, QStringLiteral("BEGIN"));
    try {
        for (const QString &statement : statements)
            execute(db, statement);
        execute(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
