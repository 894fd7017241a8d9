/*
 * Implements the shared pop-up record dialog. The constructor ties one owned query to the data
 * source and a screen hook, and makes save commit the texts of bound controls first. CreateButtons
 * records each button with its command and key, hands the record and navigation buttons to the
 * data source, and sends every click through runHandler, which calls the matching virtual handler
 * inside RecordCommands::Run. PressKey maps function keys onto the same buttons, and showing runs
 * FormShow through the same runner. closeEvent, done and the child controller's close check all
 * ask CanClose, which refuses while Query is editing.
 */
#include "tqxpopdialog.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "databaseengine.h"
#include "datagridview.h"
#include "exceptionhandler.h"
#include "fieldbinding.h"
#include "messageservice.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxquery.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QString ChooseRecord = QStringLiteral("必须选择一个记录");

} // namespace

TQXPopDialog::TQXPopDialog(QWidget *parent)
    : QDialog(parent), m_query(std::make_unique<TQXQuery>()), Query(m_query.get()), DS(new TQXDataSource(this)),
      Hook(this), Commands(Query)
{
    setModal(true);
    setFont(CjkFont(QStringLiteral("宋体"), 9));

    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(MainDatabaseName);
    Query->SqlType = App().SqlType;
    Query->SqlSave = true;
    Query->setScreenHook(&Hook);
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);
    // Texts set into bound controls by code (pickers) go to the record as well.
    Commands.BeforeSave = [this] { FieldBinding::commitAll(this, Query); };
}

TQXPopDialog::~TQXPopDialog()
{
    // The views and the data source go with the dialog after the query: let go of it first.
    DS->OnStateChange = nullptr;
    DS->ActiveColor = false;
    // Only grids bound to this dialog's query are detached; grids on other data sets keep theirs.
    for (DataGridView *grid : findChildren<DataGridView *>()) {
        if (grid->dataSet() == Query)
            grid->setDataSet(nullptr);
    }
    Query->CloseQuery();
    Query->setScreenHook(nullptr);
}

QPushButton *TQXPopDialog::button(PopCommand command) const
{
    // Linear search in declaration order; if a command were declared twice, the first button wins.
    for (const Declared &declared : m_buttons) {
        if (declared.command == command)
            return declared.button;
    }
    return nullptr;
}

void TQXPopDialog::CreateButtons(const QList<PopButton> &buttons)
{
    for (const PopButton &declaration : buttons) {
        auto *button = new QPushButton(declaration.caption, this);
        button->setAutoDefault(false);
        // m_buttons keeps creation order, which ButtonRow, ButtonsLastInTabOrder and PressKey all
        // follow.
        m_buttons.append({declaration.command, button, declaration.key});
        // Without a row yet, ButtonRow adds these buttons when it is first created.
        if (m_buttonRow)
            m_buttonRow->addWidget(button);
        const PopCommand command = declaration.command;
        connect(button, &QPushButton::clicked, this, [this, command] { runHandler(command); });

        switch (command) {
        case PopCommand::Add: DS->Button_Add = button; break;
        case PopCommand::Edit: DS->Button_Edit = button; break;
        case PopCommand::Delete: DS->Button_Delete = button; break;
        case PopCommand::Save: DS->Button_Save = button; break;
        case PopCommand::Cancel: DS->Button_Cancel = button; break;
        case PopCommand::Find: DS->Button_Find = button; break;
        case PopCommand::Print: DS->Button_Print = button; break;
        case PopCommand::Close: DS->Button_Close = button; break;
        case PopCommand::First: DS->Button_First = button; break;
        case PopCommand::Prior: DS->Button_Prior = button; break;
        case PopCommand::Next: DS->Button_Next = button; break;
        case PopCommand::Last: DS->Button_Last = button; break;
        // OK gets no data-source slot, so its enabled state stays with the dialog.
        case PopCommand::Ok: break;
        }
    }
    // Until the data source first switches: nothing is being edited yet.
    if (QPushButton *save = button(PopCommand::Save))
        save->setEnabled(false);
    if (QPushButton *cancel = button(PopCommand::Cancel))
        cancel->setEnabled(false);
}

QBoxLayout *TQXPopDialog::ButtonRow()
{
    // Created once: the leading stretch pushes the buttons to the right, and the ones declared so
    // far are added in order.
    if (!m_buttonRow) {
        m_buttonRow = new QHBoxLayout;
        m_buttonRow->addStretch();
        for (const Declared &declared : std::as_const(m_buttons))
            m_buttonRow->addWidget(declared.button);
    }
    return m_buttonRow;
}

void TQXPopDialog::ButtonsLastInTabOrder()
{
    // The widget before the dialog in its focus chain is the last control. With buttons A, B and C
    // and the chain ending at edit E, the order becomes E, A, B, C. The check skips linking a
    // button to itself when it is already last.
    QWidget *previous = previousInFocusChain();
    for (const Declared &declared : std::as_const(m_buttons)) {
        if (declared.button != previous)
            setTabOrder(previous, declared.button);
        previous = declared.button;
    }
}

QWidget *TQXPopDialog::PanelAboveButtons()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // Installs the dialog's top-level layout: the panel takes all spare height (stretch 1), and
    // the button row sits below it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(ButtonRow());
    return panel;
}

