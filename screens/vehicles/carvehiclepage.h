#pragma once

#include "carfields.h"
#include "carpage.h"

class QPushButton;
class TQXNDBGrid;
class TSelectCarTypeForm;
class TSelectDeptForm;
class TSelectEmployeeForm;

// The vehicle page of TCarForm: the 15 vehicle fields with their pickers, the grid of the
// vehicles listed and the reminders button. Its query and data source are the screen's
// own; the tree, the list loading and the find belong to the screen. The pickers act only
// while the vehicle is being added or edited; the category picker refuses the tree root.
class CarVehiclePage final : public CarPage
{
public:
    explicit CarVehiclePage(TCarForm &screen);
    ~CarVehiclePage() override;

    QString Caption() const override { return QStringLiteral("车辆资料[Ctrl+A]"); }
    int Key() const override;
    QWidget *Widget() const override { return m_widget; }
    TQXQuery *PageQuery() const override;
    TQXDataSource *PageSource() const override;
    bool Findable() const override { return true; }
    bool Printable() const override { return true; }
    void ShowVehicle(TQXQuery &) override {}

    CarFields::Boxes Fields;
    TQXNDBGrid *DBGrid1 = nullptr;
    QPushButton *SpeedButton4 = nullptr;  // "事务提醒资料"

    // The pickers, each created on first use and kept with the screen.
    TSelectEmployeeForm *EmployeePicker();
    TSelectDeptForm *DeptPicker();
    TSelectCarTypeForm *CarTypePicker();

    // Shows the department (category mode) or the category (department mode) at the
    // second field of the second row.
    void Arrange(bool departmentMode);
    // Vehicle numbering on: the number box is read-only, blue and out of the Tab order, and
    // adding starts in the plate box.
    void SetNumbering(bool generated);

private:
    void hookPickers();
    bool pickStatus();
    bool pickDriver();
    bool pickDept();
    bool pickCarType();
    bool pickBuyDate();
    // The calendar for the purchase date; true when a date was stored.
    bool chooseBuyDate();
    bool editing() const;
    // "事务提醒资料": the current vehicle's reminders, with the user's reminder rights.
    void SpeedButton4Click();

    TCarForm &m_screen;
    QWidget *m_widget = nullptr;
    TSelectEmployeeForm *m_employees = nullptr;
    TSelectDeptForm *m_depts = nullptr;
    TSelectCarTypeForm *m_carTypes = nullptr;
};
