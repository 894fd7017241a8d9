/*
 * Verifies each table and, when any is damaged, runs a single rebuild of the whole database and
 * then verifies the damaged tables again. Messages are keyed by table position, so the returned
 * lines follow table order. A rebuild failure is stored rather than raised, so Run still returns
 * the per-table messages.
 */
#include "tablerepair.h"

#include "apperror.h"
#include "databaseengine.h"

#include <QMap>

const QString TableRepair::Separator = QStringLiteral("---------------------------------------------------");

TableRepair::TableRepair(DatabaseEngine &engine) : m_engine(engine) {}

QString TableRepair::SalvagedText(const QString &table, qint64 recovered, qint64 lost)
{
    const QString kept = table + QStringLiteral(" 数据文件已修复，恢复%1条纪录，").arg(recovered);
    // With 10 rows recovered and lost -1, the text ends with the unknown-count wording; with lost
    // 3, it ends with the count 3.
    return lost < 0 ? kept + QStringLiteral("丢失的纪录数不明") : kept + QStringLiteral("丢失%1条纪录").arg(lost);
}

bool TableRepair::sound(const QString &table)
{
    // A check that raises counts as damaged.
    try {
        return m_engine.verifyTable(table).isEmpty();
    } catch (const AppError &) {
        return false;
    }
}

QStringList TableRepair::Run()
{
    // Reset so that a failure from an earlier Run does not carry over.
    m_rebuildFailure = nullptr;
    const QStringList tables = m_engine.tableNames();
    QMap<int, QString> messages;  // by position in `tables`
    QList<int> damaged;
    for (int i = 0; i < tables.size(); ++i) {
        try {
            if (!m_engine.verifyTable(tables[i]).isEmpty())
                damaged << i;
        } catch (const AppError &) {
            messages.insert(i, tables[i] + QStringLiteral(" 数据文件数据结构错误，不能修复！"));
        }
        // Called for each table, including one whose check raised. The last call is (count-1,
        // count).
        if (OnProgress)
            OnProgress(i, int(tables.size()));
    }
    if (!damaged.isEmpty()) {
        QList<RebuiltTable> rebuilt;
        try {
            rebuilt = m_engine.rebuild();
        } catch (const AppError &) {
            m_rebuildFailure = std::current_exception();
            // The next use connects afresh, in the engine's usual mode.
            m_engine.disconnect();
        }
        for (int i : damaged) {
            // After a failed rebuild, every damaged table gets the failure message without being
            // checked again.
            if (m_rebuildFailure || !sound(tables[i])) {
                messages.insert(i, tables[i] + QStringLiteral(" 数据文件修复失败！"));
                continue;
            }
            for (const RebuiltTable &table : std::as_const(rebuilt)) {
                // Only a rebuilt table with lost rows gets a message. A table rebuilt whole (lost
                // 0) adds nothing, while lost -1 gives the unknown-count text.
                if (table.name.compare(tables[i], Qt::CaseInsensitive) == 0 && table.lost != 0)
                    messages.insert(i, SalvagedText(tables[i], table.recovered, table.lost));
            }
        }
    }
    QStringList lines;
    for (const QString &message : std::as_const(messages))
        lines << message << Separator;
    return lines;
}
