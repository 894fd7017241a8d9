#pragma once

#include "apperror.h"

class QSqlError;

// The failures the program tells the user about in plain words; everything else is
// EngineCondition::Other and is shown with its technical details.
enum class EngineCondition {
    Other,
    ReferencedRow,     // a deleted row is still referenced by rows of other tables
    OpenFailed,        // the database could not be opened
    DuplicateKey,      // a key or unique value already exists
    ChangedByOther,    // the row was changed or deleted by another user since it was read
    TooLarge,          // a value is too large for its column
    TablesOpen,        // the database is in use (locked by another connection)
    ConnectionLost,    // the connection to the database server broke during the work
    NoRight,           // the account may not read or change the table
    Cancelled,         // the user cancelled a statement that waited for the server
};

// One entry of an engine failure: message, code = category * 256 + subcode, and a native
// code. The six conditions carry the codes the failure translation recognises, with native
// code 0; other failures carry the engine's own result code as the native code.
struct EngineErrorEntry
{
    QString message;
    int code = 0;
    int category = 0;
    int subcode = 0;
    int nativeCode = 0;
};

// A failure reported by the database engine.
class EngineError : public AppError
{
public:
    EngineError(EngineCondition condition, const QString &message, int engineCode = 0);

    QString kindName() const override { return QStringLiteral("EDBEngineError"); }
    EngineCondition condition() const { return m_condition; }
    // The engine's own result code (SQLite extended result code, or 0 when not known).
    int engineCode() const { return m_engineCode; }
    const EngineErrorEntry &entry() const { return m_entry; }
    // A line in plain Chinese that names the cause and the file or folder concerned (for
    // example that another copy of the program holds the write lock, or that the data file
    // is empty); shown on a line of its own under the condition's message. Empty when the
    // engine's own text is all there is.
    const QString &explanation() const { return m_explanation; }
    EngineError &explain(const QString &line)
    {
        m_explanation = line;
        return *this;
    }

    // The category and subcode a condition is reported with.
    static void codesFor(EngineCondition condition, int &category, int &subcode);

private:
    EngineCondition m_condition;
    int m_engineCode;
    EngineErrorEntry m_entry;
    QString m_explanation;
};
