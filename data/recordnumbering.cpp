/*
 * Produces the next key for a numbered field, either as a time-stamp key with a per-second counter
 * or as the highest stored key plus one. fixedPart gives the date part for the Y, M and D kinds.
 * maxStatement writes the query for the highest existing key: substring comparisons on the text
 * dialects, and a BETWEEN range ordered descending for urStandard. nextIdentifier adds one to what
 * was read, and generate runs the query and ties the steps together, paging through candidates on
 * urStandard. Time-stamp keys share process-wide counters, each guarded by its own mutex.
 */
#include "recordnumbering.h"

#include "apperror.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "texthelpers.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlError>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace {

// Nine zeros, used both to right-fill a short stored counter and to left-pad a new one in
// nextIdentifier.
const QString Zeros = QStringLiteral("000000000");

// Kinds are compared trimmed and upper-cased, so " c" counts as C.
QString kindOf(const TInsertData &entry) { return entry.Kind.trimmed().toUpper(); }

// The substring of the text dialects (urStandard statements are written differently).
QString substringText(TSqlType sqlType, const QString &column, int from, int count)
{
    const QString function = sqlType == urAccess ? QStringLiteral("MID") : QStringLiteral("SubString");
    return QStringLiteral("%1(%2,%3,%4)").arg(function, column).arg(from).arg(count);
}

// The test is a plain substring check, so any "WHERE" already in the text makes the new condition
// join with AND.
QString appendWhere(QString sql, const QString &where)
{
    if (where.isEmpty())
        return sql;
    return sql + (sql.contains(QLatin1String("WHERE")) ? QLatin1String(" AND ") : QLatin1String(" WHERE ")) + where;
}

// Accepts only ASCII 0–9; empty text passes.
bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Process-wide state of the "T" sequence.
struct StampSequence
{
    std::mutex mutex;
    // The last second handed out. Starting at the minimum makes the first call always begin a new
    // second.
    qint64 second = std::numeric_limits<qint64>::min();
    // The counter value for the next key, wrapping modulo the span.
    int next = 0;
    // The number of keys issued in the current second; once it reaches the span, the next call
    // moves to a new second.
    int used = 0;
};

// One sequence per sequence width: keys of different widths have prefixes of different
// lengths, so they cannot meet; keys of one width share the counter.
StampSequence &stampSequence(int digits)
{
    // This guards only the map. Elements of a std::map do not move when others are inserted, so
    // the returned reference stays valid after the lock is released.
    static std::mutex guard;
    static std::map<int, StampSequence> sequences;
    std::lock_guard lock(guard);
    return sequences[digits];
}

} // namespace

bool RecordNumbering::isNumberingKind(const QString &kind)
{
    const QString k = kind.trimmed().toUpper();
    return k == QLatin1String("T") || k == QLatin1String("C") || k == QLatin1String("Y")
        || k == QLatin1String("M") || k == QLatin1String("D");
}

QString RecordNumbering::timeStampKey(const QString &prefix, const QDateTime &now)
{
    // The digits left for the counter after the prefix and the stamp, bounded to
    // 0..SequenceDigits. A prefix that leaves no room gives 0 digits and a span of 1.
    const int digits = qBound(0, KeyLength - StampLength - int(prefix.size()), SequenceDigits);
    // For example, 2 digits give 100 keys per second.
    const int span = int(std::lround(std::pow(10, digits)));

    StampSequence &sequence = stampSequence(digits);
    std::lock_guard lock(sequence.mutex);
    qint64 second = now.toSecsSinceEpoch();
    // The current second is reused while the clock has not passed it and numbers remain. Otherwise
    // the sequence takes the real second, or one past the last used second when the clock lags or
    // the numbers ran out, so keys run ahead of the clock instead of repeating.
    if (second <= sequence.second && sequence.used < span) {
        second = sequence.second;
    } else {
        if (second <= sequence.second)
            second = sequence.second + 1;
        sequence.second = second;
        // Each new second starts its counter at a random point, drawn from the global generator.
        sequence.next = span > 1 ? int(QRandomGenerator::global()->bounded(span)) : 0;
        sequence.used = 0;
    }
    const int number = sequence.next;
    // For example, with 2 digits and a start of 98, three keys in one second get 98, 99 and 00.
    // Because used counts to the span, no number repeats within a second.
    sequence.next = (sequence.next + 1) % span;
    ++sequence.used;

    // The stamp is shifted by the borrowed seconds, so the time part of the key matches
    // sequence.second rather than the clock.
    const QDateTime stamp = now.addSecs(second - now.toSecsSinceEpoch());
    QString key = prefix + stamp.toString(QStringLiteral("yyMMddHHmmss"));
    if (digits > 0)
        key += QString::number(number).rightJustified(digits, QLatin1Char('0'));
    return key;
}

// Y gives the first four characters of yyyymm, M gives yyyymm, D gives yyyymmdd, and every other
// kind gives an empty fixed part.
QString RecordNumbering::fixedPart(const QString &kind, const QString &yyyymm, const QString &yyyymmdd)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("Y"))
        return yyyymm.left(4);
    if (k == QLatin1String("M"))
        return yyyymm;
    if (k == QLatin1String("D"))
        return yyyymmdd;
    return QString();
}

