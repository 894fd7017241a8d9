/*
 * Keeps rows in a map from each segment's first row to that segment's records, plus a running
 * count of held records. store, insert, remove and evict all keep that count in step. Lookups go
 * through segmentOf, which finds the segment starting at or before a row and checks that the row
 * falls inside it. Inserting or removing a row re-keys every later segment through shiftFrom, so
 * keys stay positions in the whole result.
 */
#include "pagedrows.h"

#include <algorithm>
#include <climits>
#include <vector>

void PagedRows::clear()
{
    m_segments.clear();
    m_held = 0;
}

PagedRows::Segments::iterator PagedRows::segmentOf(int row)
{
    // The segment starting at or before `row` is the one just before the first segment starting
    // after it. With a segment at 10 of 5 rows, row 14 is found and row 15 is not.
    auto it = m_segments.upper_bound(row);
    if (it == m_segments.begin())
        return m_segments.end();
    --it;
    return row < it->first + it->second.size() ? it : m_segments.end();
}

PagedRows::Segments::const_iterator PagedRows::segmentOf(int row) const
{
    return const_cast<PagedRows *>(this)->segmentOf(row);
}

const QByteArray *PagedRows::find(int row) const
{
    const auto it = segmentOf(row);
    return it == m_segments.end() ? nullptr : &it->second.at(row - it->first);
}

int PagedRows::heldEndBefore(int row) const
{
    auto it = m_segments.upper_bound(row);
    if (it == m_segments.begin())
        return 0;
    --it;
    // This is the end of the segment starting at or before `row`. With a segment at 10 of 5 rows
    // and `row` 20, the answer is 15.
    return it->first + int(it->second.size());
}

int PagedRows::heldStartAfter(int row, int limit) const
{
    const auto it = m_segments.upper_bound(row);
    // The first segment starting after `row`, capped at `limit`. With segments at 10 and 40, row
    // 20 and limit 30 give 30.
    return it == m_segments.end() ? limit : qMin(it->first, limit);
}

void PagedRows::store(int first, QList<QByteArray> rows)
{
    // An empty list would leave an empty segment that segmentOf could never match.
    if (rows.isEmpty())
        return;
    m_held += rows.size();
    m_segments.emplace(first, std::move(rows));
}

void PagedRows::replace(int row, QByteArray record)
{
    const auto it = segmentOf(row);
    if (it != m_segments.end())
        it->second[row - it->first] = std::move(record);
}

void PagedRows::shiftFrom(int row, int by)
{
    // Map keys cannot change in place, so nodes are taken out first and put back with new keys.
    // Taking all of them out before reinserting means a shifted key never collides with one not
    // yet moved.
    std::vector<Segments::node_type> moved;
    for (auto it = m_segments.lower_bound(row); it != m_segments.end();)
        moved.push_back(m_segments.extract(it++));
    for (Segments::node_type &node : moved) {
        node.key() += by;
        m_segments.insert(std::move(node));
    }
}

void PagedRows::insert(int row, QByteArray record)
{
    // Into the segment holding the row before it or the row itself, else a segment of its own.
    auto it = segmentOf(row - 1);
    if (it == m_segments.end())
        it = segmentOf(row);
    if (it != m_segments.end()) {
        // The segment taking the record keeps its key, hence `first + 1`; only the segments after
        // it move. Inserting at 10 into a segment at 10 shifts from 11 and puts the record at
        // index 0.
        shiftFrom(qMax(row, it->first + 1), 1);
        it->second.insert(row - it->first, std::move(record));
    } else {
        shiftFrom(row, 1);
        m_segments.emplace(row, QList<QByteArray>{std::move(record)});
    }
    ++m_held;
}

void PagedRows::remove(int row)
{
    const auto it = segmentOf(row);
    if (it != m_segments.end()) {
        it->second.remove(row - it->first);
        --m_held;
        if (it->second.isEmpty())
            m_segments.erase(it);
    }
    // Later rows move up whether or not this row was held. The segment that held it starts at or
    // before it, so it keeps its key.
    shiftFrom(row + 1, -1);
}

void PagedRows::evict(int near, int keep, qsizetype capacity, const std::function<bool(const QByteArray &)> &pinned)
{
    if (m_held <= capacity)
        return;
    std::vector<int> kept;
    // Pinned segments are found once, by first row; keys do not change while segments are dropped.
    if (pinned) {
        for (const auto &[first, rows] : m_segments) {
            if (std::any_of(rows.cbegin(), rows.cend(), pinned))
                kept.push_back(first);
        }
    }
    // At least one segment always stays. The loop also ends when every remaining segment is
    // protected, even if more than `capacity` rows are still held.
    while (m_held > capacity && m_segments.size() > 1) {
        auto farthest = m_segments.end();
        qint64 distance = -1;
        for (auto it = m_segments.begin(); it != m_segments.end(); ++it) {
            const int first = it->first;
            const int last = first + int(it->second.size()) - 1;
            if ((near >= first && near <= last) || (keep >= first && keep <= last)
                || std::find(kept.cbegin(), kept.cend(), first) != kept.cend())
                continue;
            // Distance from `near` to the segment's nearer end. With `near` 100, a segment 0–49 is
            // 51 away and one from 200 is 100 away, so the one from 200 is dropped first.
            const qint64 away = near < first ? qint64(first) - near : qint64(near) - last;
            if (away > distance) {
                distance = away;
                farthest = it;
            }
        }
        if (farthest == m_segments.end())
            return;
        m_held -= farthest->second.size();
        m_segments.erase(farthest);
    }
}
