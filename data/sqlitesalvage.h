#pragma once

#include "databaseengine.h"

#include <QList>
#include <QString>

// Copies an SQLite database file into a new file, table by table, from every row that can
// still be read, with fresh indexes.
//
// A table is read in rowid order. When a damaged page stops the reading, the copy goes on
// after it: from the next row that an intact index of the table names and that reads
// whole, or, when no index can be read, from the first readable row found by probing rowid
// ranges. The rows an intact index names but that could not be read are counted as lost.
// The copy carries the schema, the tables' rowids and the file's user version and
// application id; it is committed and checked (integrity_check) before it counts.
class SqliteSalvage final
{
public:
    // Writes the copy of `source` (a closed database file; it is only read) into `target`,
    // which must not exist. Raises EngineError when the schema cannot be read, the copy
    // cannot be written or is not sound; `target` is removed then.
    static QList<RebuiltTable> copy(const QString &source, const QString &target);
};
