#pragma once

class DatabaseEngine;

// Makes sure no other connection (another copy of the program) uses an SQLite database
// file before the file is replaced (SqliteEngine::requireSoleConnection); raises
// EngineError(TablesOpen) otherwise. A server database is left as it is.
void RequireSoleConnection(DatabaseEngine &engine);

// Raises EngineError(TablesOpen) while another client is connected to the server database.
// Nothing on an SQLite database.
void RequireNoOtherClients(DatabaseEngine &engine);

// Before every row of a server database is replaced, inside the caller's transaction: locks
// every table against every other client, so that none reads or writes them until the
// transaction has committed or rolled back (waiting a few seconds at most for clients that
// are using them), then requires that no other client is connected. Raises
// EngineError(TablesOpen) otherwise. Nothing on an SQLite database.
void LockAgainstOtherClients(DatabaseEngine &engine);
