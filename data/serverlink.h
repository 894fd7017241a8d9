#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The link to a database on a PostgreSQL server, as the alias holds it: a URL
// postgresql://user@host:port/database?parameter=value&... Every parameter libpq knows is
// passed on as given (sslmode, sslrootcert, connect_timeout, application_name, service,
// passfile, ...); a parameter libpq does not know makes the link invalid. The password
// comes from libpq's own sources (the password file, PGPASSWORD, a service file); a link
// written by an earlier version may still hold one, which keeps working.
class ServerLink
{
public:
    explicit ServerLink(const QString &link);

    bool isValid() const { return m_problem.isEmpty(); }
    // Why the link cannot be used, in plain words; empty when it can.
    const QString &problem() const { return m_problem; }

    // A parameter as the link gives it; empty when it gives none.
    QString value(const QString &keyword) const;
    // What libpq connects to, for messages: the host ("localhost" for the local socket),
    // the port, the database and the user, with libpq's defaults where the link is silent.
    QString host() const;
    QString port() const;
    QString database() const;
    QString user() const;
    bool hasPassword() const { return !value(QStringLiteral("password")).isEmpty(); }
    QString password() const { return value(QStringLiteral("password")); }
    // True when the link asks for an encrypted connection (sslmode require, verify-ca or
    // verify-full).
    bool requiresEncryption() const;

    // The link without its password: what may be stored, printed or shown.
    QString withoutPassword() const;
    // "host:port/database" for messages.
    QString place() const;

    // The libpq connection string: every parameter of the link, and where the link is silent
    // the program's bounds (connect_timeout, TCP keepalives) and `applicationName`.
    QString connectionString(const QString &applicationName) const;

    // Quotes a value for a libpq connection string.
    static QString quoted(const QString &value);

private:
    QString m_link;
    QList<QPair<QString, QString>> m_options;  // keyword -> value, only those given
    QString m_problem;
};
