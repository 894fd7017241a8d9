/*
 * Parses a libpq connection string or URI once and answers questions about it. Host, port, user
 * and database are resolved from the link's value, then the PG environment variable, then the
 * built-in default. A link that libpq cannot parse leaves m_problem set and no options.
 * connectionString rebuilds a keyword=value string from the parsed options. It adds the program
 * defaults and an application name only for keywords the link left unset.
 */
#include "serverlink.h"

#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Limits the program sets unless the link sets its own: a server that does not answer is
// given up after connect_timeout seconds, and a connection whose peer vanished is noticed
// by TCP keepalives (idle 30 s, then 3 probes 10 s apart) and by the send timeout.
const QList<QPair<QString, QString>> &programDefaults()
{
    static const QList<QPair<QString, QString>> defaults{
        {QStringLiteral("connect_timeout"), QStringLiteral("10")},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QStringLiteral("30")},
        {QStringLiteral("keepalives_interval"), QStringLiteral("10")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("60000")},
    };
    return defaults;
}

QString osUser()
{
    // The effective user, which is libpq's last fallback for the user name. Empty when the account
    // has no passwd entry.
    if (const passwd *entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString();
}

} // namespace

ServerLink::ServerLink(const QString &link) : m_link(link.trimmed())
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(m_link.toUtf8().constData(), &error);
    if (!options) {
        const QString detail = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        // The problem text shows the link through withoutPassword so that no password is printed.
        m_problem = QStringLiteral("数据库连接参数有错, 不能连接: %1").arg(withoutPassword());
        if (!detail.isEmpty())
            m_problem += QStringLiteral(" (%1)").arg(detail);
        return;
    }
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        // Only options with a non-empty value are kept, so an empty result from value() means the
        // option was either unset or empty.
        if (option->val && *option->val)
            m_options.append({QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)});
    }
    PQconninfoFree(options);
}

QString ServerLink::value(const QString &keyword) const
{
    for (const auto &option : m_options) {
        if (option.first == keyword)
            return option.second;
    }
    return QString();
}

QString ServerLink::host() const
{
    QString found = value(QStringLiteral("host"));
    if (found.isEmpty())
        found = qEnvironmentVariable("PGHOST");
    // A host starting with "/" is a Unix-socket directory and is reported as localhost, as is a
    // missing host.
    return found.isEmpty() || found.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : found;
}

QString ServerLink::port() const
{
    QString found = value(QStringLiteral("port"));
    if (found.isEmpty())
        found = qEnvironmentVariable("PGPORT");
    return found.isEmpty() ? QStringLiteral("5432") : found;
}

QString ServerLink::user() const
{
    QString found = value(QStringLiteral("user"));
    if (found.isEmpty())
        found = qEnvironmentVariable("PGUSER");
    return found.isEmpty() ? osUser() : found;
}

QString ServerLink::database() const
{
    QString found = value(QStringLiteral("dbname"));
    if (found.isEmpty())
        found = qEnvironmentVariable("PGDATABASE");
    // libpq's default database is the user name, so this goes through user()'s own fallbacks.
    return found.isEmpty() ? user() : found;
}

bool ServerLink::requiresEncryption() const
{
    const QString mode = value(QStringLiteral("sslmode"));
    // sslmode allow and prefer can fall back to an unencrypted connection, so they are not
    // counted.
    return mode == QLatin1String("require") || mode == QLatin1String("verify-ca") || mode == QLatin1String("verify-full");
}

QString ServerLink::withoutPassword() const
{
    QUrl url(m_link);
    // When the text does not parse as a URL, a link containing "@" is replaced whole by a
    // placeholder rather than shown.
    if (!url.isValid())
        return m_link.contains(QLatin1Char('@')) ? QStringLiteral("postgresql://…") : m_link;
    // Clears both the password in the URI's user part and every password query item.
    url.setPassword(QString());
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
    }
    return url.toString();
}

QString ServerLink::place() const
{
    return QStringLiteral("%1:%2/%3").arg(host(), port(), database());
}

QString ServerLink::quoted(const QString &value)
{
    QString text = value;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again; for example, a'b becomes 'a\'b'.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString ServerLink::connectionString(const QString &applicationName) const
{
    QStringList parts;
    for (const auto &option : m_options)
        parts << option.first + QLatin1Char('=') + quoted(option.second);
    // A default is added only for a keyword the link leaves unset. For example, a link with
    // connect_timeout=30 keeps 30 and still gets the keepalive settings.
    for (const auto &fallback : programDefaults()) {
        if (value(fallback.first).isEmpty())
            parts << fallback.first + QLatin1Char('=') + quoted(fallback.second);
    }
    // application_name is added only when the link has none and a non-empty name was passed.
    if (value(QStringLiteral("application_name")).isEmpty() && !applicationName.isEmpty())
        parts << QStringLiteral("application_name=") + quoted(applicationName);
    return parts.join(QLatin1Char(' '));
}
