/*
 * Checks the rows of a spreadsheet against an import target's rules and writes the rows that pass
 * into the target table. check() reads the file once with a non-writing Pass. It counts the
 * accepted rows, keeps up to KeptRejections reasons, and records the rejected row numbers and the
 * numbers the file types for generated fields. import() then reads the file again with a writing
 * Pass inside one transaction. It repeats every check, fills the generated columns and inserts
 * each passing row through one prepared statement. Each run() first reloads the table's columns,
 * look-up rows and stored unique values through loadRules(). The import commits only when the same
 * rows are rejected and the same count accepted as in the last check(), so check() must come
 * first.
 */
#include "tableimporter.h"

#include "apperror.h"
#include "appvalues.h"
#include "databaseengine.h"
#include "gbkwidth.h"
#include "moneycents.h"
#include "recordnumbering.h"
#include "recordwriter.h"
#include "spreadsheetfile.h"
#include "xlsxreader.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Reported by import() when the second reading differs from the check but run() left no error text
// of its own.
const QString ChangedSinceCheck = QStringLiteral("文件或数据库在检查之后有了变化，请重新检查");

// Rejections show the caption, or the field name when there is no caption. An empty ImportField
// gives an empty caption, which marks a rejection of the whole row.
QString caption(const ImportField &field)
{
    return field.Caption.isEmpty() ? field.Name : field.Caption;
}

// Excludes "T", so a time-stamp kind never reaches the number-drawing branch of fillAutomatic even
// though RecordNumbering counts it as a numbering kind.
bool isNumberKind(const QString &kind)
{
    return RecordNumbering::isNumberingKind(kind) && kind.compare(QLatin1String("T"), Qt::CaseInsensitive) != 0;
}

} // namespace

// The rows of a looked-up table: keys by name and by code (a name may belong to several
// records), and the columns that are copied from a found record.
struct TableImporter::LookupRows
{
    // A name can map to several keys; checkRow rejects such a name as ambiguous unless the text
    // matches a code.
    QHash<QString, QStringList> byName;
    QHash<QString, QString> byCode;
    // The values are in the order of ImportLookup::Copies, and checkRow pairs them with the copy
    // targets by position.
    QHash<QString, QVariantList> copied;  // key -> values of the copied source columns
};

// What one reading of the file keeps: the values seen in the file for the unique fields, the
// last number drawn per generated field.
struct TableImporter::Pass
{
    bool writing = false;
    // The stored row number feeds the "duplicate of row N" message. A value stays here even when a
    // later field rejects its row.
    QHash<int, QHash<QString, int>> seen;  // unique field index -> value -> first row
    // The first draw in a pass asks RecordNumbering::generate; later draws step from the last
    // number with nextIdentifier.
    QHash<QString, QString> lastNumber;    // generated column -> last number drawn
    // Row numbers in file order. import() compares this list with the one check() saved.
    QList<int> rejectedRows;
    // Prepared only in a writing pass. import() releases it before the transaction ends either
    // way.
    std::unique_ptr<QSqlQuery> insert;
    // Record keys are stamped with the start of the import (their sequence keeps them apart).
    QDateTime started = QDateTime::currentDateTime();
    // Taken as an ISO date from App().TodayText. fillAutomatic uses it for InsertData entries
    // marked WorkingDate.
    QDate workingDate = QDate::fromString(App().TodayText, Qt::ISODate);
};

// For each field, scans the header from the left and takes the first cell whose simplified text
// equals the Caption, one of the OtherCaptions, or the Name ignoring case. For example, " Name "
// matches a field named NAME. Fields without a match get -1. Cells are not consumed, so two fields
// can map to the same column.
ImportMapping ImportMapping::byCaptions(const ImportTarget &target, const SheetRow &header, int headerRow)
{
    ImportMapping mapping;
    mapping.HeaderRow = headerRow;
    for (const ImportField &field : target.Fields) {
        int found = -1;
        for (int c = 0; c < header.size() && found < 0; ++c) {
            const QString text = header.at(c).text.simplified();
            if (!text.isEmpty()
                && (text == field.Caption || field.OtherCaptions.contains(text)
                    || text.compare(field.Name, Qt::CaseInsensitive) == 0))
                found = c;
        }
        mapping.Columns.append(found);
    }
    return mapping;
}

