#pragma once

#include <QtGlobal>
#include <memory>

struct z_stream_s;

// The two 16 KiB buffers of a backup or restore and the zlib streams working on them.
// Every chunk the writer makes is one complete zlib stream (deflate, window 15 bits, memory
// level 8, default strategy) of at most ChunkSize bytes holding at most ChunkSize bytes of
// the file, so that the stream's adler32 covers every byte a restore writes. A piece that
// zlib cannot finish within ChunkSize bytes goes into a stream of one stored deflate block
// instead, which takes its first StoredPieceSize bytes; the rest of the piece stays at the
// front of the input buffer and opens the next chunk. The streams are reset between chunks
// rather than created anew, which gives the same bytes at a fraction of the cost.
//
// The reader still takes the uncompressed chunks (negative length) of older archives.
//
// Each buffer has four bytes in front of its ChunkSize data bytes, so that a chunk's
// length and its bytes leave in one write: record() points at them.
class BackupChunkCodec final
{
public:
    static constexpr int ChunkSize = 16384;
    static constexpr int LengthSize = 4;
    // A zlib stream of one stored block: 2 header bytes, 5 block header bytes, the data and
    // the 4-byte adler32.
    static constexpr int StoredPieceSize = ChunkSize - 11;

    // `level` is a zlib level (-1 for the library default, 0 to 9).
    explicit BackupChunkCodec(int level);
    ~BackupChunkCodec();
    BackupChunkCodec(const BackupChunkCodec &) = delete;
    BackupChunkCodec &operator=(const BackupChunkCodec &) = delete;

    // Where the writer reads the next bytes of a file, and how many fit there: the bytes
    // carried over from the last piece stand in front of it.
    char *input() { return m_input.get() + LengthSize + m_carried; }
    int inputRoom() const { return ChunkSize - m_carried; }
    // Bytes of the file read but not yet in a chunk.
    int carried() const { return m_carried; }
    // Compresses the carried bytes and the `length` bytes just read into input() into one
    // stream: the chunk record(). False when zlib reported an error.
    bool compress(int length);
    // The chunk record of the last compress(): the 32-bit length followed by its bytes, and
    // how many bytes of the file it holds.
    const char *record() const { return m_record; }
    int recordSize() const { return m_recordSize; }
    int consumed() const { return m_consumed; }

    // Where the reader places a chunk's bytes before unpack() (ChunkSize bytes).
    char *chunk() { return m_input.get() + LengthSize; }
    // Inflates a compressed chunk of `length` bytes in one call. Fails unless the bytes
    // are exactly one complete zlib stream (its adler32 checked) of at most ChunkSize
    // bytes of content. A stored chunk (`compressed` false) is taken as it is.
    bool unpack(int length, bool compressed);
    const char *data() const { return m_data; }
    int dataSize() const { return m_dataSize; }

private:
    struct StreamDeleter
    {
        bool inflating = false;
        void operator()(z_stream_s *stream) const;
    };
    using Stream = std::unique_ptr<z_stream_s, StreamDeleter>;

    bool ensureDeflater();
    bool ensureInflater();
    void storeBlock(const char *piece, int length);

    int m_level;
    std::unique_ptr<char[]> m_input;
    std::unique_ptr<char[]> m_output;
    Stream m_deflater;
    Stream m_inflater;
    const char *m_record = nullptr;
    int m_recordSize = 0;
    int m_consumed = 0;
    int m_carried = 0;
    const char *m_data = nullptr;
    int m_dataSize = 0;
};
