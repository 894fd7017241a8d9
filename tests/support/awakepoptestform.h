/*
 * Builds a dialog over QX_CAR_AWAKE_TABLE on any pop-up base that supplies Query, DS, Panel1,
 * Grid, CreateButtons and the two overridden hooks. The constructor fills the query's statements
 * and rule arrays, creates a grid and two edits bound through DS in Panel1, and hands the grid to
 * the base. Showing opens the query if needed. Each save appends to steps once the base's save
 * returns, so a test can tell whether the dialog's own step ran.
 */
#pragma once

#include "appvalues.h"
#include "databaseengine.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxpopdialog.h"
#include "tqxquery.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

// A pop-up dialog over the reminders of one vehicle, declared on pop-up base `Base` the way
// the fleet dialogs are: statement, update statements, rule arrays, a record grid and a name
// box in Panel1. It records how far its own save got past the base's.
template <class Base>
class AwakePopTestForm final : public Base
{
public:
    explicit AwakePopTestForm(QWidget *parent = nullptr) : Base(parent)
    {
        TQXQuery *q = this->Query;
        q->setTableName(QStringLiteral("QX_CAR_AWAKE_TABLE"), false);
        q->setSql(QStringLiteral("SELECT * FROM QX_CAR_AWAKE_TABLE ORDER BY AWAKE_NAME"));
        const QStringList columns{"AWAKE_ID", "CAR_RECORD_ID", "STATUS", "AWAKE_NAME",
                                  "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"};
        // Both key columns are matched against their OLD_ values, and the same where lines close
        // the update and make up the delete, so both statements target the same row.
        const QStringList where{"where", "  AWAKE_ID = :OLD_AWAKE_ID and", "  CAR_RECORD_ID = :OLD_CAR_RECORD_ID"};
        q->UpdateSQL.ModifySQL << "update QX_CAR_AWAKE_TABLE" << "set";
        // One assignment per column, with a comma after all but the last; the eighth line is "
        // EDIT_DATE = :EDIT_DATE".
        for (int i = 0; i < columns.size(); ++i)
            q->UpdateSQL.ModifySQL << "  " + columns[i] + " = :" + columns[i] + (i + 1 < columns.size() ? "," : "");
        q->UpdateSQL.ModifySQL << where;
        // Column list and parameter list come from the same list, so they stay in step:
        // "(AWAKE_ID, CAR_RECORD_ID, ...)" against "(:AWAKE_ID, :CAR_RECORD_ID, ...)".
        q->UpdateSQL.InsertSQL << "insert into QX_CAR_AWAKE_TABLE" << "  (" + columns.join(", ") + ")" << "values"
                               << "  (:" + columns.join(", :") + ")";
        q->UpdateSQL.DeleteSQL << "delete from QX_CAR_AWAKE_TABLE" << where;
        q->FieldsData = {
            TFieldsData{.FieldName = "AWAKE_NAME", .Caption = "提醒事项", .Width = 20, .Required = true},
            TFieldsData{.FieldName = "STATUS", .Caption = "状态"},
            TFieldsData{.FieldName = "CREATE_NAME", .Caption = "建档人员"},
            TFieldsData{.FieldName = "EDIT_NAME", .Caption = "修改人员"},
        };
        q->InsertData = {
            TInsertData{.FieldName = "AWAKE_ID", .Caption = "纪录编号", .Width = 12, .Kind = "T", .Prefix = "W"},
            TInsertData{.FieldName = "CAR_RECORD_ID", .Caption = "车辆", .Value = "V1", .Kind = "A"},
            TInsertData{.FieldName = "STATUS", .Caption = "状态", .Value = "未审核", .Kind = "A"},
            TInsertData{.FieldName = "CREATE_NAME", .Caption = "建档人员", .Value = App().UserName, .Kind = "A"},
            TInsertData::workingDate("CREATE_DATE", "建档日期"),
        };
        q->EditData = {TEditData{"EDIT_NAME", App().UserName}, TEditData::workingDate("EDIT_DATE")};
        // Must match the object name given to the name edit below.
        q->ActiveControl = QStringLiteral("DBEditName");

        List = new TQXNDBGrid(this->Panel1);
        List->setObjectName(QStringLiteral("List"));
        List->setDataSet(q);
        List->SetFieldsData(q->FieldsData);
        // Handed to the base through its Grid member.
        this->Grid = List;
        DBEditName = new TQXDBEdit(this->DS, QStringLiteral("AWAKE_NAME"), this->Panel1);
        DBEditName->setObjectName(QStringLiteral("DBEditName"));
        DBEditStatus = new TQXDBEdit(this->DS, QStringLiteral("STATUS"), this->Panel1);
        DBEditStatus->setObjectName(QStringLiteral("DBEditStatus"));
        auto *fields = new QFormLayout;
        fields->addRow(QStringLiteral("提醒事项"), DBEditName);
        fields->addRow(QStringLiteral("状态"), DBEditStatus);
        auto *layout = new QVBoxLayout(this->Panel1);
        layout->addWidget(List, 1);
        layout->addLayout(fields);
    }

    TQXNDBGrid *List;
    TQXDBEdit *DBEditName;
    TQXDBEdit *DBEditStatus;
    // "saved" once the dialog's own save went on after the base's.
    QStringList steps;
    // Adds the named navigation buttons (as the vehicle picker does).
    void addNavigation()
    {
        this->CreateButtons({{PopCommand::First, "首条"}, {PopCommand::Prior, "前条"}, {PopCommand::Next, "下条"},
                             {PopCommand::Last, "末条"}});
    }

protected:
    void FormShow() override
    {
        Base::FormShow();
        // Opens only when not already active, so a query that is already open, for example one the
        // test opened before showing, is not opened a second time.
        if (!this->Query->isActive())
            this->Query->OpenQuery();
    }
    void Button_saveClick() override
    {
        Base::Button_saveClick();
        // Recorded only after the base's save has returned.
        steps << QStringLiteral("saved");
    }
};
