/*
 * Wraps a QLineEdit in a FieldBinding and keeps its validator matched to the bound text column's
 * GBK width after every refresh.
 */
#include "lineeditbinding.h"

#include "gbklengthvalidator.h"

#include <QLineEdit>

LineEditBinding::LineEditBinding(QLineEdit *edit)
    : m_binding(new FieldBinding(
          edit, [edit] { return edit->text(); },
          [edit](const QString &value) {
              edit->setText(value);
              // The start of a long value is shown.
              edit->setCursorPosition(0);
          }))
{
    // textChanged also fires for program writes, which the binding ignores while showing.
    // textEdited fires only for user edits.
    QObject::connect(edit, &QLineEdit::textChanged, m_binding, &FieldBinding::textChanged);
    QObject::connect(edit, &QLineEdit::textEdited, m_binding, &FieldBinding::textChangedByUser);
    KeepWithinColumnWidth(edit, m_binding);
}

void KeepWithinColumnWidth(QLineEdit *edit, FieldBinding *binding)
{
    QObject::connect(binding, &FieldBinding::refreshed, edit, [edit, binding] {
        const int width = binding->columnWidth();
        auto *limit = qobject_cast<const GbkLengthValidator *>(edit->validator());
        // A validator of another type is left alone, and a GBK validator already at this width is
        // kept.
        if ((edit->validator() && !limit) || (limit && limit->maxWidth() == width))
            return;
        // The upper-case setting carries over to the new validator. A width of 0 removes the
        // limit.
        edit->setValidator(width > 0 ? new GbkLengthValidator(width, limit && limit->upperCase(), edit) : nullptr);
        if (limit)
            const_cast<GbkLengthValidator *>(limit)->deleteLater();
    });
}

TQXDataSource *LineEditBinding::dataSource() const
{
    return m_binding->dataSource();
}

void LineEditBinding::setDataSource(TQXDataSource *source)
{
    m_binding->setDataSource(source);
}

QString LineEditBinding::dataField() const
{
    return m_binding->dataField();
}

void LineEditBinding::setDataField(const QString &fieldName)
{
    m_binding->setDataField(fieldName);
}
