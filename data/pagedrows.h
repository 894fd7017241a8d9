#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <map>

// The rows of a result held by their position, in segments of consecutive rows (each as
// read at once); a row outside every segment is not held and is read again when needed.
// Records are RowStore encodings. Adding or removing a row moves the rows after it, held
// or not, one place.
class PagedRows
{
public:
    void clear();
    qsizetype heldRows() const { return m_held; }
    // The record at `row`, or nullptr when it is not held.
    const QByteArray *find(int row) const;
    // One past the last held row before `row` (0: none), and the first held row after
    // `row` (`limit`: none below it).
    int heldEndBefore(int row) const;
    int heldStartAfter(int row, int limit) const;
    // Holds `rows` from `first` on; they must not overlap held rows.
    void store(int first, QList<QByteArray> rows);
    void replace(int row, QByteArray record);
    // A row placed at `row` (the rows from there on move down one place).
    void insert(int row, QByteArray record);
    // The row at `row` removed (the rows after it move up one place).
    void remove(int row);
    // Drops whole segments, those farthest from `near` first, until at most `capacity`
    // rows are held; the segments holding `near` and `keep`, and those holding a record
    // `pinned` accepts, stay.
    void evict(int near, int keep, qsizetype capacity, const std::function<bool(const QByteArray &)> &pinned = {});

private:
    using Segments = std::map<int, QList<QByteArray>>;
    Segments::iterator segmentOf(int row);
    Segments::const_iterator segmentOf(int row) const;
    // Moves every segment starting at or after `row` by `by` places.
    void shiftFrom(int row, int by);

    Segments m_segments;
    qsizetype m_held = 0;
};
