/*
 * Converts between raw chunks and the records the archive holds, using zlib for both directions.
 * The deflater and the inflater are created lazily and reset for every chunk, so each chunk is a
 * complete, independent zlib stream. compress deflates the input buffer into a length-prefixed
 * record in the output buffer. When the deflated form does not fit in ChunkSize, it stores a piece
 * as a stored block instead and carries the rest forward. unpack either passes stored bytes
 * through or inflates one record into the output buffer.
 */
#include "backupchunkcodec.h"

#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace {

// 15 selects a zlib-wrapped stream with a 32 KiB window; the inflater uses the same value, so it
// expects that wrapper.
constexpr int WindowBits = 15;
constexpr int MemoryLevel = 8;

} // namespace

void BackupChunkCodec::StreamDeleter::operator()(z_stream_s *stream) const
{
    // The flag picks the matching end call. A unique_ptr never passes null to its deleter, so only
    // initialised streams reach this.
    if (inflating)
        inflateEnd(stream);
    else
        deflateEnd(stream);
    delete stream;
}

BackupChunkCodec::BackupChunkCodec(int level)
    : m_level(level),
      m_input(new char[LengthSize + ChunkSize]),
      m_output(new char[LengthSize + ChunkSize]),
      m_deflater(nullptr, StreamDeleter{false}),
      m_inflater(nullptr, StreamDeleter{true})
{
}

BackupChunkCodec::~BackupChunkCodec() = default;

bool BackupChunkCodec::ensureDeflater()
{
    // An existing stream is reset and reused rather than created again.
    if (m_deflater)
        return deflateReset(m_deflater.get()) == Z_OK;
    // Value-initialised, so zalloc, zfree and opaque are null, and zlib uses its default
    // allocator.
    auto stream = std::make_unique<z_stream_s>();
    if (deflateInit2(stream.get(), m_level, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    m_deflater.reset(stream.release());
    return true;
}

bool BackupChunkCodec::ensureInflater()
{
    if (m_inflater)
        return inflateReset(m_inflater.get()) == Z_OK;
    auto stream = std::make_unique<z_stream_s>();
    if (inflateInit2(stream.get(), WindowBits) != Z_OK)
        return false;
    m_inflater.reset(stream.release());
    return true;
}

bool BackupChunkCodec::compress(int length)
{
    // m_carried bytes left over from a stored fallback already sit at the front of the input
    // piece, and the caller's `length` new bytes must follow them.
    const int total = m_carried + length;
    Q_ASSERT(length >= 0 && total > 0 && total <= ChunkSize);
    m_record = nullptr;
    m_recordSize = 0;
    m_consumed = 0;
    if (!ensureDeflater())
        return false;

    char *piece = m_input.get() + LengthSize;
    z_stream_s &stream = *m_deflater;
    stream.next_in = reinterpret_cast<Bytef *>(piece);
    stream.avail_in = uInt(total);
    stream.next_out = reinterpret_cast<Bytef *>(m_output.get() + LengthSize);
    stream.avail_out = ChunkSize;
    const int result = deflate(&stream, Z_FINISH);
    if (result == Z_STREAM_END) {
        // The size of the deflated data is written as a positive little-endian length ahead of it,
        // forming the record.
        const int compressed = ChunkSize - int(stream.avail_out);
        qToLittleEndian<qint32>(compressed, m_output.get());
        m_record = m_output.get();
        m_recordSize = LengthSize + compressed;
        m_consumed = total;
        m_carried = 0;
        return true;
    }
    // Z_OK or Z_BUF_ERROR under Z_FINISH: the output buffer filled before the end.
    if (result != Z_OK && result != Z_BUF_ERROR)
        return false;
    // When the deflated form did not fit, up to StoredPieceSize bytes are stored. For example,
    // with nothing carried and length = StoredPieceSize + 100, the first StoredPieceSize bytes
    // become this record and 100 are carried.
    const int stored = qMin(total, StoredPieceSize);
    storeBlock(piece, stored);
    m_carried = total - stored;
    // The carried bytes move to the front, so the next call's input begins with them.
    std::memmove(piece, piece + stored, size_t(m_carried));
    return true;
}

// A zlib stream of one final stored block, as zlib writes it at level 0.
void BackupChunkCodec::storeBlock(const char *piece, int length)
{
    char *out = m_output.get() + LengthSize;
    out[0] = char(0x78);   // deflate, 32 KiB window
    out[1] = char(0x01);   // no dictionary, fastest; (0x78 << 8 | 0x01) is a multiple of 31
    out[2] = char(0x01);   // the final block, stored
    qToLittleEndian<quint16>(quint16(length), out + 3);
    // The deflate stored-block header holds the length and its ones' complement.
    qToLittleEndian<quint16>(quint16(~length), out + 5);
    std::memcpy(out + 7, piece, size_t(length));
    const uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(piece), uInt(length));
    qToBigEndian<quint32>(quint32(sum), out + 7 + length);
    // 2 header bytes, 1 block-type byte, 4 length bytes and a 4-byte Adler-32 trailer add 11
    // bytes, so a 100-byte piece gives a 111-byte stream.
    const int streamSize = length + 11;
    qToLittleEndian<qint32>(streamSize, m_output.get());
    m_record = m_output.get();
    m_recordSize = LengthSize + streamSize;
    m_consumed = length;
}

bool BackupChunkCodec::unpack(int length, bool compressed)
{
    Q_ASSERT(length > 0 && length <= ChunkSize);
    m_data = nullptr;
    m_dataSize = 0;
    if (!compressed) {
        m_data = chunk();
        m_dataSize = length;
        return true;
    }
    if (!ensureInflater())
        return false;

    z_stream_s &stream = *m_inflater;
    stream.next_in = reinterpret_cast<Bytef *>(chunk());
    stream.avail_in = uInt(length);
    stream.next_out = reinterpret_cast<Bytef *>(m_output.get());
    stream.avail_out = ChunkSize;
    // The record must inflate completely and be used up exactly; output larger than ChunkSize, or
    // bytes left over, count as damage.
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.avail_in != 0)
        return false;
    m_data = m_output.get();
    m_dataSize = ChunkSize - int(stream.avail_out);
    return true;
}