TableImporter::TableImporter(DatabaseEngine &engine, ImportTarget target, ImportMapping mapping)
    : m_engine(engine), m_target(std::move(target)), m_mapping(std::move(mapping))
{
    // Pads the mapping so every field index has a column entry (-1 for none). A mapping longer
    // than the field list is left as it is.
    while (m_mapping.Columns.size() < m_target.Fields.size())
        m_mapping.Columns.append(-1);
}

TableImporter::~TableImporter() = default;

// A numeric cell is read as a spreadsheet serial number, unless its text is exactly eight
// characters with no dot. Such text, and any text cell, must match one of the two patterns below.
// A month or day out of range gives an invalid QDate and so an empty variant.
QVariant TableImporter::readDate(const SheetCell &cell)
{
    const QString text = cell.text.trimmed();
    if (cell.number) {
        bool ok = false;
        const double serial = text.toDouble(&ok);
        // Eight digits are a date written YYYYMMDD, not a serial number.
        if (ok && !(text.size() == 8 && !text.contains(QLatin1Char('.')))) {
            const QDate date = XlsxReader::serialDate(serial);
            return date.isValid() ? QVariant(date) : QVariant();
        }
    }
    // Year of four digits; month and day of one or two digits. The separators are -, / or . (or
    // the year and month characters), with an optional day character. A trailing time part is
    // accepted and ignored. The patterns are compiled once.
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
                       "(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch())
        match = compact.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return date.isValid() ? QVariant(date) : QVariant();
}

// Drops one leading full- or half-width yen sign and every comma, wherever it stands, then accepts
// only a signed decimal with an optional exponent. For example, "￥1,234.50" reads as 1234.5,
// "1,2,3" as 123, and "12%" gives an invalid variant.
QVariant TableImporter::readNumber(const QString &text)
{
    QString plain = text.trimmed();
    if (plain.startsWith(QStringLiteral("￥")) || plain.startsWith(QStringLiteral("¥")))
        plain = plain.mid(1).trimmed();
    plain.remove(QLatin1Char(','));
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    if (!number.match(plain).hasMatch())
        return {};
    return plain.toDouble();
}

