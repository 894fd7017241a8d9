/*
 * Builds and drives the find widgets both find windows share: a field list, a relation list and a
 * stacked value editor whose page follows the chosen field's FindKind. setFieldsData only stores
 * the rules and marks them changed, and prepareForShow refills the field list only after such a
 * change. fieldChanged runs on each field choice: it empties the values, picks the editor page and
 * takes "Like" out of the relation list where it does not apply. popupClicked fills the pop-up
 * state (m_popupValue, m_popupResult) through the calendar or the PopupWindow hook. buildCondition
 * checks the value against the kind and that state before handing it to FindCondition.
 */
#include "findeditors.h"

#include "datepicking.h"
#include "findcondition.h"
#include "messageservice.h"
#include "tdateform.h"
#include "focuscolorkeeper.h"
#include "tqxcomboedit.h"
#include "tqxedit.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Must equal the display text FindConnectNames gives "Like". removeLike and fieldChanged look for
// it only at index 0, which is where resetOperators puts it.
const QString LikeDisplay = QStringLiteral("相似");
// Shared by the empty-value check and by a "BS" field that has no pop-up result.
const QString ValueNeeded = QStringLiteral("必须有一个查找的值");

// Enter and the arrows move the focus along the window's Tab order.
void moveFocus(QWidget *from, bool forward)
{
    QWidget *next = from;
    // Walks the focus chain from `from` until it reaches a visible, enabled widget that takes Tab
    // focus. If the walk wraps back to `from`, `from` is focused again; if the chain ends in null,
    // nothing is focused.
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next && next != from
             && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus));
    if (next)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace

// The FindEditors object has the form as its QObject parent, so it lives exactly as long as the
// form's widgets it drives.
FindEditors::FindEditors(QWidget *form, bool simple) : QObject(form), m_form(form), m_simple(simple)
{
    fieldLabel = new QLabel(QStringLiteral("查找字段"), form);
    operatorLabel = new QLabel(QStringLiteral("查找关系"), form);
    valueLabel = new QLabel(QStringLiteral("查找值"), form);
    yearLabel = new QLabel(QStringLiteral("查找年份"), form);
    monthLabel = new QLabel(QStringLiteral("查找月份"), form);

    fieldBox = new QComboBox(form);
    fieldBox->setObjectName(QStringLiteral("FieldBox"));
    operatorBox = new QComboBox(form);
    operatorBox->setObjectName(QStringLiteral("ConnectionBox"));

    valueStack = new QStackedWidget(form);
    textBox = new TQXEdit(valueStack);
    textBox->setObjectName(QStringLiteral("ValueEdit"));
    choiceBox = new QComboBox(valueStack);
    choiceBox->setObjectName(QStringLiteral("ValueList"));
    popupBox = new TQXComboEdit(valueStack);
    popupBox->setObjectName(QStringLiteral("ValuePopup"));
    valueStack->addWidget(textBox);
    valueStack->addWidget(choiceBox);
    valueStack->addWidget(popupBox);
    valueStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Fixed to the taller of the text and pop-up editors, so switching the stack's page never
    // changes the row height.
    valueStack->setFixedHeight(std::max(textBox->sizeHint().height(), popupBox->sizeHint().height()));

    yearBox = new QComboBox(form);
    monthBox = new QComboBox(form);
    for (QComboBox *list : {fieldBox, operatorBox, choiceBox, yearBox, monthBox}) {
        list->setAttribute(Qt::WA_InputMethodEnabled, false);
        // Each pick list gets its own keeper, kept in m_listColors so that applyColors can
        // recolour them all later.
        m_listColors << new FocusColorKeeper(list);
    }
    // The year and month pickers start hidden; nothing in this file shows them.
    for (QWidget *hidden : std::initializer_list<QWidget *>{yearBox, monthBox, yearLabel, monthLabel})
        hidden->hide();

    connect(fieldBox, &QComboBox::currentIndexChanged, this, &FindEditors::fieldChanged);
    connect(textBox, &QLineEdit::textChanged, this, &FindEditors::textChanged);
    connect(popupBox, &TQXComboEdit::buttonClicked, this, &FindEditors::popupClicked);
    // All seven controls send their key presses through eventFilter, which handles Enter and the
    // arrow keys.
    for (QWidget *control : std::initializer_list<QWidget *>{fieldBox, operatorBox, textBox, yearBox, monthBox, popupBox,
                                                             choiceBox})
        control->installEventFilter(this);
}

