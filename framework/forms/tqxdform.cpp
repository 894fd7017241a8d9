/*
 * Builds the standard document screen: one query, its data source and a panel, with the tool-bar
 * buttons handed to the data source and wired to the command methods. When the screen is shown,
 * FormShow loads the rights, enables the buttons from them, lets the subclass set up the query and
 * the data source, and then applies the look of the current state once. Every record command goes
 * through m_commands, which is pointed again at CurrentQuery on each call, so repointing
 * CurrentQuery redirects all of them. Navigation moves NavDataSet and warns instead of moving when
 * it is null or empty.
 */
#include "tqxdform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "exceptionhandler.h"
#include "fieldbinding.h"
#include "messageservice.h"
#include "recordstep.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxquery.h"

#include <QVBoxLayout>

namespace {

const QString NoRecords = QStringLiteral("没有数据记录");

} // namespace

TQXDForm::TQXDForm(QWidget *owner)
    : TQXAppForm(owner), Query(new TQXQuery(this)), DS(new TQXDataSource(this)), Panel1(new QWidget(this))
{
    Query->setObjectName(QStringLiteral("Query"));
    Query->setStatusEditValue(QStringLiteral("未审核"));
    Query->SqlType = App().SqlType;
    Query->setDatabaseName(MainDatabaseName);
    Query->setSql(QStringLiteral("SELECT  *  FROM  "));
    // Both start at Query; a screen may repoint them to another query, and the commands follow
    // because commandsOnCurrentQuery reads CurrentQuery each time.
    CurrentQuery = Query;
    NavDataSet = Query;

    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);
    // With ActiveColor on, each state change of Query switches the look of the controls and the
    // enabled state of the buttons.
    DS->ActiveColor = true;
    DS->ButtonAdd = button_add;
    DS->ButtonEdit = button_edit;
    DS->ButtonPrint = button_print;
    DS->ButtonCheck = button_check;
    DS->ButtonDelete = button_delete;
    DS->ButtonCancel = button_cancel;
    DS->ButtonSave = button_save;
    DS->ButtonFind = button_find;
    DS->ButtonPrior = button_Prior;
    DS->ButtonNext = button_next;
    DS->ButtonFirst = button_First;
    DS->ButtonLast = button_Last;
    // Save and cancel start disabled and check hidden, matching browse state before the data
    // source first sets the buttons.
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);
    button_check->setVisible(false);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    FormLayout()->addWidget(Panel1, 1);
    setFixedSize(754, 473);

    m_commands.RefreshWorkingDate = true;
    // Texts set into bound controls by code (pickers) go to the record as well.
    m_commands.BeforeSave = [this] { FieldBinding::commitAll(this, CurrentQuery); };

    OnClick(button_add, &TQXDForm::button_addClick);
    OnClick(button_edit, &TQXDForm::button_editClick);
    OnClick(button_delete, &TQXDForm::button_deleteClick);
    OnClick(button_cancel, &TQXDForm::button_cancelClick);
    OnClick(button_First, &TQXDForm::button_FirstClick);
    OnClick(button_Prior, &TQXDForm::Button_PriorClick);
    OnClick(button_next, &TQXDForm::Button_NextClick);
    OnClick(button_Last, &TQXDForm::button_LastClick);
}

void TQXDForm::loadRights()
{
    // Without both names no lookup is made: add is granted and the other rights stay at the
    // TRights{} defaults.
    if (ComposeName.isEmpty() || ProgramName.isEmpty()) {
        Rights = TRights{};
        Rights.add = true;
        return;
    }
    try {
        Rights = QXChild->LoadRights(ComposeName, ProgramName, App().UserID);
    } catch (const std::exception &failure) {
        Rights = TRights{};
        HandleException(this, failure);
    }
}

void TQXDForm::FormShow()
{
    TQXAppForm::FormShow();
    loadRights();
    // Edit and delete are enabled from the add right, not from separate rights.
    button_add->setEnabled(Rights.add);
    button_edit->setEnabled(Rights.add);
    button_delete->setEnabled(Rights.add);
    button_print->setEnabled(Rights.print);
    button_check->setEnabled(Rights.verify);
    // The subclass setups run after the rights are set, and SwitchControls then applies the state
    // look once before any state change has occurred.
    SetupQuery(*Query);
    SetupDataSource(*DS);
    DS->SwitchControls();
}

RecordCommands &TQXDForm::commandsOnCurrentQuery()
{
    // Reassigned on every call so a command always acts on the query CurrentQuery names at that
    // moment.
    m_commands.Query = CurrentQuery;
    return m_commands;
}

void TQXDForm::button_addClick()
{
    // The flags change only when Add succeeds; a refused add leaves the previous mode in place.
    if (!commandsOnCurrentQuery().Add())
        return;
    Adding = true;
    Editing = false;
    Checking = false;
}

void TQXDForm::button_editClick()
{
    if (!commandsOnCurrentQuery().Edit())
        return;
    Adding = false;
    Editing = true;
    Checking = false;
}

void TQXDForm::button_deleteClick()
{
    commandsOnCurrentQuery().Delete();
}

void TQXDForm::button_saveClick()
{
    // The base class part runs first, then the record save on CurrentQuery.
    TQXAppForm::button_saveClick();
    commandsOnCurrentQuery().Save();
}

void TQXDForm::button_cancelClick()
{
    commandsOnCurrentQuery().Cancel();
}

bool TQXDForm::navigable() const
{
    // ShowWarningFor takes the form as a non-const pointer, hence the cast in this const method.
    if (!NavDataSet || NavDataSet->isEmpty()) {
        ShowWarningFor(const_cast<TQXDForm *>(this), NoRecords);
        return false;
    }
    return true;
}

void TQXDForm::button_FirstClick()
{
    if (navigable())
        NavDataSet->first();
}

void TQXDForm::button_LastClick()
{
    if (navigable())
        NavDataSet->last();
}

void TQXDForm::Button_PriorClick()
{
    if (!navigable())
        return;
    StepToPrior(this, *NavDataSet);
}

void TQXDForm::Button_NextClick()
{
    if (!navigable())
        return;
    StepToNext(this, *NavDataSet);
}

void TQXDForm::button_checkClick()
{
    // The check acts only on Query, not on CurrentQuery, and does nothing without a message when
    // Query is closed or empty.
    if (!Query->isActive() || Query->isEmpty())
        return;
    Adding = false;
    Editing = false;
    TQXAppForm::button_checkClick();
}
