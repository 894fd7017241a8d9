/*
 * Drives a tree-plus-record editor for one category table, as described by a TCategorySetup. The
 * constructor binds the edit boxes to the data source, gives the query its write statements, field
 * rules and uniqueness checks, lays out the panels and builds the tree root. It then selects the
 * root and loads its record. Tree selection changes update m_selectedId and m_selectedNode and
 * reload the shown record. Every command override reads that selection, refuses when there is no
 * node or the node is the root, delegates to TQXDForm and patches the tree only when
 * Query->SaveOK() reports success. FormShow has to run before the first add, because it creates
 * the InsertData entries that button_addClick completes.
 */
#include "tcategoryform.h"

#include "apperror.h"
#include "appvalues.h"
#include "dbhelpers.h"
#include "messageservice.h"
#include "sqldialect.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "tcategoryprint.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "treetable.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

// Identifier of the tree's root node. The selection starts here, and edit, delete and print treat
// it specially.
const QString TCategoryForm::RootId = QStringLiteral("G001");

namespace {

// Appended to the record and children statements so that rows come back in order-number order.
const QString SortTail = QStringLiteral(" ORDER BY ORDER_ID");
const QString NoNode = QStringLiteral("必须选择一个节点");

// The object name set here is how controls are referred to by name elsewhere; for example,
// Query->ActiveControl names "DBEditName".
TQXDBEdit *boundEdit(TQXDataSource *source, const QString &field, const char *name, QWidget *parent)
{
    auto *edit = new TQXDBEdit(source, field, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

// Members are initialised in declaration order, so TreePanel exists before QXTreeView is parented
// to it. DS and Panel1 come from the base and are ready first. All edits start on Panel1 and are
// moved into their boxes by layOut. setup.table must be non-null, because the name box reads its
// nameColumn here.
TCategoryForm::TCategoryForm(const TCategorySetup &setup, QWidget *owner)
    : TQXDForm(owner),
      TreePanel(new QWidget(Panel1)),
      RecordPages(new QStackedWidget(Panel1)),
      RecordBox(new QGroupBox(setup.recordTitle, Panel1)),
      QXTreeView(new TQXTreeView(TreePanel)),
      DBEditOrder(boundEdit(DS, QStringLiteral("ORDER_ID"), "DBEditOrder", Panel1)),
      DBEditName(boundEdit(DS, setup.table->nameColumn, "DBEditName", Panel1)),
      DBEditNote(boundEdit(DS, QStringLiteral("NOTE"), "DBEditNote", Panel1)),
      DBEditEditName(boundEdit(DS, QStringLiteral("EDIT_NAME"), "DBEditEditName", Panel1)),
      DBEditEditDate(boundEdit(DS, QStringLiteral("EDIT_DATE"), "DBEditEditDate", Panel1)),
      DBEditCreateName(boundEdit(DS, QStringLiteral("CREATE_NAME"), "DBEditCreateName", Panel1)),
      DBEditCreateDate(boundEdit(DS, QStringLiteral("CREATE_DATE"), "DBEditCreateDate", Panel1)),
      m_setup(setup),
      m_selectedId(RootId)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.windowCaption);
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = setup.programName;

    // Only one record is shown at a time, so the find and navigation buttons are hidden. Print is
    // offered only when the print layout has a title.
    button_find->setVisible(false);
    button_print->setVisible(!setup.print.title.isEmpty());
    for (QToolButton *button : {button_First, button_Prior, button_next, button_Last, button_check})
        button->setVisible(false);

    setUpQuery();
    layOut();
    // Keeps the tree disabled while the record is being edited or inserted.
    DS->OnStateChange = [this](TQXDataset::State state) { DSStateChange(state); };

    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->DataBaseName = MainDatabaseName;
    // Passes one less than the depth limit: 3 for the default maxLevel of 4, and -1 when maxLevel
    // is 0.
    QXTreeView->ShowLevelsOf(*m_setup.table, m_setup.maxLevel - 1);
    QXTreeView->OnChange = [this](QTreeWidgetItem *node) { QXTreeViewChange(node); };
    QXTreeView->HookEvents();
    QXTreeView->RootId = RootId;
    // A setup without a root caption shows the screen's word at the root.
    QXTreeView->RootCaption = setup.rootCaption.isEmpty() ? Word() : setup.rootCaption;
    // Only the root is built here; children are loaded as nodes expand.
    QXTreeView->SetRootOnlyNodeSql();
    QXTreeView->BuildRoot();
    QXTreeView->SetColor = true;
    // The root becomes the initial selection. m_selectedId already holds RootId from the
    // initialiser, so the load below queries the root's identifier.
    QXTreeView->setCurrentItem(QXTreeView->topLevelItem(0));
    m_selectedNode = QXTreeView->topLevelItem(0);
    RunCommand([this] { LoadSelectedRecord(); });
}

TCategoryForm::~TCategoryForm() = default;

QString TCategoryForm::Word() const
{
    // A word given in the setup overrides the table's own category word.
    return m_setup.word.isEmpty() ? m_setup.table->word : m_setup.word;
}

void TCategoryForm::SetWrittenColumns(const QStringList &columns)
{
    // Derived screens call this again to write extra columns. The identifier column stays the only
    // key.
    Query->UpdateSQL = TableStatements(m_setup.table->table, columns, {m_setup.table->idColumn});
}

void TCategoryForm::setUpQuery()
{
    const TreeTable &table = *m_setup.table;
    const QString id = table.idColumn;
    const QString name = table.nameColumn;
    Query->setTableName(table.table);
    // PRIOR_ID has no edit box; QueryAfterInsert fills it for each new row.
    SetWrittenColumns({id, name, QStringLiteral("PRIOR_ID"), QStringLiteral("ORDER_ID"), QStringLiteral("NOTE"),
                       QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE"), QStringLiteral("EDIT_NAME"),
                       QStringLiteral("EDIT_DATE")});

    // ORDER_ID is an integer column: checked as a number before it reaches the database.
    Query->FieldsData = {
        TFieldsData{.FieldName = QStringLiteral("ORDER_ID"), .Caption = m_setup.orderCaption, .DataKind = QStringLiteral("N"),
                    .Required = true},
        TFieldsData{.FieldName = id, .Caption = QStringLiteral("纪录编号")},
        TFieldsData{.FieldName = name, .Caption = Word(), .FindKind = QStringLiteral("T"), .Required = true},
        TFieldsData{.FieldName = QStringLiteral("NOTE"), .Caption = QStringLiteral("备注")},
        TFieldsData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员")},
        TFieldsData{.FieldName = QStringLiteral("CREATE_DATE"), .Caption = QStringLiteral("建档日期"), .DataKind = QStringLiteral("D")},
        TFieldsData{.FieldName = QStringLiteral("EDIT_NAME"), .Caption = QStringLiteral("修改人员")},
        TFieldsData{.FieldName = QStringLiteral("EDIT_DATE"), .Caption = QStringLiteral("修改日期"), .DataKind = QStringLiteral("D")},
    };

    // Shared query head, for example "SELECT <id> FROM <table> WHERE ". Each uniqueness check
    // appends its own conditions to it.
    const QString head = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM ") + table.table + QStringLiteral(" WHERE ");
    // Siblings may not share an order number. The check is triggered by PRIOR_ID, not by the
    // numbered ORDER_ID, so a repeated number is refused rather than silently drawn again.
    TCheckData siblings;
    // The pair (PRIOR_ID, ORDER_ID) must be unique. ORDER_ID is compared as a number, and focus
    // goes back to the order box on failure.
    siblings.Items = {TCheckItem{.FieldName = QStringLiteral("PRIOR_ID"), .ColumnName = QStringLiteral("PRIOR_ID")},
                      TCheckItem{.FieldName = QStringLiteral("ORDER_ID"), .ColumnName = QStringLiteral("ORDER_ID"),
                                 .Kind = QStringLiteral("N")}};
    siblings.TriggerField = QStringLiteral("PRIOR_ID");
    siblings.Message = QStringLiteral("序号重复");
    siblings.FocusControl = DBEditOrder;
    siblings.SqlHead = head;
    siblings.Unique = true;
    // The identifier must be unique across the whole table.
    TCheckData key;
    key.Items = {TCheckItem{.FieldName = id, .ColumnName = id}};
    key.TriggerField = id;
    key.Message = QStringLiteral("纪录编号重复");
    key.SqlHead = head;
    key.Unique = true;
    Query->CheckData = {siblings, key};

    // Names the box that gets the focus, by its object name.
    Query->ActiveControl = QStringLiteral("DBEditName");
    // Setups that name no dependent table leave these empty.
    Query->DetailTable = m_setup.detailTable;
    Query->KeyValue = m_setup.detailKey;
    Query->DetailDError = m_setup.detailError;
    // Makes every new row a child of the node selected at the time of the add.
    Query->AfterInsert = [this] { QueryAfterInsert(); };
}

void TCategoryForm::layOut()
{
    auto *treeLayout = new QVBoxLayout(TreePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(QXTreeView);
    QXTreeView->setCursor(Qt::PointingHandCursor);
    QXTreeView->setToolTip(QStringLiteral("选择") + Word());

    auto *recordForm = new QFormLayout(RecordBox);
    // Reparented from Panel1 before being added, so the record box owns them.
    for (QWidget *edit : {static_cast<QWidget *>(DBEditOrder), static_cast<QWidget *>(DBEditName),
                          static_cast<QWidget *>(DBEditNote)})
        edit->setParent(RecordBox);
    // Rows 0, 1 and 2 are the order, the name and the note. InsertRecordRow counts its row index
    // against these.
    recordForm->addRow(QStringLiteral("序号"), DBEditOrder);
    recordForm->addRow(m_setup.nameCaption.isEmpty() ? Word() : m_setup.nameCaption, DBEditName);
    recordForm->addRow(QStringLiteral("备注"), DBEditNote);
    RecordPages->addWidget(RecordBox);
    // Nine digits always fit the integer ORDER_ID column.
    DBEditOrder->setEditType(etInteger);
    DBEditOrder->setMaxLength(9);
    DBEditName->setMaxLength(20);
    DBEditNote->setMaxLength(40);

    auto *stamps = new QGroupBox(Panel1);
    auto *stampGrid = new QGridLayout(stamps);
    // Appends the label and edit as a new grid row. The label shares the edit's parent, so the
    // stamp boxes must be reparented to stamps before this is called.
    const auto addRow = [](QGridLayout *grid, const QString &caption, QWidget *edit) {
        const int row = grid->rowCount();
        auto *label = new QLabel(caption, edit->parentWidget());
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    for (TQXDBEdit *edit : {DBEditEditName, DBEditEditDate, DBEditCreateName, DBEditCreateDate}) {
        edit->setParent(stamps);
        SetTag(edit, 3);
    }
    addRow(stampGrid, QStringLiteral("修改人员"), DBEditEditName);
    addRow(stampGrid, QStringLiteral("修改日期"), DBEditEditDate);
    addRow(stampGrid, QStringLiteral("建档人员"), DBEditCreateName);
    addRow(stampGrid, QStringLiteral("建档日期"), DBEditCreateDate);

    // Right half: the record pages at the top, a stretch, then the stamp box at the bottom. The
    // tree and this half share the width equally.
    auto *right = new QVBoxLayout;
    right->addWidget(RecordPages);
    right->addStretch(1);
    right->addWidget(stamps);

    auto *layout = new QHBoxLayout(Panel1);
    layout->addWidget(TreePanel, 1);
    layout->addLayout(right, 1);
}

void TCategoryForm::InsertRecordRow(int row, const QString &caption, QWidget *edit)
{
    // Meant for derived screens. For example, row 1 puts the new box between the order and the
    // name.
    edit->setParent(RecordBox);
    auto *form = static_cast<QFormLayout *>(RecordBox->layout());
    form->insertRow(row, caption, edit);
    // Tab and Enter follow the rows as shown, not the order the boxes were made in.
    if (QLayoutItem *above = row > 0 ? form->itemAt(row - 1, QFormLayout::FieldRole) : nullptr; above && above->widget())
        QWidget::setTabOrder(above->widget(), edit);
}

void TCategoryForm::FormShow()
{
    // Rebuilt on every show, so the creator name is the user logged in at that moment. The
    // identifier is generated 12 wide with the setup's prefix. ORDER_ID is drawn without a width;
    // button_addClick gives it its sibling condition before each add.
    Query->InsertData = {
        TInsertData{.FieldName = m_setup.table->idColumn, .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = m_setup.idPrefix},
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"), .Value = App().UserName,
                    .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData{.FieldName = QStringLiteral("ORDER_ID"), .Caption = m_setup.orderCaption, .Width = 0,
                    .Kind = QStringLiteral("C")},
    };
    // Every modification stamps the current user and the working date.
    Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    TQXDForm::FormShow();
    // Focus goes to the tree after the base show, so the user starts by choosing a node.
    QXTreeView->setFocus();
}

// ---- Tree ------------------------------------------------------------------------------------

void TCategoryForm::QXTreeViewChange(QTreeWidgetItem *node)
{
    // With no node the query is closed and the identifier falls back to the root. m_selectedNode
    // is null, so add, edit and delete warn NoNode until a node is chosen again.
    if (!node) {
        Query->CloseQuery();
        m_selectedId = RootId;
        m_selectedNode = nullptr;
        return;
    }
    m_selectedNode = node;
    m_selectedId = QXTreeView->NodeId(node);
    // Loads through RunCommand, like the constructor's initial load.
    RunCommand([this] { LoadSelectedRecord(); });
}

QString TCategoryForm::RecordId() const
{
    // isEmpty is not const, hence the cast. An inactive query or one with no row gives an empty
    // identifier.
    if (!Query->isActive() || const_cast<TQXQuery *>(Query)->isEmpty())
        return QString();
    return Query->fieldByName(m_setup.table->idColumn).asText();
}

void TCategoryForm::LoadSelectedRecord()
{
    // Skips the load while editing, since a reload would drop the pending changes, and when the
    // right record is already shown. A root without a row gives an empty RecordId that never
    // equals "G001", so the root is queried each time and shows nothing.
    if (Query->isEditing() || (Query->isActive() && RecordId() == m_selectedId))
        return;
    // With the default recordWhere this reads "SELECT  *  FROM  <table> WHERE  <id> = '<id value>'
    // ORDER BY ORDER_ID". The value has its quotes escaped by sqlTextBody.
    Query->setSql(QStringLiteral("SELECT  *  FROM  ") + m_setup.table->table + m_setup.recordWhere
                  + m_setup.table->idColumn + QStringLiteral(" = '") + sqlTextBody(m_selectedId) + QStringLiteral("'") + SortTail);
    Query->OpenQuery();
}

void TCategoryForm::DSStateChange(TQXDataset::State state)
{
    // The tree is enabled in every state other than Edit and Insert.
    TreePanel->setEnabled(state != TQXDataset::State::Edit && state != TQXDataset::State::Insert);
}

// ---- Commands --------------------------------------------------------------------------------

void TCategoryForm::QueryAfterInsert()
{
    // Adding under the root stores "G001" as the parent.
    Query->fieldByName(QStringLiteral("PRIOR_ID")).setAsText(m_selectedId);
}

void TCategoryForm::button_addClick()
{
    if (!m_selectedNode) {
        ShowWarning(NoNode);
        return;
    }
    // With maxLevel 4, a node whose Level is 4 or more gets no child. The message always names
    // four levels, whatever the limit is.
    if (m_setup.maxLevel > 0 && TQXTreeView::Level(m_selectedNode) >= m_setup.maxLevel) {
        ShowWarning(Word() + QStringLiteral("只能有四级"));
        return;
    }
    // Limits the order-number draw to the new row's siblings. For example, with the root selected
    // the condition becomes "  PRIOR_ID = 'G001'". Without FormShow this list has no ORDER_ID
    // entry and nothing is set.
    for (TInsertData &entry : Query->InsertData) {
        if (entry.FieldName == QLatin1String("ORDER_ID"))
            entry.Where = m_setup.siblingWhere + sqlTextBody(m_selectedId) + QStringLiteral("'");
    }
    TQXDForm::button_addClick();
}

void TCategoryForm::button_editClick()
{
    if (!m_selectedNode) {
        ShowWarning(NoNode);
        return;
    }
    // The root has no editable record; the click is ignored without a message.
    if (m_selectedId == RootId)
        return;
    TQXDForm::button_editClick();
}

void TCategoryForm::button_saveClick()
{
    // The state is captured before the base save, which leaves Insert or Edit.
    const bool inserting = Query->state() == TQXDataset::State::Insert;
    const bool editing = Query->state() == TQXDataset::State::Edit;
    TQXDForm::button_saveClick();
    // Name and identifier are read before LoadSelectedRecord. After a child insert, the shown
    // record is the child, whose identifier differs from the selection, so the load replaces it
    // with the selected node's record.
    const QString name = DBEditName->text();
    const QString id = RecordId();
    LoadSelectedRecord();
    // The tree is patched only after a successful insert or edit while a node is selected.
    if (!Query->SaveOK() || !m_selectedNode || (!inserting && !editing))
        return;
    // The selected node's own record was saved. Its caption changes, and the parent's children are
    // re-sorted because the order number may have changed.
    if (id == m_selectedId) {
        // The selected node's own record (also a root that has a row of its own).
        m_selectedNode->setText(0, name);
        QXTreeView->SetNodeCaption(m_selectedNode, name);
        OrderSiblings(m_selectedNode->parent());
    } else if (inserting) {
        // Children not loaded yet include the new row when the node expands.
        if (!TQXTreeView::HoldsOnlyPlaceholder(m_selectedNode) && QXTreeView->AddNode(m_selectedNode, name, id))
            OrderSiblings(m_selectedNode);
    } else {
        // Any other edited record: every node carrying that identifier takes the new name.
        QXTreeView->RecaptionNodes(id, name);
    }
}

void TCategoryForm::OrderSiblings(QTreeWidgetItem *parent)
{
    // A top-level node has no parent, so the root's own record never triggers a re-sort.
    if (!parent)
        return;
    const QString parentId = QXTreeView->NodeId(parent);
    QStringList ids;
    // Reads the child identifiers from the database, ordered by ORDER_ID. The tree is then
    // rearranged to match them.
    const auto rows = OpenSQL(MainDatabaseName, m_setup.table->childrenStatement() + sqlText(parentId) + SortTail);
    for (; !rows->eof(); rows->next())
        ids << rows->text(0);
    QXTreeView->OrderChildren(parent, ids);
}

void TCategoryForm::button_deleteClick()
{
    if (!m_selectedNode) {
        ShowWarning(NoNode);
        return;
    }
    // Unlike edit, deleting the root gives a warning.
    if (m_selectedId == RootId) {
        ShowWarning(QStringLiteral("根节点不能删除"));
        return;
    }
    const QString word = Word();
    // Sub-categories another user added since this tree was loaded count as well.
    if (m_setup.table->HasChildren(*QXTreeView, m_selectedNode)) {
        ShowWarning(QStringLiteral("请先删除该") + word + QStringLiteral("的下级") + word);
        return;
    }
    for (const TCategorySetup::UsageCheck &usage : m_setup.usageChecks) {
        // The statement ends with an opening quote; the escaped identifier and a closing quote
        // complete it. Any count above 0 refuses the delete.
        if (GetNumberValue(MainDatabaseName, usage.statement + sqlTextBody(m_selectedId) + QStringLiteral("'")) > 0) {
            ShowWarning(usage.message);
            return;
        }
    }
    // The node checked above is kept, so exactly that node is removed from the tree after a
    // successful base delete.
    QTreeWidgetItem *node = m_selectedNode;
    TQXDForm::button_deleteClick();
    if (Query->SaveOK())
        QXTreeView->DeleteNode(node, false);
}

void TCategoryForm::button_printClick()
{
    // Without a selected node or a print title there is nothing to print.
    if (!m_selectedNode || m_setup.print.title.isEmpty())
        return;
    TCategoryPrint print(*m_setup.table, m_setup.print, this);
    const bool root = m_selectedId == RootId;
    QStringList values;
    // For a non-root node the values come from the shown record, one per layout column in column
    // order, as Outline expects. The root passes no name and no values, so only its descendants
    // are listed.
    if (!root) {
        for (const TCategoryPrint::Column &column : m_setup.print.columns)
            values << Query->fieldByName(column.field).asText();
    }
    print.Run(m_selectedId, root ? QString() : QXTreeView->NodeCaption(m_selectedNode), values, root);
}
