/*
 * Sets up, runs and tears down a private PostgreSQL cluster inside a temporary directory, driving
 * the server's own command-line programs through QProcess. start() writes the superuser password
 * file, runs initdb, optionally makes a self-signed key and certificate with openssl, picks a port
 * with freePort() and launches the server through pgCtl(). restart(), stop() and the destructor go
 * through the same pgCtl() wrapper, and m_running records whether a started server still needs
 * stopping. When the test runs as root, the server programs run as the postgres account and the
 * directory is handed to that account first. url() and adminLink() build connection strings from
 * m_port and the directory, and exec() uses adminLink() for set-up statements.
 */
#include "ownpgserver.h"

#include "postgresengine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Picks the highest-numbered version directory under the PostgreSQL library path, comparing
// numerically so that "9" sorts before "16" (as text it would sort after); empty when no version
// directory exists.
QString serverBin()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QString() : QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());
}

bool asRoot()
{
    return ::geteuid() == 0;
}

// Runs `program` as the server's owner (the postgres account when the test runs as root).
bool runAsOwner(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    // Merged channels let the caller read the program's error and normal output as one text, which
    // start() hands back as its error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (asRoot())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    // Waits two minutes at most; a process still running then counts as a failure, though its
    // output so far is still read.
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    // Success needs a normal exit with code 0, so a crash, a timeout or a non-zero code all return
    // false.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void giveToOwner(const QString &path)
{
    // Only root can change ownership; otherwise the files already belong to the user who runs the
    // server programs.
    if (asRoot())
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), path});
}

} // namespace

QString OwnPgServer::missingTools(bool tls)
{
    // An empty result means every needed tool was found; otherwise the message names the first
    // missing one.
    if (serverBin().isEmpty() || !QFile::exists(serverBin() + QStringLiteral("/initdb")))
        return QStringLiteral("PostgreSQL's server programs are not installed");
    if (tls && QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl is not installed");
    return QString();
}

OwnPgServer::OwnPgServer(Options options) : m_options(options), m_bin(serverBin()) {}

OwnPgServer::~OwnPgServer()
{
    // Immediate mode stops without waiting for clients, so a test that leaves connections open
    // still ends quickly.
    if (m_running)
        pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
}

// Binding to port 0 and reading the address back yields a port the kernel picked; returns 0 when
// the socket cannot be created, bound or queried.
int OwnPgServer::freePort()
{
    // The kernel picks a free port for a socket bound to port 0.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

// -D points pg_ctl at the cluster in the temporary directory, and -w makes it wait until the
// start, restart or stop has completed, so the result reflects the server's state.
bool OwnPgServer::pgCtl(const QStringList &arguments, QString *output) const
{
    return runAsOwner(m_bin + QStringLiteral("/pg_ctl"),
                      QStringList{QStringLiteral("-D"), m_dir.filePath(QStringLiteral("cluster")), QStringLiteral("-w")} + arguments, output);
}

QString OwnPgServer::certificate() const
{
    return m_dir.filePath(QStringLiteral("cluster/server.crt"));
}

bool OwnPgServer::start(QString *error)
{
    const QString cluster = m_dir.filePath(QStringLiteral("cluster"));
    // Widens the directory's read and search permissions so that accounts other than its creator
    // can reach the cluster and the socket placed in it.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ReadOther | QFile::ExeGroup);
    QDir().mkpath(cluster);
    // initdb reads the superuser password from this file; the inner block closes the file so its
    // content is written before initdb runs.
    const QString passwordFile = m_dir.filePath(QStringLiteral("superuser"));
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(superuserPassword().toUtf8() + '\n');
    }
    giveToOwner(m_dir.path());
    QString output;
    // Socket connections are trusted and TCP ones need a SCRAM password; the UTF8 encoding and
    // C.UTF-8 locale keep text and sorting independent of the host's settings.
    if (!runAsOwner(m_bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), cluster, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--auth-local=trust"),
                     QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-E"),
                     QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                    &output)) {
        if (error)
            *error = output;
        return false;
    }
    // openssl runs as the test's user in the cluster directory; the key then gets owner-only
    // permissions, which the server demands of its private key, and giveToOwner hands both files
    // to postgres.
    if (m_options.tls) {
        QProcess openssl;
        openssl.setWorkingDirectory(cluster);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                       QStringLiteral("-out"), QStringLiteral("server.crt")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            if (error)
                *error = QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        QFile::setPermissions(QDir(cluster).filePath(QStringLiteral("server.key")), QFile::ReadOwner | QFile::WriteOwner);
        giveToOwner(cluster);
    }
    m_port = freePort();
    QString settings = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c synchronous_commit=off "
                                      "-c max_connections=%3")
                           .arg(m_port)
                           .arg(m_dir.path())
                           .arg(m_options.maxConnections);
    if (m_options.tls)
        settings += QStringLiteral(" -c ssl=on");
    m_running = pgCtl({QStringLiteral("-l"), m_dir.filePath(QStringLiteral("cluster/server.log")), QStringLiteral("-o"), settings,
                       QStringLiteral("start")},
                      &output);
    // On failure the pg_ctl output and the server log are joined into `error`, since the server
    // writes its startup errors to that log.
    if (!m_running && error) {
        QFile log(m_dir.filePath(QStringLiteral("cluster/server.log")));
        log.open(QIODevice::ReadOnly);
        *error = output + QString::fromLocal8Bit(log.readAll());
    }
    return m_running;
}

bool OwnPgServer::restart()
{
    // Fast mode disconnects clients and shuts down cleanly before starting again; m_running is
    // left as it was.
    return pgCtl({QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast")});
}

bool OwnPgServer::stop()
{
    // m_running stays true when pg_ctl fails, so the destructor still tries an immediate stop.
    m_running = !pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")});
    return !m_running;
}

QString OwnPgServer::url(const QString &user, const QString &database, const QString &parameters) const
{
    QString link = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(m_port).arg(database);
    if (!parameters.isEmpty())
        link += QLatin1Char('?') + parameters;
    return link;
}

QString OwnPgServer::adminLink(const QString &database) const
{
    // host= names the socket directory passed to the server with -k; socket connections are
    // trusted, so no password is needed.
    return QStringLiteral("postgresql://postgres@/%1?host=%2&port=%3").arg(database, m_dir.path()).arg(m_port);
}

void OwnPgServer::exec(const QStringList &statements, const QString &database) const
{
    // Every statement runs on the same administration connection, which is disconnected
    // afterwards.
    PostgresEngine admin(QStringLiteral("own-server-admin"), adminLink(database), PostgresEngine::Use::Administration);
    for (const QString &statement : statements)
        admin.run(statement);
    admin.disconnect();
}
