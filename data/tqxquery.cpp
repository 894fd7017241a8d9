/*
 * Implements the query's record life cycle: opening with field display settings, adding and
 * editing with status and master/detail guards and automatic values, then saving or deleting in
 * one transaction through RecordWriter. AppendRecord and EditRecord both pass beginChange and a
 * guard before the buffer starts. SaveRecord runs SaveChecks, then writeRecord picks
 * generatedWrite or applyDirect; both end in postLocally, which commits the buffer. Each completed
 * save, cancel and delete records m_lastChange through noteChange and resets NoCheck.
 * m_keyCondition is shared: writeRecord and DeleteRecord set it, and insertWithRenumber rebuilds
 * it after an insert.
 */
#include "tqxquery.h"

#include "apperror.h"
#include "dbhelpers.h"
#include "engineerror.h"
#include "exceptionhandler.h"
#include "messageservice.h"
#include "recordnumbering.h"
#include "recordwriter.h"
#include "savechecks.h"
#include "screenhook.h"
#include "sqldialect.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {

// Field and column names from the screen configuration are matched without regard to case, so
// "Qty" finds the field QTY.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Normalises an InsertData kind code, so " a " is read as "A".
QString kindOf(const TInsertData &entry)
{
    return entry.Kind.trimmed().toUpper();
}

// The first line of a statement with its keyword followed by the table name.
void renameTable(QStringList &lines, const QString &table)
{
    // An empty statement is left as it is.
    if (lines.isEmpty())
        return;
    QString &line = lines.first();
    // The keyword must start the line and match in lower case. left() keeps the keyword and the
    // character after it (12 for "insert into", 7 for "update"), and the table name replaces the
    // rest of the line: "insert into OLD" becomes "insert into NEW ".
    if (line.contains(QLatin1String("insert into")))
        line = line.left(12) + table + QLatin1Char(' ');
    else if (line.contains(QLatin1String("update")))
        line = line.left(7) + table + QLatin1Char(' ');
    else if (line.contains(QLatin1String("delete from")))
        line = line.left(12) + table + QLatin1Char(' ');
}

// Failures the failure handler explains in plain words pass on unchanged.
bool explainedFailure(const std::exception &failure)
{
    // An EngineError with the condition Other gets the generic save or delete message instead;
    // every ConvertError passes on.
    if (const auto *engineError = dynamic_cast<const EngineError *>(&failure))
        return engineError->condition() != EngineCondition::Other;
    return dynamic_cast<const ConvertError *>(&failure) != nullptr;
}

} // namespace

// SaveChecks is given a reference to this query, and the query owns it for its whole life.
TQXQuery::TQXQuery(QObject *parent) : TQXDataset(parent), m_checks(std::make_unique<SaveChecks>(*this)) {}

// Defined here rather than in the header because the header only forward-declares SaveChecks, and
// the unique_ptr needs the complete type to delete it.
TQXQuery::~TQXQuery() = default;

void TQXQuery::setTableName(const QString &name, bool setStatement)
{
    m_tableName = name;
    // Without setStatement only the written table changes; the statement keeps whatever it was.
    if (setStatement)
        setSql(QStringLiteral("SELECT  *  FROM  ") + name);
}

void TQXQuery::refreshContext()
{
    // Called by beginChange, so every add and edit stamps with the clock's date at that moment:
    // 10, 6 and 8 characters respectively.
    const QDate today = Clock().date();
    TodayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    YYYYMM = today.toString(QStringLiteral("yyyyMM"));
    YYYYMMDD = today.toString(QStringLiteral("yyyyMMdd"));
}

void TQXQuery::focusActiveControl()
{
    // Not done for programmatic changes, nor when no hook or control is set.
    if (!NoCheck && m_hook && !ActiveControl.isEmpty())
        m_hook->focusControl(ActiveControl);
}