TQXChild *TQXPopDialog::CreateChild()
{
    auto *child = new TQXChild(this);
    child->TakeProgramValues();
    // The key hook returns PressKey's result, true when the key belonged to a declared button.
    child->OnKeyDown = [this](QKeyEvent *event) { return PressKey(event); };
    child->OnCloseQuery = [this] { return CanClose(); };
    child->Attach();
    return child;
}

void TQXPopDialog::runHandler(PopCommand command)
{
    RecordCommands::Run(this, [this, command] {
        switch (command) {
        case PopCommand::Add: Button_addClick(); break;
        case PopCommand::Edit: Button_editClick(); break;
        case PopCommand::Delete: Button_deleteClick(); break;
        case PopCommand::Save: Button_saveClick(); break;
        case PopCommand::Cancel: Button_cancelClick(); break;
        case PopCommand::Find: Button_findClick(); break;
        case PopCommand::Print: Button_printClick(); break;
        case PopCommand::Ok: Button_okClick(); break;
        case PopCommand::Close: Button_closeClick(); break;
        case PopCommand::First: Button_FirstClick(); break;
        case PopCommand::Prior: Button_PriorClick(); break;
        case PopCommand::Next: Button_NextClick(); break;
        case PopCommand::Last: Button_LastClick(); break;
        }
    });
}

void TQXPopDialog::LookUpRights()
{
    // Without both names, Rights stays as the caller set it.
    if (ComposeName.isEmpty() || ProgramName.isEmpty())
        return;
    try {
        Rights = ::LoadRights(MainDatabaseName, ComposeName, ProgramName, App().UserID);
    } catch (const std::exception &failure) {
        // No right at all is granted before the failure is reported.
        Rights = TRights{};
        HandleException(this, failure);
    }
}

void TQXPopDialog::ApplyRights(bool modify, bool print, bool verify)
{
    DS->RightAdd = DS->RightEdit = DS->RightDelete = modify;
    DS->RightPrint = print;
    DS->RightCheck = verify;
    // From the state again: rights given back since the last showing take effect too.
    DS->SetButtons();
    DS->ApplyRights();
}

void TQXPopDialog::SetupDataSource()
{
    DS->EditColor = AppValues::EditColor;
    DS->BrowseColor = AppValues::Color;
    DS->ColorOnFocus = AppValues::ColorOnFocus;
    DS->ActiveColor = true;
    DS->Hook();
}

void TQXPopDialog::Button_addClick()
{
    Commands.Add();
}

void TQXPopDialog::Button_editClick()
{
    Commands.Edit();
}

void TQXPopDialog::Button_deleteClick()
{
    Commands.Delete();
}

void TQXPopDialog::Button_saveClick()
{
    Commands.Save();
}

void TQXPopDialog::Button_cancelClick()
{
    Commands.Cancel();
}

void TQXPopDialog::Button_okClick()
{
    // A closed query and an open but empty one both count as no record.
    if (!Query->isActive() || Query->isEmpty()) {
        ShowWarningFor(this, ChooseRecord);
        return;
    }
    accept();
}

void TQXPopDialog::Button_closeClick()
{
    // close() passes through closeEvent, where CanClose may refuse. When allowed, QDialog rejects,
    // which passes done and CanClose once more.
    close();
}

void TQXPopDialog::Button_FirstClick()
{
    // On a closed query, First and Last do nothing and give no warning.
    if (Query->isActive())
        Query->first();
}

void TQXPopDialog::Button_LastClick()
{
    if (Query->isActive())
        Query->last();
}

void TQXPopDialog::Button_PriorClick()
{
    if (!Query->isActive())
        return;
    StepToPrior(this, *Query);
}

void TQXPopDialog::Button_NextClick()
{
    if (!Query->isActive())
        return;
    StepToNext(this, *Query);
}

void TQXPopDialog::press(QPushButton *button)
{
    // A missing, disabled or hidden button is ignored, so a key cannot run a command the rights or
    // state have turned off.
    if (button && button->isEnabled() && button->isVisibleTo(this))
        button->click();
}

bool TQXPopDialog::PressKey(const QKeyEvent *event)
{
    // Any modifier other than the keypad one declines the key: Shift+F5 returns false, while a
    // bare F5 presses the button declared with F5.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    for (const Declared &declared : std::as_const(m_buttons)) {
        // Keys of 0 never match. A matching key counts as used even when press does nothing, so it
        // never falls through to the focused control or the dialog.
        if (declared.key != 0 && declared.key == event->key()) {
            press(declared.button);
            return true;
        }
    }
    return false;
}

bool TQXPopDialog::CanClose()
{
    if (!Query->isEditing())
        return true;
    ShowWarningFor(this, EditingRefusal);
    return false;
}

void TQXPopDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows the window system makes on its own, such as restoring a minimized window, do not run
    // FormShow again.
    if (!event->spontaneous())
        RecordCommands::Run(this, [this] { FormShow(); });
}

void TQXPopDialog::keyPressEvent(QKeyEvent *event)
{
    // Unused keys go to QDialog, where Esc rejects and so reaches done.
    if (!PressKey(event))
        QDialog::keyPressEvent(event);
}

void TQXPopDialog::closeEvent(QCloseEvent *event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TQXPopDialog::done(int result)
{
    // A refused close keeps the dialog open with its earlier result. The warning comes from
    // CanClose.
    if (CanClose())
        QDialog::done(result);
}
