/*
 * Builds a tree loaded level by level over a parent-link table, keeping each node's record
 * (identifier, caption, record flag, image index) in item data roles. Two statement sets, children
 * and child count, are stored by SetNodeSql and turned into SQL by ComposeSql. addNodeStep runs
 * the count for each new node to decide whether it gets a placeholder child. Expanding a node that
 * holds only the placeholder first lets OnExpanding set that level's statements, then loadChildren
 * replaces the placeholder with the rows. HookEvents must run for expanding, collapsing and
 * selection to reach these handlers.
 */
#include "tqxtreeview.h"

#include "dbhelpers.h"
#include "exceptionhandler.h"
#include "messageservice.h"
#include "sqldialect.h"
#include "texthelpers.h"
#include "treetable.h"

#include <QApplication>
#include <QStyle>

#include <functional>

namespace {

// The roles start after Qt::UserRole so they never collide with the roles Qt uses for text and
// icons.
enum Role { IdRole = Qt::UserRole + 1, CaptionRole, RecordRole, ImageRole };

const QString PlaceholderCaption = QStringLiteral("temp");

// Kinds are compared without case, so "c" and "C" compose the same way.
bool sameKind(const QString &kind, const char *wanted)
{
    return kind.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

TQXTreeView::TQXTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    paintSelection();
}

TQXTreeView::~TQXTreeView() = default;

void TQXTreeView::HookEvents()
{
    if (m_hooked)
        return;
    m_hooked = true;
    connect(this, &QTreeWidget::itemExpanded, this, &TQXTreeView::expanded);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        if (OnCollapsing)
            OnCollapsing(node);
    });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { selectionChanged(current); });
}

void TQXTreeView::ShowLevelsOf(const TreeTable &table, int lastCountedLevel)
{
    // Statements are set only while the node still holds its placeholder, so reopening a loaded
    // node runs no query; Level and RootId are read at expansion, not when ShowLevelsOf is called.
    OnExpanding = [this, &table, lastCountedLevel](QTreeWidgetItem *node) {
        if (HoldsOnlyPlaceholder(node))
            table.SetLevelStatements(*this, Level(node), RootId, lastCountedLevel);
    };
    OnCollapsing = [this](QTreeWidgetItem *node) { SetImageIndex(node, 0); };
}

void TQXTreeView::SetNodeSql(NodeSqlSet which, const QString &statement, int captionWidth,
                             const QString &captionSuffix, const QString &kind, const QString &tail)
{
    (which == NodeSqlSet::Children ? m_children : m_childCount) = NodeSql{statement, captionWidth, captionSuffix, kind, tail};
}

void TQXTreeView::ClearNodeSql()
{
    m_children = NodeSql{};
    m_childCount = NodeSql{};
}

void TQXTreeView::SetRootOnlyNodeSql()
{
    ClearNodeSql();
    SetNodeSql(NodeSqlSet::ChildCount, QString(), 0, QString(), QStringLiteral("A"), QString());
}

const TQXTreeView::NodeSql &TQXTreeView::nodeSql(NodeSqlSet which) const
{
    return which == NodeSqlSet::Children ? m_children : m_childCount;
}

QString TQXTreeView::ComposeSql(const NodeSql &set, const QString &id, bool childCount)
{
    // Example: statement "SELECT Count(ID) FROM T WHERE PRIOR_ID = ", kind "C", empty tail and id
    // X1 give the statement, sqlText("X1") and a trailing blank. With an empty kind a child count
    // is the bare statement, while children get a blank and the tail, as for the root level whose
    // parent is already written in.
    if (sameKind(set.kind, "C"))
        return set.statement + sqlText(id) + QLatin1Char(' ') + set.tail;
    if (!set.kind.isEmpty())
        return set.statement + id + QLatin1Char(' ') + set.tail;
    return childCount ? set.statement : set.statement + QLatin1Char(' ') + set.tail;
}

// ---- Records ---------------------------------------------------------------------------------

QString TQXTreeView::NodeId(const QTreeWidgetItem *node) const
{
    // Placeholders and other items without the record flag give an empty identifier even when they
    // carry text.
    return node && node->data(0, RecordRole).toBool() ? node->data(0, IdRole).toString() : QString();
}

QString TQXTreeView::NodeCaption(const QTreeWidgetItem *node) const
{
    return node && node->data(0, RecordRole).toBool() ? node->data(0, CaptionRole).toString() : QString();
}

void TQXTreeView::SetNodeCaption(QTreeWidgetItem *node, const QString &caption)
{
    if (node && node->data(0, RecordRole).toBool())
        node->setData(0, CaptionRole, caption);
}

