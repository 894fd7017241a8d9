/*
 * Turns a caught failure into message boxes according to its runtime type. Engine failures get a
 * plain message when their code triple is in the table below, conversion failures get a reworded
 * warning, aborts show nothing, and any other failure shows its kind and text in an error box. The
 * file-level flag errorShown ties the steps together: a translated warning sets it, and
 * ShowErrorOnce then skips its error box and clears it, so one failure gives one box.
 * HandleException and HandleCurrentException clear the flag first, so each failure starts afresh.
 */
#include "exceptionhandler.h"

#include "messageservice.h"

namespace {

// True from a translated or reworded warning until ShowErrorOnce consumes it.
bool errorShown = false;

struct Translation
{
    int code;
    int category;
    int subcode;
    const char *message;
};

// An entry is found only when code, category and subcode all match and the entry's native code is
// zero. The first match wins.
const Translation translations[] = {
    {9734, 38, 6, "其它的数据库表中存在对该纪录的引用,纪录不能删除"},
    {10770, 42, 18, "数据库打开过程发生错误"},
    {9729, 38, 1, "数据库主键重复"},
    {10763, 42, 11, "数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据"},
    {10029, 39, 45, "数据太大,不能保存数据"},
    {10243, 40, 3, "有未关闭的数据表"},
    {12545, 49, 1, "与数据库服务器的连接中断了"},
    {10497, 41, 1, "没有读写这些数据的权限"},
    {12546, 49, 2, "数据库操作已经取消"},
};

void handleEngineError(const EngineError &failure)
{
    QString text;
    QString details = QStringLiteral("ErrorCode:");
    const EngineErrorEntry &entry = failure.entry();
    text = entry.message + QLatin1Char('\r');
    // For example, code 9729, category 38, subcode 1 and native code 0 give "ErrorCode:
    // (9729,38,1,0)".
    details = QStringLiteral("ErrorCode: (%1,%2,%3,%4)").arg(entry.code).arg(entry.category).arg(entry.subcode).arg(entry.nativeCode);
    // This must come before ShowErrorOnce, because the flag it leaves decides whether the
    // technical box follows the warning.
    TranslateEngineError(entry, failure.explanation());
    ShowErrorOnce(failure.kindName() + QLatin1Char(':') + details + QLatin1Char('\t') + text);
}

void handleConvertError(const ConvertError &failure)
{
    const QString &message = failure.message();
    // The failure is recognised by a substring of its text; any other text is shown as it stands.
    if (message.contains(QLatin1String("is not a valid date")))
        ShowWarning(QStringLiteral("请按格式YYYY%1MM%1DD 输入日期").arg(QLatin1Char('-')));
    else if (message.contains(QLatin1String("Format '%d' invalid or incompatible with argument")))
        ShowWarning(QStringLiteral("指定的格式与参数类型不匹配!"));
    else
        ShowWarning(message);
    // Set after the warning, so a later ShowErrorOnce for the same failure shows no second box.
    errorShown = true;
}

} // namespace

bool ErrorShown()
{
    return errorShown;
}

void TranslateEngineError(const EngineErrorEntry &entry, const QString &explanation)
{
    // The explanation is added on its own line only when it is non-empty.
    const auto withLine = [&explanation](const QString &message) {
        return explanation.isEmpty() ? message : message + QLatin1Char('\n') + explanation;
    };
    errorShown = true;
    // A nonzero native code skips the table and always gets the generic message.
    if (entry.nativeCode == 0) {
        for (const Translation &t : translations) {
            if (t.code == entry.code && t.category == entry.category && t.subcode == entry.subcode) {
                ShowWarning(withLine(QString::fromUtf8(t.message)));
                return;
            }
        }
    }
    ShowWarning(withLine(QStringLiteral("数据库操作错误")));
    // Cleared so that the caller's ShowErrorOnce still shows the technical details under the
    // generic warning.
    errorShown = false;
}

QString WithExplanation(const QString &message, const std::exception &failure)
{
    // Only an EngineError carries an explanation; any other failure returns the message unchanged.
    const auto *engine = dynamic_cast<const EngineError *>(&failure);
    if (!engine || engine->explanation().isEmpty())
        return message;
    return message + QLatin1Char('\n') + engine->explanation();
}

void ShowErrorOnce(const QString &text)
{
    if (!errorShown)
        ShowError(text);
    // Cleared whether or not a box was shown, so nothing is suppressed for the next failure.
    errorShown = false;
}

void HandleException(QObject *, const std::exception &failure)
{
    // Reset first, so a flag left over from an earlier failure cannot hide this failure's box.
    errorShown = false;
    // Branches are tried in order, so a failure matching several types takes the first one.
    if (const auto *engine = dynamic_cast<const EngineError *>(&failure)) {
        handleEngineError(*engine);
    } else if (const auto *convert = dynamic_cast<const ConvertError *>(&failure)) {
        handleConvertError(*convert);
    } else if (dynamic_cast<const AbortError *>(&failure)) {
        // Returns with the flag false and shows nothing.
        return;
    } else if (const auto *app = dynamic_cast<const AppError *>(&failure)) {
        ShowErrorOnce(app->kindName() + QLatin1Char(':') + app->message());
    } else {
        ShowErrorOnce(QStringLiteral("Exception:") + QString::fromLocal8Bit(failure.what()));
    }
}

void HandleCurrentException(QObject *sender)
{
    try {
        // Rethrows the exception being handled. Outside a catch block this calls std::terminate.
        throw;
    } catch (const std::exception &failure) {
        HandleException(sender, failure);
    } catch (...) {
        // Reset here because HandleException, which would reset it, is not reached.
        errorShown = false;
        ShowErrorOnce(QStringLiteral("Exception:unknown failure"));
    }
}
