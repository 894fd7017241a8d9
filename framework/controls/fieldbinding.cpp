/*
 * Keeps a control in step with one dataset field. The binding is a child QObject of the control
 * and also its event filter. The chain runs from source to dataset to refresh: source signals
 * relink to the current dataset, and the dataset's state, row, reset and field signals redisplay
 * the field. m_showing marks the binding's own display writes, so only user changes set
 * m_modified. commit() writes on focus out, or for every binding through commitAll.
 */
#include "fieldbinding.h"

#include "exceptionhandler.h"
#include "schemadefinition.h"
#include "tqxquery.h"
#include "tqxdataset.h"
#include "tqxdatasource.h"
#include "tqxfield.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWidget>

FieldBinding::FieldBinding(QWidget *control, TextReader read, TextWriter show)
    : QObject(control), m_control(control), m_read(std::move(read)), m_show(std::move(show))
{
    watch(control);
}

void FieldBinding::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

void FieldBinding::setDataSource(TQXDataSource *source)
{
    // Setting the same source again keeps its links and does not refresh.
    if (m_source == source)
        return;
    // The old source's links are cut first, so its later signals cannot relink this binding.
    for (const QMetaObject::Connection &link : std::as_const(m_sourceLinks))
        disconnect(link);
    m_sourceLinks.clear();
    m_source = source;
    if (source) {
        m_sourceLinks << connect(source, &TQXDataSource::dataSetChanged, this, &FieldBinding::relink)
                      << connect(source, &TQXDataSource::displayResumed, this, &FieldBinding::refresh);
    }
    // Runs even for a null source, so the control is cleared.
    relink();
}

void FieldBinding::setDataField(const QString &fieldName)
{
    m_field = fieldName;
    refresh();
}

TQXDataset *FieldBinding::dataSet() const
{
    return m_dataset;
}

TQXField *FieldBinding::field() const
{
    // Also while the query is still finishing its open (its rows and fields are there).
    if (!m_dataset || m_dataset->state() == TQXDataset::State::Inactive || m_field.isEmpty())
        return nullptr;
    return m_dataset->findField(m_field);
}

int FieldBinding::columnWidth() const
{
    const auto *query = dynamic_cast<const TQXQuery *>(m_dataset.data());
    // A width is given only for queries that name a table, looked up in the shipped schema.
    if (!query || query->tableName().isEmpty() || m_field.isEmpty())
        return 0;
    const SchemaColumn *column = SchemaDefinition::shipped().column(query->tableName(), m_field);
    return column && column->type == QLatin1String("TEXT") ? column->width : 0;
}

bool FieldBinding::canModify() const
{
    return m_dataset && m_dataset->isEditing();
}

void FieldBinding::relink()
{
    // Links to a previous dataset are dropped before the new one is linked.
    for (const QMetaObject::Connection &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_dataset = m_source ? m_source->dataSet() : nullptr;
    if (TQXDataset *dataset = m_dataset) {
        m_links << connect(dataset, &TQXDataset::stateChanged, this, &FieldBinding::refresh)
                << connect(dataset, &TQXDataset::currentRowChanged, this, &FieldBinding::refresh)
                << connect(dataset, &TQXDataset::resetFinished, this, &FieldBinding::refresh)
                << connect(dataset, &TQXDataset::fieldChanged, this, [this](const QString &name) {
                       // Field names are compared ignoring case.
                       if (name.compare(m_field, Qt::CaseInsensitive) == 0)
                           refresh();
                   });
    }
    refresh();
}

void FieldBinding::refresh()
{
    // While the source holds back display updates nothing is shown. displayResumed calls refresh
    // again.
    if (m_source && !m_source->displayUpdates())
        return;
    const TQXField *shown = field();
    // Any text-change signal the control sends during m_show is ignored as a user change.
    m_showing = true;
    m_show(shown ? shown->asText() : QString());
    m_showing = false;
    // Any typing not yet committed is discarded.
    m_modified = false;
    emit refreshed();
}

bool FieldBinding::commit()
{
    if (!m_modified)
        return false;
    TQXField *target = field();
    if (!target || !canModify())
        return false;
    const QString text = m_read();
    // Cleared before the comparison, so unchanged text is not checked again on the next focus out.
    m_modified = false;
    // Equal text is not written back, so the field is not touched.
    if (text == target->asText())
        return false;
    target->setAsText(text);
    return true;
}

void FieldBinding::textChanged()
{
    if (!m_showing)
        m_modified = true;
}

void FieldBinding::textChangedByUser()
{
    // Typing that got past the key filter (pasting from a menu, for example) is undone in
    // browse state.
    if (!canModify())
        refresh();
}

FieldBinding *FieldBinding::of(const QObject *control)
{
    // Only direct children are searched, because the binding is parented to its control.
    return control ? control->findChild<FieldBinding *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FieldBinding::commitAll(const QWidget *screen, const TQXDataset *dataset)
{
    // Searches the whole widget tree below the screen.
    for (FieldBinding *binding : screen->findChildren<FieldBinding *>()) {
        if (binding->dataSet() == dataset)
            binding->commit();
    }
}

bool FieldBinding::isTypingKey(const QEvent *event) const
{
    // Called only for KeyPress events, so the cast holds.
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)
        || key->matches(QKeySequence::Redo))
        return true;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is typing only in a plain-text editor, where it inserts a line break. Elsewhere it
        // passes through.
        return qobject_cast<const QPlainTextEdit *>(m_control) != nullptr;
    default:
        break;
    }
    // Other shortcuts pass; only the edit sequences above are blocked.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool FieldBinding::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        // An exception cannot leave an event filter, so a failing commit goes to the exception
        // handler with the widget.
        try {
            commit();
        } catch (...) {
            HandleCurrentException(watched);
        }
        break;
    case QEvent::KeyPress:
        // Returning true swallows the event, so the control never sees the key in browse state.
        if (!canModify() && isTypingKey(event))
            return true;
        break;
    case QEvent::InputMethod:
        // Input-method text is blocked only when it commits characters. Preedit still passes.
        if (!canModify() && !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            return true;
        break;
    case QEvent::Drop:
        if (!canModify())
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
