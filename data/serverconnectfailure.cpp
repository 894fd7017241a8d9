/*
 * Works out why a PostgreSQL connection was refused and turns that cause into a message. diagnose
 * opens a second, non-blocking libpq connection with a short timeout and reads the SQLSTATE from
 * its verbose error text. It maps that code through causeOfState, or falls back to libpq's own
 * password and TLS findings. explanation puts host, port, database and user into the text for the
 * cause. failure keeps the engine's text as the EngineError's message and adds that explanation.
 */
#include "serverconnectfailure.h"

#include "serverlink.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>

namespace {

// How long the second attempt may take; a server that did not answer the first time is
// not waited for twice.
constexpr int DiagnosisSeconds = 5;

} // namespace

ServerConnectFailure::Cause ServerConnectFailure::causeOfState(const QString &state)
{
    // Exact codes map to their own causes. Any code of class 08, and 57P03, counts as unreachable;
    // for example, "08006" matches by its prefix.
    if (state == QLatin1String("28P01") || state == QLatin1String("28000"))
        return Cause::Authentication;
    if (state == QLatin1String("3D000"))
        return Cause::NoDatabase;
    if (state == QLatin1String("53300"))
        return Cause::TooManyConnections;
    if (state == QLatin1String("42501"))
        return Cause::NoRight;
    if (state == QLatin1String("57P03") || state.startsWith(QLatin1String("08")))
        return Cause::Unreachable;  // starting up or shutting down
    return Cause::Other;
}

ServerConnectFailure::Cause ServerConnectFailure::diagnose(const ServerLink &link, const QString &connectionString)
{
    QString info = connectionString;
    // A missing or non-numeric connect_timeout gives 0 and is also replaced. The link's own value
    // is kept only when it is 1 to 5 seconds.
    const int timeout = link.value(QStringLiteral("connect_timeout")).toInt();
    if (timeout <= 0 || timeout > DiagnosisSeconds)
        info += QStringLiteral(" connect_timeout=%1").arg(DiagnosisSeconds);
    // The password is quoted so that spaces, quotes or backslashes in it survive the
    // connection-string syntax.
    if (link.hasPassword())
        info += QStringLiteral(" password=") + ServerLink::quoted(link.password());
    PGconn *connection = PQconnectStart(info.toUtf8().constData());
    // A null result from PQconnectStart is reported as Unreachable.
    if (!connection)
        return Cause::Unreachable;
    // Verbose errors carry the server's SQLSTATE, whatever language the server speaks.
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    // One second longer than the connect timeout, so libpq's own timeout normally ends the attempt
    // first.
    QDeadlineTimer deadline(std::chrono::seconds(DiagnosisSeconds + 1));
    // Polling starts by waiting for the socket to become writable, then calls PQconnectPoll each
    // time poll reports the socket ready in the direction libpq asked for.
    PostgresPollingStatusType status = PQstatus(connection) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        pollfd descriptor{PQsocket(connection), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // An invalid socket, a poll error or an expired deadline ends the loop with the status
        // still pending. Such a case then goes through the error-text checks below.
        if (descriptor.fd < 0 || ::poll(&descriptor, 1, int(deadline.remainingTime())) <= 0)
            break;
        status = PQconnectPoll(connection);
    }
    const bool connected = status == PGRES_POLLING_OK;
    // The message and the password finding are read before PQfinish frees the connection.
    const QString text = QString::fromUtf8(PQerrorMessage(connection));
    const bool needsPassword = PQconnectionNeedsPassword(connection);
    PQfinish(connection);
    // If the connection succeeds this time there is no specific cause to report.
    if (connected)
        return Cause::Other;
    // Matches a five-character code after ": " that contains at least one digit, as in "FATAL:
    // 28P01: ...". The lookahead stops words made only of capitals, such as FATAL, from matching.
    static const QRegularExpression statePattern(QStringLiteral(":\\s+((?=[A-Z]*[0-9])[0-9A-Z]{5}):\\s"));
    const QRegularExpressionMatch state = statePattern.match(text);
    if (state.hasMatch())
        return causeOfState(state.captured(1));
    // Checked only after the SQLSTATE, so a code sent by the server wins over libpq's
    // missing-password finding.
    if (needsPassword)
        return Cause::NoPassword;
    // Counted only when sslmode is require or stricter; the error text is searched for TLS terms.
    if (link.requiresEncryption()
        && (text.contains(QLatin1String("SSL")) || text.contains(QLatin1String("certificate"))
            || text.contains(QStringLiteral("证书"))))
        return Cause::Encryption;
    return Cause::Unreachable;
}

// The placeholders %1 to %4 are host, port, database and user. The encryption message puts sslmode
// in %4 instead. NotSetUp is produced by neither diagnose nor causeOfState.
QString ServerConnectFailure::explanation(Cause cause, const ServerLink &link)
{
    const QString host = link.host();
    const QString port = link.port();
    const QString database = link.database();
    const QString user = link.user();
    switch (cause) {
    case Cause::Unreachable:
        return QStringLiteral("连接不上数据库服务器 %1 端口 %2 (数据库 %3): 服务器没有运行, 或者地址、端口不对, 或者网络不通。")
            .arg(host, port, database);
    case Cause::Authentication:
        return QStringLiteral("数据库服务器 %1 端口 %2 拒绝了用户 %4 登录数据库 %3: 用户名或口令不对, 或者服务器不允许这个用户从这台电脑登录。")
            .arg(host, port, database, user);
    case Cause::NoPassword:
        return QStringLiteral("数据库服务器 %1 端口 %2 要求用户 %4 的口令 (数据库 %3), 但是没有找到口令: "
                              "请把口令登记在口令文件 ~/.pgpass 中 (ruvelo-install --password 可以登记)。")
            .arg(host, port, database, user);
    case Cause::NoDatabase:
        return QStringLiteral("数据库服务器 %1 端口 %2 上没有数据库 %3 (用户 %4)。").arg(host, port, database, user);
    case Cause::TooManyConnections:
        return QStringLiteral("数据库服务器 %1 端口 %2 的连接数已满 (数据库 %3): 请稍后再试, 或者请系统管理员增加服务器的连接数。")
            .arg(host, port, database);
    case Cause::NoRight:
        return QStringLiteral("用户 %4 没有读写数据库 %3 的权限 (服务器 %1 端口 %2): 请系统管理员授予这个用户读写本系统数据表的权限。")
            .arg(host, port, database, user);
    case Cause::Encryption:
        return QStringLiteral("数据库服务器 %1 端口 %2 (数据库 %3) 不能建立连接参数要求的加密连接 (sslmode=%4), 没有连接。")
            .arg(host, port, database, link.value(QStringLiteral("sslmode")));
    case Cause::NotSetUp:
        return QStringLiteral("数据库 %3 (服务器 %1 端口 %2) 不是本系统建立的数据库, 其中没有本系统的数据表: 请先用 ruvelo-install 建立。")
            .arg(host, port, database);
    case Cause::Other:
        break;
    }
    return QStringLiteral("连接数据库服务器 %1 端口 %2 (数据库 %3, 用户 %4) 时出错。").arg(host, port, database, user);
}

EngineError ServerConnectFailure::failure(Cause cause, const ServerLink &link, const QString &engineText)
{
    // The engine's text, trimmed, stays the message; the cause's line is attached through
    // explain().
    EngineError error(EngineCondition::OpenFailed, engineText.trimmed());
    error.explain(explanation(cause, link));
    return error;
}
