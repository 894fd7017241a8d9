#pragma once

#include "tqxdataset.h"
#include "tqxdform.h"
#include "treetable.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QTreeWidgetItem;
class QVBoxLayout;
class TFindFormDialog;
class TQXTreeView;
class TTreePickDialog;

// A record screen with a category (or department) tree on the left and, on the right, the
// records filed under the selected node and every node below it. The screen declares the
// tree, the list statement, the sort orders, the find dialog's fields, the field pair that
// files a record under a node and its messages; this base does the rest:
// - the tree, loaded a level at a time as nodes open; selecting a node loads its list (not
//   again for the node whose list is shown), losing the selection closes the list;
// - the list statement: ListHead followed by the subtree condition of the selected node
//   (none for the root) and the find condition, joined by " AND ", and the sort tail. The
//   subtree is one recursive statement inside the condition, whatever its depth;
// - the find command and its find line (FindKeepsCondition: the conditions stay with every
//   node selected until the next search; FindRunsOnce: one search within the node), and the
//   opening search (FindOnOpen);
// - the sort chooser (SortChoices), asked at the first showing and at every search;
// - the refusals of commands without a node, of adds on the root where the root is no
//   record (a record's category is never the root "G001") and of adds while the tree has
//   no category;
// - "移动" on Button_Other: the record is filed under a node picked from the tree's picker,
//   without the record rules;
// - the tree disabled while a record is added or edited;
// - the verify command with its "审核" / "重置" caption (VerifyOpenStatus, VerifyDoneStatus);
// - the print command, which calls PrintList, and the find dialog's pop-ups (FindPopup).
//
// A screen sets the configuration in its constructor, lays out its fields and grid in
// ListLayout() and then calls SetUpTree(). It overrides FormShow to set its automatic values
// and calls this FormShow, which shows the list.
class TQXTreeListForm : public TQXDForm
{
    Q_OBJECT

public:
    enum class FindStyle {
        KeepsCondition,  // the find condition stays until the next search; shown in FindLine
        RunsOnce,        // one search within the selected node; the next selection lists it
    };
    // Commands refused with NoNodeMessage while no node is selected (the find command always
    // is).
    enum NodeCommand { NodeForAdd = 1, NodeForEdit = 2, NodeForDelete = 4, NodeForPrint = 8, NodeForMove = 16 };

    struct SortChoice
    {
        QString caption;
        QString tail;
    };

    explicit TQXTreeListForm(QWidget *owner = nullptr);
    ~TQXTreeListForm() override;

    // ---- Configuration -----------------------------------------------------------------------
    // The tree: its table, root and the last level whose nodes count their children for an
    // expand button (-1: every level). RootIsRecord: records may be filed under the root
    // (departments, whose root is the organisation row), otherwise the root only lists.
    TreeTable Tree = TreeTable::Dept();
    QString RootId = QStringLiteral("G001");
    QString RootCaption;
    int LastCountedLevel = -1;
    bool RootIsRecord = false;

    // The list: ListHead is the statement without the tree and find conditions; with
    // HeadHasWhere it ends inside a WHERE clause (a join) and conditions follow with " AND ".
    // The subtree condition is written on Tree.idColumn, qualified by ConditionAlias.
    QString ListHead;
    bool HeadHasWhere = false;
    QString ConditionAlias;
    // A condition no record meets: the list shown empty when the opening search is cancelled.
    QString EmptyListCondition;
    // The fields filing a record under a node: set from the selected node on add, changed by
    // "移动".
    QString NodeIdField;
    QString NodeNameField;
    // "移动" files the record by this field pair instead (a category while the tree shows
    // another table); the picker is then CreateMovePicker's and its root is refused.
    QString MoveIdField;
    QString MoveNameField;

    // Sort orders offered by "排序选择窗口" (three to six); cancelling keeps SortTail.
    QList<SortChoice> SortChoices;
    QString SortTail;
    // Ask the sort order at every loading while none was chosen.
    bool SortAskedUntilChosen = false;

    FindStyle Find = FindStyle::KeepsCondition;
    bool FindOnOpen = false;

