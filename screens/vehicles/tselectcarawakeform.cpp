/*
 * Builds the reminder window for one vehicle: a header of three value labels, the reminder boxes
 * from AwakeRecords and a grid, all bound to DS over the base form's Query. FormShow first fills
 * the automatic values from CarRecordId, runs the base FormShow, copies the vehicle strings into
 * the header and reopens Query on that vehicle's reminders. DSStateChange retunes how Enter and
 * the arrow keys move between boxes whenever DS changes state. OK and print hand the current Query
 * to AwakeRecords.
 */
#include "tselectcarawakeform.h"

#include "captiongrid.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectemployeeform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelectCarAwakeForm::TSelectCarAwakeForm(QWidget *parent) : TQXAppPopForm(parent)
{
    setObjectName(QStringLiteral("SelectCarAwakeForm"));
    setWindowTitle(QStringLiteral("车辆提醒信息窗口"));
    resize(760, 500);
    // The query is set up before the boxes and the grid are bound to DS.
    AwakeRecords::SetUpQuery(*Query);

    auto *header = new QWidget(Panel1);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    CaptionGrid headerGrid(header, 3, QMargins(4, 4, 4, 4), -1);
    LabelPlate = headerGrid.placeValue(QStringLiteral("车辆牌号:"), QStringLiteral("LabelPlate"));
    LabelModel = headerGrid.placeValue(QStringLiteral("车辆型号:"), QStringLiteral("LabelModel"));
    LabelDriver = headerGrid.placeValue(QStringLiteral("驾驶员:"), QStringLiteral("LabelDriver"));
    // With stretch only on column 6, that column takes all spare width and the caption and value
    // columns keep their natural widths.
    headerGrid.layout()->setColumnStretch(6, 1);

    auto *fields = new QWidget(Panel1);
    fields->setObjectName(QStringLiteral("FieldsPanel"));
    Fields = AwakeRecords::Build(DS, fields);
    // The picker is read through a lambda at pick time, so a picker the vehicle screen sets after
    // construction is still found; the QPointer yields null once that picker is deleted.
    AwakeRecords::HookPickers(this, *Query, Fields, [this] { return EmployeePicker.data(); });

    DBGrid = new TQXNDBGrid(Panel1);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSource(DS);
    AwakeRecords::SetUpGrid(*DBGrid, *Query, QStringLiteral("SYS_SELECT_CAR_AWAKE_TABLE"));
    Grid = DBGrid;

    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(fields);
    // The grid gets stretch 1 and so takes all remaining height.
    layout->addWidget(DBGrid, 1);

    // The OK button is the status command, governed as the add command; there is no find.
    QPushButton *ok = button(PopCommand::Ok);
    ok->setText(QStringLiteral("审核[F3]"));
    // Assigning the OK button to ButtonNew is what ties its enabling to the add right.
    DS->ButtonNew = ok;
    QPushButton *find = button(PopCommand::Find);
    find->setVisible(false);
    find->setEnabled(false);
    DS->Button_Find = nullptr;
    // Every state change of DS is routed to DSStateChange.
    DS->OnStateChange = [this](TQXDataset::State state) { DSStateChange(state); };
}

QString TSelectCarAwakeForm::VehicleLine() const
{
    QStringList parts;
    // Example: CarId "A1", empty CarName, CarDriver "D" give "车辆牌号:A1  驾驶员:D"; all three empty
    // give an empty string.
    if (!CarId.isEmpty())
        parts << QStringLiteral("车辆牌号:") + CarId;
    if (!CarName.isEmpty())
        parts << QStringLiteral("车辆型号:") + CarName;
    if (!CarDriver.isEmpty())
        parts << QStringLiteral("驾驶员:") + CarDriver;
    return parts.join(QStringLiteral("  "));
}

void TSelectCarAwakeForm::FormShow()
{
    // Set before the base FormShow so that a reminder added here carries CarRecordId.
    AwakeRecords::SetAutomaticValues(*Query, CarRecordId);
    TQXAppPopForm::FormShow();
    LabelPlate->setText(CarId);
    LabelModel->setText(CarName);
    LabelDriver->setText(CarDriver);
    // The query is closed before its statement is replaced and reopened.
    Query->CloseQuery();
    Query->setSql(AwakeRecords::SelectHead + QStringLiteral("WHERE CAR_RECORD_ID = ") + sqlText(CarRecordId)
                  + AwakeRecords::SortTail);
    RecordCommands::Run(this, [this] { Query->OpenQuery(); });
}

void TSelectCarAwakeForm::DSStateChange(TQXDataset::State state)
{
    // Editing: Enter moves between the fields and Up and Down keep their meaning; browsing:
    // Up and Down move between the fields as well.
    const bool editing = state == TQXDataset::State::Edit || state == TQXDataset::State::Insert;
    // Example: Edit or Insert gives moEnter alone; Browse or any other state gives moEnter |
    // moUpDn.
    QXChild->Options = editing ? TQXChild::TMoveOptions(TQXChild::moEnter)
                               : TQXChild::TMoveOptions(TQXChild::moEnter) | TQXChild::moUpDn;
}

void TSelectCarAwakeForm::Button_okClick()
{
    AwakeRecords::ChangeStatus(*Query, this);
}

void TSelectCarAwakeForm::Button_printClick()
{
    const QString line = VehicleLine();
    // An empty vehicle line is passed as no line at all, so no blank heading is printed.
    AwakeRecords::Print(*Query, line.isEmpty() ? QStringList() : QStringList{line}, this);
}