void TQXQuery::restoreBrowseLook()
{
    if (!m_hook)
        return;
    // Grids stay disabled and footers keep their sums while a record is still in edit, for example
    // after a refused save.
    m_hook->setGridsEnabled(*this, !isEditing());
    m_hook->setColorSwitch(*this, true);
    if (!isEditing())
        m_hook->refreshFooters(*this);
}

// ---- Open and close --------------------------------------------------------------------------

void TQXQuery::OpenQuery()
{
    // A detail query is closed on every call, even when this query is already open.
    if (QyDetail)
        QyDetail->CloseQuery();
    // Only an inactive query opens; on an open one the call only sets the grid columns up again
    // and repeats AfterScroll.
    if (state() == State::Inactive) {
        if (m_hook) {
            m_hook->setDisplayUpdates(*this, false);
            m_hook->beforeOpen(*this);
        }
        setOpening(true);
        // Key columns come from the modify statement and are set before open() reads the rows.
        setKeyColumns(RecordWriter::keyColumns(UpdateSQL.ModifySQL));
        bool failed = false;
        try {
            // The failure is caught so that field settings, display updates and the opening flag
            // are put back before the warning; the original exception is not passed on, only
            // AbortError.
            open();
        } catch (const std::exception &) {
            failed = true;
        }
        applyFieldsData();
        if (m_hook) {
            m_hook->setDisplayUpdates(*this, true);
            m_hook->afterOpen(*this);
        }
        setOpening(false);
        if (failed) {
            ShowWarning(QStringLiteral("数据库操作过程发生错误"));
            throw AbortError();
        }
        // AfterOpen runs only after an open that succeeded.
        if (AfterOpen)
            AfterOpen();
    }
    if (m_hook)
        m_hook->setupGridColumns(*this);
    if (AfterScroll)
        AfterScroll();
}

void TQXQuery::close()
{
    // The dataset closes before the screen is told, so the hook sees an inactive query.
    TQXDataset::close();
    if (m_hook)
        m_hook->afterClose(*this);
}

void TQXQuery::applyFieldsData()
{
    // Without FieldsData, or with fewer than two fields, the fields keep their defaults.
    if (!FieldsData.isAssigned() || fieldCount() < 2)
        return;
    for (int i = 0; i < fieldCount(); ++i) {
        TQXField &f = field(i);
        const TFieldsData *entry = nullptr;
        for (const TFieldsData &candidate : FieldsData) {
            if (sameName(candidate.FieldName, f.fieldName())) {
                entry = &candidate;
                break;
            }
        }
        // A field without a FieldsData entry is hidden; the first entry with a matching name wins.
        if (!entry) {
            f.setVisible(false);
            continue;
        }
        const QString kind = entry->DataKind.trimmed().toUpper();
        // Type-based widths apply only to fields whose tag is 0, and a positive Width overrides
        // them: a kind "N" field with Width 20 ends at 20.
        if (f.tag() == 0 && kind == QLatin1String("N"))
            f.setDisplayWidth(13);
        else if (f.tag() == 0 && kind == QLatin1String("D"))
            f.setDisplayWidth(10);
        f.setDisplayLabel(entry->Caption);
        if (entry->Width > 0)
            f.setDisplayWidth(entry->Width);
        f.setVisible(entry->Visible);
        // Width -1 means shown at width 0, whatever Visible says: Visible false with Width -1
        // still shows the field.
        if (entry->Width == -1) {
            f.setVisible(true);
            f.setDisplayWidth(0);
        }
    }
}

// ---- Status rules and guards -------------------------------------------------------------------

void TQXQuery::applyStatusRule(const TQXQuery &owner, bool master, StatusRule::Action action)
{
    // The owner is this query or its master; its STATUS, its allow and deny lists and its
    // StatusMsg decide the outcome and wording.
    const QString status = owner.fieldByName(QStringLiteral("STATUS")).asText();
    const StatusRule::Outcome outcome = StatusRule::check(status, owner.m_allowList, owner.m_denyList);
    if (outcome == StatusRule::Outcome::Allowed)
        return;
    ShowWarning(StatusRule::message(action, master, outcome, status, owner.StatusMsg));
    throw AbortError();
}

