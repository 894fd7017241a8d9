/*
 * Lists the vehicles of QX_CAR_TABLE for choosing one, with the editing commands hidden and four
 * navigation buttons added. The grid and the read-only car boxes share DS over Query, so the boxes
 * follow the grid's current row. FormShow reopens the query on every show; OK refuses when nothing
 * is listed and otherwise leaves closing to the base.
 */
#include "tselectcarform.h"

#include "messageservice.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"

#include <QPushButton>
#include <QVBoxLayout>

TSelectCarForm::TSelectCarForm(QWidget *parent) : TQXBasePopForm(parent)
{
    setObjectName(QStringLiteral("SelectCarForm"));
    setWindowTitle(QStringLiteral("车辆选择窗口"));
    resize(760, 520);
    CarFields::SetUpQuery(*Query);
    // A default statement; a statement the caller sets before showing replaces it, and FormShow
    // reopens whichever is set.
    Query->setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE"));

    for (PopCommand offered : {PopCommand::Add, PopCommand::Edit, PopCommand::Delete, PopCommand::Find, PopCommand::Save,
                               PopCommand::Cancel, PopCommand::Print})
        button(offered)->hide();
    CreateButtons({{PopCommand::First, QStringLiteral("首条")},
                   {PopCommand::Prior, QStringLiteral("前条")},
                   {PopCommand::Next, QStringLiteral("下条")},
                   {PopCommand::Last, QStringLiteral("末条")}});

    DBGrid1 = new TQXNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetFieldsData(Query->FieldsData);
    DBGrid1->setDataSource(DS);
    Grid = DBGrid1;
    // A cell click presses OK, so it passes through the same empty check as the button and F3.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { press(button(PopCommand::Ok)); });

    auto *fields = new QWidget(Panel1);
    fields->setObjectName(QStringLiteral("FieldsPanel"));
    Fields = CarFields::Build(DS, fields, false);
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(fields);
}

void TSelectCarForm::FormShow()
{
    TQXBasePopForm::FormShow();
    Query->CloseQuery();
    Query->OpenQuery();
    DBGrid1->setFocus();
}

void TSelectCarForm::Button_okClick()
{
    // An inactive query and an empty one are both refused.
    if (!Query->isActive() || Query->isEmpty()) {
        ShowWarningFor(this, QStringLiteral("没有车辆记录,不能选择"));
        return;
    }
    TQXBasePopForm::Button_okClick();
}