    // Messages.
    int NodeCommands = 0;
    QString NoNodeMessage;        // find, or a command of NodeCommands, without a node
    QString NoCategoriesMessage;  // add while the tree holds only its root (empty: allowed)
    QString AddNoNodeMessage;     // add without a node (empty: NoNodeMessage)
    QString AddRootMessage;       // add, or a move, onto the root when it is no record
    QString MoveEmptyMessage;     // "移动" without a record
    QString MoveKeyField;         // "移动" needs this field of the record to be filled
    QString MoveRefusedStatus;    // records of this STATUS are not moved ...
    QString MoveRefusedMessage;   // ... with this message

    // The verify command: "审核" stamps VerifyDoneStatus, "重置" VerifyOpenStatus; the
    // caption follows the current record's STATUS. Empty: no verify command.
    QString VerifyOpenStatus;
    QString VerifyDoneStatus;

    // ---- Controls ----------------------------------------------------------------------------
    QWidget *const TreePanel;
    TQXTreeView *const QXTreeView;
    QLabel *const FindLine;
    TFindFormDialog *const FindFormDialog;
    // The box under the tree that limits the list to the node's own records; only with
    // AddOwnNodeOnlyBox.
    QCheckBox *OwnNodeOnly = nullptr;

    // ---- State -------------------------------------------------------------------------------
    QTreeWidgetItem *SelectedNode() const { return m_selectedNode; }
    QString SelectedId() const { return m_selectedId; }
    QString SelectedName() const { return m_selectedName; }
    QString FindCondition() const { return m_findCondition; }
    // The condition the list is loaded with for the selected node (empty: every record).
    QString TreeCondition() const;
    // ListHead with the given conditions (empty ones left out).
    QString ListStatement(const QStringList &conditions) const;
    // The picker of "移动"; null until first used.
    TTreePickDialog *MovePicker() const { return m_movePicker; }

protected:
    // Adds the box under the tree (captioned `caption`) that limits the list to the
    // records filed directly under the selected node, the root included.
    void AddOwnNodeOnlyBox(const QString &caption);
    // The layout right of the tree, below the find line, for the fields and the grid.
    QVBoxLayout *ListLayout() const { return m_listLayout; }
    // Builds the tree from the configuration and selects its root (also to rebuild it after
    // the configuration changed).
    void SetUpTree();
    // Loads the list of the selected node, unless a record is being edited or the list shown
    // is that node's already.
    void LoadList();
    // Lists the selected node again (after the conditions changed).
    void ReloadList();
    // Asks the sort order; false when cancelled (SortTail is kept).
    bool AskSort();
    // Runs the find dialog over the list; false when cancelled. Sets the find condition and
    // the find line.
    bool RunFindDialog();

    void FormShow() override;
    void button_addClick() override;
    void button_editClick() override;
    void button_deleteClick() override;
    void button_findClick() override;
    void button_printClick() override;
    void button_checkClick() override;

    // The verify caption after the current record changed (open, scroll, state, verify).
    void UpdateVerifyCaption();

    // Hooks.
    virtual void QueryAfterInsert();
    // Query's AfterScroll (also after every opening).
    virtual void QueryAfterScroll() { UpdateVerifyCaption(); }
    virtual void DSStateChange(TQXDataset::State state);
    virtual void AfterListLoaded() {}
    virtual void PrintList() {}
    virtual int FindPopup(QString &value, QString &result, const QString &fieldName);
    // The picker "移动" shows: the tree table's own picker (departments under the root).
    virtual TTreePickDialog *CreateMovePicker();

private:
    void QXTreeViewChange(QTreeWidgetItem *node);
    void Button_OtherClick();
    void OpeningSearch();
    // False after NoNodeMessage when `command` needs a node and none is selected.
    bool nodeSelectedFor(NodeCommand command) const;

    QVBoxLayout *m_listLayout = nullptr;
    QTreeWidgetItem *m_selectedNode = nullptr;
    QString m_selectedId;
    QString m_selectedName;
    QString m_lastLoaded;
    QString m_findCondition;
    bool m_treeHooked = false;
    TTreePickDialog *m_movePicker = nullptr;  // a child of the screen, created on first use
};