void FindEditors::setFieldsData(const TFieldsDataArray &fields)
{
    m_fields = fields;
    // The lists are not refilled here; prepareForShow does that the next time the window is shown.
    m_fieldsChanged = true;
}

void FindEditors::clear()
{
    // Blocks the field list's signals, so emptying it does not run fieldChanged. Setting
    // m_fieldsChanged makes the next prepareForShow refill the lists.
    const QSignalBlocker blocker(fieldBox);
    fieldBox->clear();
    operatorBox->clear();
    operatorBox->setEnabled(true);
    textBox->clear();
    choiceBox->clear();
    popupBox->clear();
    m_kind.clear();
    m_fieldName.clear();
    m_popupValue.clear();
    m_popupResult.clear();
    m_fieldsChanged = true;
}

void FindEditors::prepareForShow()
{
    if (m_fieldsChanged) {
        const QSignalBlocker blocker(fieldBox);
        fieldBox->clear();
        for (const TFieldsData &entry : m_fields) {
            // Only rules with a caption and a non-blank FindKind are listed. Because currentEntry
            // matches by caption, a duplicate caption always resolves to the first rule.
            if (!entry.Caption.isEmpty() && !entry.FindKind.trimmed().isEmpty())
                fieldBox->addItem(entry.Caption);
        }
        fieldBox->setCurrentIndex(-1);
        // Restores the full relation list, since an earlier field may have removed "Like". With
        // fieldBox's signals blocked, fieldChanged does not run here.
        resetOperators();
        operatorBox->setCurrentIndex(-1);
        m_fieldsChanged = false;
    }
    // The values are emptied on every show, even when the field list is kept.
    textBox->clear();
    choiceBox->clear();
    popupBox->clear();
    m_popupValue.clear();
    m_popupResult.clear();
    fieldBox->setFocus();
}

void FindEditors::applyColors(const QColor &notOnFocus, const QColor &onFocus)
{
    QList<FocusColorKeeper *> keepers = m_listColors;
    keepers << &textBox->colors() << &popupBox->colors();
    for (FocusColorKeeper *colors : std::as_const(keepers)) {
        // An invalid colour leaves that side of each keeper as it was. textBox and popupBox carry
        // their own keepers, which are added to the list above.
        if (notOnFocus.isValid())
            colors->setNormalColor(notOnFocus);
        if (onFocus.isValid())
            colors->setColorOnFocus(onFocus);
    }
}

const TFieldsData *FindEditors::currentEntry() const
{
    const QString caption = fieldBox->currentText();
    // An empty caption means no field is chosen (index -1).
    if (caption.isEmpty())
        return nullptr;
    for (const TFieldsData &entry : m_fields) {
        if (entry.Caption == caption)
            return &entry;
    }
    return nullptr;
}

void FindEditors::resetOperators()
{
    const QString chosen = operatorBox->currentText();
    operatorBox->clear();
    for (const TFindConnectTypeName &name : FindConnectNames())
        operatorBox->addItem(name.Display);
    // The relation is kept by its display text. If that text is no longer listed, findText returns
    // -1 and no relation is selected.
    operatorBox->setCurrentIndex(operatorBox->findText(chosen));
}

void FindEditors::removeLike()
{
    // Removes only a "Like" that sits at index 0, so a second call removes nothing.
    if (operatorBox->count() > 0 && operatorBox->itemText(0) == LikeDisplay)
        operatorBox->removeItem(0);
}

void FindEditors::setPopupColour(const QColor &text)
{
    QPalette colours = popupBox->palette();
    // An invalid colour falls back to the form's own text colour.
    colours.setColor(QPalette::Text, text.isValid() ? text : m_form->palette().color(QPalette::Text));
    popupBox->setPalette(colours);
}

