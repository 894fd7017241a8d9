#pragma once

struct sqlite3;

// Keeps the program's own writes within the declared text widths of the data file.
//
// The file declares a text column as VARCHAR(n) and stores no check of its own, so that any
// SQLite tool can read and write it. On the program's connections, temporary triggers
// (kept in the connection's temp schema, never in the file) refuse an INSERT or UPDATE
// whose text is wider than n, counted as gbkWidth() counts (ASCII one, any other character
// two), with "CHECK constraint failed: width_<column>" as a width check would, so every
// statement the program runs raises EngineCondition::TooLarge exactly as before.
class SqliteWidthGuard
{
public:
    // Installs the triggers for every table of the file; gbk_width() must be registered.
    static void install(sqlite3 *db);
};
