/*
 * Base of the screens that edit one kind of vehicle record as a list. placeList builds the grid
 * and the "车辆资料" and money buttons on the screen's query and data source, and stacks them under
 * the field panel. setUpNewRecords reads the numbering switch and sets the new-record values and
 * the edit stamps. popUpSharedField sends find pop-ups either to the shared editor or to the
 * screen's own car-type picker, which is made on first use.
 */
#include "vehiclerecordscreen.h"

#include "appvalues.h"
#include "findpopups.h"
#include "programparameters.h"
#include "tqxdatasource.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectcartypeform.h"
#include "vehiclerecordeditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

VehicleRecordScreen::VehicleRecordScreen(QWidget *owner) : TQXTreeListForm(owner) {}

VehicleRecordScreen::~VehicleRecordScreen()
{
    // The query is closed as the screen goes: nothing may call back into the screen then.
    DS->OnStateChange = nullptr;
    Query->AfterScroll = nullptr;
}

void VehicleRecordScreen::placeList(QWidget *fieldsPanel, const QString &layoutTable, TApplyCellAttrEvent colours,
                                    const QString &moneyCaption)
{
    DBGrid1 = new TQXNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is handed Query->FieldsData here, so the field definitions should be set before
    // placeList; its layout is stored under the screen's object name.
    DBGrid1->SetFieldsData(Query->FieldsData);
    DBGrid1->setDataSource(DS);
    DBGrid1->SetLayoutOwner(objectName(), App().UserID, layoutTable);
    DBGrid1->OnApplyCellAttr = std::move(colours);
    DBGrid1->OrderByFieldsData = true;

    SpeedButton1 = new QPushButton(QStringLiteral("车辆资料"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(moneyCaption, Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    for (QPushButton *button : {SpeedButton1, SpeedButton2})
        button->setFocusPolicy(Qt::NoFocus);
    DS->SpeedButton1 = SpeedButton1;
    DS->SpeedButton2 = SpeedButton2;
    // Both clicks go through RunCommand instead of calling the handlers directly.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { RunCommand([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { RunCommand([this] { SpeedButton2Click(); }); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);

    ListLayout()->addWidget(fieldsPanel);
    ListLayout()->addWidget(DBGrid1, 1);
    ListLayout()->addLayout(buttons);
}

bool VehicleRecordScreen::setUpNewRecords(const QString &numberSwitch, TInsertDataArray (*newRecordData)(bool numbered))
{
    m_numbersGenerated = ReadSwitch(numberSwitch);
    // The builder receives the switch value, so whether a number entry is included follows it.
    Query->InsertData = newRecordData(m_numbersGenerated);
    Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    return m_numbersGenerated;
}

bool VehicleRecordScreen::popUpSharedField(VehicleRecordEditor &editor, QString &value, QString &result, const QString &fieldName)
{
    if (fieldName != QLatin1String("CAR_TYPE_NAME"))
        return editor.PickForFind(QStringLiteral("A"), value, result, fieldName);
    PickCarTypeForFind(*carTypePicker(), value, result);
    return true;
}

TSelectCarTypeForm *VehicleRecordScreen::carTypePicker()
{
    // The picker is made on first use as a child of the screen, and later calls reuse it.
    if (!m_carTypes)
        m_carTypes = new TSelectCarTypeForm(this);
    return m_carTypes;
}
