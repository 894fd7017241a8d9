/*
 * Binds the plain text to a dataset field through FieldBinding, and after each change trims text
 * that is wider than the bound column.
 */
#include "tqxdbmemo.h"

#include "fieldbinding.h"
#include "gbkwidth.h"

#include <QSignalBlocker>
#include <QTextCursor>

TQXDBMemo::TQXDBMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_colors(new FocusColorKeeper(this)),
      m_binding(new FieldBinding(this, [this] { return toPlainText(); }, [this](const QString &value) { setPlainText(value); }))
{
    setTabChangesFocus(true);
    m_binding->watch(viewport());
    // This is connected before the binding, so the trim runs first and the binding's slot, called
    // next for the same change, reads the trimmed text.
    connect(this, &QPlainTextEdit::textChanged, this, &TQXDBMemo::keepWithinWidth);
    connect(this, &QPlainTextEdit::textChanged, m_binding, &FieldBinding::textChanged);
}

void TQXDBMemo::keepWithinWidth()
{
    // Typing stops at the column's width, counted as the save counts it: what was typed or
    // pasted past it, before the cursor, is taken back.
    const int width = m_binding->columnWidth();
    // Nothing is trimmed without a known width, or while the binding cannot modify the field.
    if (width <= 0 || !m_binding->canModify() || gbkWidth(toPlainText()) <= width)
        return;
    QTextCursor cursor = textCursor();
    // Blocks textChanged while deleting, so the trim does not re-enter itself or report each
    // removed character.
    const QSignalBlocker quiet(this);
    while (gbkWidth(toPlainText()) > width && cursor.position() > 0)
        cursor.deletePreviousChar();
    setTextCursor(cursor);
}

TQXDBMemo::TQXDBMemo(TQXDataSource *source, const QString &dataField, QWidget *parent) : TQXDBMemo(parent)
{
    m_binding->setDataField(dataField);
    m_binding->setDataSource(source);
}

TQXDataSource *TQXDBMemo::dataSource() const
{
    return m_binding->dataSource();
}

void TQXDBMemo::setDataSource(TQXDataSource *source)
{
    m_binding->setDataSource(source);
}

QString TQXDBMemo::dataField() const
{
    return m_binding->dataField();
}

void TQXDBMemo::setDataField(const QString &fieldName)
{
    m_binding->setDataField(fieldName);
}
