#pragma once

#include <QString>

class ServerLink;

// The user's libpq password file (the link's passfile, else PGPASSFILE, else ~/.pgpass):
// lines host:port:database:user:password, the file private to its owner (0600), as libpq
// requires. The program keeps server passwords there instead of in its settings file.
class PasswordFile
{
public:
    static QString path(const ServerLink &link);
    // Writes the entry for the link's host, port, database and user (replacing one for the
    // same four); the file is written aside and renamed, mode 0600. False with `error` set
    // when it cannot be written.
    static bool store(const ServerLink &link, const QString &password, QString *error = nullptr);
    // A link that still holds a password (written by an earlier version): the password is
    // moved into the password file and the link without it is written back to the alias.
    // Returns the alias value to connect with: the link without its password once moved, the
    // link as it was when the move failed (it keeps working).
    static QString moveOutOfAlias(const QString &aliasName, const QString &aliasValue);
};
