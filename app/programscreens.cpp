/*
 * Fills a ScreenRegistry with one factory per screen name and with the Backup and Restore
 * procedures, so the main window can open a screen by name alone. Each factory builds its form
 * with request.owner as the parent widget. Only the CarAwakeForm factory also reads the filter,
 * range code and start-up flag of the request. Adding again under a name already present replaces
 * the earlier factory, because add inserts into a hash keyed by name.
 */
#include "screenregistry.h"

#include "backupcommands.h"
#include "producttitle.h"
#include "tcarawakeform.h"
#include "tcarform.h"
#include "tcarrepairform.h"
#include "tcarprofitqueryform.h"
#include "tcarrepairqueryform.h"
#include "tcartypeform.h"
#include "tcarworkform.h"
#include "tcarworkqueryform.h"
#include "tcarworktypeform.h"
#include "tdatarebuildform.h"
#include "tdeletedataform.h"
#include "tdeptform.h"
#include "timportform.h"
#include "tpasswordchangeform.h"
#include "tuserform.h"
#include "tmoneyintooutform.h"
#include "tmoneyintooutqueryform.h"
#include "tmoneyintoouttypeform.h"
#include "toperationmanform.h"
#include "trepairtypeform.h"

// Each screen adds its factory here under its screen name; the backup and restore
// procedures are set as Backup and Restore.
void RegisterProgramScreens(ScreenRegistry &registry)
{
    // Both lambdas only forward to RunBackup and RunRestore, passing the main window and, for
    // backup, the start-up flag unchanged.
    registry.Backup = [](QWidget *mainWindow, bool atStartUp) { RunBackup(mainWindow, atStartUp); };
    registry.Restore = [](QWidget *mainWindow) { RunRestore(mainWindow); };
    // Every factory returns a freshly made form, so for these names ScreenRegistry::create gives
    // null only when the name itself is not found.
    registry.add(QStringLiteral("DeleteDataForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TDeleteDataForm(request.owner); });
    registry.add(QStringLiteral("DataRebuildForm"), [](const ScreenRequest &request) -> QWidget * {
        // The rebuild form is the one screen that also gets the product title, as its second
        // constructor argument.
        return new TDataRebuildForm(request.owner, ProductTitle);
    });
    registry.add(QStringLiteral("CarForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarForm(request.owner); });
    registry.add(QStringLiteral("CarWorkForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarWorkForm(request.owner); });
    registry.add(QStringLiteral("CarRepairForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarRepairForm(request.owner); });
    registry.add(QStringLiteral("CarAwakeForm"), [](const ScreenRequest &request) -> QWidget * {
        // The start-up reminder settings are set on the screen before the factory returns it. A
        // request from an ordinary command carries the defaults: range code -1 and start-up flag
        // false.
        auto *screen = new TCarAwakeForm(request.owner);
        screen->StartUpFilter = request.filter;
        screen->RangeCode = request.rangeCode;
        screen->AtStartUp = request.atStartUp;
        return screen;
    });
    // This query screen and the rest below ignore every request field except owner.
    registry.add(QStringLiteral("CarWorkQueryForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarWorkQueryForm(request.owner); });
    registry.add(QStringLiteral("CarRepairQueryForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarRepairQueryForm(request.owner); });
    registry.add(QStringLiteral("MoneyIntoOutQueryForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TMoneyIntoOutQueryForm(request.owner); });
    registry.add(QStringLiteral("CarProfitQueryForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarProfitQueryForm(request.owner); });
    registry.add(QStringLiteral("ImportForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TImportForm(request.owner); });
    registry.add(QStringLiteral("CarTypeForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarTypeForm(request.owner); });
    registry.add(QStringLiteral("CarWorkTypeForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TCarWorkTypeForm(request.owner); });
    registry.add(QStringLiteral("RepairTypeForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TRepairTypeForm(request.owner); });
    registry.add(QStringLiteral("MoneyIntoOutTypeForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TMoneyIntoOutTypeForm(request.owner); });
    // MoneyIntoOutForm and MoneyIntoOutTypeForm are separate names with separate factories; a
    // lookup needs the exact name, since QHash compares strings exactly.
    registry.add(QStringLiteral("MoneyIntoOutForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TMoneyIntoOutForm(request.owner); });
    registry.add(QStringLiteral("DeptForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TDeptForm(request.owner); });
    registry.add(QStringLiteral("OperationManForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TOperationManForm(request.owner); });
    registry.add(QStringLiteral("UserForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TUserForm(request.owner); });
    registry.add(QStringLiteral("PasswordChangeForm"),
                 [](const ScreenRequest &request) -> QWidget * { return new TPasswordChangeForm(request.owner); });
}
