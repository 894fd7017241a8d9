#pragma once

#include "tqxtreelistform.h"
#include "datagridview.h"

class QPushButton;
class QWidget;
class TQXNDBGrid;
class TSelectCarTypeForm;
class VehicleRecordEditor;

// What the work-task and repair screens share on the tree-and-list base: the record grid
// under the field panel (columns in the order of the rule array, the layout kept per user),
// the "车辆资料" button and the money button under it, the insert data with the drawn-number
// switch, the edit stamps, and the find dialog's pop-ups of the fields both lists have.
class VehicleRecordScreen : public TQXTreeListForm
{
    Q_OBJECT

public:
    ~VehicleRecordScreen() override;

    bool NumbersGenerated() const { return m_numbersGenerated; }

    TQXNDBGrid *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;  // "车辆资料"
    QPushButton *SpeedButton2 = nullptr;  // the record's money dialog

protected:
    explicit VehicleRecordScreen(QWidget *owner = nullptr);

    // Places the field panel, the grid (layout kept in `layoutTable` under the screen's
    // name, rows coloured by `colours`) and the two buttons in the list column.
    void placeList(QWidget *fieldsPanel, const QString &layoutTable, TApplyCellAttrEvent colours, const QString &moneyCaption);
    virtual void SpeedButton1Click() = 0;
    virtual void SpeedButton2Click() = 0;

    // Reads the drawn-number switch `numberSwitch`, sets the insert data (`newRecordData`,
    // given whether numbers are drawn) and the edit stamps; returns whether numbers are drawn.
    bool setUpNewRecords(const QString &numberSwitch, TInsertDataArray (*newRecordData)(bool numbered));

    // The pop-ups of the vehicle category, employee, department and account category fields;
    // false for another field.
    bool popUpSharedField(VehicleRecordEditor &editor, QString &value, QString &result, const QString &fieldName);

private:
    TSelectCarTypeForm *carTypePicker();

    bool m_numbersGenerated = false;
    TSelectCarTypeForm *m_carTypes = nullptr;
};
