/*
 * Drives a screen whose left tree picks a node and whose right list shows the records under it.
 * Selecting a node stores its id and name. LoadList then builds the statement from ListHead,
 * TreeCondition, the find condition and SortTail, and reopens Query, skipping the work when that
 * node's list is already open. The find dialog, sort chooser, add, move and verify commands and
 * the dataset hooks all read the same selection state, and m_lastLoaded is cleared whenever the
 * shown list stops matching that selection. Without SetUpTree no node is selected, so FormShow
 * loads nothing.
 */
#include "tqxtreelistform.h"

#include "appvalues.h"
#include "chooseone.h"
#include "descendantcondition.h"
#include "findpopups.h"
#include "messageservice.h"
#include "querysearchtarget.h"
#include "sqldialect.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectcartypeform.h"
#include "tselectdeptform.h"
#include "tselectmoneytypeform.h"
#include "tselectrepairtypeform.h"
#include "tselectworktypeform.h"
#include "uihelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Verify = QStringLiteral("审核");
const QString Reset = QStringLiteral("重置");
const QString FindLineCaption = QStringLiteral("查找条件：");

} // namespace

TQXTreeListForm::TQXTreeListForm(QWidget *owner)
    : TQXDForm(owner),
      TreePanel(new QWidget(Panel1)),
      QXTreeView(new TQXTreeView(TreePanel)),
      FindLine(new QLabel(FindLineCaption, Panel1)),
      FindFormDialog(new TFindFormDialog(this))
{
    // The navigation buttons and Button_Other are made visible here; Button_Other becomes the move
    // command, and its enabled state later follows button_add.
    for (QToolButton *button : {button_First, button_Prior, button_next, button_Last, Button_Other})
        button->setVisible(true);
    Button_Other->setText(QStringLiteral("移动"));
    OnClick(Button_Other, &TQXTreeListForm::Button_OtherClick);

    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    FindLine->setObjectName(QStringLiteral("FindLine"));
    FindLine->setAlignment(Qt::AlignCenter);
    FindLine->setVisible(false);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    // The find dialog asks this screen for field pop-ups through the virtual FindPopup, so a
    // derived screen's override is reached without touching the dialog.
    FindFormDialog->PopupWindow = [this](QString &value, QString &result, const QString &fieldName) {
        return FindPopup(value, result, fieldName);
    };

    auto *treeLayout = new QVBoxLayout(TreePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(QXTreeView, 1);
    // The tree keeps a fixed width and the list layout takes all the stretch, so widening the
    // window only widens the list.
    TreePanel->setFixedWidth(190);
    // m_listLayout starts with the find line; derived screens add their fields and grid below it
    // through ListLayout().
    m_listLayout = new QVBoxLayout;
    m_listLayout->addWidget(FindLine);
    auto *layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(TreePanel);
    layout->addLayout(m_listLayout, 1);

    // A new record gets the selected node's fields, scrolling refreshes the verify caption, and
    // the Edit and Insert states lock the tree.
    Query->AfterInsert = [this] { QueryAfterInsert(); };
    Query->AfterScroll = [this] { QueryAfterScroll(); };
    DS->OnStateChange = [this](TQXDataset::State state) { DSStateChange(state); };
}

TQXTreeListForm::~TQXTreeListForm() = default;

void TQXTreeListForm::AddOwnNodeOnlyBox(const QString &caption)
{
    // Relies on TreePanel's layout, which the constructor creates. Each click reloads the list,
    // because switching between own-node and subtree changes TreeCondition for the same node.
    OwnNodeOnly = new QCheckBox(caption, TreePanel);
    OwnNodeOnly->setObjectName(QStringLiteral("CheckBox1"));
    TreePanel->layout()->addWidget(OwnNodeOnly);
    connect(OwnNodeOnly, &QCheckBox::clicked, this, [this] { RunCommand([this] { ReloadList(); }); });
}

// ---- Tree ------------------------------------------------------------------------------------

void TQXTreeListForm::SetUpTree()
{
    // The hooks are attached once, so SetUpTree can be called again to rebuild the tree without
    // adding a second change handler.
    if (!m_treeHooked) {
        QXTreeView->DataBaseName = MainDatabaseName;
        QXTreeView->OnChange = [this](QTreeWidgetItem *node) { QXTreeViewChange(node); };
        QXTreeView->HookEvents();
        m_treeHooked = true;
    }
    QXTreeView->ShowLevelsOf(Tree, LastCountedLevel);
    // Clearing the last loaded id makes the next LoadList open the list even when the rebuilt root
    // equals the old selection.
    m_lastLoaded.clear();
    QXTreeView->ClearTree();
    QXTreeView->RootId = RootId;
    QXTreeView->RootCaption = RootCaption;
    QXTreeView->SetRootOnlyNodeSql();
    QXTreeView->BuildRoot();
    // The root's selection is swallowed: the list is loaded when the screen is shown.
    QXTreeView->SetColor = true;
    QXTreeView->setCurrentItem(QXTreeView->topLevelItem(0));
    // The selection state is set directly because the root's change notification is swallowed;
    // FormShow then loads the root's list.
    m_selectedNode = QXTreeView->topLevelItem(0);
    m_selectedId = RootId;
    m_selectedName = RootCaption;
}

void TQXTreeListForm::QXTreeViewChange(QTreeWidgetItem *node)
{
    // A null node closes the list and falls back to the root id and caption. m_selectedNode stays
    // null, so LoadList and node-bound commands refuse until a node is picked.
    if (!node) {
        Query->CloseQuery();
        m_selectedNode = nullptr;
        m_selectedId = RootId;
        m_selectedName = RootCaption;
        m_lastLoaded.clear();
        return;
    }
    m_selectedNode = node;
    m_selectedId = QXTreeView->NodeId(node);
    m_selectedName = QXTreeView->NodeCaption(node);
    RunCommand([this] { LoadList(); });
}

// ---- List ------------------------------------------------------------------------------------

QString TQXTreeListForm::TreeCondition() const
{
    // Example: alias "a" and id column "c" give "a.c"; with no alias the column is just "c".
    const QString column = ConditionAlias.isEmpty() ? Tree.idColumn : ConditionAlias + QLatin1Char('.') + Tree.idColumn;
    // The own-node box is checked before the root rule, so when it is ticked on the root the
    // result is " c = <root id> ", which lists only the records filed on the root itself.
    if (OwnNodeOnly && OwnNodeOnly->isChecked())
        return QLatin1Char(' ') + column + QStringLiteral(" = ") + sqlText(m_selectedId) + QLatin1Char(' ');
    // On the root, or with no node and no box, there is no tree condition, so the list holds every
    // record of ListHead.
    if (!m_selectedNode || m_selectedId == RootId)
        return QString();
    return QLatin1Char(' ') + DescendantCondition::SubtreeInOne(Tree, m_selectedId, column) + QLatin1Char(' ');
}

QString TQXTreeListForm::ListStatement(const QStringList &conditions) const
{
    QStringList present;
    // Blank or whitespace-only conditions are dropped, so an empty tree or find condition adds no
    // dangling AND.
    for (const QString &condition : conditions) {
        if (!condition.trimmed().isEmpty())
            present << condition;
    }
    // The trailing space keeps an appended SortTail apart from ListHead.
    if (present.isEmpty())
        return ListHead + QLatin1Char(' ');
    // Example: conditions {" T ", "", "(F)"} with HeadHasWhere false give ListHead + " WHERE  T
    // AND (F)"; with HeadHasWhere true the first joiner is " AND " instead.
    return ListHead + (HeadHasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + present.join(QStringLiteral(" AND "));
}

void TQXTreeListForm::LoadList()
{
    // Skips when there is no node, while a record is being edited, or when the open list already
    // belongs to this node; ReloadList clears m_lastLoaded to force a load.
    if (!m_selectedNode || Query->isEditing() || (Query->isActive() && m_selectedId == m_lastLoaded))
        return;
    m_lastLoaded = m_selectedId;
    // With SortAskedUntilChosen the question repeats on each load until a choice sets SortTail; a
    // cancel leaves SortTail empty, so the next load asks again.
    if (SortAskedUntilChosen && SortTail.isEmpty())
        AskSort();
    const QString tree = TreeCondition();
    // The dialog's base statement holds only the tree condition, so a search covers the node's
    // whole list rather than the current find result.
    FindFormDialog->BaseSQL = ListStatement({tree});
    Query->CloseQuery();
    Query->setSql(ListStatement({tree, m_findCondition}) + SortTail);
    Query->OpenQuery();
    AfterListLoaded();
}

void TQXTreeListForm::ReloadList()
{
    m_lastLoaded.clear();
    LoadList();
}

bool TQXTreeListForm::AskSort()
{
    // With fewer than three choices nothing is asked, false is returned and SortTail is kept.
    if (SortChoices.size() < 3)
        return false;
    QStringList captions;
    for (const SortChoice &choice : std::as_const(SortChoices))
        captions << choice.caption;
    const int chosen = ChooseOne(QStringLiteral("排序选择窗口"), captions);
    // ChooseOne's answer is used as one-based: 0 or below counts as a cancel, and 2 picks
    // SortChoices[1].
    if (chosen < 1)
        return false;
    SortTail = SortChoices.at(chosen - 1).tail;
    return true;
}

bool TQXTreeListForm::RunFindDialog()
{
    // The SQL type, the application colours and the input method are copied on every run, so later
    // changes to them are picked up.
    FindFormDialog->SqlType = Query->SqlType;
    FindFormDialog->Color = QColor::fromRgb(AppValues::Color);
    FindFormDialog->ColorNotOnFocus = QColor::fromRgb(AppValues::EditColor);
    FindFormDialog->ColorOnFocus = QColor::fromRgb(AppValues::ColorOnFocus);
    FindFormDialog->ImeName = App().ImeName;
    // The base statement is filled only when it is empty; button_findClick sets its own, with
    // SortTail, before calling here.
    if (FindFormDialog->BaseSQL.isEmpty())
        FindFormDialog->BaseSQL = ListStatement({TreeCondition()});
    if (!FindFormDialog->Execute())
        return false;
    // Only the keeping style stores the condition. Under RunsOnce the caller builds the search
    // from the dialog's conditions, and m_findCondition stays as it was.
    if (Find == FindStyle::KeepsCondition) {
        // An all-data answer clears the condition; otherwise the dialog's pieces are concatenated
        // and bracketed so they combine with the tree condition under AND.
        m_findCondition = FindFormDialog->AllData()
                              ? QString()
                              : QStringLiteral("(") + FindFormDialog->Conditions().join(QString()) + QLatin1Char(')');
        FindLine->setText(FindLineCaption + FindFormDialog->ConditionText());
    }
    return true;
}

void TQXTreeListForm::OpeningSearch()
{
    // With no node nothing is asked and the list stays closed.
    if (!m_selectedNode)
        return;
    if (RunFindDialog()) {
        ReloadList();
        return;
    }
    // No search: the list's columns without rows.
    Query->CloseQuery();
    // EmptyListCondition should be a condition no record meets; if it is empty, ListStatement
    // drops it and the statement lists every record.
    Query->setSql(ListStatement({EmptyListCondition}) + SortTail);
    Query->OpenQuery();
}

// ---- Showing and state -------------------------------------------------------------------------

void TQXTreeListForm::FormShow()
{
    // The find line is shown only for the keeping style, and the verify button only when a verify
    // status is configured.
    FindLine->setVisible(Find == FindStyle::KeepsCondition);
    button_check->setVisible(!VerifyOpenStatus.isEmpty());
    TQXDForm::FormShow();
    // The base FormShow decides button_add's state, so the move button copies it afterwards.
    Button_Other->setEnabled(button_add->isEnabled());
    if (FindOnOpen) {
        // The questions come once the screen is on view.
        QTimer::singleShot(0, this, [this] {
            RunCommand([this] {
                AskSort();
                OpeningSearch();
            });
        });
    } else {
        RunCommand([this] { LoadList(); });
    }
    QXTreeView->setFocus();
}

void TQXTreeListForm::DSStateChange(TQXDataset::State state)
{
    // Locking the tree during Edit or Insert keeps the selection, and with it the node fields
    // given to a new record, fixed until the record is saved or cancelled.
    TreePanel->setEnabled(state != TQXDataset::State::Edit && state != TQXDataset::State::Insert);
    Button_Other->setEnabled(button_add->isEnabled());
    UpdateVerifyCaption();
}

void TQXTreeListForm::UpdateVerifyCaption()
{
    // Nothing changes without a verify status, an open list or a current record.
    if (VerifyOpenStatus.isEmpty() || !Query->isActive() || Query->isEmpty())
        return;
    const TQXField *status = Query->findField(QStringLiteral("STATUS"));
    if (!status)
        return;
    const QString value = status->asText();
    // A STATUS that matches neither configured value leaves the caption as it was.
    if (value == VerifyOpenStatus)
        button_check->setText(Verify);
    else if (value == VerifyDoneStatus)
        button_check->setText(Reset);
}

// ---- Commands --------------------------------------------------------------------------------

bool TQXTreeListForm::nodeSelectedFor(NodeCommand command) const
{
    // NodeCommands is a bit mask of NodeCommand values. Example: with NodeCommands = 17 (add and
    // move) and no node, edit (2) passes, while add (1) warns and returns false.
    if (m_selectedNode || !(NodeCommands & command))
        return true;
    ShowWarning(NoNodeMessage);
    return false;
}

void TQXTreeListForm::QueryAfterInsert()
{
    // A new record takes the selected node's id and name; an empty field name skips that field.
    if (!NodeIdField.isEmpty())
        Query->fieldByName(NodeIdField).setAsText(m_selectedId);
    if (!NodeNameField.isEmpty())
        Query->fieldByName(NodeNameField).setAsText(m_selectedName);
}

void TQXTreeListForm::button_addClick()
{
    if (!nodeSelectedFor(NodeForAdd))
        return;
    // A RecordCount of at most 1 means the tree holds only its root, so there is no category to
    // file under.
    if (!NoCategoriesMessage.isEmpty() && QXTreeView->RecordCount() <= 1) {
        ShowWarning(NoCategoriesMessage);
        return;
    }
    if (!m_selectedNode) {
        ShowWarning(AddNoNodeMessage.isEmpty() ? NoNodeMessage : AddNoNodeMessage);
        return;
    }
    // Unless the root is a record, a selected root is refused with AddRootMessage.
    if (!RootIsRecord && m_selectedId == RootId) {
        ShowWarning(AddRootMessage);
        return;
    }
    TQXDForm::button_addClick();
}

void TQXTreeListForm::button_editClick()
{
    if (nodeSelectedFor(NodeForEdit))
        TQXDForm::button_editClick();
}

void TQXTreeListForm::button_deleteClick()
{
    if (nodeSelectedFor(NodeForDelete))
        TQXDForm::button_deleteClick();
}

void TQXTreeListForm::button_findClick()
{
    // Find always needs a node, whatever NodeCommands holds.
    if (!m_selectedNode) {
        ShowWarning(NoNodeMessage);
        return;
    }
    if (Find == FindStyle::RunsOnce) {
        // The whole list of the node, or the conditions within it.
        const QString tree = TreeCondition();
        // The base statement includes SortTail, so an all-data answer reruns the node's whole
        // sorted list unchanged.
        const QString wholeList = ListStatement({tree}) + SortTail;
        FindFormDialog->BaseSQL = wholeList;
        if (!RunFindDialog())
            return;
        const QString sql = FindFormDialog->AllData()
                                ? wholeList
                                : ListStatement({tree, QStringLiteral("(") + FindFormDialog->Conditions().join(QString())
                                                           + QLatin1Char(')')})
                                      + SortTail;
        // The list no longer shows the node's records: the next selection lists them again.
        m_lastLoaded.clear();
        // The search runs through RunSearch, which shows a progress window and then reports how
        // many records were found.
        QuerySearchTarget target(*Query);
        RunSearch(target, sql);
        return;
    }
    if (!RunFindDialog())
        return;
    // In the keeping style a new sort may be chosen, and closing the list first makes the reload
    // open the statement with the new condition.
    AskSort();
    Query->CloseQuery();
    ReloadList();
}

void TQXTreeListForm::button_printClick()
{
    // Nothing is printed without a required node or without records.
    if (!nodeSelectedFor(NodeForPrint) || !Query->isActive() || Query->isEmpty())
        return;
    PrintList();
}

void TQXTreeListForm::button_checkClick()
{
    // The base handler runs first. The caption at check time decides the direction: the Verify
    // caption stamps VerifyDoneStatus, and any other caption stamps VerifyOpenStatus.
    TQXDForm::button_checkClick();
    if (VerifyOpenStatus.isEmpty() || !Query->isActive() || Query->isEmpty())
        return;
    Query->VerifyRecord(button_check->text() == Verify ? VerifyDoneStatus : VerifyOpenStatus);
    // The caption is then refreshed from the record's new STATUS.
    UpdateVerifyCaption();
}

int TQXTreeListForm::FindPopup(QString &, QString &, const QString &)
{
    // The base offers no pop-up for any field and answers 0; derived screens override it.
    return 0;
}

TTreePickDialog *TQXTreeListForm::CreateMovePicker()
{
    // The picker is chosen by the tree's table. Only the department picker gets the root id and
    // caption, and any unmatched table falls back to the car type picker.
    if (Tree.table == TreeTable::Dept().table) {
        auto *picker = new TSelectDeptForm(this);
        picker->RootId = RootId;
        picker->RootName = RootCaption;
        return picker;
    }
    if (Tree.table == TreeTable::WorkType().table)
        return new TSelectWorkTypeForm(this);
    if (Tree.table == TreeTable::RepairType().table)
        return new TSelectRepairTypeForm(this);
    if (Tree.table == TreeTable::MoneyType().table)
        return new TSelectMoneyTypeForm(this);
    return new TSelectCarTypeForm(this);
}

void TQXTreeListForm::Button_OtherClick()
{
    if (!nodeSelectedFor(NodeForMove))
        return;
    // A move needs an open list with a current record and, when MoveKeyField is set, that field
    // filled.
    if (!Query->isActive() || Query->isEmpty()
        || (!MoveKeyField.isEmpty() && Query->fieldByName(MoveKeyField).asText().isEmpty())) {
        ShowWarning(MoveEmptyMessage);
        return;
    }
    if (!MoveRefusedStatus.isEmpty() && Query->fieldByName(QStringLiteral("STATUS")).asText() == MoveRefusedStatus) {
        ShowWarning(MoveRefusedMessage);
        return;
    }
    // The picker is created on first use and reused for every later move.
    if (!m_movePicker)
        m_movePicker = CreateMovePicker();
    // Records moved by their own field pair are filed under a category, never its root.
    const QString idField = MoveIdField.isEmpty() ? NodeIdField : MoveIdField;
    const QString nameField = MoveIdField.isEmpty() ? NodeNameField : MoveNameField;
    // The root may be picked only when moving by the node fields with RootIsRecord set. Otherwise
    // the record-node picker runs with AddRootMessage and the root id it must refuse.
    const bool rootAllowed = MoveIdField.isEmpty() && RootIsRecord;
    if (rootAllowed ? !RunPicker(*m_movePicker)
                    : !RunRecordNodePicker(*m_movePicker, AddRootMessage, MoveIdField.isEmpty() ? RootId : QStringLiteral("G001")))
        return;
    const QString picked = m_movePicker->SelectedId;
    // Picking the node the record already has does nothing, and no edit is started.
    if (picked == Query->fieldByName(idField).asText())
        return;
    // A move, not an edit by the user: no record rules, no edit stamps.
    Query->NoCheck = true;
    Query->EditRecord();
    try {
        // If any step throws, the catch cancels the open edit and rethrows, so the failure still
        // reaches the caller.
        Query->fieldByName(idField).setAsText(picked);
        if (!nameField.isEmpty())
            Query->fieldByName(nameField).setAsText(m_movePicker->SelectedName);
        Query->SaveRecord();
    } catch (...) {
        // The user did not start this edit: a failed move leaves the record as it was.
        if (Query->isEditing())
            Query->CancelRecord();
        throw;
    }
}