void TQXQuery::addGuard()
{
    // Adding checks only the master: this query's own status is not tested, and the guard runs
    // even under NoCheck.
    if (QyMaster) {
        if (QyMaster->isEmpty()) {
            ShowWarning(QStringLiteral("主数据库页面没有数据纪录，从数据页面不能有新的纪录"));
            throw AbortError();
        }
        if (QyMaster->ActiveStatus)
            applyStatusRule(*QyMaster, true, StatusRule::Action::Add);
    }
    focusActiveControl();
    if (BeforeInsert)
        BeforeInsert();
}

void TQXQuery::editGuard()
{
    // NoCheck skips the status rules and focus, but the old values below are still taken.
    if (!NoCheck) {
        if (ActiveStatus)
            applyStatusRule(*this, false, StatusRule::Action::Edit);
        if (QyMaster && QyMaster->ActiveStatus)
            applyStatusRule(*QyMaster, true, StatusRule::Action::Edit);
        focusActiveControl();
    }
    // Each CheckData item naming both a field and a column stores the field's text as read, before
    // the edit changes it; checks whose trigger field is missing or whose SqlHead is blank are
    // passed over.
    for (TCheckData &check : CheckData) {
        if (!findField(check.TriggerField) || check.SqlHead.trimmed().isEmpty())
            continue;
        for (TCheckItem &item : check.Items) {
            if (!item.FieldName.isEmpty() && !item.ColumnName.isEmpty())
                item.OldValue = fieldByName(item.FieldName).asText();
        }
    }
    if (BeforeEdit)
        BeforeEdit();
}

// ---- Add, edit, cancel -----------------------------------------------------------------------

bool TQXQuery::beginChange()
{
    // A closed query raises DatabaseError, which shows, unlike the silent AbortError.
    if (state() == State::Inactive)
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
    // A second add or edit during a change is ignored rather than refused.
    if (isEditing())
        return false;
    // The colour switch goes off for programmatic changes; restoreBrowseLook turns it on again.
    if (NoCheck && m_hook)
        m_hook->setColorSwitch(*this, false);
    refreshContext();
    return true;
}

void TQXQuery::AppendRecord()
{
    if (!beginChange())
        return;
    // The guard runs before the row exists, so a refusal leaves nothing to cancel.
    addGuard();
    startInsert();
    try {
        if (AfterInsert)
            AfterInsert();
        // A new record has no values as read, so the CheckData old values are emptied.
        for (TCheckData &check : CheckData) {
            for (TCheckItem &item : check.Items)
                item.OldValue.clear();
        }
        if (m_hook)
            m_hook->setGridsEnabled(*this, false);
        fillInsertData();
    } catch (...) {
        // Any failure once the row has started, including a refusal from AfterInsert, cancels the
        // new row before passing on.
        if (isEditing())
            CancelRecord();
        throw;
    }
}

void TQXQuery::fillInsertData()
{
    for (const TInsertData &entry : InsertData) {
        // Stops at the first entry that fails, leaving the record in insert with the values filled
        // so far.
        if (!Generate(entry, false)) {
            ShowError(QStringLiteral("数据插入错误"));
            return;
        }
    }
}

