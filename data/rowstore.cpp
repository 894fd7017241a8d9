/*
 * Stores each row as one compact byte record. Every cell is a one-byte type tag followed by its
 * data: a 7-bit variable length plus UTF-8 or raw bytes for text and blobs, 8 native-order bytes
 * for doubles and integers, one byte for bools, and nothing for null. Writer appends cells to a
 * reusable buffer, and take copies the finished record out. decode, cell and cellText walk a
 * record from its start, skipping cells they don't need. value caches the last decoded row, so
 * repeated reads of one row decode it once.
 */
#include "rowstore.h"

#include <QDate>
#include <cstring>

namespace {

enum Tag : char { NullTag, TextTag, DoubleTag, IntegerTag, BoolTag, BytesTag };

// Reads 7 bits per byte, lowest bits first, with the high bit set on every byte but the last.
// Example: bytes 0xAC 0x02 give 0x2C | (0x02 << 7) = 44 + 256 = 300.
quint32 readLength(const char *&p)
{
    quint32 length = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<quint8>(*p++);
        length |= quint32(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return length;
        shift += 7;
    }
}

template <typename T>
T readRaw(const char *&p)
{
    T value;
    // memcpy reads the value even when p is not aligned for T.
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

// Decodes the cell at p and moves p past it.
QVariant readCell(const char *&p)
{
    // NullTag and any unknown tag yield a null QVariant after consuming only the tag byte.
    switch (*p++) {
    case TextTag: {
        const quint32 length = readLength(p);
        const QString text = QString::fromUtf8(p, length);
        p += length;
        return text;
    }
    case DoubleTag: return readRaw<double>(p);
    case IntegerTag: return QVariant::fromValue(readRaw<qint64>(p));
    case BoolTag: return bool(*p++);
    case BytesTag: {
        const quint32 length = readLength(p);
        const QByteArray bytes(p, length);
        p += length;
        return bytes;
    }
    default: return QVariant();
    }
}

// Moves p past the cell at p without decoding it.
void skipCell(const char *&p)
{
    switch (*p++) {
    case TextTag:
    case BytesTag: {
        const quint32 length = readLength(p);
        p += length;
        break;
    }
    case DoubleTag:
    // Both types take 8 bytes, matching the double and qint64 that Writer appends.
    case IntegerTag: p += 8; break;
    case BoolTag: ++p; break;
    default: break;
    }
}

} // namespace

QVariantList RowStore::decode(const QByteArray &record)
{
    const char *p = record.constData();
    const char *end = p + record.size();
    QVariantList values;
    while (p < end)
        values.append(readCell(p));
    return values;
}

QVariant RowStore::cell(const QByteArray &record, int column)
{
    const char *p = record.constData();
    const char *end = p + record.size();
    // Cells vary in length, so reaching a column costs one skip per earlier cell. A record with
    // fewer cells gives null.
    for (int i = 0; i < column && p < end; ++i)
        skipCell(p);
    return p < end ? readCell(p) : QVariant();
}

QByteArray RowStore::cellText(const QByteArray &record, int column)
{
    const char *p = record.constData();
    const char *end = p + record.size();
    for (int i = 0; i < column && p < end; ++i)
        skipCell(p);
    if (p >= end)
        return QByteArray();
    // Text is returned as its raw UTF-8 bytes, without building a QString.
    if (*p == TextTag) {
        ++p;
        const quint32 length = readLength(p);
        return QByteArray(p, length);
    }
    const QVariant value = readCell(p);
    // Doubles get 15 significant digits, so 0.1 gives "0.1". Other cells use QVariant's string
    // form, which makes a null cell an empty array.
    if (value.typeId() == QMetaType::Double)
        return QByteArray::number(value.toDouble(), 'g', 15);
    return value.toString().toUtf8();
}

QVariantList RowStore::row(qsizetype row) const
{
    // On a cache miss the row is decoded without updating the cache.
    if (row == m_decodedRow)
        return m_decoded;
    return decode(m_rows.at(row));
}

QVariant RowStore::value(qsizetype row, int column) const
{
    // Changing these members inside a const method requires them to be mutable. Reading many
    // columns of one row costs a single decode.
    if (row != m_decodedRow) {
        m_decoded = this->row(row);
        m_decodedRow = row;
    }
    return m_decoded.value(column);
}

QByteArray RowStore::encode(const QVariantList &values)
{
    Writer writer;
    for (const QVariant &value : values)
        writer.add(value);
    return writer.take();
}

void RowStore::Writer::addLength(quint32 length)
{
    // Example: 300 is written as 0xAC (44 with the high bit set) and then 0x02.
    while (length >= 0x80) {
        m_data.append(char((length & 0x7f) | 0x80));
        length >>= 7;
    }
    m_data.append(char(length));
}

void RowStore::Writer::addNull() { m_data.append(char(NullTag)); }

void RowStore::Writer::addText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    addUtf8(utf8.constData(), int(utf8.size()));
}

// Lets a caller append UTF-8 it already holds, skipping the QString conversion.
void RowStore::Writer::addUtf8(const char *utf8, int length)
{
    m_data.append(char(TextTag));
    addLength(quint32(length));
    m_data.append(utf8, length);
}

void RowStore::Writer::addDouble(double value)
{
    m_data.append(char(DoubleTag));
    m_data.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void RowStore::Writer::addInteger(qint64 value)
{
    m_data.append(char(IntegerTag));
    m_data.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void RowStore::Writer::addBool(bool value)
{
    m_data.append(char(BoolTag));
    m_data.append(char(value ? 1 : 0));
}

void RowStore::Writer::addBytes(const QByteArray &bytes)
{
    m_data.append(char(BytesTag));
    addLength(quint32(bytes.size()));
    m_data.append(bytes);
}

void RowStore::Writer::add(const QVariant &value)
{
    // Null is tested before the type, so a null int is stored as NullTag.
    if (value.isNull()) {
        addNull();
        return;
    }
    // Floats widen to double and unsigned values pass through toLongLong. Dates and any other type
    // are stored as text, so they decode as strings.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: addDouble(value.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: addInteger(value.toLongLong()); break;
    case QMetaType::QDate: addText(value.toDate().toString(Qt::ISODate)); break;
    case QMetaType::Bool: addBool(value.toBool()); break;
    case QMetaType::QByteArray: addBytes(value.toByteArray()); break;
    default: addText(value.toString()); break;
    }
}

QByteArray RowStore::Writer::take()
{
    // One exact allocation per record; the scratch buffer keeps its capacity.
    QByteArray data(m_data.constData(), m_data.size());
    m_data.resize(0);
    return data;
}
