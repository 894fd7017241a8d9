#pragma once

#include "databaseengine.h"
#include "pagedrows.h"
#include "rowstore.h"
#include "tqxfield.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

class BackgroundAggregate;
class QSqlDatabase;
class QSqlRecord;
class TQXDataset;

// One row's values as a calculated field reads them: by field name (case-insensitive),
// typed as the fields hold them (dates as QDate). An unknown name reads as NULL.
class TQXRowValues
{
public:
    TQXRowValues(const TQXDataset &dataset, const QVariantList &values) : m_dataset(dataset), m_values(values) {}

    QVariant value(const QString &fieldName) const;
    QString text(const QString &fieldName) const;
    double number(const QString &fieldName) const;

private:
    const TQXDataset &m_dataset;
    const QVariantList &m_values;
};

// A dataset over one SQL statement: typed fields, a current record, the states Inactive,
// Browse, Edit and Insert (stateChanged follows them), and an edit buffer holding the
// current record's values while it is edited or inserted, with the values as read kept
// aside (a failed write leaves both intact).
//
// Rows are read lazily, a page at a time, with the page clause appended to the statement
// itself (on SQLite the statement is stepped past the earlier rows where a LIMIT would make
// SQLite sort the whole result first); each page is read completely, so no statement stays
// open between pages (an open SQLite statement would pin an old snapshot and block this
// connection's writes). A million-row statement opens with its first page; its row count
// follows from a COUNT run in the background (BackgroundAggregate), and from then on views
// see every row. Only pages around the rows used are held (at most HeldRowsLimit rows, the
// current record's page always): a row far from them is read when asked for, from the end
// nearer to it (the ORDER BY reversed for the rows of the second half), so the last row of a
// million costs one page. recordCount() and sums() are SQL aggregates over the whole
// statement, never sums of the rows read so far. A record added here stays where it was
// added; pages read later leave it out where the statement gives it (by its key, see
// setKeyColumns), so it shows once.
//
// Besides the statement's columns a dataset can have look-up and calculated fields, declared
// once and kept from one opening to the next. They are fields like the others, after the
// statement's columns: grids, reports, pickers and the export read them by name, and the
// edit buffer holds them (writes never store them: they are no columns of the table).
// - A look-up field shows the name (NameColumn of Table) of the row whose KeyColumn equals
//   the record's KeyField. Each opening keeps a map of the names it has read: the keys of a
//   page the map lacks are read in one statement (WHERE KeyColumn IN ...), so no statement
//   runs per row and a page costs what its new keys cost, whatever the size of the table.
//   In the edit buffer the name follows its key: writing the key reads that one name.
// - A calculated field holds Calculate(row) for each row as it is read, and is worked out
//   again in the edit buffer whenever another value of the record changes.
// A look-up or calculated field whose name the statement reads itself (where SQL must sort
// or filter by it) keeps the statement's value as read; in the edit buffer it still follows
// its key or its calculation.
//
// TQXQueryModel shows a dataset to views; the grids and data-bound controls of a screen
// share one dataset and its current record.
class TQXDataset : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit TQXDataset(QObject *parent = nullptr);
    ~TQXDataset() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    const QString &sql() const { return m_sql; }
    // Closes the dataset when it is open.
    void setSql(const QString &sql);

    // Opens the statement and reads the first page; raises the engine's failure.
    void open();
    // Closes the dataset; an unsaved edit is discarded.
    virtual void close();

    State state() const { return m_state; }
    // True while open and not in the middle of opening.
    bool isActive() const { return m_state != State::Inactive && !m_opening; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isOpening() const { return m_opening; }
    // True when the result has no row (an unsaved new row does not count).
    bool isEmpty();

    int fieldCount() const { return int(m_fields.size()); }
    TQXField &field(int index) const { return *m_fields.at(size_t(index)); }
    TQXField *findField(const QString &name) const;
    // Raises DatabaseError when there is no such field.
    TQXField &fieldByName(const QString &name) const;
    // The current record's value of a field (what TQXField reads and writes). Writing
    // raises DatabaseError unless the dataset is editing or inserting.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);

    // The rows views show: every row of the statement once its count is known, else the
    // rows read so far (canFetchMore then reads more). Reading a row shown reads its page.
    int loadedRowCount() const { return m_rowCount; }
    // Rows held in memory now (bounded by HeldRowsLimit and the current record's page).
    int heldRowCount() const { return int(m_rows.heldRows()); }
    // True when the first page held every row of the statement.
    bool holdsEveryRow() const { return m_holdsEveryRow; }
    bool canFetchMore() const { return m_state != State::Inactive && !m_countKnown; }
    // Reads the next run of rows; returns the number of rows added.
    int fetchMore();
    // Makes every row shown (learns the row count; rows are read when asked for).
    void fetchAll();
    // Waits for the background count (or counts now) so that every row is shown.
    void learnRowCount();
    // A reader that works out the statement's row count anyway (a footer grid) takes the
    // count on, so that the same rows are not counted twice at once: the promise ends with
    // offerCount, or with releaseCount (the dataset then counts for itself), or at the next
    // opening.
    void promiseCount();
    void releaseCount();
    // The number of rows of the statement now open, read after its opening.
    void offerCount(qint64 count);
    // Count statements the dataset ran itself since it was made.
    int countQueries() const { return m_countQueries; }
    // A row's value as held (dates as their ISO text); the current row shows the edit
    // buffer while editing. typedValue gives it in the field's type (dates as QDate).
    QVariant value(int row, int column) const;
    QVariant typedValue(int row, int column) const;

    int currentRow() const { return m_current; }
    // Moves the current record (reading pages as needed); refused while editing.
    void moveTo(int row);
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    // Read every row of the statement when it opens, in one statement, instead of a page at
    // a time: for results known to be small whose every page would cost the whole statement
    // again (a grouping). Takes effect at the next opening.
    void setReadsWholeResult(bool whole) { m_readsWhole = whole; }
    bool readsWholeResult() const { return m_readsWhole; }

    // The number of rows of the statement, exact without reading them all.
    int recordCount();
    // COALESCE(SUM(field), 0) over the whole statement for each named field.
    QList<double> sums(const QStringList &fieldNames);

    // Every field's value as text, taken when editing started (or before a delete).
    QStringList oldValues() const;

    // Declares a look-up field (see the class comment). Takes effect at the next opening.
    void addLookupField(const QString &fieldName, const QString &keyField, const QString &table,
                        const QString &keyColumn, const QString &nameColumn);
    using Calculation = std::function<QVariant(const TQXRowValues &row)>;
    // Declares a calculated field of `type` (see the class comment). Takes effect at the next
    // opening.
    void addCalculatedField(const QString &fieldName, TQXField::Type type, Calculation calculate);

    // Called after the current record moved, except while the dataset is opening.
    std::function<void()> AfterScroll;

    // Rows of the first page; later pages hold PageSize rows, and a run read on from rows
    // just read half as many rows as lie between it and the end it is read from, up to
    // MaxPageSize.
    static constexpr int FirstPageSize = 64;
    static constexpr int PageSize = 256;
    static constexpr int MaxPageSize = 16384;
    // Rows held beyond the current record's page, unless set otherwise.
    static constexpr int HeldRowsLimit = 65536;
    void setHeldRowsLimit(int rows) { m_heldRowsLimit = rows; }

signals:
    void stateChanged(TQXDataset::State state);
    void currentRowChanged(int row);
    // A value of the current record changed (data-bound controls refresh).
    void fieldChanged(const QString &fieldName);
    // Row bookkeeping that TQXQueryModel turns into model notifications.
    void resetStarted();
    void resetFinished();
    void rowsInsertStarted(int first, int last);
    void rowsInsertFinished();
    void rowsRemoveStarted(int first, int last);
    void rowsRemoveFinished();
    void rowChanged(int row);

protected:
    DatabaseEngine &engine() const;
    void setOpening(bool opening) { m_opening = opening; }
    // Key columns identify rows across pages (empty: rows are not told apart).
    void setKeyColumns(const QStringList &columns) { m_keyColumns = columns; }

    // Edit buffer. startInsert adds an empty row after the current one (at the top of an
    // empty result) and enters Insert; startEdit copies the current row and enters Edit.
    void startInsert();
    void startEdit();
    // Stores values into the current row and returns to Browse.
    void commitBuffer(const QVariantList &values);
    // Drops the edit buffer (an inserted row disappears) and returns to Browse.
    void discardBuffer();
    // Removes the current row after a delete and moves to its successor.
    void removeCurrentRow();
    const QVariantList &bufferValues() const { return m_buffer; }
    QVariantList currentValues() const;
    void takeOldValues() { m_old = currentValues(); }
    const QVariantList &oldValueList() const { return m_old; }

public:
    // A value as the row store holds it (dates as ISO text) in the form a field of that
    // type holds it (dates as QDate).
    static QVariant storedForm(TQXField::Type type, const QVariant &value);

private:
    struct LookupDefinition
    {
        QString fieldName;
        QString keyField;
        QString table;
        QString keyColumn;
        QString nameColumn;
    };
    struct CalculatedDefinition
    {
        QString fieldName;
        TQXField::Type type;
        Calculation calculate;
    };
    // A look-up of the open dataset: its field, its key field and the names read so far, by
    // the key's UTF-8 text, each as the encoded cell a record holds (a NULL cell: no such row).
    struct Lookup
    {
        size_t definition;  // index in m_lookupDefinitions
        int field;
        int keyField;
        bool fromStatement;
        QHash<QByteArray, QByteArray> names;
    };
    struct Calculated
    {
        size_t definition;  // index in m_calculatedDefinitions
        int field;
        bool fromStatement;
    };

    // Adds the declared fields after the statement's columns.
    void buildDeclaredFields();
    // Ends the look-ups of this opening, keeping the names they read for the next one.
    void keepLookupNames();
    // Adds the look-up and calculated values to the records of a page (the statement that
    // read them has finished, so the look-ups may run statements of their own).
    void completePage(QList<QByteArray> &page);
    // The name of `key` as an encoded cell: from the names read this opening (a key not
    // read yet is read on its own), or `fresh` from the table.
    QByteArray lookupCell(Lookup &lookup, const QByteArray &key, bool fresh);
    QVariant lookupName(Lookup &lookup, const QVariant &key, bool fresh);
    // Reads the names of `keys` into the look-up's map.
    void readNames(Lookup &lookup, const QList<QByteArray> &keys);
    // Works out the calculated fields of `values` (those the statement reads too only
    // with `statementOnes`) and returns the fields whose value changed.
    QList<int> calculate(QVariantList &values, bool statementOnes) const;
    // After `changedField` changed in the edit buffer: the names of its look-ups and the
    // calculated fields follow.
    void refreshBuffer(int changedField);

    void setState(State state);
    QString subquery() const;

    // Reading: the statement as written, and with its ORDER BY reversed.
    enum Direction { Forward = 0, Reversed = 1 };
    enum class Paging { Unchosen, Limit, Step };
    void forgetRows();
    // Reads up to `limit` rows of the statement (read in `direction`) from `offset` on,
    // complete with look-ups and calculations; `read` gets the rows the statement gave.
    QList<QByteArray> readStatement(Direction direction, int offset, int limit, int *read = nullptr);
    // Reads a page through SQLite's own interface; false on another engine.
    bool readSqlitePage(const QSqlDatabase &connection, Direction direction, int offset, int limit,
                        QList<QByteArray> &page, int &read);
    // The statement as the server pages it: its order completed so that no two rows tie.
    QString serverStatement(const QSqlDatabase &connection, Direction direction);
    // Reads the rows of `sql` (the server's page); a statement read again and again (a first
    // page) is `kept` prepared on the connection. -1: columns known from an earlier opening
    // no longer hold and were learnt again; read again.
    int readDriverPage(const QSqlDatabase &connection, const QString &sql, QList<QByteArray> &page, bool kept = false);
    void buildDriverFields(const QSqlRecord &record);
    // Rows read at once `distance` rows from the end a run is read from.
    int runLength(int distance) const;
    // Reads the rows not held around `row`, which is shown and not held.
    void readAround(int row);
    // Drops pages far from `row` beyond the held-rows limit (never the current record's, nor
    // one holding a record placed here).
    void evictAround(int row);
    // Whether the record shown at `row` is one placed here (added or changed since the
    // opening, or being inserted): shown where it was, and left out of what is read.
    bool placedHere(int row) const;
    // With records placed here the statement's position of a shown row is known only up to
    // their number; rows are then read beside a held record the statement still gives (the
    // anchor), found by its key. The anchor for rows from `row` on (forward) or before `row`
    // (backward): a held record before or at `row` (after it) with only placed rows between,
    // -1 for the start (forward) or the end (backward, when the count is known), or nullopt.
    std::optional<int> anchorFor(Direction direction, int row) const;
    // Up to `limit` rows beside the anchor (as anchorFor gives it) in `direction`, in reading
    // order; nullopt when the anchor is not where it can be found. `exhausted`: the statement
    // has no further rows that way.
    std::optional<QList<QByteArray>> readBeside(Direction direction, int anchor, int limit, bool *exhausted);
    // The record shown at `row` (read when not held), or nullptr.
    const QByteArray *recordAt(int row) const;
    const QVariantList &rowValues(int row) const;
    // The statement's row shown at `row` (the row being inserted is not in the database).
    int databaseRow(int row) const;
    void startCount();
    // Starts the count once the event loop runs, unless it is known or promised by then.
    void countLater();
    QString countStatement() const;
    void countArrived(qint64 count);
    // After a record was added or deleted: a count still running may or may not see it, so
    // it starts again.
    void recountIfCounting();
    void buildFields(const QStringList &names, const QList<TQXField::Type> &types);
    QByteArray keyOf(const QByteArray &record) const;
    void setCurrent(int row, bool notify);

    QString m_databaseName;
    QString m_sql;
    State m_state = State::Inactive;
    bool m_opening = false;
    std::vector<std::unique_ptr<TQXField>> m_fields;
    mutable PagedRows m_rows;
    int m_rowCount = 0;             // rows shown
    bool m_countKnown = true;       // m_rowCount is every row
    int m_heldRowsLimit = HeldRowsLimit;
    bool m_holdsEveryRow = false;
    QString m_statements[2];        // by Direction; an empty reversed one: not reversible
    Paging m_paging[2] = {Paging::Unchosen, Paging::Unchosen};
    bool m_limited = false;         // the statement has a LIMIT of its own
    bool m_ordered = false;
    QSet<QByteArray> m_addedKeys;   // keys of records added or changed here since the opening
    int m_insertRow = -1;           // the row being inserted, while it is
    BackgroundAggregate *m_counter = nullptr;
    bool m_countPromised = false;   // a footer grid brings the count
    int m_countQueries = 0;
    mutable int m_decodedRow = -1;
    mutable QVariantList m_decoded;
    QStringList m_keyColumns;
    QList<int> m_keyIndexes;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    QVariantList m_buffer;
    QVariantList m_old;
    std::vector<LookupDefinition> m_lookupDefinitions;
    std::vector<CalculatedDefinition> m_calculatedDefinitions;
    std::vector<Lookup> m_lookups;
    // The names the look-ups read in the last opening (by definition) and the database's
    // stamp as that opening began: the next opening starts from them when the stamp holds.
    std::vector<QHash<QByteArray, QByteArray>> m_keptNames;
    std::optional<DataStamp> m_keptNamesStamp;
    std::vector<Calculated> m_calculated;
    int m_statementColumns = 0;    // cells the statement gives per row
    bool m_declaredBuilt = false;  // the declared fields of this opening exist
    bool m_readsWhole = false;     // the first page is the whole result
};
