#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class DatabaseEngine;

// Verifies every table of the database and, when a table is damaged, rebuilds the database
// from every row that can still be read (fresh indexes; the rebuilt copy replaces the
// database only once it is complete and sound) and verifies the damaged tables again.
// Messages, each followed by the separator line:
// - "<table> 数据文件数据结构错误，不能修复！": the table cannot even be checked;
// - "<table> 数据文件修复失败！": the table is still damaged, or the rebuild failed (the
//   database is then as it was; rebuildFailure() tells why, e.g. another program copy has
//   the database open);
// - "<table> 数据文件已修复，恢复N条纪录，丢失M条纪录": the table was rebuilt without the
//   rows of its damaged pages.
class TableRepair final
{
public:
    explicit TableRepair(DatabaseEngine &engine);

    // (position 0..count-1 of the table just verified, count).
    std::function<void(int position, int count)> OnProgress;

    // The message lines in table order; empty when every table is sound or was rebuilt
    // whole. Raises when the tables cannot be listed.
    QStringList Run();
    // The failure of the last rebuild; null when none failed.
    std::exception_ptr rebuildFailure() const { return m_rebuildFailure; }

    static const QString Separator;
    // The message for a table rebuilt without `lost` of its rows (-1: not known how many).
    static QString SalvagedText(const QString &table, qint64 recovered, qint64 lost);

private:
    bool sound(const QString &table);

    DatabaseEngine &m_engine;
    std::exception_ptr m_rebuildFailure;
};
