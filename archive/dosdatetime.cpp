/*
 * Packs a time into the archive's 32-bit DOS date-time and unpacks it again.
 */
#include "dosdatetime.h"

namespace {

constexpr int FirstYear = 1980;
constexpr int LastYear = FirstYear + 127;

} // namespace

namespace DosDateTime {

quint32 fromDateTime(const QDateTime &time)
{
    QDateTime local = time.toLocalTime();
    const QDateTime first(QDate(FirstYear, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(LastYear, 12, 31), QTime(23, 59, 58));
    // An invalid time is stored as the first second of 1980 rather than failing.
    if (!local.isValid() || local < first)
        local = first;
    else if (local > last)
        local = last;
    const QDate date = local.date();
    const QTime clock = local.time();
    const quint32 dosDate = quint32(date.year() - FirstYear) << 9 | quint32(date.month()) << 5 | quint32(date.day());
    // Seconds are kept in two-second steps, so odd seconds round down: 10:30:45 stores 22 and
    // reads back as 10:30:44.
    const quint32 dosTime = quint32(clock.hour()) << 11 | quint32(clock.minute()) << 5 | quint32(clock.second() / 2);
    return dosDate << 16 | dosTime;
}

QDateTime toDateTime(quint32 value)
{
    const quint32 dosDate = value >> 16;
    const quint32 dosTime = value & 0xFFFF;
    // A month or day field of zero gives an invalid QDate, so the result is an invalid QDateTime.
    const QDate date(FirstYear + int(dosDate >> 9), int(dosDate >> 5 & 0x0F), int(dosDate & 0x1F));
    const QTime clock(int(dosTime >> 11), int(dosTime >> 5 & 0x3F), int(dosTime & 0x1F) * 2);
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock);
}

} // namespace DosDateTime
