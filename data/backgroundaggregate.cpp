#include "backgroundaggregate.h"

#include "databaseengine.h"
#include "sqliteapi.h"
#include "sqliteengine.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <sqlite3.h>

struct BackgroundAggregate::Run
{
    quint64 ticket = 0;
    QString databaseName;
    std::unique_ptr<QThread> thread;
    QMutex mutex;
    // Guarded by mutex: what stop() needs to reach the running statement.
    sqlite3 *handle = nullptr;
    qint64 serverProcess = 0;
    bool stopped = false;
    bool done = false;
    // The worker starts once the owner's thread is back in its event loop (or something
    // waits for the result), so that the rows a screen shows are painted first.
    bool launched = false;
    // Written by the worker before done, read after it.
    QVariantList values;
    QString error;
    bool delivered = false;
};

BackgroundAggregate::BackgroundAggregate(QObject *parent) : QObject(parent) {}

BackgroundAggregate::~BackgroundAggregate()
{
    for (const std::shared_ptr<Run> &run : m_runs)
        stop(*run);
    for (const std::shared_ptr<Run> &run : m_runs)
        run->thread->wait();
}

quint64 BackgroundAggregate::start(const QString &databaseName, const QString &sql)
{
    cancel();
    // The copy is made from the database's own connection, made here if not yet.
    const QString source = DatabaseEngine::byName(databaseName).database().connectionName();
    auto run = std::make_shared<Run>();
    run->ticket = ++m_ticket;
    run->databaseName = databaseName;
    // Connection names are never reused in a process: a name's old connection may not be
    // gone from Qt's registry yet when a new object lands at the same address.
    static std::atomic<quint64> connections{0};
    const QString name = QStringLiteral("%1.aggregate.%2").arg(source).arg(++connections);
    Run *worker = run.get();
    run->thread.reset(QThread::create([worker, source, name, sql] {
        QVariantList values;
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
            // A statement replaced before its connection is made costs no connection (on a
            // server, a new server process that would compete with the screen's reads).
            bool stoppedEarly = false;
            {
                QMutexLocker lock(&worker->mutex);
                stoppedEarly = worker->stopped;
            }
            if (stoppedEarly) {
                error = QStringLiteral("cancelled");
            } else if (!db.open()) {
                error = db.lastError().text();
            } else {
                sqlite3 *handle = sqliteHandleOf(db);
                if (handle)
                    SqliteEngine::registerFunctions(handle);
                QSqlQuery query(db);
                query.setForwardOnly(true);
                qint64 process = 0;
                if (!handle && db.driverName() == QLatin1String("QPSQL") && query.exec(QStringLiteral("SELECT pg_backend_pid()"))
                    && query.next())
                    process = query.value(0).toLongLong();
                bool stopped = false;
                {
                    QMutexLocker lock(&worker->mutex);
                    worker->handle = handle;
                    worker->serverProcess = process;
                    stopped = worker->stopped;
                }
                if (stopped) {
                    error = QStringLiteral("cancelled");
                } else if (query.exec(sql) && query.next()) {
                    for (int i = 0; i < query.record().count(); ++i)
                        values << query.value(i);
                } else {
                    error = query.lastError().text();
                    if (error.trimmed().isEmpty())
                        error = QStringLiteral("The aggregate gave no row");
                }
                QMutexLocker lock(&worker->mutex);
                worker->handle = nullptr;
                worker->serverProcess = 0;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QMutexLocker lock(&worker->mutex);
        worker->values = values;
        worker->error = error;
        worker->done = true;
    }));
    const std::weak_ptr<Run> weak = run;
    connect(run->thread.get(), &QThread::finished, this, [this, weak] {
        if (const std::shared_ptr<Run> finished = weak.lock())
            deliver(finished);
    });
    m_runs.push_back(run);
    m_running = true;
    // Starting a thread costs the caller about as long as reading a page: the caller first
    // finishes what it is doing (a screen paints its first rows).
    QTimer::singleShot(0, this, [this, weak] {
        if (const std::shared_ptr<Run> pending = weak.lock())
            launch(*pending);
    });
    return run->ticket;
}

void BackgroundAggregate::launch(Run &run)
{
    {
        QMutexLocker lock(&run.mutex);
        if (run.launched || run.stopped)
            return;
        run.launched = true;
    }
    run.thread->start(QThread::LowPriority);
}

void BackgroundAggregate::stop(Run &run)
{
    qint64 process = 0;
    {
        QMutexLocker lock(&run.mutex);
        run.stopped = true;
        // A worker that never started has nothing left to do.
        if (!run.launched) {
            run.done = true;
            run.error = QStringLiteral("cancelled");
        }
        if (run.handle)
            sqlite3_interrupt(run.handle);
        process = run.serverProcess;
    }
    if (process <= 0)
        return;
    // The server stops the statement; the worker then ends with its failure.
    if (DatabaseEngine *engine = DatabaseEngine::find(run.databaseName)) {
        try {
            engine->run(QStringLiteral("SELECT pg_cancel_backend(%1)").arg(process));
        } catch (...) {
            // Nothing to stop any more, or no connection: the worker ends on its own.
        }
    }
}

void BackgroundAggregate::cancel()
{
    for (const std::shared_ptr<Run> &run : m_runs) {
        if (!run->delivered) {
            run->delivered = true;
            stop(*run);
        }
    }
    m_running = false;
    reap();
}

bool BackgroundAggregate::wait()
{
    if (!m_running)
        return false;
    for (const std::shared_ptr<Run> &run : m_runs) {
        if (run->ticket == m_ticket) {
            // A copy: delivering reaps the run from m_runs.
            const std::shared_ptr<Run> latest = run;
            launch(*latest);
            latest->thread->wait();
            deliver(latest);
            return true;
        }
    }
    return false;
}

void BackgroundAggregate::deliver(std::shared_ptr<Run> run)
{
    // `run` is held here by value: reap() below may drop the list's own reference.
    {
        QMutexLocker lock(&run->mutex);
        if (!run->done)
            return;
    }
    const bool latest = !run->delivered && run->ticket == m_ticket;
    run->delivered = true;
    if (latest)
        m_running = false;
    reap();
    if (!latest)
        return;
    if (run->error.isEmpty())
        emit resultReady(run->ticket, run->values);
    else
        emit failed(run->ticket, run->error);
}

void BackgroundAggregate::reap()
{
    // A worker whose work is done only has to leave its thread.
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        bool done = false;
        {
            QMutexLocker lock(&(*it)->mutex);
            done = (*it)->done;
        }
        if (done && (*it)->delivered) {
            (*it)->thread->wait();
            it = m_runs.erase(it);
        } else {
            ++it;
        }
    }
}
