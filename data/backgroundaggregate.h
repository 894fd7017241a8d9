#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

class QThread;

// Runs one statement that gives one row (an aggregate: a count, footer sums) on a
// connection of its own in a worker thread, so that the screen's connection and event loop
// stay free while it runs. The worker starts when the owner's event loop next runs (or on
// wait()), after what the caller does at once, such as painting the first rows. The connection is a copy of the database's own (same file or
// server, same options), opened in the worker and closed before the worker ends.
//
// Each start gets a ticket; only the result of the latest ticket is delivered (resultReady
// or failed, in the owner's thread), so a statement replaced or cancelled meanwhile is
// discarded. A replaced statement is also stopped where the engine allows it (SQLite:
// interrupted; PostgreSQL: its server query cancelled). The destructor stops and joins
// every worker: no thread or connection outlives the object.
class BackgroundAggregate final : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundAggregate(QObject *parent = nullptr);
    ~BackgroundAggregate() override;

    // Starts `sql` on a new connection to the database named `databaseName` (cancelling a
    // statement still running) and returns its ticket. Raises when the database has no
    // engine or its connection cannot be made.
    quint64 start(const QString &databaseName, const QString &sql);
    // Discards and stops the running statement.
    void cancel();
    // True from start until the latest ticket's result is delivered or cancelled.
    bool isRunning() const { return m_running; }
    quint64 ticket() const { return m_ticket; }
    // Waits for the latest statement and delivers its result now (before returning);
    // false when nothing was running.
    bool wait();

signals:
    void resultReady(quint64 ticket, const QVariantList &values);
    void failed(quint64 ticket, const QString &message);

private:
    struct Run;
    void deliver(std::shared_ptr<Run> run);
    void launch(Run &run);
    void stop(Run &run);
    void reap();

    std::vector<std::shared_ptr<Run>> m_runs;
    quint64 m_ticket = 0;
    bool m_running = false;
};
