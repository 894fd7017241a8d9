/*
 * Adds a "关闭" button that rejects the dialog; a rejected dialog never runs confirm(), so choice()
 * keeps its value of 0.
 */
#include "tselectitemqueryform.h"

#include <QHBoxLayout>
#include <QPushButton>

TSelectItemQueryForm::TSelectItemQueryForm(QWidget *parent) : TSelectItemForm(parent)
{
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setAutoDefault(false);
    // Between "确定" and the closing stretch.
    buttonRow()->insertWidget(buttonRow()->count() - 1, m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}
