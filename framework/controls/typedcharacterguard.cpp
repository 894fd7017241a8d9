/*
 * An event filter on the line edit, and on the focus owner when one is given, applies the edit
 * type. On focus-in it sets the length limit and the input method. On each printable key it asks
 * AcceptTypedCharacter, swallows rejected keys and inserts a replaced character itself. For a
 * drop-down list, edit() re-reads the current line edit on each use and re-installs the filter and
 * type on a new one.
 */
#include "typedcharacterguard.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

TypedCharacterGuard::TypedCharacterGuard(QLineEdit *lineEdit, QObject *parent, QWidget *focusOwner)
    : QObject(parent), m_edit(lineEdit), m_focusOwner(focusOwner)
{
    lineEdit->installEventFilter(this);
    if (focusOwner)
        focusOwner->installEventFilter(this);
    // Starts as a text box, which also sets the input method and hints on the edit.
    setEditType(etString);
}

QLineEdit *TypedCharacterGuard::edit()
{
    if (auto *combo = qobject_cast<QComboBox *>(m_focusOwner)) {
        QLineEdit *current = combo->lineEdit();
        if (current != m_edit) {
            m_edit = current;
            if (current) {
                current->installEventFilter(this);
                applyType(current);
            }
        }
    }
    return m_edit;
}

void TypedCharacterGuard::setEditType(TEditTypes type)
{
    m_type = type;
    if (QLineEdit *current = edit())
        applyType(current);
}

void TypedCharacterGuard::applyType(QLineEdit *target)
{
    const TEditTypes type = m_type;
    target->setAttribute(Qt::WA_InputMethodEnabled, UsesInputMethod(type));
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (type == etInteger)
        hints = Qt::ImhFormattedNumbersOnly;
    else if (type == etFloat)
        hints = Qt::ImhFormattedNumbersOnly;
    else if (type == etDate)
        hints = Qt::ImhDate;
    else if (type == etTime)
        hints = Qt::ImhTime;
    target->setInputMethodHints(hints);
}

bool TypedCharacterGuard::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *current = edit();
    // Events of other watched objects, such as an edit the list has replaced, pass through
    // untouched.
    if (!current || (watched != current && watched != m_focusOwner))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        const int limit = LengthLimitOnEntry(m_type, current->text(), current->maxLength());
        if (limit > 0)
            current->setMaxLength(limit);
        // Read-only switches turn the input method back on; keep it off for numbers.
        current->setAttribute(Qt::WA_InputMethodEnabled, UsesInputMethod(m_type));
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QString typed = key->text();
        // Backspace, Enter, keys with Ctrl or Alt and keys without text reach the edit unfiltered.
        if (typed.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (typed.size() != 1 || !typed.at(0).isPrint())
            return false;
        // Typing a minus into an unlimited integer box caps it at 11, as focus-in would with a
        // minus already present.
        if (m_type == etInteger && current->maxLength() >= 32767 && typed == QLatin1String("-"))
            current->setMaxLength(11);
        const QString original = typed;
        const int selectionLength = current->hasSelectedText() ? int(current->selectedText().size()) : 0;
        // Without a selection, the cursor position is the start and the length is 0.
        const int selectionStart = current->hasSelectedText() ? current->selectionStart() : current->cursorPosition();
        if (!AcceptTypedCharacter(m_type, current->text(), selectionStart, selectionLength, typed))
            return true;
        if (typed != original) {
            // A replaced character (a "," turned into ".") is inserted here, and the original key
            // is swallowed.
            current->insert(typed);
            return true;
        }
    }
    return false;
}