void TQXTreeView::RecaptionNodes(const QString &id, const QString &caption)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // The empty-id check keeps a call with no id from recaptioning every placeholder. Only the
        // shown text changes; the caption role keeps its value.
        if (NodeId(*it) == id && !id.isEmpty())
            (*it)->setText(0, caption);
    }
}

bool TQXTreeView::IsPlaceholder(const QTreeWidgetItem *node)
{
    // Both checks are needed: a record node whose text happens to be "temp" is not a placeholder.
    return node && !node->data(0, RecordRole).toBool() && node->text(0) == PlaceholderCaption;
}

bool TQXTreeView::HoldsOnlyPlaceholder(const QTreeWidgetItem *node)
{
    return node && node->childCount() == 1 && IsPlaceholder(node->child(0));
}

int TQXTreeView::Level(const QTreeWidgetItem *node)
{
    int level = 0;
    // Counts ancestors: a top-level node gives 0, its child 1, a grandchild 2.
    for (const QTreeWidgetItem *up = node ? node->parent() : nullptr; up; up = up->parent())
        ++level;
    return level;
}

int TQXTreeView::ImageIndex(const QTreeWidgetItem *node)
{
    return node ? node->data(0, ImageRole).toInt() : -1;
}

void TQXTreeView::SetImageIndex(QTreeWidgetItem *node, int image) const
{
    if (!node)
        return;
    static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon,
                                                     QStyle::SP_FileIcon};
    node->setData(0, ImageRole, image);
    // The stored index stays as given, but the icon clamps it to 0..2, so -1 shows the closed icon
    // and 5 the leaf icon.
    node->setIcon(0, style()->standardIcon(pixmaps[qBound(0, image, 2)]));
}

int TQXTreeView::NodeCount() const
{
    int count = 0;
    // The item iterator needs a non-const tree, hence the cast; it also walks collapsed subtrees.
    for (QTreeWidgetItemIterator it(const_cast<TQXTreeView *>(this)); *it; ++it)
        ++count;
    return count;
}

int TQXTreeView::RecordCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TQXTreeView *>(this)); *it; ++it)
        count += (*it)->data(0, RecordRole).toBool() ? 1 : 0;
    return count;
}

// ---- Building --------------------------------------------------------------------------------

void TQXTreeView::addPlaceholder(QTreeWidgetItem *node) const
{
    // Only an empty node gets one, so a node flagged by both the "A" kind and a positive count
    // still holds a single placeholder.
    if (node->childCount() == 0)
        node->addChild(new QTreeWidgetItem(QStringList{PlaceholderCaption}));
}

QTreeWidgetItem *TQXTreeView::addNodeStep(QTreeWidgetItem *parent, const QString &caption, const QString &id,
                                          const QString &text)
{
    // Nothing is created and the warning has no parent widget.
    if (!m_hasRecords) {
        ShowWarningFor(nullptr, QStringLiteral("必须有头节点数据及未节点数据"));
        return nullptr;
    }
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, IdRole, id);
    node->setData(0, CaptionRole, caption);
    node->setData(0, RecordRole, true);
    if (parent) {
        parent->addChild(node);
        // The first child added opens its parent so the new node is visible; later children leave
        // the expansion as it is.
        if (parent->childCount() == 1)
            parent->setExpanded(true);
    } else {
        addTopLevelItem(node);
    }
    // Only top-level nodes and children of record nodes get expand buttons: kind "A" gives one
    // without a query, a count statement gives one only when the count read is above 0.
    if (!parent || parent->data(0, RecordRole).toBool()) {
        if (sameKind(m_childCount.kind, "A"))
            addPlaceholder(node);
        if (!m_childCount.statement.isEmpty()) {
            const auto count = OpenSQL(DataBaseName, ComposeSql(m_childCount, id, true));
            if (!count->eof() && ReadAmount(count->text(0)) > 0)
                addPlaceholder(node);
        }
    }
    // Image 0 for a node that now holds a placeholder, 2 for a leaf.
    SetImageIndex(node, node->childCount() > 0 ? 0 : 2);
    return node;
}

void TQXTreeView::BuildRoot()
{
    SelectColor = DefaultSelectColor();
    paintSelection();
    if (RootId.isEmpty() || RootCaption.isEmpty()) {
        ShowWarningFor(nullptr, QStringLiteral("没有节点ID或没有节点名称，不能建立节点"));
        return;
    }
    clear();
    m_hasRecords = true;
    QTreeWidgetItem *root = nullptr;
    try {
        root = addNodeStep(nullptr, RootCaption, RootId, RootCaption);
    } catch (...) {
        HandleCurrentException(this);
        return;
    }
    // Once HookEvents has run, expanding the root reaches expanded, which loads the first level at
    // once.
    SetImageIndex(root, 0);
    root->setExpanded(true);
}

