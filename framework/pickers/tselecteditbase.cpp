/*
 * Holds what the self-editing list pickers share: a derived form creates its grid and value box,
 * passes them to attachViews, lays out the buttons with buttonGrid and calls prepareForShow before
 * opening its query. The command overrides move the focus once the base command returns, and
 * keyPressEvent turns Enter and F3 into OK only outside editing.
 */
#include "tselecteditbase.h"

#include "appvalues.h"
#include "datagridview.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxquery.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>

TSelectEditBase::TSelectEditBase(QWidget *parent)
    : TQXPopDialog(parent)
{
    EditingRefusal = QStringLiteral("必须保存或取消新增、修改的数据");
    // Each append runs fillNewRecord, so a derived form can seed the new row; here it does
    // nothing.
    Commands.AfterAppend = [this] { fillNewRecord(); };
}

TFieldsDataArray TSelectEditBase::WithAuditFields(std::initializer_list<TFieldsData> own)
{
    // Own columns come first, then the four audit columns in fixed order, the two dates with kind
    // D.
    TFieldsDataArray fields(own);
    for (const TFieldsData &audit : {
        TFieldsData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员")},
        TFieldsData{.FieldName = QStringLiteral("CREATE_DATE"), .Caption = QStringLiteral("建档日期"), .DataKind = QStringLiteral("D")},
        TFieldsData{.FieldName = QStringLiteral("EDIT_NAME"), .Caption = QStringLiteral("修改人员")},
        TFieldsData{.FieldName = QStringLiteral("EDIT_DATE"), .Caption = QStringLiteral("修改日期"), .DataKind = QStringLiteral("D")},
    })
        fields.append(audit);
    return fields;
}

void TSelectEditBase::attachViews(DataGridView *grid, TQXDBEdit *valueBox)
{
    Grid = grid;
    m_valueBox = valueBox;
    // Created after the views, so the tab order runs from the views to the buttons.
    CreateButtons({
        {PopCommand::Close, QStringLiteral("关闭[F12]"), Qt::Key_F12},
        {PopCommand::Ok, QStringLiteral("确定[F3]")},
        {PopCommand::Add, QStringLiteral("增加[F5]"), Qt::Key_F5},
        {PopCommand::Edit, QStringLiteral("编辑[F6]"), Qt::Key_F6},
        {PopCommand::Delete, QStringLiteral("删除[F7]"), Qt::Key_F7},
        {PopCommand::Save, QStringLiteral("保存[F8]"), Qt::Key_F8},
        {PopCommand::Cancel, QStringLiteral("取消[F9]"), Qt::Key_F9},
    });
    m_close = button(PopCommand::Close);
    m_ok = button(PopCommand::Ok);
    m_add = button(PopCommand::Add);
    m_edit = button(PopCommand::Edit);
    m_delete = button(PopCommand::Delete);
    m_save = button(PopCommand::Save);
    m_cancel = button(PopCommand::Cancel);
    // A double click on a closed or empty list does nothing, so OK is pressed only when a row
    // exists.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (Query->isActive() && !Query->isEmpty())
            press(m_ok);
    });
}

QGridLayout *TSelectEditBase::buttonGrid(const QList<QPushButton *> &order) const
{
    auto *buttons = new QGridLayout;
    for (int i = 0; i < order.size(); ++i) {
        // Auto-default is off so a focused button does not take Enter; keyPressEvent decides what
        // Enter does.
        order[i]->setAutoDefault(false);
        // Row-major, four per row: index 5 lands in row 1, column 1.
        buttons->addWidget(order[i], i / 4, i % 4);
    }
    return buttons;
}

void TSelectEditBase::wireButtons(QPushButton *find)
{
    DS->Button_Find = find;
}

void TSelectEditBase::prepareForShow()
{
    const AppValues &app = App();
    // Inserts stamp the user name and a working date into the create columns and edits into the
    // edit columns, so the audit columns are filled without the user typing them.
    Query->InsertData = TInsertDataArray{
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"), .Value = app.UserName,
                    .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"))};
    Query->EditData = TEditDataArray{TEditData{.FieldName = QStringLiteral("EDIT_NAME"), .Value = app.UserName},
                                     TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    Query->UserName = app.UserName;
    Query->ColorOnFocus = AppValues::ColorOnFocus;
    ApplyRights(true, true, true);
    SetupDataSource();
}

void TSelectEditBase::Button_addClick()
{
    const auto focusValue = qScopeGuard([this] { m_valueBox->setFocus(); });
    TQXPopDialog::Button_addClick();
}

void TSelectEditBase::Button_editClick()
{
    // Editing needs a current record; on a closed or empty list nothing happens and the focus is
    // not moved.
    if (!Query->isActive() || Query->isEmpty())
        return;
    const auto focusValue = qScopeGuard([this] { m_valueBox->setFocus(); });
    TQXPopDialog::Button_editClick();
}

void TSelectEditBase::Button_saveClick()
{
    const auto focusGrid = qScopeGuard([this] { Grid->setFocus(); });
    TQXPopDialog::Button_saveClick();
}

void TSelectEditBase::Button_cancelClick()
{
    const auto focusGrid = qScopeGuard([this] { Grid->setFocus(); });
    TQXPopDialog::Button_cancelClick();
}

void TSelectEditBase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning here skips TQXPopDialog::keyPressEvent entirely.
        if (!m_enterChooses)
            return;
        [[fallthrough]];
    case Qt::Key_F3:
        // While a record is being added or edited F3 does nothing, so the dialog stays open until
        // save or cancel; the key is still consumed.
        if (!Query->isEditing())
            press(m_ok);
        return;
    default:
        TQXPopDialog::keyPressEvent(event);
    }
}
