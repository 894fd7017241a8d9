#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away PostgreSQL cluster that a test starts, restarts and stops itself, on a free
// loopback port: TCP connections need a password (scram-sha-256), the local socket is
// trusted for the test's own set-up statements. Optionally TLS with a self-signed
// certificate for 127.0.0.1 (made with openssl).
class OwnPgServer
{
public:
    struct Options
    {
        bool tls = false;
        int maxConnections = 20;
    };

    // Empty when the server's programs (initdb, pg_ctl) or openssl are missing.
    static QString missingTools(bool tls);

    explicit OwnPgServer(Options options);
    ~OwnPgServer();

    // False (with the server's log in `error`) when the cluster did not start.
    bool start(QString *error = nullptr);
    bool restart();
    bool stop();

    int port() const { return m_port; }
    // The superuser password.
    static QString superuserPassword() { return QStringLiteral("own-Secret1"); }
    // The certificate the server shows (TLS only).
    QString certificate() const;
    // postgresql://user@127.0.0.1:port/database plus `parameters` ("a=b&c=d").
    QString url(const QString &user, const QString &database, const QString &parameters = QString()) const;
    // A link over the trusted local socket, as superuser, for set-up statements.
    QString adminLink(const QString &database = QStringLiteral("postgres")) const;
    // Runs `statements` as superuser over the local socket; fails the test on an error.
    void exec(const QStringList &statements, const QString &database = QStringLiteral("postgres")) const;

    // A TCP port on loopback that nothing listens on.
    static int freePort();

private:
    bool pgCtl(const QStringList &arguments, QString *output = nullptr) const;

    Options m_options;
    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_running = false;
};
