/*
 * Keeps the process-wide MessageService pointer and the free functions that screens call. Each
 * call goes through current(), which falls back to a static silent service while none is
 * installed, so messages work before any window system exists.
 */
#include "messageservice.h"

namespace {

// Used before a window system service is installed (and by tools without one):
// warnings and errors go to the log, questions are answered No, nothing is opened.
class SilentMessageService final : public MessageService
{
public:
    void warning(const QString &text, QObject *) override { qWarning("%s", qUtf8Printable(text)); }
    void error(const QString &text, QObject *) override { qWarning("%s", qUtf8Printable(text)); }
    // Returns false, so AskYesNo answers No.
    bool question(const QString &, QObject *) override { return false; }
    QString openFileName(const QString &, const QString &, QObject *) override { return {}; }
    QString saveFileName(const QString &, const QString &, QObject *, const QString & = QString()) override { return {}; }
    QString existingDirectory(const QString &, const QString &, QObject *) override { return {}; }
    bool openWithDefaultApplication(const QString &, QObject *) override { return false; }
};

SilentMessageService silentService;
// Not owned; install(nullptr) brings back the silent service.
MessageService *installedService = nullptr;

} // namespace

MessageService &MessageService::current()
{
    return installedService ? *installedService : silentService;
}

void MessageService::install(MessageService *service)
{
    installedService = service;
}

// With a null owner, the service picks the window itself.
void ShowWarning(const QString &text) { MessageService::current().warning(text, nullptr); }
void ShowError(const QString &text) { MessageService::current().error(text, nullptr); }
// " ?" is appended here, so the service receives the text exactly as the user sees it.
bool AskYesNo(const QString &text) { return MessageService::current().question(text + QStringLiteral(" ?"), nullptr); }
void ShowWarningFor(QObject *window, const QString &text) { MessageService::current().warning(text, window); }
void ShowErrorFor(QObject *window, const QString &text) { MessageService::current().error(text, window); }