// Rebuilds every rule set from scratch, so each reading sees the table as it is now. Column names
// are upper-cased to match the upper-cased field and InsertData names used elsewhere.
void TableImporter::loadRules()
{
    m_columns.clear();
    m_columnSet.clear();
    m_automatic.clear();
    for (const TInsertData &entry : m_target.InsertData)
        m_automatic.insert(entry.FieldName.toUpper());
    m_widths.clear();
    m_dateColumns.clear();
    m_numberColumns.clear();
    for (const ColumnInfo &column : m_engine.columns(m_target.Table)) {
        const QString name = column.name.toUpper();
        m_columns.append(name);
        m_columnSet.insert(name);
        if (column.width > 0)
            m_widths.insert(name, column.width);
        if (column.type == QLatin1String("DATE"))
            m_dateColumns.insert(name);
        else if (column.type == QLatin1String("FLOAT") || column.type == QLatin1String("INTEGER"))
            m_numberColumns.insert(name);
    }
    m_lookups.clear();
    m_stored.clear();
    // Look-up rows are loaded only for fields that have a column or a fixed text. checkRow only
    // dereferences m_lookups for fields with non-empty text, which such fields always have.
    for (int i = 0; i < m_target.Fields.size(); ++i) {
        const ImportField &field = m_target.Fields.at(i);
        if (field.Lookup && (m_mapping.Columns.value(i, -1) >= 0 || m_mapping.Fixed.contains(i))) {
            const ImportLookup &lookup = *field.Lookup;
            auto rows = std::make_shared<LookupRows>();
            QStringList sources;
            // Each copy is written "target=source"; the part after the first '=' names the source
            // column.
            for (const QString &copy : lookup.Copies)
                sources.append(copy.section(QLatin1Char('='), 1));
            QString sql = QStringLiteral("SELECT %1, %2").arg(lookup.KeyColumn, lookup.NameColumn);
            if (!lookup.CodeColumn.isEmpty())
                sql += QStringLiteral(", ") + lookup.CodeColumn;
            for (const QString &source : sources)
                sql += QStringLiteral(", ") + source;
            QSqlQuery query = m_engine.run(sql + QStringLiteral(" FROM ") + lookup.Table);
            // The result columns are key, name, the code when there is one, then the copy sources.
            // The copies therefore start at index 2 or 3.
            const int firstCopy = lookup.CodeColumn.isEmpty() ? 2 : 3;
            while (query.next()) {
                const QString key = query.value(0).toString();
                // Names and codes are trimmed, so they compare equal to the trimmed cell text in
                // checkRow.
                rows->byName[query.value(1).toString().trimmed()].append(key);
                if (!lookup.CodeColumn.isEmpty())
                    rows->byCode.insert(query.value(2).toString().trimmed(), key);
                QVariantList copied;
                for (int s = 0; s < sources.size(); ++s)
                    copied.append(query.value(firstCopy + s));
                rows->copied.insert(key, copied);
            }
            m_lookups.insert(i, rows);
        }
        if (!field.UniqueMessage.isEmpty()) {
            // Every non-null stored value of a unique field, as trimmed text. checkRow compares
            // the value's toString() form against these.
            QSet<QString> &stored = m_stored[i];
            QSqlQuery query = m_engine.run(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(field.Name, m_target.Table));
            while (query.next())
                stored.insert(query.value(0).toString().trimmed());
        }
    }
}

