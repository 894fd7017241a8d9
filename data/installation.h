#pragma once

#include <QString>

// Sets up a new data directory: the database file with every table and the shipped rows.
// The program itself never creates tables; this runs from the installer and test fixtures.
class Installation
{
public:
    // Creates `dataDir` and its database; raises when a database is already there. The
    // database is built aside and put in place only when complete.
    static void createDatabase(const QString &dataDir);
    // Creates every table and the shipped rows in an empty database on a PostgreSQL server
    // (postgresql://user@host:port/database?parameters); raises when tables are already there.
    static void createServerDatabase(const QString &url);
    enum class ServerSetUp { Made, AlreadyThere };
    // Sets up an empty server database, under an advisory lock so that installers running
    // at once leave one complete schema. A database that holds the program's tables is left
    // as it is; one holding any other table is refused with an explanation and not changed.
    static ServerSetUp setUpServerDatabase(const QString &url);
    // Creates the database when missing and points the alias RuveloLink at `dataDir` (or at
    // a server URL, whose database is set up when it has no tables yet; a password in the URL
    // goes to the user's password file and the alias gets the URL without it). A database file
    // that an earlier install left without the program's tables (or empty) is moved aside
    // and made again; any other unusable file is refused with its explanation.
    // Returns false (with `error` set) on failure.
    static bool install(const QString &dataDir, QString *error = nullptr);
};