bool TQXQuery::Generate(const TInsertData &entry, bool numbersOnly)
{
    const QString kind = kindOf(entry);
    if (kind == QLatin1String("A") || kind == QLatin1String("L") || kind == QLatin1String("B")) {
        // Renumber and renumberFor pass true, so constant and copied values are never drawn again.
        if (numbersOnly)
            return false;
        TQXField &target = fieldByName(entry.FieldName);
        if (kind == QLatin1String("B")) {
            // Kind "B" copies the field named by Value from another dataset; an entry without one
            // is a configuration failure.
            if (!entry.DataSet)
                throw DatabaseError(QStringLiteral("%1: no dataset to copy %2 from").arg(objectName(), entry.FieldName));
            target.setValue(entry.DataSet->fieldByName(entry.Value).value());
            return true;
        }
        // WorkingDate applies only to kind "A"; kind "L" uses Value, and its field is true only
        // when Value is exactly 是.
        const QString value = kind == QLatin1String("A") && entry.WorkingDate ? TodayText : entry.Value;
        if (value.isEmpty()) {
            ShowWarning(entry.Caption + QStringLiteral("字段需插入的值是空的"));
            // The new record is cancelled before AbortError, so a misconfigured entry leaves no
            // half-filled row.
            CancelRecord();
            throw AbortError();
        }
        if (kind == QLatin1String("A"))
            target.setAsText(value);
        else
            target.setValue(value == QStringLiteral("是"));
        return true;
    }

    if (kind == QLatin1String("T")) {
        QDateTime now = Clock();
        if (SqlType == urSql_Server) {
            // Under urSql_Server the server's clock stamps the key; a reply that does not parse as
            // ISO keeps the local Clock time.
            const QDateTime server = QDateTime::fromString(GetFieldValue(databaseName(), QStringLiteral("SELECT getdate() As GDATE ")), Qt::ISODate);
            if (server.isValid())
                now = server;
        }
        fieldByName(entry.FieldName).setAsText(RecordNumbering::timeStampKey(entry.Prefix, now));
        return true;
    }

    if (!RecordNumbering::isNumberingKind(kind))
        return false;
    TQXField *target = findField(entry.FieldName);
    // A numbering entry for a field the statement lacks counts as done.
    if (!target)
        return true;
    if (m_tableName.trimmed().isEmpty()) {
        ShowWarning(objectName() + QStringLiteral("必须有一个表名"));
        return false;
    }
    if (kind == QLatin1String("D") && YYYYMMDD.isEmpty()) {
        ShowWarning(QStringLiteral("没有Day值"));
        return false;
    }
    const QString fixed = RecordNumbering::fixedPart(kind, YYYYMM, YYYYMMDD);
    const QString number = RecordNumbering::generate(databaseName(), entry, m_tableName.trimmed(), SqlType, fixed);
    // An empty number means the numbering has no number left for this fixed part.
    if (number.isEmpty()) {
        ShowWarning(entry.Caption + QStringLiteral("的编号已用完"));
        return false;
    }
    target->setAsText(number);
    return true;
}

bool TQXQuery::Renumber(const QString &column)
{
    for (const TInsertData &entry : InsertData) {
        // Entries for the column are tried in order; constant kinds return false and are passed
        // over.
        if (sameName(entry.FieldName, column) && Generate(entry, true))
            return true;
    }
    return false;
}

void TQXQuery::EditRecord()
{
    if (!beginChange())
        return;
    // On an empty result an edit becomes an add, but unlike AppendRecord neither InsertData nor
    // the CheckData reset is applied.
    if (isEmpty()) {
        // Nothing to edit: a new record starts instead.
        addGuard();
        startInsert();
        if (AfterInsert)
            AfterInsert();
    } else {
        editGuard();
        startEdit();
    }
    if (m_hook)
        m_hook->setGridsEnabled(*this, false);
    // Programmatic changes skip EditData and the focus colour.
    if (NoCheck)
        return;
    // NotEdit skips EditData once and is reset, so the next edit applies it again.
    if (NotEdit) {
        NotEdit = false;
    } else {
        for (const TEditData &entry : EditData)
            fieldByName(entry.FieldName).setAsText(entry.WorkingDate ? TodayText : entry.Value);
    }
    if (m_hook && !ActiveControl.isEmpty())
        m_hook->colorControl(ActiveControl, ColorOnFocus);
}

void TQXQuery::CancelRecord()
{
    // Called also when Generate refuses, when AppendRecord fails, and when VerifyRecord finishes;
    // the Cancelled change has no values, so both keys stay empty.
    discardBuffer();
    noteChange(StoredChange::Kind::Cancelled, {}, {});
    restoreBrowseLook();
    NoCheck = false;
    if (AfterCancel)
        AfterCancel();
}