// There are three shapes. C with width 0 takes a plain MAX over the whole field. urStandard
// returns rows between prefix+fixed+0…0 and prefix+fixed+9…9, highest first, and adds Where itself
// before returning early. The other dialects take the MAX of the counter substring among rows
// whose leading substrings equal the prefix and the fixed part.
QString RecordNumbering::maxStatement(const TInsertData &entry, const QString &table, TSqlType sqlType,
                                      const QString &fixed)
{
    const QString kind = kindOf(entry);
    const QString &field = entry.FieldName;
    const QString &prefix = entry.Prefix;
    const int prefixLength = int(prefix.size());
    const int fixedLength = int(fixed.size());
    const int width = entry.Width;

    QString sql;
    if (kind == QLatin1String("C") && width == 0) {
        sql = QStringLiteral("SELECT MAX(") + field + QStringLiteral(") From ") + table;
    } else if (sqlType == urStandard) {
        const int counterWidth = width - fixedLength;
        const QString start = prefix + fixed;
        sql = QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + field
            + QStringLiteral(" BETWEEN ") + sqlText(start + QString(counterWidth, QLatin1Char('0')))
            + QStringLiteral(" AND ") + sqlText(start + QString(counterWidth, QLatin1Char('9')));
        if (!entry.Where.isEmpty())
            sql += QStringLiteral(" AND ") + entry.Where;
        return sql + QStringLiteral(" ORDER BY ") + field + QStringLiteral(" DESC");
    } else if (kind == QLatin1String("C")) {
        // SQL substrings are 1-based, so the counter starts at prefixLength + 1.
        sql = QStringLiteral("SELECT MAX(") + substringText(sqlType, field, prefixLength + 1, width) + QStringLiteral(") From ") + table;
        if (prefixLength > 0)
            sql += QStringLiteral(" WHERE ") + substringText(sqlType, field, 1, prefixLength) + QStringLiteral(" = ") + sqlText(prefix);
    } else {
        sql = QStringLiteral("SELECT MAX(") + substringText(sqlType, field, prefixLength + fixedLength + 1, width)
            + QStringLiteral(") From ") + table + QStringLiteral(" WHERE ")
            + substringText(sqlType, field, prefixLength + 1, fixedLength) + QStringLiteral("= ") + sqlText(fixed);
        if (prefixLength > 0)
            sql += QStringLiteral(" AND  ") + substringText(sqlType, field, 1, prefixLength) + QStringLiteral(" = ") + sqlText(prefix);
    }
    return appendWhere(sql, entry.Where);
}

QString RecordNumbering::nextIdentifier(const TInsertData &entry, TSqlType sqlType, const QString &fixed,
                                        const QString &stored)
{
    const int width = entry.Width;
    if (kindOf(entry) == QLatin1String("C") && width == 0)
        return entry.Prefix + QString::number(qint64(std::llround(ReadAmount(stored) + 1)));

    const int counterWidth = width - int(fixed.size());
    if (sqlType != urStandard) {
        // The counter part, read as if zeros followed a short one.
        const QString padded = (stored + Zeros).left(counterWidth);
        const qint64 n = std::llround(ReadAmount(padded) + 1);
        // The new number is left-padded with zeros to the counter width; for example, 42 at width
        // 4 gives 0042.
        return entry.Prefix + fixed + (Zeros + QString::number(n)).right(counterWidth);
    }
    // Eighteen digits is the most a qint64 always holds, since 10^18−1 is below its maximum of
    // about 9.22·10^18.
    if (counterWidth <= 0 || counterWidth > 18)
        throw RangeError(QStringLiteral("Invalid number width %1 for %2").arg(width).arg(entry.FieldName));
    // Here stored is the whole key, and the counter is what follows the prefix and the fixed part.
    // Empty means no key yet, so numbering starts at 1.
    const qint64 last = stored.isEmpty() ? 0 : stored.mid(entry.Prefix.size() + fixed.size()).toLongLong();
    const QString counter = QString::number(last + 1);
    // A counter that would outgrow its width gives an empty string, for example 9999 + 1 at width
    // 4.
    if (counter.size() > counterWidth)
        return QString();
    return entry.Prefix + fixed + counter.rightJustified(counterWidth, QLatin1Char('0'));
}

QString RecordNumbering::generate(const QString &databaseName, const TInsertData &entry, const QString &table,
                                  TSqlType sqlType, const QString &fixed)
{
    const QString sql = maxStatement(entry, table, sqlType, fixed);
    const bool plainMax = kindOf(entry) == QLatin1String("C") && entry.Width == 0;
    // Only urStandard with a width yields a list of candidates; every other case reads a single
    // value.
    if (sqlType != urStandard || plainMax)
        return nextIdentifier(entry, sqlType, fixed, GetFieldValue(databaseName, sql));

    // Candidates come highest first; hand-typed values of other shapes are passed over.
    // They are read in small batches: a server would otherwise send every candidate.
    DatabaseEngine &engine = DatabaseEngine::byName(databaseName);
    const QString start = entry.Prefix + fixed;
    // For example, prefix "R", no fixed part and width 4 give a full width of 5.
    const qsizetype fullWidth = start.size() + entry.Width - fixed.size();
    constexpr int Batch = 64;
    QString highest;
    // Paging stops once a well-formed candidate is found or a batch comes back short, meaning no
    // rows remain. If no candidate is found, highest stays empty and nextIdentifier starts at 1.
    for (int offset = 0; highest.isEmpty(); offset += Batch) {
        QSqlQuery query(engine.database());
        query.setForwardOnly(true);
        engine.runIn(query, sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(Batch).arg(offset));
        int read = 0;
        while (query.next()) {
            ++read;
            const QString value = query.value(0).toString();
            // Text comparison lets "R12" fall between 'R0000' and 'R9999', so length, start and an
            // all-digit counter are checked. Under ORDER BY DESC, the first value that passes is
            // the highest.
            if (value.size() == fullWidth && value.startsWith(start) && isDigits(QStringView(value).mid(start.size()))) {
                highest = value;
                break;
            }
        }
        if (read < Batch)
            break;
    }
    return nextIdentifier(entry, sqlType, fixed, highest);
}
