#pragma once

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

// Reads the members of a zip container (an .xlsx workbook): the central directory when
// opened, then each member as a device that inflates on demand, so a large member is never
// held whole. A member whose bytes do not inflate or whose CRC-32 or size does not match
// fails its read (read() returns -1 and failed() is true).
class ZipArchive
{
public:
    explicit ZipArchive(QString fileName);

    // False when the file cannot be read or has no complete central directory.
    bool open();
    bool contains(const QString &name) const { return m_entries.contains(name); }
    QStringList names() const { return m_entries.keys(); }
    // An open device over the member's content; null when it is missing or cannot be read
    // (unknown compression, encryption, a damaged local header).
    std::unique_ptr<QIODevice> member(const QString &name) const;
    // Whether `device`, a member's device, met damage while it was read.
    static bool failed(const QIODevice &device);

    struct Entry
    {
        int method = 0;
        int flags = 0;
        quint32 crc = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 localHeader = 0;
    };

private:
    QString m_fileName;
    QHash<QString, Entry> m_entries;
};
