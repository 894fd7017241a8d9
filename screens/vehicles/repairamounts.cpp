/*
 * Keeps a repair's total and unpaid fields in step with its boxes while the repairs query edits.
 * Each text change of the material or labour box rewrites the total field from their sum. Each
 * change of the total or paid box rewrites the unpaid field from their difference.
 */
#include "repairamounts.h"

#include "moneycents.h"
#include "tqxquery.h"
#include "workamounts.h"

#include <QLineEdit>

RepairAmountRules::RepairAmountRules(TQXQuery &repairs, QLineEdit *material, QLineEdit *labour, QLineEdit *total,
                                     QLineEdit *paid)
    : QObject(material), m_repairs(&repairs), m_material(material), m_labour(labour), m_total(total), m_paid(paid)
{
    connect(material, &QLineEdit::textChanged, this, &RepairAmountRules::costChanged);
    connect(labour, &QLineEdit::textChanged, this, &RepairAmountRules::costChanged);
    connect(total, &QLineEdit::textChanged, this, &RepairAmountRules::totalOrPaidChanged);
    connect(paid, &QLineEdit::textChanged, this, &RepairAmountRules::totalOrPaidChanged);
}

bool RepairAmountRules::editing() const
{
    return m_repairs && m_repairs->isEditing();
}

void RepairAmountRules::set(const char *field, const QString &value)
{
    TQXField &target = m_repairs->fieldByName(QLatin1String(field));
    // The same amount written otherwise ("200" for "200.00") is left as it is.
    if (MoneyCents::parse(target.asText()) != MoneyCents::parse(value))
        target.setAsText(value);
}

void RepairAmountRules::costChanged()
{
    // Outside an edit, changed texts write nothing, so boxes filled while a record is merely shown
    // leave the fields alone.
    if (editing())
        set("CAR_REPAIR_MONEY", WorkAmounts::Sum(m_material->text(), m_labour->text()));
}

void RepairAmountRules::totalOrPaidChanged()
{
    if (editing())
        set("CAR_REPAIR_OWE_MONEY", WorkAmounts::Outstanding(m_total->text(), m_paid->text()));
}