// ---- Save ------------------------------------------------------------------------------------

void TQXQuery::SaveRecord()
{
    if (!isEditing())
        throw AbortError();
    // Cleared first, so SaveOK stays false whenever the save throws or is refused.
    m_saveOK = false;
    if (NoCheck && m_hook)
        m_hook->setColorSwitch(*this, false);
    // validateFields runs first; runChecks is not reached when a field is invalid.
    if (!NoCheck && (!m_checks->validateFields() || !m_checks->runChecks(state() == State::Insert)))
        throw AbortError();

    const bool inserted = state() == State::Insert;
    // Taken before the write because postLocally replaces the row.
    const QVariantList before = inserted ? QVariantList() : oldValueList();
    // A refusal returns here without throwing: the change is noted as None, the record stays in
    // edit, and SaveOK stays false.
    if (writeRecord(inserted))
        noteChange(inserted ? StoredChange::Kind::Inserted : StoredChange::Kind::Edited, before, currentValues());
    else
        noteChange(StoredChange::Kind::None, {}, {});

    restoreBrowseLook();
    NoCheck = false;
    m_checks->forgetConfirmation();
}

void TQXQuery::noteChange(StoredChange::Kind kind, const QVariantList &before, const QVariantList &after)
{
    // Only Data fields make the key, each value taken at its field index (null past the end of the
    // list), with old set equal to current so the condition matches the given values. Any failure
    // gives an empty key.
    const auto keyOf = [this](const QVariantList &values) {
        if (values.isEmpty() || UpdateSQL.ModifySQL.isEmpty())
            return QString();
        RecordValues record;
        for (int i = 0; i < fieldCount(); ++i) {
            if (field(i).kind() != TQXField::Kind::Data)
                continue;
            record.names << field(i).fieldName();
            record.types << field(i).dataType();
            record.current << storedForm(field(i).dataType(), values.value(i));
        }
        record.old = record.current;
        try {
            return RecordWriter::keyCondition(preparedStatements().ModifySQL, record, false, engine().dialect());
        } catch (const std::exception &) {
            return QString();
        }
    };
    // The serial grows by one on every noted change, whatever its kind.
    const quint64 serial = m_lastChange.serial + 1;
    m_lastChange = StoredChange{kind, serial, before, after, keyOf(before), keyOf(after)};
}

// ---- Writing -----------------------------------------------------------------------------------

UpdateStatements TQXQuery::preparedStatements() const
{
    // A copy: UpdateSQL itself is never renamed.
    UpdateStatements statements = UpdateSQL;
    if (UpDateTable) {
        renameTable(statements.ModifySQL, m_tableName);
        renameTable(statements.InsertSQL, m_tableName);
        renameTable(statements.DeleteSQL, m_tableName);
    }
    return statements;
}

RecordValues TQXQuery::recordValues() const
{
    // Look-up and calculated fields are no columns of the table: they are never written.
    RecordValues record;
    const QVariantList current = currentValues();
    const QVariantList &old = oldValueList();
    // Positions in the value lists follow field indexes, so skipping non-Data fields still reads
    // each Data field's own value.
    for (int i = 0; i < fieldCount(); ++i) {
        if (field(i).kind() != TQXField::Kind::Data)
            continue;
        record.names << field(i).fieldName();
        record.types << field(i).dataType();
        record.current << current.value(i);
        record.old << old.value(i);
    }
    return record;
}

