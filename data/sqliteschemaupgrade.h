#pragma once

#include "schemaversion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

// Brings a data file made by an earlier version up to this version's layout when the
// program opens it, in one transaction that either completes or leaves the file as it was.
//
// Version 1: no stored statement calls a function that only the program registers. Earlier
// files checked every text width with CHECK (gbk_width(...)), which made SQLite's own tools
// (integrity_check, .recover, any other program's INSERT) fail on them; those tables are
// rebuilt without the checks (new table, copy, drop, rename, indexes recreated), and every
// table's row count and checksum must match before and after.
// Version 2: the columns that receive the signed-on user's name (CREATE_NAME, EDIT_NAME,
// VERIFY_NAME) are declared as wide as USE_NAME; in general a text column the file
// declares narrower than the schema is widened (by the same rebuild; values unchanged).
// Version 3: the steps of SchemaVersion (unique plate, the verify right of the vehicle
// program). A file whose rows stop a step (two vehicles with one plate) is not upgraded at
// all: it opens as it is and the user is told which rows to correct.
// Indexes the schema lists but the file lacks are created as well.
//
// Before a file of an earlier version is changed, a consistent copy of it is kept beside it
// (CopyAsidePath). A file newer than this program is refused.
class SqliteSchemaUpgrade
{
public:
    static constexpr int CurrentVersion = SchemaVersion::Current;

    struct TableSummary
    {
        qint64 rows = 0;
        QByteArray checksum;  // SHA-256 over every row, in row-id order, values with their types
        bool operator==(const TableSummary &other) const = default;
    };

    // Upgrades the file behind `db` when needed. Raises EngineError(OpenFailed) when the
    // upgrade fails or the file is newer than the program; the file is then unchanged.
    // Returns the notice for the user when stored rows stop the upgrade (the file is then
    // unchanged and stays at its version), otherwise an empty text.
    static QString apply(sqlite3 *db);
    // The copy kept of `file` before it is upgraded from `version`.
    static QString CopyAsidePath(const QString &file, int version);
    // The notice for the rows that stop the upgrade of the file behind `db`; empty if none.
    static QString blockingRows(sqlite3 *db);

    // What the upgrade would do, without doing it: the tables to rebuild and the indexes to
    // create.
    static QStringList tablesToRebuild(sqlite3 *db);
    static QStringList missingIndexes(sqlite3 *db);

    static int version(sqlite3 *db);
    static TableSummary summarize(sqlite3 *db, const QString &table);
    // A table's CREATE statement without the width checks over gbk_width().
    static QString withoutWidthChecks(const QString &createStatement);
    // The statement with every text column at least as wide as the schema declares it.
    static QString widened(const QString &table, const QString &createStatement);
    // What a table's stored statement becomes in this version.
    static QString targetStatement(const QString &table, const QString &createStatement);
};