QTreeWidgetItem *TQXTreeView::AddNode(QTreeWidgetItem *parent, const QString &caption, const QString &id)
{
    try {
        return addNodeStep(parent, caption, id, caption);
    } catch (...) {
        HandleCurrentException(this);
        return nullptr;
    }
}

void TQXTreeView::OrderChildren(QTreeWidgetItem *parent, const QStringList &ids)
{
    // A parent whose children are not loaded has nothing to order.
    if (!parent || HoldsOnlyPlaceholder(parent))
        return;
    QList<QTreeWidgetItem *> wanted;
    for (const QString &id : ids) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem *child = parent->child(i);
            // The contains check makes a repeated id claim the next child with that id instead of
            // the same child twice.
            if (!wanted.contains(child) && NodeId(child) == id) {
                wanted << child;
                break;
            }
        }
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (!wanted.contains(parent->child(i)))
            wanted << parent->child(i);
    }
    bool ordered = true;
    // Example: children [A,B,C] and ids {B} give wanted [B,A,C]; A is first where B is wanted, so
    // the children move.
    for (int i = 0; i < wanted.size() && ordered; ++i)
        ordered = parent->child(i) == wanted.at(i);
    if (ordered)
        return;
    // Taking the current node out would change the selection; it stays, the others move.
    QTreeWidgetItem *current = currentItem();
    QTreeWidgetItem *kept = wanted.contains(current) ? current : nullptr;
    QList<QTreeWidgetItem *> expanded;
    // A removed item's open descendants are not kept open by the view, so they are collected here
    // and reopened at the end.
    for (QTreeWidgetItem *child : std::as_const(wanted)) {
        if (child == kept)
            continue;
        const std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *node) {
            if (node->isExpanded())
                expanded << node;
            for (int i = 0; i < node->childCount(); ++i)
                collect(node->child(i));
        };
        collect(child);
        parent->removeChild(child);
    }
    // With the others out, the kept node is the only child: each node goes in at its place.
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i) != kept)
            parent->insertChild(i, wanted.at(i));
    }
    for (QTreeWidgetItem *node : std::as_const(expanded))
        node->setExpanded(true);
}

bool TQXTreeView::DeleteNode(QTreeWidgetItem *node, bool withChildren)
{
    if (!node)
        return false;
    if (node->childCount() > 0 && !withChildren) {
        ShowWarningFor(nullptr, QStringLiteral("请先删除该节点的子节点"));
        return false;
    }
    delete node;
    // The deletion may leave a parent without children as the current node, so its image is set
    // again from its child count.
    if (QTreeWidgetItem *selected = currentItem())
        SetImageIndex(selected, selected->childCount() == 0 ? 2 : 0);
    return true;
}

bool TQXTreeView::ClearTree()
{
    clear();
    // Until BuildRoot runs again, AddNode warns and returns null.
    m_hasRecords = false;
    return true;
}

// ---- Handlers --------------------------------------------------------------------------------

void TQXTreeView::expanded(QTreeWidgetItem *node)
{
    try {
        // OnExpanding runs first so the statement sets for this node's level are in place when
        // loadChildren composes them.
        if (node->childCount() > 0 && IsPlaceholder(node->child(0)) && OnExpanding)
            OnExpanding(node);
        if (HoldsOnlyPlaceholder(node))
            loadChildren(node);
    } catch (...) {
        // A failure is reported without stopping; the node still gets the opened image.
        HandleCurrentException(this);
    }
    SetImageIndex(node, 1);
}

void TQXTreeView::loadChildren(QTreeWidgetItem *node)
{
    // The placeholder goes before any query, so a node with no children statement opens empty and
    // is not loaded again.
    delete node->takeChild(0);
    if (m_children.statement.isEmpty())
        return;
    if (!m_children.kind.isEmpty() && !node->data(0, RecordRole).toBool()) {
        ShowWarningFor(nullptr, QStringLiteral("节点空"));
        return;
    }
    const auto rows = OpenSQL(DataBaseName, ComposeSql(m_children, NodeId(node), false));
    for (; !rows->eof(); rows->next()) {
        // Column 0 is the identifier and column 1 the caption; only the shown text is padded to
        // captionWidth and suffixed, while the record keeps the plain caption.
        const QString caption = rows->text(1);
        const QString text = (m_children.captionWidth != 0 ? ZeroPad(caption, m_children.captionWidth) : caption)
            + m_children.captionSuffix;
        addNodeStep(node, caption, rows->text(0), text);
    }
}

void TQXTreeView::selectionChanged(QTreeWidgetItem *current)
{
    if (SetColor) {
        SetColor = false;
        return;
    }
    if (OnChange)
        OnChange(current);
}

void TQXTreeView::paintSelection()
{
    QPalette colours = palette();
    // Both the active and inactive groups are set so the selection keeps its colour when the tree
    // loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, SelectColor);
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(colours);
}