bool TQXQuery::writeRecord(bool isNew)
{
    const UpdateStatements statements = preparedStatements();
    // The third argument is true for an edit, restricting the condition by every other column
    // still holding its old value.
    m_keyCondition = statements.ModifySQL.isEmpty()
        ? QString()
        : RecordWriter::keyCondition(statements.ModifySQL, recordValues(), !isNew, engine().dialect());
    const bool generated = !m_tableName.isEmpty() && !m_keyCondition.isEmpty();
    // Example: urStandard with a table and key writes generated; without them it writes through
    // the statements directly. Other SQL types write generated only with SqlSave; SqlSave without
    // a table or key is refused, and without SqlSave they write directly.
    if (SqlType != urStandard && SqlSave && !generated) {
        ShowWarning(QStringLiteral("没有TableName或LSQLEND"));
        throw AbortError();
    }
    if (generated && (SqlType == urStandard || SqlSave))
        return generatedWrite(isNew, statements);
    applyDirect(isNew, statements);
    return true;
}

bool TQXQuery::generatedWrite(bool isNew, const UpdateStatements &statements)
{
    if (BeforePost)
        BeforePost();
    std::optional<QSqlRecord> stored;
    // A refusal is shown once the transaction is rolled back: no row stays locked while
    // the box is open.
    QString refusal;
    try {
        DatabaseEngine &db = engine();
        DatabaseEngine::Transaction transaction(db);
        RecordWriter writer(db, m_tableName, statements);
        if (isNew) {
            // A new record is read back by its key to take the values the table stored; no row
            // back is a refusal.
            insertWithRenumber(writer, statements);
            stored = writer.read(m_keyCondition);
            if (!stored)
                refusal = QStringLiteral("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库索引");
        } else if (writer.update(recordValues(), m_keyCondition) == 0) {
            // Zero rows updated: a row still matching the key changed under another user;
            // otherwise it was deleted.
            if (writer.exists(m_keyCondition))
                throw EngineError(EngineCondition::ChangedByOther,
                                  QStringLiteral("The record was changed by another user since it was read"));
            refusal = QStringLiteral("该记录已被其它用户删除或在其它窗口被删除");
        } else {
            // Read back with the current values only, since the edit may have changed the key
            // columns.
            stored = writer.read(RecordWriter::keyCondition(statements.ModifySQL, recordValues(), false, db.dialect()));
        }
        if (refusal.isEmpty())
            transaction.commit();
    } catch (const AbortError &) {
        // AbortError passes untouched, so its warning is not followed by a second one.
        throw;
    } catch (const std::exception &failure) {
        if (explainedFailure(failure))
            throw;
        ShowWarning(WithExplanation(QStringLiteral("数据保存过程发生错误"), failure));
        throw AbortError();
    }
    if (!refusal.isEmpty()) {
        // The row is gone: without checks the buffer goes with it.
        if (!isNew && NoCheck)
            discardBuffer();
        ShowWarning(refusal);
        return false;
    }
    postLocally(stored);
    return true;
}

void TQXQuery::applyDirect(bool isNew, const UpdateStatements &statements)
{
    if (BeforePost)
        BeforePost();
    // Empty statements write nothing to the database; the buffer is still committed locally.
    if (!statements.isEmpty()) {
        try {
            DatabaseEngine &db = engine();
            DatabaseEngine::Transaction transaction(db);
            RecordWriter writer(db, m_tableName, statements);
            if (isNew) {
                if (!statements.InsertSQL.isEmpty() || !m_tableName.isEmpty())
                    insertWithRenumber(writer, statements);
            } else if (!statements.ModifySQL.isEmpty()) {
                // Zero rows changed counts as a conflict only when the modify statement has a
                // WHERE; a modify without one accepts zero rows.
                const bool restricted = wherePosition(statements.ModifySQL.join(QLatin1Char('\n'))) >= 0;
                if (writer.applyModify(recordValues()) == 0 && restricted)
                    throw EngineError(EngineCondition::ChangedByOther,
                                      QStringLiteral("The record was changed or deleted by another user since it was read"));
            }
            transaction.commit();
        } catch (const std::exception &failure) {
            // The handler runs first, then the original failure passes on, not as AbortError.
            if (UpdateError)
                UpdateError(failure);
            throw;
        }
    }
    postLocally(std::nullopt);
}

