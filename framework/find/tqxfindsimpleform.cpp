/*
 * The one-condition find window: the shared editor rows sit above a right-aligned button row. OK
 * validates the field and relation, builds a single condition and accepts; "全部数据" clears the
 * condition and accepts with m_allData set.
 */
#include "tqxfindsimpleform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TQXFindSimpleForm::TQXFindSimpleForm(QWidget *parent) : TFindWindowBase(parent, true)
{
    setObjectName(QStringLiteral("QXFindSimpleForm"));
    resize(420, 170);
    createButtons();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_ok, m_allDataButton, m_close})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(editorRows());
    layout->addLayout(buttons);
}

void TQXFindSimpleForm::ButtonOKClick()
{
    // Reset so that an earlier "全部数据" choice does not carry over into this OK.
    m_allData = false;
    if (!fieldAndRelationChosen())
        return;
    QString condition;
    // If the build fails, the window stays open and the previous m_condition is kept.
    if (!m_editors->buildCondition(m_editors->operatorSql(), SqlType, dialect(), &condition))
        return;
    m_condition = condition;
    accept();
}

void TQXFindSimpleForm::AllDataClick()
{
    m_condition.clear();
    m_allData = true;
    accept();
}
