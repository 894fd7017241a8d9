/*
 * Shows one vehicle's car fields read-only in a stretch-padded panel; each show reopens the query
 * with the statement the caller set, and closing the dialog closes it again.
 */
#include "tselectcarshowform.h"

#include "tqxquery.h"

#include <QVBoxLayout>

TSelectCarShowForm::TSelectCarShowForm(QWidget *parent) : TQXAppPopShowForm(parent)
{
    setObjectName(QStringLiteral("SelectCarShowForm"));
    setWindowTitle(QStringLiteral("车辆资料显示窗口"));
    CarFields::SetUpQuery(*Query);
    auto *fields = new QWidget(Panel1);
    fields->setObjectName(QStringLiteral("FieldsPanel"));
    Fields = CarFields::Build(DS, fields, false);
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fields);
    layout->addStretch();
}

void TSelectCarShowForm::FormShow()
{
    TQXAppPopShowForm::FormShow();
    Query->CloseQuery();
    Query->OpenQuery();
}

void TSelectCarShowForm::done(int result)
{
    TQXAppPopShowForm::done(result);
    // The base done may leave the dialog shown, so the query is closed only once it is really
    // hidden.
    if (!isVisible())
        Query->CloseQuery();
}
