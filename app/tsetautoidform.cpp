/*
 * A modal dialog that shows six program switches as check boxes: four automatic-numbering
 * switches, start-up reminders and start-up backup. The boxes are loaded from the stored
 * parameters on each show, and they are written back as yes/no text when OK is clicked. The backup
 * box is inverted: it is ticked when the NoBackupAtStartUp switch is off. An unmodified Escape is
 * turned into an OK click, so leaving with Escape saves as well.
 */
#include "tsetautoidform.h"

#include "exceptionhandler.h"
#include "programparameters.h"
#include "programswitches.h"
#include "uihelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stored parameter values for on and off, written by ButtonOKClick.
const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");

QString switchValue(bool on)
{
    return on ? Yes : No;
}

} // namespace

TSetAutoIDForm::TSetAutoIDForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetAutoIDForm"));
    setWindowTitle(QStringLiteral("编号方式设置窗口"));

    auto box = [this](const char *objectName, const QString &caption) {
        auto *check = new QCheckBox(caption, this);
        check->setObjectName(QLatin1String(objectName));
        return check;
    };
    m_carNumber = box("CheckCarNumber", QStringLiteral("系统自动填写车辆编号"));
    m_repairNumber = box("CheckRepairNumber", QStringLiteral("系统自动填写车辆维修编号"));
    m_workNumber = box("CheckWorkNumber", QStringLiteral("系统自动填写车辆工作任务编号"));
    m_employeeNumber = box("CheckEmployeeNumber", QStringLiteral("系统自动填写员工编号"));
    m_reminders = box("CheckReminders", QStringLiteral("启动事务提醒"));
    m_backup = box("CheckBackup", QStringLiteral("系统自动备份数据"));
    m_buttonOK = new QPushButton(QStringLiteral("确定"), this);
    m_buttonOK->setObjectName(QStringLiteral("ButtonOK"));
    m_buttonOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(64, 18, 64, 14);  // room for the caption
    layout->setSpacing(10);
    for (QCheckBox *check : {m_carNumber, m_repairNumber, m_workNumber, m_employeeNumber, m_reminders, m_backup})
        layout->addWidget(check);
    layout->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOK);
    buttons->addStretch();
    layout->addLayout(buttons);
    // A fixed size constraint sizes the dialog to its contents and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_buttonOK, &QPushButton::clicked, this, &TSetAutoIDForm::ButtonOKClick);
}

void TSetAutoIDForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred after the base show, once its fixed size is known, and then the boxes
    // are loaded.
    CenterOnScreen(this);
    FormShow();
}

void TSetAutoIDForm::keyPressEvent(QKeyEvent *event)
{
    // Escape saves through OK instead of rejecting. Any other key, Escape with modifiers included,
    // gets QDialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_buttonOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSetAutoIDForm::FormShow()
{
    try {
        m_carNumber->setChecked(ReadSwitch(ParameterName::CarNumbering));
        m_repairNumber->setChecked(ReadSwitch(ParameterName::RepairNumbering));
        m_workNumber->setChecked(ReadSwitch(ParameterName::WorkNumbering));
        m_employeeNumber->setChecked(ReadSwitch(ParameterName::EmployeeNumbering));
        m_reminders->setChecked(ReadSwitch(ParameterName::RemindersAtStartUp));
        // Inverted: the box means "back up", while the stored switch means "no backup".
        m_backup->setChecked(!ReadSwitch(ParameterName::NoBackupAtStartUp));
    } catch (...) {
        // A failed read is reported and the dialog stays open, with the boxes read so far already
        // set.
        HandleCurrentException(this);
    }
}

void TSetAutoIDForm::ButtonOKClick()
{
    WriteParameter(ParameterName::RemindersAtStartUp, switchValue(m_reminders->isChecked()));
    WriteParameter(ParameterName::CarNumbering, switchValue(m_carNumber->isChecked()));
    WriteParameter(ParameterName::RepairNumbering, switchValue(m_repairNumber->isChecked()));
    WriteParameter(ParameterName::WorkNumbering, switchValue(m_workNumber->isChecked()));
    WriteParameter(ParameterName::EmployeeNumbering, switchValue(m_employeeNumber->isChecked()));
    // Stored inverted, mirroring FormShow, so a ticked box writes "no" into NoBackupAtStartUp.
    WriteParameter(ParameterName::NoBackupAtStartUp, switchValue(!m_backup->isChecked()));
    accept();
}
