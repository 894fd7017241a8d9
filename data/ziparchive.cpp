/*
 * Reads a zip file's central directory and streams single members from it. open() must run before
 * member(); it parses the end record and each central record into a name-to-Entry table, and
 * clears any earlier table first. member() gives each member a MemberDevice with its own QFile
 * handle. That device seeks past the local header and hands out stored bytes or raw-deflated bytes
 * inflated with zlib, keeping a running CRC-32 and size. A mismatch found once the member ends
 * marks the device failed, which ZipArchive::failed reports.
 */
#include "ziparchive.h"

#include <QFile>

#include <zlib.h>

namespace {

// Reads `bytes` little-endian bytes, taking them from the last byte down. For bytes {0x34, 0x12},
// i=1 gives 0x12 and i=0 gives 0x1234.
quint32 little(const char *data, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[i]);
    return value;
}

quint64 little64(const char *data)
{
    // Low word first, then the high word shifted up 32 bits.
    return quint64(little(data, 4)) | (quint64(little(data + 4, 4)) << 32);
}

// A member's content, inflated from its own handle on the file as it is read.
class MemberDevice final : public QIODevice
{
public:
    // Holds its own QFile on the archive, so several members can be read at the same time without
    // sharing a file position.
    MemberDevice(const QString &fileName, const ZipArchive::Entry &entry) : m_file(fileName), m_entry(entry) {}
    ~MemberDevice() override
    {
        // inflateEnd is called only after inflateInit2 succeeded.
        if (m_inflating)
            inflateEnd(&m_stream);
    }

    bool start()
    {
        // Bit 0 of the flags marks encryption in the zip format. Only methods 0 (stored) and 8
        // (deflate) are read.
        if (!m_file.open(QIODevice::ReadOnly) || (m_entry.flags & 1) != 0
            || (m_entry.method != 0 && m_entry.method != 8))
            return false;
        char header[30];
        // Reads the fixed 30-byte local header and checks its signature before any data is read.
        if (!m_file.seek(m_entry.localHeader) || m_file.read(header, 30) != 30 || little(header, 4) != 0x04034b50)
            return false;
        // The data starts after the local header's file name and extra field, whose lengths are at
        // offsets 26 and 28. They can differ from the lengths in the central record.
        if (!m_file.seek(m_entry.localHeader + 30 + little(header + 26, 2) + little(header + 28, 2)))
            return false;
        m_packedLeft = m_entry.packedSize;
        if (m_entry.method == 8) {
            // A negative window size tells zlib the data is raw deflate with no zlib header.
            if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK)
                return false;
            m_inflating = true;
        }
        // The device counts as open only after all setup has succeeded.
        return QIODevice::open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once a read has failed, every later read returns -1.
        if (m_failed)
            return -1;
        if (m_done || maxSize <= 0)
            return 0;
        qint64 produced = 0;
        if (m_entry.method == 0) {
            const qint64 read = m_file.read(data, qMin(maxSize, m_packedLeft));
            // Zero bytes while packed bytes remain means the file is shorter than the record says.
            if (read < 0 || (read == 0 && m_packedLeft > 0))
                return fail();
            m_packedLeft -= read;
            produced = read;
            if (m_packedLeft == 0)
                m_done = true;
        } else {
            m_stream.next_out = reinterpret_cast<Bytef *>(data);
            // avail_out is a uInt, so one call asks for at most 1 GiB.
            m_stream.avail_out = uInt(qMin<qint64>(maxSize, 1 << 30));
            while (m_stream.avail_out > 0 && !m_done) {
                // Input is refilled in chunks of up to 64 KiB, never past the member's packed
                // size.
                if (m_stream.avail_in == 0) {
                    if (m_packedLeft <= 0)
                        return fail();
                    const qint64 read = m_file.read(m_input, qMin<qint64>(sizeof m_input, m_packedLeft));
                    if (read <= 0)
                        return fail();
                    m_packedLeft -= read;
                    m_stream.next_in = reinterpret_cast<Bytef *>(m_input);
                    m_stream.avail_in = uInt(read);
                }
                const int result = inflate(&m_stream, Z_NO_FLUSH);
                if (result == Z_STREAM_END)
                    m_done = true;
                else if (result != Z_OK && result != Z_BUF_ERROR)
                    return fail();
                // Z_BUF_ERROR only means no progress was made. It is fatal when there is no input
                // left to give.
                if (result == Z_BUF_ERROR && m_stream.avail_in == 0 && m_packedLeft <= 0)
                    return fail();
            }
            produced = qint64(reinterpret_cast<char *>(m_stream.next_out) - data);
        }
        // The CRC and size cover everything handed out, so the check below can only fail on the
        // last read. The bytes before it have already been delivered.
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(data), uInt(produced));
        m_size += produced;
        if (m_done && (m_crc != m_entry.crc || m_size != m_entry.size))
            return fail();
        return produced;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail()
    {
        m_failed = true;
        // Sets errorString so callers of read() can see why it returned -1.
        setErrorString(QStringLiteral("damaged member"));
        return -1;
    }

    QFile m_file;
    ZipArchive::Entry m_entry;
    z_stream m_stream{};
    bool m_inflating = false;
    bool m_done = false;
    bool m_failed = false;
    qint64 m_packedLeft = 0;
    qint64 m_size = 0;
    // Starts from zlib's initial CRC value.
    uLong m_crc = crc32(0, nullptr, 0);
    char m_input[64 * 1024];
};

} // namespace