// Checks each field in order. A failing field adds a reason and the loop moves on, so one row can
// collect several reasons. Only passing fields put a value into values. RowCheck runs only when no
// field failed.
bool TableImporter::checkRow(int rowNumber, const SheetRow &cells, ImportValues &values,
                             QList<ImportRejection> &reasons, Pass &pass)
{
    const auto reject = [&](const ImportField &field, const QString &value, const QString &reason) {
        reasons.append(ImportRejection{rowNumber, caption(field), value, reason});
    };
    const auto generated = [this](const QString &name) { return m_automatic.contains(name.toUpper()); };
    for (int i = 0; i < m_target.Fields.size(); ++i) {
        const ImportField &field = m_target.Fields.at(i);
        const int column = m_mapping.Columns.value(i, -1);
        // A mapped column past the end of the row reads as an empty cell. An unmapped field reads
        // its Fixed text as a non-numeric cell (empty when there is none).
        const SheetCell cell = column >= 0 ? (column < cells.size() ? cells.at(column) : SheetCell{})
                                           : SheetCell{m_mapping.Fixed.value(i), false};
        const QString text = cell.text.trimmed();
        // An empty required field is accepted when InsertData generates its column, or the key
        // column of its look-up. An empty optional field leaves no entry, so it is later bound
        // from an invalid QVariant.
        if (text.isEmpty()) {
            if (field.Required && !generated(field.Name)
                && !(field.Lookup && generated(field.Lookup->KeyField)))
                reject(field, text, QStringLiteral("%1不能为空").arg(caption(field)));
            continue;
        }
        if (!field.Choices.isEmpty() && !field.Choices.contains(text)) {
            reject(field, text, QStringLiteral("只能是%1").arg(field.Choices.join(QStringLiteral("、"))));
            continue;
        }
        if (field.Lookup) {
            const ImportLookup &lookup = *field.Lookup;
            const LookupRows &rows = *m_lookups.value(i);
            // The root is refused here by its name or key text, and again below when a name or
            // code resolves to the root key.
            if ((!lookup.RootName.isEmpty() && text == lookup.RootName) || (!lookup.RootKey.isEmpty() && text == lookup.RootKey)) {
                reject(field, text, QStringLiteral("不能归入最上层的“%1”，请选下一级").arg(text));
                continue;
            }
            QString key;
            const QStringList named = rows.byName.value(text);
            // Resolves a name that matches exactly one record first, and otherwise a code. With
            // two records named X, "X" is still found when it is also a code; if it is not, it is
            // rejected as ambiguous.
            if (named.size() == 1)
                key = named.first();
            else if (rows.byCode.contains(text))
                key = rows.byCode.value(text);
            if (key.isEmpty() && named.size() > 1) {
                reject(field, text, QStringLiteral("有多个名为“%1”的%2").arg(text, caption(field)));
                continue;
            }
            if (key.isEmpty()) {
                reject(field, text,
                       lookup.MissingMessage.isEmpty() ? QStringLiteral("没有名为“%1”的%2").arg(text, caption(field))
                                                       : lookup.MissingMessage);
                continue;
            }
            if (!lookup.RootKey.isEmpty() && key == lookup.RootKey) {
                reject(field, text, QStringLiteral("不能归入最上层的“%1”，请选下一级").arg(text));
                continue;
            }
            // The key is stored under the look-up's KeyField, not under the field's own name.
            values.insert(lookup.KeyField.toUpper(), key);
            const QVariantList copied = rows.copied.value(key);
            for (int c = 0; c < lookup.Copies.size(); ++c) {
                const QString target = lookup.Copies.at(c).section(QLatin1Char('='), 0, 0).toUpper();
                // A copied value never replaces a non-empty value set by an earlier field. A later
                // field of the same column name replaces it at the insert below.
                if (!values.contains(target) || values.value(target).toString().isEmpty())
                    values.insert(target, copied.value(c));
            }
            continue;
        }
        const QString name = field.Name.toUpper();
        // The stored column's type decides over the field's declared kind.
        const QString kind = m_dateColumns.contains(name) ? QStringLiteral("D")
                           : m_numberColumns.contains(name) ? QStringLiteral("N") : field.DataKind;
        QVariant value;
        if (kind == QLatin1String("D")) {
            value = readDate(cell);
            if (!value.isValid()) {
                reject(field, text, QStringLiteral("不是有效的日期"));
                continue;
            }
        } else if (kind == QLatin1String("N")) {
            value = readNumber(text);
            if (!value.isValid()) {
                reject(field, text, QStringLiteral("不是有效的数字"));
                continue;
            }
            // A numeric cell is formatted to six places and stripped of trailing zeros. For
            // example, 0.30000000000000004 becomes "0.300000", then "0.3", which has one decimal.
            // A text cell is measured as typed, so "1.50" counts two decimals.
            if (field.Decimals >= 0) {
                // A number stored by a spreadsheet may carry binary noise (0.30000000000000004).
                const QString written = cell.number ? QString::number(value.toDouble(), 'f', 6) : text;
                QString trimmed = written;
                if (cell.number && trimmed.contains(QLatin1Char('.'))) {
                    while (trimmed.endsWith(QLatin1Char('0')))
                        trimmed.chop(1);
                }
                if (MoneyCents::decimals(trimmed) > field.Decimals) {
                    reject(field, text, QStringLiteral("最多%1位小数").arg(field.Decimals));
                    continue;
                }
            }
        } else {
            // The width is measured with gbkWidth against the column's declared width.
            const int width = m_widths.value(name);
            if (width > 0 && gbkWidth(text) > width) {
                reject(field, text, QStringLiteral("超过%1个字节（汉字占两个）").arg(width));
                continue;
            }
            value = text;
        }
        if (!field.UniqueMessage.isEmpty()) {
            // Compares by the value's text form: first against the table's stored values, then
            // against earlier rows of this reading.
            const QString key = value.toString();
            if (m_stored.value(i).contains(key)) {
                reject(field, text, field.UniqueMessage);
                continue;
            }
            auto &seen = pass.seen[i];
            const auto earlier = seen.constFind(key);
            if (earlier != seen.constEnd()) {
                reject(field, text, QStringLiteral("与第%1行重复").arg(earlier.value()));
                continue;
            }
            seen.insert(key, rowNumber);
            // Only check() gathers these. import() relies on them so fillAutomatic never draws a
            // number the file already uses.
            if (!pass.writing && generated(field.Name))
                m_typedNumbers.insert(key);
        }
        values.insert(name, value);
    }
    if (reasons.isEmpty() && m_target.RowCheck) {
        // RowCheck returns a field name and a message. The reason goes to that field, with its
        // mapped cell's text; an unknown name gives an empty caption and value.
        if (const auto refusal = m_target.RowCheck(values)) {
            const int index = m_target.indexOf(refusal->first);
            const ImportField field = index >= 0 ? m_target.Fields.at(index) : ImportField{};
            const int column = index >= 0 ? m_mapping.Columns.value(index, -1) : -1;
            reject(field, column >= 0 && column < cells.size() ? cells.at(column).text : QString(), refusal->second);
        }
    }
    return reasons.isEmpty();
}

