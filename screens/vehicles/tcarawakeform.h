#pragma once

#include "awakerecords.h"
#include "tqxdform.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TFindFormDialog;
class TQXNDBGrid;
class TQXTreeView;
class TSelectEmployeeForm;

// The reminder screen ("事务提醒资料管理窗口"): the reminders of every vehicle whose date lies
// in the range chosen in the list on the left (到期事务 ... 全部事务, by ReminderDates on the
// day the range is loaded), narrowed by the screen's condition: the start-up filter or the
// last find. Reminders are added, edited and deleted here too (a reminder added here belongs
// to no vehicle); "审核" sets a reminder's status, "车辆资料" shows its vehicle.
//
// The main window's start-up opening sets StartUpFilter, RangeCode and AtStartUp before the
// screen is shown: it then opens on that range with the filter and the find line
// "查找条件：状态 等于 有效提醒"; the filter stays until a find replaces it.
class TCarAwakeForm final : public TQXDForm
{
    Q_OBJECT

public:
    explicit TCarAwakeForm(QWidget *owner = nullptr);
    ~TCarAwakeForm() override;

    QString StartUpFilter;
    int RangeCode = -1;
    bool AtStartUp = false;

    TQXTreeView *const TreeView1;  // the ranges
    QLabel *const FindLine;
    TQXNDBGrid *const DBGrid1;
    AwakeRecords::Boxes Fields;
    QPushButton *const SpeedButton1;  // "车辆资料"
    TFindFormDialog *const FindFormDialog;

    // The range selected in the list; -1 when none is.
    int SelectedRange() const;
    // Selects the range of `code` in the list, which loads it.
    void SelectRange(int code);
    // The screen's condition (start-up filter or find); empty when there is none.
    QString Condition() const { return m_condition; }
    // The employee picker of the fields and of the find dialog, created on first use.
    TSelectEmployeeForm *EmployeePicker();

protected:
    void FormShow() override;
    void button_findClick() override;
    void button_printClick() override;
    void button_checkClick() override;

private:
    void TreeView1Change(QTreeWidgetItem *node);
    void LoadRange();
    void SpeedButton1Click();
    void DSStateChange(TQXDataset::State state);
    int FindFormDialogPopupWindow(QString &value, QString &result, const QString &fieldName);

    QString m_condition;
    QPointer<TSelectEmployeeForm> m_employees;
};
