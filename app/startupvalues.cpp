#include "startupvalues.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "filehelpers.h"
#include "messageservice.h"
#include "producttitle.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// The help document lies next to the executable in the build tree, and under
// share/ruvelo beside bin/ when the program is installed.
QString LocateHelpFile()
{
    const QString exeDir = ExtractExeDir(QCoreApplication::applicationFilePath());
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("../share/ruvelo/") + HelpFileName);
    if (!QFileInfo::exists(exeDir + HelpFileName) && QFileInfo::exists(installed))
        return installed;
    return exeDir + HelpFileName;
}

} // namespace

void SetUpApplicationValues()
{
    // Dates are always written yyyy-MM-dd by the program's own helpers; the default locale
    // gives the standard widgets (calendars, context menus) Chinese names.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    App().HelpFile = LocateHelpFile();

    DatabaseEngine &database = DatabaseEngine::byName(MainDatabaseName);
    database.connect();
    // A data file that could not be upgraded opens as it is: say which rows stop it.
    const QString notice = database.takeUpgradeNotice();
    if (!notice.isEmpty())
        ShowWarning(notice);

    // A server database has no directory of its own; the alias then holds its address.
    App().DataDir = database.dataDir().isEmpty() ? QString() : GetAliasPath(MainAliasName);
    App().TempDir = GetTempDir();
    App().BaseDir = App().DataDir.isEmpty() ? App().BaseDir : ParentDirectory(App().DataDir);
    DeleteTableFiles(App().BaseDir);
}

void ReadCompanyValues()
{
    App().CompanyName = GetFieldValue(MainDatabaseName,
        QStringLiteral("SELECT COMPANY_NAME FROM  SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'"));
    const auto company = OpenSQL(MainDatabaseName,
        QStringLiteral("SELECT COMPANY_PHONE,COMPANY_FAX,COMPANY_ADDRESS FROM  SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'"));
    const bool found = !company->eof();
    App().CompanyPhone = found ? company->text(QStringLiteral("COMPANY_PHONE")) : QString();
    App().CompanyFax = found ? company->text(QStringLiteral("COMPANY_FAX")) : QString();
    App().CompanyAddress = found ? company->text(QStringLiteral("COMPANY_ADDRESS")) : QString();
}
