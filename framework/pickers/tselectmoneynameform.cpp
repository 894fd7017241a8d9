/*
 * Builds the account-name picker: a caption and a bound edit above a grid over
 * QX_MONEY_NAME_TABLE, with the picker's buttons below. The constructor sets the query's field
 * list, a duplicate check on name within a category, and the update statements. Each showing
 * reopens the query filtered to MoneyTypeId, and fillNewRecord stamps every new row with that same
 * category. SelectedValue reads MONEY_NAME of the current row.
 */
#include "tselectmoneynameform.h"

#include "appvalues.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tablestatements.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxdbgrid.h"
#include "tqxquery.h"
#include "uihelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Table = QStringLiteral("QX_MONEY_NAME_TABLE");

} // namespace

TSelectMoneyNameForm::TSelectMoneyNameForm(QWidget *parent)
    : TSelectEditBase(parent)
{
    setWindowTitle(QStringLiteral("帐款名称编辑选择窗口"));
    resize(404, 280);
    m_enterChooses = true;

    auto *label = new QLabel(QStringLiteral("帐款名称"), this);
    auto *valueBox = new TQXDBEdit(DS, QStringLiteral("MONEY_NAME"), this);
    valueBox->setObjectName(QStringLiteral("ValueEdit"));
    m_grid = new TQXDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setDataSource(DS);
    attachViews(m_grid, valueBox);

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_valueBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonGrid({m_close, m_ok, m_add, m_edit, m_delete, m_save, m_cancel}));

    Query->setTableName(Table, false);
    Query->FieldsData = WithAuditFields({
        TFieldsData{.FieldName = QStringLiteral("MONEY_TYPE_ID"), .Visible = false},
        TFieldsData{.FieldName = QStringLiteral("MONEY_NAME"), .Caption = QStringLiteral("帐款名称"), .Required = true},
    });
    m_grid->SetFieldsData(Query->FieldsData);
    TCheckData unique;
    // Both columns go into the duplicate check, so a name clashes only with the same name under
    // the same MONEY_TYPE_ID.
    unique.Items = {TCheckItem{.FieldName = QStringLiteral("MONEY_NAME"), .ColumnName = QStringLiteral("MONEY_NAME")},
                    TCheckItem{.FieldName = QStringLiteral("MONEY_TYPE_ID"), .ColumnName = QStringLiteral("MONEY_TYPE_ID")}};
    unique.SqlHead = QStringLiteral("SELECT MONEY_NAME FROM QX_MONEY_NAME_TABLE WHERE ");
    unique.TriggerField = QStringLiteral("MONEY_NAME");
    unique.Message = QStringLiteral("已有该帐款名称,帐款名称重复");
    unique.FocusControl = m_valueBox;
    unique.Unique = true;
    Query->CheckData = TCheckDataArray{unique};
    // The last list is MONEY_TYPE_ID with MONEY_NAME, the same pair the duplicate check compares.
    Query->UpdateSQL = TableStatements(QStringLiteral("QX_MONEY_NAME_TABLE"),
                                       {QStringLiteral("MONEY_TYPE_ID"), QStringLiteral("MONEY_NAME"), QStringLiteral("EDIT_NAME"),
                                        QStringLiteral("EDIT_DATE"), QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE")},
                                       {QStringLiteral("MONEY_TYPE_ID"), QStringLiteral("MONEY_NAME")});

    wireButtons(m_ok);
}

QString TSelectMoneyNameForm::SelectedValue() const
{
    // Empty text when the query is closed or has no MONEY_NAME column.
    const TQXField *field = Query->isActive() ? Query->findField(QStringLiteral("MONEY_NAME")) : nullptr;
    return field ? field->asText() : QString();
}

void TSelectMoneyNameForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
    prepareForShow();
    ApplyInputMethod(m_valueBox, App().ImeName);
    // The query is closed and reopened on every showing, so a MoneyTypeId changed between showings
    // picks its own rows.
    RecordCommands::Run(this, [this] {
        Query->CloseQuery();
        Query->setSql(QStringLiteral("SELECT * FROM  QX_MONEY_NAME_TABLE WHERE MONEY_TYPE_ID = ") + sqlText(MoneyTypeId));
        Query->OpenQuery();
    });
}

void TSelectMoneyNameForm::fillNewRecord()
{
    // MONEY_TYPE_ID is a hidden column the user cannot fill, so a new name gets the current
    // category here.
    Query->fieldByName(QStringLiteral("MONEY_TYPE_ID")).setAsText(MoneyTypeId);
}