ZipArchive::ZipArchive(QString fileName) : m_fileName(std::move(fileName)) {}

bool ZipArchive::open()
{
    m_entries.clear();
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22)
        return false;
    // The end record lies within the last 64 KiB (its comment) of the file.
    const qint64 tailSize = qMin<qint64>(file.size(), 22 + 65535);
    if (!file.seek(file.size() - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    // The last match is used, nearest the end of the file.
    const qsizetype end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > tail.size())
        return false;
    // Offsets 10, 12 and 16 of the end record hold the total entry count, the directory size and
    // the directory offset.
    const qint64 count = little(tail.constData() + end + 10, 2);
    const qint64 directorySize = little(tail.constData() + end + 12, 4);
    const qint64 directoryStart = little(tail.constData() + end + 16, 4);
    if (directoryStart + directorySize > file.size() || !file.seek(directoryStart))
        return false;
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != directorySize)
        return false;
    qsizetype at = 0;
    for (qint64 i = 0; i < count; ++i) {
        // 46 is the fixed size of a central record. A record running past the directory fails the
        // whole open.
        if (at + 46 > directory.size() || little(directory.constData() + at, 4) != 0x02014b50)
            return false;
        const char *record = directory.constData() + at;
        Entry entry;
        entry.flags = int(little(record + 8, 2));
        entry.method = int(little(record + 10, 2));
        entry.crc = little(record + 16, 4);
        entry.packedSize = little(record + 20, 4);
        entry.size = little(record + 24, 4);
        const int nameLength = int(little(record + 28, 2));
        const int extraLength = int(little(record + 30, 2));
        const int commentLength = int(little(record + 32, 2));
        entry.localHeader = little(record + 42, 4);
        // The comment length is not checked here. A comment that overruns is caught at the next
        // record's check, and after the last record it is never read.
        if (at + 46 + nameLength + extraLength > directory.size())
            return false;
        const QString name = QString::fromUtf8(record + 46, nameLength);
        // Zip64: the sizes and offset marked 0xFFFFFFFF follow in the extra field, in order.
        qsizetype extra = at + 46 + nameLength;
        const qsizetype extraEnd = extra + extraLength;
        while (extra + 4 <= extraEnd) {
            const quint32 id = little(directory.constData() + extra, 2);
            const quint32 length = little(directory.constData() + extra + 2, 2);
            // Field 1 holds the 8-byte values only for the fields set to 0xFFFFFFFF. For example,
            // when size and localHeader are marked but packedSize is not, size is at offset 0 and
            // localHeader at offset 8.
            if (id == 1) {
                const char *field = directory.constData() + extra + 4;
                int offset = 0;
                for (qint64 *value : {&entry.size, &entry.packedSize, &entry.localHeader}) {
                    if (*value == 0xFFFFFFFF && offset + 8 <= int(length)) {
                        *value = qint64(little64(field + offset));
                        offset += 8;
                    }
                }
            }
            extra += 4 + length;
        }
        // If two records share a name, the later one replaces the earlier.
        m_entries.insert(name, entry);
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

std::unique_ptr<QIODevice> ZipArchive::member(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd())
        return nullptr;
    auto device = std::make_unique<MemberDevice>(m_fileName, found.value());
    // Null also when the member's local header or method cannot be read.
    if (!device->start())
        return nullptr;
    return device;
}

bool ZipArchive::failed(const QIODevice &device)
{
    // Devices that are not member devices report false.
    const auto *member = dynamic_cast<const MemberDevice *>(&device);
    return member && member->failed();
}
