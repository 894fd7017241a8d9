/*
 * Sets up the two-option print choice on top of TSelectItemForm, with default caption and option
 * texts and the first option preselected. Callers can rename the options or read their texts back,
 * looked up as the radio buttons under the form's group.
 */
#include "tselectreportform.h"

#include <QGroupBox>
#include <QRadioButton>

TSelectReportForm::TSelectReportForm(QWidget *parent) : TSelectItemForm(parent)
{
    setWindowTitle(QStringLiteral("打印选择窗口"));
    addOption(QStringLiteral("打印当前选中的工作凋令单"));
    addOption(QStringLiteral("打印该员工的全部工作凋令单"));
    setItemIndex(0);
}

void TSelectReportForm::setOptionTexts(const QString &first, const QString &second)
{
    const QList<QRadioButton *> options = radioGroup()->findChildren<QRadioButton *>();
    // Expects the two buttons the constructor added to be there.
    options.at(0)->setText(first);
    options.at(1)->setText(second);
}

QString TSelectReportForm::optionText(int index) const
{
    const QList<QRadioButton *> options = radioGroup()->findChildren<QRadioButton *>();
    // An index outside the buttons gives an empty string rather than failing.
    return index >= 0 && index < options.size() ? options.at(index)->text() : QString();
}