bool FindEditors::operatorFixed() const
{
    // Only a "BS" field disables the relation list (see fieldChanged).
    return !operatorBox->isEnabled();
}

void FindEditors::fieldChanged()
{
    // Clears every value and pop-up state of the previous field, so that nothing typed or picked
    // for it reaches the new field's condition.
    textBox->clear();
    choiceBox->clear();
    popupBox->clear();
    m_popupValue.clear();
    m_popupResult.clear();
    textBox->setEditType(etString);
    operatorBox->setEnabled(true);
    popupBox->setReadOnly(false);
    setPopupColour(QColor());
    // Puts "Like" back at the front if an earlier field removed it.
    if (operatorBox->count() == 0 || operatorBox->itemText(0) != LikeDisplay)
        operatorBox->insertItem(0, LikeDisplay);

    const TFieldsData *entry = currentEntry();
    m_kind = entry ? entry->FindKind.trimmed() : QString();
    m_fieldName = entry ? entry->FieldName : QString();
    // With no rule chosen, the kind stays empty and the editor page is left unchanged.
    if (!entry)
        return;
    const bool number = entry->DataKind == QLatin1String("N");
    if (m_kind == QLatin1String("T") || m_kind == QLatin1String("LS")) {
        valueStack->setCurrentWidget(textBox);
        // A number column gets a float editor and loses "Like".
        if (number) {
            textBox->setEditType(etFloat);
            removeLike();
        }
    } else if (m_kind == QLatin1String("B")) {
        valueStack->setCurrentWidget(choiceBox);
        QStringList items;
        // The choices are KeyField split on ';' with empty parts dropped: "A;;B;" gives A and B.
        // The SelectSQL hook, when it is set, may then change that list.
        for (const QString &item : entry->KeyField.split(QLatin1Char(';'))) {
            if (!item.isEmpty())
                items << item;
        }
        if (SelectSQL)
            SelectSQL(entry->FieldName, items);
        choiceBox->addItems(items);
        choiceBox->setCurrentIndex(-1);
        removeLike();
    } else {
        valueStack->setCurrentWidget(popupBox);
        // Date fields ("D") and number "DT" fields offer no "Like".
        if (m_kind == QLatin1String("D") || (m_kind == QLatin1String("DT") && number)) {
            removeLike();
        } else if (m_kind == QLatin1String("BS")) {
            // For "BS" the pop-up result is a whole condition, so the box is read-only and the
            // relation is fixed to "等于".
            popupBox->setReadOnly(true);
            setPopupColour(Qt::blue);
            removeLike();
            operatorBox->setCurrentIndex(operatorBox->findText(QStringLiteral("等于")));
            operatorBox->setEnabled(false);
        } else if (m_kind == QLatin1String("ES")) {
            setPopupColour(Qt::red);
        }
    }
}

void FindEditors::textChanged(const QString &text)
{
    // setText below emits textChanged again; this flag stops that nested call.
    if (m_cleaning)
        return;
    // Blanks at the ends are dropped when the condition is built, not while typing: a
    // value may hold blanks.
    const QString cleaned = CleanFindValue(text, m_simple);
    // Compared with the trimmed text, so blanks at the ends alone never cause a rewrite. For
    // example, "abc?def" cleans to "abc", which differs, so the box is reset to "abc".
    if (cleaned == text.trimmed())
        return;
    m_cleaning = true;
    textBox->setText(cleaned);
    m_cleaning = false;
}

QString FindEditors::operatorSql() const
{
    const QString display = operatorBox->currentText();
    // Maps the shown text back to SQL through FindConnectNames; with no relation chosen nothing
    // matches and the result is empty.
    for (const TFindConnectTypeName &name : FindConnectNames()) {
        if (name.Display == display)
            return name.Sql;
    }
    return {};
}

QString FindEditors::operatorDisplay() const
{
    return operatorBox->currentText();
}

QWidget *FindEditors::valueEditor() const
{
    return valueStack->currentWidget();
}