void TQXQuery::insertWithRenumber(RecordWriter &writer, const UpdateStatements &statements)
{
    for (int attempt = 1;; ++attempt) {
        try {
            // Each attempt has its own savepoint, so a duplicate-key failure undoes only that
            // insert and the transaction stays usable.
            DatabaseEngine::Savepoint savepoint(engine());
            writer.insert(recordValues());
            savepoint.release();
            break;
        } catch (const EngineError &failure) {
            // Retries only duplicate keys, at most InsertAttempts inserts in all (5), and only
            // while renumberFor drew a new number.
            if (failure.condition() != EngineCondition::DuplicateKey || attempt >= InsertAttempts
                || !renumberFor(failure.message()))
                throw;
        }
    }
    // Rebuilt from the values as inserted, since a renumber may have changed the key
    // generatedWrite then reads by.
    if (!statements.ModifySQL.isEmpty())
        m_keyCondition = RecordWriter::keyCondition(statements.ModifySQL, recordValues(), false, engine().dialect());
}

bool TQXQuery::renumberFor(const QString &failure)
{
    // The engine names the clashing columns: "UNIQUE constraint failed: T.A, T.B" (SQLite)
    // or "Key (a, b)=(...) already exists" (PostgreSQL).
    QStringList columns;
    static const QRegularExpression sqlitePattern(QStringLiteral("failed:\\s*(.+)$"));
    static const QRegularExpression serverPattern(QStringLiteral("Key \\(([^)]*)\\)"));
    QRegularExpressionMatch match = sqlitePattern.match(failure);
    if (!match.hasMatch())
        match = serverPattern.match(failure);
    if (match.hasMatch()) {
        // Qualified names lose their table part: "T.A, T.B" gives A and B.
        for (QString column : match.captured(1).split(QLatin1Char(','))) {
            column = column.trimmed();
            columns << column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
        }
    }
    bool renumbered = false;
    for (const TInsertData &entry : InsertData) {
        if (!RecordNumbering::isNumberingKind(entry.Kind) || !findField(entry.FieldName))
            continue;
        // An unrecognised message leaves the list empty, and every numbering entry is drawn again.
        if (!columns.isEmpty() && !columns.contains(entry.FieldName, Qt::CaseInsensitive))
            continue;
        // One failed draw stops the retry, and the insert's failure is raised.
        if (!Generate(entry, true))
            return false;
        renumbered = true;
    }
    // False when no entry matched, so the duplicate key is raised rather than retried.
    return renumbered;
}

void TQXQuery::postLocally(const std::optional<QSqlRecord> &stored)
{
    QVariantList values = currentValues();
    // Only fields the stored row names are replaced; lookup and calculated fields keep the
    // buffer's values.
    if (stored) {
        // The row as the table now holds it.
        for (int i = 0; i < fieldCount(); ++i) {
            const int column = stored->indexOf(field(i).fieldName());
            if (column >= 0)
                values[i] = stored->value(column);
        }
    }
    commitBuffer(values);
    // Set before AfterPost, so the handler sees SaveOK true.
    m_saveOK = true;
    if (AfterPost)
        AfterPost();
}

// ---- Delete and verify -----------------------------------------------------------------------------