// Fills each InsertData column that exists in the table and has no non-empty value. Kind A takes
// the fixed value or the working date, L a boolean, and T a time-stamp key from the pass start.
// The remaining numbering kinds draw a number.
void TableImporter::fillAutomatic(ImportValues &values, Pass &pass)
{
    for (const TInsertData &entry : m_target.InsertData) {
        const QString name = entry.FieldName.toUpper();
        if (!m_columnSet.contains(name))
            continue;
        const auto given = values.constFind(name);
        if (given != values.constEnd() && !given.value().isNull() && !given.value().toString().isEmpty())
            continue;
        const QString kind = entry.Kind.toUpper();
        if (kind == QLatin1String("A")) {
            values.insert(name, entry.WorkingDate ? QVariant(pass.workingDate) : QVariant(entry.Value));
        } else if (kind == QLatin1String("L")) {
            values.insert(name, entry.Value == QStringLiteral("是"));
        } else if (kind == QLatin1String("T")) {
            values.insert(name, RecordNumbering::timeStampKey(entry.Prefix, pass.started));
        } else if (isNumberKind(kind)) {
            const QString today = App().TodayText;
            // Takes the year and the month from TodayText, read as YYYY-MM-DD.
            const QString yyyymm = today.left(4) + today.mid(5, 2);
            const QString fixed =
                RecordNumbering::fixedPart(kind, yyyymm, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
            QString number;
            // Draws again while the number is one the file types for this field. An exhausted
            // numbering gives an empty string and throws, so import() never reaches its commit.
            do {
                number = pass.lastNumber.contains(name)
                    ? RecordNumbering::nextIdentifier(entry, urStandard, fixed, pass.lastNumber.value(name))
                    : RecordNumbering::generate(m_engine.databaseName(), entry, m_target.Table, urStandard, fixed);
                if (number.isEmpty())
                    throw AppError(QStringLiteral("%1已用完，无法编号").arg(entry.Caption));
                pass.lastNumber.insert(name, number);
            } while (m_typedNumbers.contains(number));
            values.insert(name, number);
        }
    }
}

// Loads the rules. A writing pass also prepares one INSERT over every table column in table order,
// each column with a bind type from its stored type. Returning false from the row callback stops
// the file reading.
bool TableImporter::run(SpreadsheetFile &file, int sheet, Pass &pass)
{
    loadRules();
    QString insertSql;
    QList<TQXField::Type> types;
    if (pass.writing) {
        QStringList marks;
        for (const QString &column : m_columns) {
            marks.append(QStringLiteral("?"));
            types.append(m_dateColumns.contains(column) ? TQXField::Type::Date
                         : m_numberColumns.contains(column) ? TQXField::Type::Number
                                                            : TQXField::Type::Text);
        }
        insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_target.Table, m_columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        pass.insert = std::make_unique<QSqlQuery>(m_engine.database());
        if (!pass.insert->prepare(insertSql))
            m_engine.raise(pass.insert->lastError());
    }
    bool valid = true;
    const bool read = file.read(sheet, [&](int rowNumber, const SheetRow &cells) {
        // Rows up to and including HeaderRow are captions or above them, not data.
        if (rowNumber <= m_mapping.HeaderRow)
            return true;
        // Only mapped columns decide blankness. A row whose mapped cells are all empty is skipped,
        // even when Fixed texts would give it values.
        bool blank = true;
        for (int i = 0; i < m_mapping.Columns.size() && blank; ++i) {
            const int column = m_mapping.Columns.at(i);
            blank = column < 0 || column >= cells.size() || cells.at(column).text.trimmed().isEmpty();
        }
        if (blank)
            return true;
        ImportValues values;
        QList<ImportRejection> reasons;
        if (!checkRow(rowNumber, cells, values, reasons, pass)) {
            pass.rejectedRows.append(rowNumber);
            if (!pass.writing) {
                for (const ImportRejection &reason : reasons) {
                    // Reasons stop being kept after KeptRejections, but every rejected row is
                    // still counted.
                    if (m_rejections.size() < KeptRejections)
                        m_rejections.append(reason);
                }
            } else if (pass.rejectedRows.size() > m_rejectedRowNumbers.size()
                       || pass.rejectedRows.last() != m_rejectedRowNumbers.at(pass.rejectedRows.size() - 1)) {
                valid = false;
                return false;
            }
            return true;
        }
        if (!pass.writing) {
            ++m_accepted;
            return true;
        }
        fillAutomatic(values, pass);
        // A column the row has no value for is bound from an invalid QVariant through
        // RecordWriter::storedValue.
        for (int c = 0; c < m_columns.size(); ++c)
            pass.insert->bindValue(c, RecordWriter::storedValue(values.value(m_columns.at(c)), types.at(c), m_columns.at(c)));
        if (!pass.insert->exec())
            m_engine.raise(pass.insert->lastError());
        ++m_imported;
        return true;
    });
    // A read failure takes the file's own error text, which import() then keeps instead of
    // ChangedSinceCheck.
    if (!read) {
        m_error = file.errorText();
        return false;
    }
    if (!valid)
        return false;
    return true;
}

// Resets the results before reading. The rejected rows are stored only after a complete reading,
// for import() to compare against.
bool TableImporter::check(SpreadsheetFile &file, int sheet)
{
    m_error.clear();
    m_accepted = 0;
    m_rejections.clear();
    m_typedNumbers.clear();
    Pass pass;
    if (!run(file, sheet, pass))
        return false;
    m_rejectedRowNumbers = pass.rejectedRows;
    m_rejectedRows = int(pass.rejectedRows.size());
    return true;
}

// The accepted count and the rejected rows of the last check() are the expected results.
bool TableImporter::import(SpreadsheetFile &file, int sheet)
{
    m_error.clear();
    m_imported = 0;
    Pass pass;
    pass.writing = true;
    // Nothing is written for good unless commit() is reached below.
    DatabaseEngine::Transaction transaction(m_engine);
    const bool done = run(file, sheet, pass);
    pass.insert.reset();
    // The reading must end normally, reject the same rows and write as many rows as check()
    // accepted. Otherwise the counts are zeroed and no commit happens.
    if (!done || pass.rejectedRows != m_rejectedRowNumbers || m_imported != m_accepted) {
        if (m_error.isEmpty())
            m_error = ChangedSinceCheck;
        m_imported = 0;
        return false;
    }
    transaction.commit();
    return true;
}
