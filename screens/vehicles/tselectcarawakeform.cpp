#include "tselectcarawakeform.h"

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
    AwakeRecords::SetUpQuery(*Query);

    auto *header = new QWidget(Panel1);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(4, 4, 4, 4);
    const auto value = [header](const char *name) {
        auto *label = new QLabel(header);
        label->setObjectName(QLatin1String(name));
        label->setStyleSheet(QStringLiteral("color: blue"));
        label->setMinimumWidth(110);
        return label;
    };
    LabelPlate = value("LabelPlate");
    LabelModel = value("LabelModel");
    LabelDriver = value("LabelDriver");
    headerGrid->addWidget(new QLabel(QStringLiteral("车辆牌号:"), header), 0, 0);
    headerGrid->addWidget(LabelPlate, 0, 1);
    headerGrid->addWidget(new QLabel(QStringLiteral("车辆型号:"), header), 0, 2);
    headerGrid->addWidget(LabelModel, 0, 3);
    headerGrid->addWidget(new QLabel(QStringLiteral("驾驶员:"), header), 0, 4);
    headerGrid->addWidget(LabelDriver, 0, 5);
    headerGrid->setColumnStretch(6, 1);

    auto *fields = new QWidget(Panel1);
    fields->setObjectName(QStringLiteral("FieldsPanel"));
    Fields = AwakeRecords::Build(DS, fields);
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
    layout->addWidget(DBGrid, 1);

    // The OK button is the status command, governed as the add command; there is no find.
    QPushButton *ok = button(PopCommand::Ok);
    ok->setText(QStringLiteral("审核[F3]"));
    DS->ButtonNew = ok;
    QPushButton *find = button(PopCommand::Find);
    find->setVisible(false);
    find->setEnabled(false);
    DS->Button_Find = nullptr;
    DS->OnStateChange = [this](TQXDataset::State state) { DSStateChange(state); };
}

QString TSelectCarAwakeForm::VehicleLine() const
{
    QStringList parts;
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
    AwakeRecords::SetAutomaticValues(*Query, CarRecordId);
    TQXAppPopForm::FormShow();
    LabelPlate->setText(CarId);
    LabelModel->setText(CarName);
    LabelDriver->setText(CarDriver);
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
    AwakeRecords::Print(*Query, line.isEmpty() ? QStringList() : QStringList{line}, this);
}