void TQXQuery::DeleteRecord()
{
    m_saveOK = false;
    // Inactive, editing or empty queries are refused silently.
    if (state() == State::Inactive || isEditing() || isEmpty())
        throw AbortError();
    // NoCheck skips this query's own status rule but not the master's.
    if (!NoCheck && ActiveStatus)
        applyStatusRule(*this, false, StatusRule::Action::Delete);
    if (QyMaster && QyMaster->ActiveStatus)
        applyStatusRule(*QyMaster, true, StatusRule::Action::Delete);
    if (!AskYesNo(QStringLiteral("请确认是否删除")))
        throw AbortError();

    // The old values are taken first, so the key condition and the DeleteSQL values are those of
    // the record as read.
    takeOldValues();
    const UpdateStatements statements = preparedStatements();
    const RecordValues record = recordValues();
    m_keyCondition = statements.ModifySQL.isEmpty()
        ? QString()
        : RecordWriter::keyCondition(statements.ModifySQL, record, true, engine().dialect());
    // Read before BeforeDelete, so the handler cannot change which detail rows go.
    const QString keyOldValue = KeyValue.isEmpty() ? QString() : fieldByName(KeyValue).asText();
    if (BeforeDelete)
        BeforeDelete();

    const bool generated = !m_tableName.isEmpty() && !m_keyCondition.isEmpty();
    if (SqlType != urStandard && SqlSave && !generated) {
        ShowWarning(QStringLiteral("没有TableName或LSQLEND"));
        throw AbortError();
    }
    QString refusal;
    try {
        DatabaseEngine &db = engine();
        DatabaseEngine::Transaction transaction(db);
        RecordWriter writer(db, m_tableName, statements);
        // Detail rows go inside the same transaction, so a refusal or failure after this rolls
        // them back too.
        deleteDetailRows(keyOldValue);
        if (DeleteRefusal)
            refusal = DeleteRefusal();
        if (refusal.isEmpty()) {
            if (generated && (SqlType == urStandard || SqlSave))
                writer.remove(m_keyCondition);
            else if (!statements.DeleteSQL.isEmpty())
                writer.applyDelete(record);
            transaction.commit();
        }
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &failure) {
        // Writes through the statements as given pass every failure on unchanged.
        if (explainedFailure(failure) || !generated)
            throw;
        ShowWarning(QStringLiteral("数据删除过程发生错误"));
        throw AbortError();
    }
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        throw AbortError();
    }

    // Taken before the row leaves the result, since it is the Deleted change's before list.
    const QVariantList deleted = oldValueList();
    removeCurrentRow();
    noteChange(StoredChange::Kind::Deleted, deleted, {});
    restoreBrowseLook();
    NoCheck = false;
    m_saveOK = true;
    if (AfterDelete)
        AfterDelete();
}

void TQXQuery::deleteDetailRows(const QString &keyOldValue)
{
    if (DetailTable.isEmpty())
        return;
    // The detail query is closed before its rows are deleted in the table.
    if (QyDetail)
        QyDetail->CloseQuery();
    // Checked only when DetailTable is set.
    if (KeyValue.isEmpty()) {
        ShowWarning(QStringLiteral("没有KeyValue 属性"));
        throw AbortError();
    }
    try {
        // The key value is quoted as a literal through sqlText; the table and column names are
        // used as configured.
        engine().run(QStringLiteral("DELETE FROM ") + DetailTable + QStringLiteral(" WHERE ") + KeyValue + QStringLiteral(" = ")
                     + sqlText(keyOldValue));
    } catch (const std::exception &) {
        // A failure shows the DetailDError prefix and AbortError, which DeleteRecord passes on,
        // rolling the delete back.
        ShowWarning(DetailDError + QStringLiteral("删除过程发生错误"));
        throw AbortError();
    }
}

void TQXQuery::VerifyRecord(const QString &status)
{
    if (state() == State::Inactive || isEmpty())
        return;
    // A programmatic change: EditRecord and SaveRecord skip the status rules, checks, EditData and
    // focus. If a change is already under way, EditRecord does nothing and these values go into
    // that change.
    NoCheck = true;
    if (m_hook)
        m_hook->setDisplayUpdates(*this, false);
    // A refused save returns normally with the record still in edit; this cancels it so the query
    // always ends browsing, with display updates on again.
    auto finish = [this] {
        if (isEditing())
            CancelRecord();
        if (m_hook)
            m_hook->setDisplayUpdates(*this, true);
    };
    try {
        EditRecord();
        fieldByName(QStringLiteral("STATUS")).setAsText(status);
        fieldByName(QStringLiteral("VERIFY_NAME")).setAsText(UserName);
        fieldByName(QStringLiteral("VERIFY_DATE")).setAsText(TodayText);
        SaveRecord();
        NoCheck = false;
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