QString FindEditors::valueText() const
{
    // The value comes from the page that fieldChanged chose. Every kind other than "T", "LS" and
    // "B" reads the pop-up box.
    if (m_kind == QLatin1String("T") || m_kind == QLatin1String("LS"))
        return textBox->text().trimmed();
    if (m_kind == QLatin1String("B"))
        return choiceBox->currentText().trimmed();
    return popupBox->text().trimmed();
}

bool FindEditors::buildCondition(const QString &op, TSqlType type, const SqlDialect *dialect, QString *condition) const
{
    // On any refusal `condition` is left untouched.
    const TFieldsData *entry = currentEntry();
    if (!entry)
        return false;
    const QString value = valueText();
    const auto refuse = [this](const QString &message) {
        ShowWarning(message);
        valueEditor()->setFocus();
        return false;
    };
    // "D" needs a non-empty, exact "yyyy-MM-dd" date; every other kind only needs a non-empty
    // value.
    if (m_kind == QLatin1String("D")) {
        if (value.isEmpty())
            return refuse(QStringLiteral("必须有一个查找的日期"));
        if (!ParseFindDate(value).isValid())
            return refuse(QStringLiteral("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”"));
    } else if (value.isEmpty()) {
        return refuse(ValueNeeded);
    }
    if (m_kind == QLatin1String("ES")) {
        if (m_popupResult.isEmpty())
            return refuse(QStringLiteral("必须从弹出的窗口里选择一个值"));
        // The box text must still match what the pop-up returned. For example, picking "张三" and
        // then typing "张三丰" is refused, because the stored result belongs to "张三".
        if (value != m_popupValue.trimmed())
            return refuse(QStringLiteral("选择出来的值不能改变"));
    }
    if (m_kind == QLatin1String("BS") && m_popupResult.isEmpty())
        return refuse(ValueNeeded);
    *condition = FindCondition(type, dialect, m_simple).build(*entry, op, value, m_popupResult);
    return true;
}

void FindEditors::popupClicked()
{
    if (m_kind == QLatin1String("D")) {
        TDateForm calendar(m_form);
        calendar.setWindowTitle(QStringLiteral("日期选择窗口"));
        calendar.setOkButton(QStringLiteral("确认[F3]"), QKeySequence(Qt::Key_F3));
        calendar.setCloseButton(QStringLiteral("关闭[F12]"), QKeySequence(Qt::Key_F12));
        if (Color.isValid()) {
            QPalette colours = calendar.calendar()->palette();
            colours.setColor(QPalette::Base, Color);
            calendar.calendar()->setPalette(colours);
        }
        // The calendar's start date comes from PickDateStart with the box text and today; if that
        // date is invalid, the calendar keeps its own selection.
        const QDate start = PickDateStart(popupBox->text(), QDate::currentDate());
        if (start.isValid())
            calendar.setSelectedDate(start);
        // Only OK writes the date; closing the calendar leaves the box as it was.
        if (calendar.exec() == QDialog::Accepted)
            setPopupDate(calendar.selectedDate());
        return;
    }
    // Without a hook or a chosen field, the button does nothing.
    if (!PopupWindow || m_kind.isEmpty())
        return;
    QString value = popupBox->text();
    QString result;
    PopupWindow(value, result, m_fieldName);
    // An empty result means nothing was picked, and the box and the stored state stay as they
    // were. Otherwise the value is kept for the "ES" check in buildCondition.
    if (!result.isEmpty()) {
        m_popupValue = value;
        m_popupResult = result;
        popupBox->setText(value);
    }
}

void FindEditors::setPopupDate(const QDate &date)
{
    popupBox->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

bool FindEditors::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the pop-up box opens the pop-up instead of moving on.
    if (enter && watched == popupBox) {
        popupClicked();
        return true;
    }
    // Enter on the choice list is left to the list itself.
    if (enter && watched != choiceBox) {
        moveFocus(static_cast<QWidget *>(watched), true);
        return true;
    }
    // In the choice list, Left and Right move the focus backward and forward, while Up and Down
    // still change the choice.
    if (watched == choiceBox && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
        moveFocus(choiceBox, key->key() == Qt::Key_Right);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
