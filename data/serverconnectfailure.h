#pragma once

#include "engineerror.h"

class ServerLink;

// Why a PostgreSQL server refused a connection, told apart so that the user (or IT) can
// act on it: the server's SQLSTATE where the server answered, libpq's own findings where
// it did not. The message stays the one for a database that cannot be opened; the cause
// follows on a line of its own, naming host, port, database and user, never the password.
class ServerConnectFailure
{
public:
    enum class Cause {
        Unreachable,         // no server answers at host and port
        Authentication,      // wrong user or password, or the server lets the user not in
        NoPassword,          // the server wants a password and none was found
        NoDatabase,          // the server has no such database
        TooManyConnections,  // every connection slot is taken
        NoRight,             // the user may not use the database or its tables
        Encryption,          // the link asks for TLS and it could not be had
        NotSetUp,            // the database holds none of the program's tables
        Other,
    };

    // Connects once more with libpq (waiting no more than a few seconds) and learns why the
    // connection is refused.
    static Cause diagnose(const ServerLink &link, const QString &connectionString);
    // The line that explains `cause`.
    static QString explanation(Cause cause, const ServerLink &link);
    // The failure raised for a refused connection; `engineText` is kept as its message.
    static EngineError failure(Cause cause, const ServerLink &link, const QString &engineText);
    // The cause an SQLSTATE sent while connecting stands for.
    static Cause causeOfState(const QString &state);
};
