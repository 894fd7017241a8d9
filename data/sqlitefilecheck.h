#pragma once

#include <QString>

// Looks at a data directory and its database file before anything writes to them: the
// folder and the file are only read (the file through a read-only connection), so a file
// that turns out to be unusable is left byte for byte as it was.
class SqliteFileCheck
{
public:
    enum class Finding {
        Usable,          // a database with every table of the program, readable and writable
        FolderMissing,
        NotAFolder,      // a file stands where the folder should be
        FolderReadOnly,
        FileMissing,
        NotAFile,
        Unreadable,
        FileReadOnly,
        Empty,           // 0 bytes: made, but nothing was ever written
        NotADatabase,
        NoTables,        // a database without any table of the program: not made
        TablesMissing,   // some of the program's tables are missing
        DiskFull,
    };

    struct Result
    {
        Finding finding = Finding::Usable;
        QString explanation;  // the cause and the path, in plain words; empty when usable
        QString detail;       // the same in the engine's terms
        bool usable() const { return finding == Finding::Usable; }
    };

    static Result check(const QString &dataDir);
    // Raises EngineError(OpenFailed) with the explanation when the file is not usable.
    static void require(const QString &dataDir);
};
