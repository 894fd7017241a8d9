/*
 * Checks TQXTreeView, a tree that loads a parent-linked table one level at a time, and the
 * DescendantCondition and TreeTable helpers that turn a node's subtree into SQL. addCategories
 * fills QX_WORK_TYPE_TABLE with a small tree, and setUpTree wires the view as the category screens
 * do. BuildRoot must then be called to load the root and its first level. Deeper levels load when
 * a node is expanded, and an unloaded level is marked by a single "temp" placeholder child. Other
 * tests cover statement composition, the condition text and the rows it matches, refusals reported
 * as warnings, change callbacks and captions; every test runs once per backend.
 */
#include "databaseengine.h"
#include "dbhelpers.h"
#include "descendantcondition.h"
#include "scriptedmessages.h"
#include "testdatabase.h"
#include "tqxtreeview.h"
#include "treetable.h"

#include <QtTest>

class TestTQXTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void composeSql_data();
    void composeSql();
    void loadsOneLevelAtATime();
    void descendantCondition_data();
    void descendantCondition();
    void subtreeConditionFindsTheSubtree();
    void subtreeFollowsTheTree();
    void refusals();
    void childrenCountedInTheDatabase();
    void selectionAndCaptions();
};

namespace {

// Work-task categories, three levels under the root, inserted out of ORDER_ID order:
// W1 (order 2) with W11 (with W111) and W12; W2 (order 1).
void addCategories(DatabaseEngine &engine)
{
    // Each row holds id, caption, parent and ORDER_ID. W1 has order 2 and is inserted before W2
    // with order 1, so sorting by ORDER_ID shows up in the tree.
    const QList<QStringList> rows{{"W1", "运输", "G001", "2"}, {"W11", "短途运输", "W1", "1"},
                                  {"W111", "市内运输", "W11", "1"}, {"W12", "长途运输", "W1", "2"},
                                  {"W2", "吊装", "G001", "1"}};
    for (const QStringList &row : rows) {
        engine.run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES(?,?,?,?)"),
                   {row[0], row[1], row[2], row[3].toInt()});
    }
}

// A tree set up as the category screens set it up.
void setUpTree(TQXTreeView &tree)
{
    // The tests that expand nodes or watch OnChange depend on this call being made first.
    tree.HookEvents();
    tree.DataBaseName = MainDatabaseName;
    tree.RootId = QStringLiteral("G001");
    tree.RootCaption = QStringLiteral("工作类别");
    tree.SetNodeSql(TQXTreeView::NodeSqlSet::ChildCount, QString(), 0, QString(), QStringLiteral("A"), QString());
    // The callback captures the tree by reference, so it must not outlive the tree. On each
    // expansion it passes the level of the node being opened to SetLevelStatements.
    tree.OnExpanding = [&tree](QTreeWidgetItem *node) {
        TreeTable::WorkType().SetLevelStatements(tree, TQXTreeView::Level(node), QStringLiteral("G001"), 3);
    };
}

// A placeholder is reported as "temp" so that a test can tell an unloaded level from a leaf.
QStringList childIds(const TQXTreeView &tree, const QTreeWidgetItem *node)
{
    QStringList ids;
    for (int i = 0; i < node->childCount(); ++i)
        ids << (TQXTreeView::IsPlaceholder(node->child(i)) ? QStringLiteral("temp") : tree.NodeId(node->child(i)));
    return ids;
}

QTreeWidgetItem *findNode(const TQXTreeView &tree, const QString &id)
{
    for (QTreeWidgetItemIterator it(const_cast<TQXTreeView *>(&tree)); *it; ++it) {
        if (tree.NodeId(*it) == id)
            return *it;
    }
    return nullptr;
}

} // namespace

// kind C, in either case, quotes the id, N inserts it bare and an empty kind inserts nothing. Only
// child-count mode with an empty kind drops the ORDER BY suffix. For example, "= " + "'W1'" + " "
// + " ORDER BY" gives the double space in the first row.
void TestTQXTreeView::composeSql_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("childCount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quoted") << "C" << false << "SELECT A FROM T WHERE PRIOR_ID = 'W1'  ORDER BY ORDER_ID";
    QTest::newRow("quoted, any case") << "c" << true << "SELECT A FROM T WHERE PRIOR_ID = 'W1'  ORDER BY ORDER_ID";
    QTest::newRow("unquoted") << "N" << false << "SELECT A FROM T WHERE PRIOR_ID = W1  ORDER BY ORDER_ID";
    // An empty kind leaves "= " + "" + " " + " ORDER BY", which produces three spaces.
    QTest::newRow("children without identifier") << "" << false << "SELECT A FROM T WHERE PRIOR_ID =   ORDER BY ORDER_ID";
    QTest::newRow("count without identifier") << "" << true << "SELECT A FROM T WHERE PRIOR_ID = ";
}

void TestTQXTreeView::composeSql()
{
    QFETCH(QString, kind);
    QFETCH(bool, childCount);
    QFETCH(QString, expected);
    const TQXTreeView::NodeSql set{QStringLiteral("SELECT A FROM T WHERE PRIOR_ID = "), 0, QString(), kind,
                                   QStringLiteral(" ORDER BY ORDER_ID")};
    QCOMPARE(TQXTreeView::ComposeSql(set, QStringLiteral("W1"), childCount), expected);
}

void TestTQXTreeView::loadsOneLevelAtATime()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addCategories(db.engine());
    TQXTreeView tree;
    setUpTree(tree);
    // BuildRoot adds only the root, expanded with image 1, and its children sorted by ORDER_ID. W1
    // gets one placeholder with an empty id and image 0. W2, which has no rows under it, gets no
    // child and image 2. RecordCount counts the three real nodes.
    tree.BuildRoot();

    QCOMPARE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    QCOMPARE(tree.NodeId(root), QStringLiteral("G001"));
    QCOMPARE(tree.NodeCaption(root), QStringLiteral("工作类别"));
    QVERIFY(root->isExpanded());
    QCOMPARE(TQXTreeView::ImageIndex(root), 1);
    QCOMPARE(childIds(tree, root), (QStringList{"W2", "W1"}));  // by ORDER_ID
    QTreeWidgetItem *w1 = findNode(tree, QStringLiteral("W1"));
    QTreeWidgetItem *w2 = findNode(tree, QStringLiteral("W2"));
    QVERIFY(TQXTreeView::HoldsOnlyPlaceholder(w1));
    QCOMPARE(w1->child(0)->text(0), QStringLiteral("temp"));
    QCOMPARE(tree.NodeId(w1->child(0)), QString());
    QCOMPARE(TQXTreeView::ImageIndex(w1), 0);
    QCOMPARE(w2->childCount(), 0);
    QCOMPARE(TQXTreeView::ImageIndex(w2), 2);
    QCOMPARE(tree.RecordCount(), 3);

    // Expanding W1 replaces its placeholder with W11 and W12. W11 gets its own placeholder, and
    // W111 is not loaded yet.
    w1->setExpanded(true);
    QCOMPARE(childIds(tree, w1), (QStringList{"W11", "W12"}));
    QCOMPARE(childIds(tree, findNode(tree, QStringLiteral("W11"))), QStringList{"temp"});
    QCOMPARE(TQXTreeView::ImageIndex(w1), 1);
    QVERIFY(!findNode(tree, QStringLiteral("W111")));

    // Loaded once: collapsing keeps the children, expanding again reads nothing.
    QTreeWidgetItem *w11 = findNode(tree, QStringLiteral("W11"));
    // W13 is inserted while W1 is collapsed. Expanding again shows it is not read and W11 is the
    // same item, so nothing was reloaded.
    w1->setExpanded(false);
    db.engine().run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) "
                                   "VALUES('W13','新类别','W1',3)"));
    w1->setExpanded(true);
    QCOMPARE(childIds(tree, w1), (QStringList{"W11", "W12"}));
    QCOMPARE(findNode(tree, QStringLiteral("W11")), w11);
    QVERIFY(messages.all.isEmpty());
}

// The descendants list leaves out the node itself, is depth-first (W11, W111, W12) and is joined
// by " OR ". Without an alias it starts with a space. subtree brackets the node followed by that
// list, so "'W1' OR " plus " WORK_TYPE_ID..." gives the double space. A leaf gives an empty list
// and a bare equality, and a quote in an id is doubled.
void TestTQXTreeView::descendantCondition_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("descendants");
    QTest::addColumn<QString>("subtree");
    QTest::newRow("three levels") << "W1" << ""
                                  << " WORK_TYPE_ID = 'W11' OR WORK_TYPE_ID = 'W111' OR WORK_TYPE_ID = 'W12'"
                                  << "(WORK_TYPE_ID = 'W1' OR  WORK_TYPE_ID = 'W11' OR WORK_TYPE_ID = 'W111' OR WORK_TYPE_ID = 'W12')";
    QTest::newRow("three levels, alias")
        << "W1" << "A" << "A.WORK_TYPE_ID = 'W11' OR A.WORK_TYPE_ID = 'W111' OR A.WORK_TYPE_ID = 'W12'"
        << "(A.WORK_TYPE_ID = 'W1' OR A.WORK_TYPE_ID = 'W11' OR A.WORK_TYPE_ID = 'W111' OR A.WORK_TYPE_ID = 'W12')";
    QTest::newRow("one level") << "W11" << "" << " WORK_TYPE_ID = 'W111'" << "(WORK_TYPE_ID = 'W11' OR  WORK_TYPE_ID = 'W111')";
    QTest::newRow("leaf") << "W2" << "" << "" << "WORK_TYPE_ID = 'W2'";
    QTest::newRow("leaf, alias") << "W111" << "A" << "" << "A.WORK_TYPE_ID = 'W111'";
    QTest::newRow("root, depth first")
        << "G001" << ""
        << " WORK_TYPE_ID = 'W1' OR WORK_TYPE_ID = 'W11' OR WORK_TYPE_ID = 'W111' OR WORK_TYPE_ID = 'W12' OR WORK_TYPE_ID = 'W2'"
        << "(WORK_TYPE_ID = 'G001' OR  WORK_TYPE_ID = 'W1' OR WORK_TYPE_ID = 'W11' OR WORK_TYPE_ID = 'W111' OR "
           "WORK_TYPE_ID = 'W12' OR WORK_TYPE_ID = 'W2')";
    QTest::newRow("identifier with a quote") << "W'1" << "" << "" << "WORK_TYPE_ID = 'W''1'";
}

void TestTQXTreeView::descendantCondition()
{
    QFETCH(QString, id);
    QFETCH(QString, alias);
    QFETCH(QString, descendants);
    QFETCH(QString, subtree);
    TestDatabase db(TestDatabase::currentBackend());
    addCategories(db.engine());
    // Both conditions are read from the table, so each row needs the categories inserted first.
    QCOMPARE(DescendantCondition::WorkType(id, alias), descendants);
    QCOMPARE(DescendantCondition::Subtree(TreeTable::WorkType(), id, alias), subtree);
}

void TestTQXTreeView::subtreeConditionFindsTheSubtree()
{
    TestDatabase db(TestDatabase::currentBackend());
    addCategories(db.engine());
    // A parent link looping back is followed once.
    db.engine().run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) "
                                   "VALUES('W3','环','W4',1),('W4','环','W3',1)"));
    int key = 0;
    // One task is filed per category, with W111 used twice. The W1 subtree covers W1, W11, W111
    // twice and W12, giving 5. W11 gives 3, and the loop from W3 reaches W3 and W4, giving 2.
    for (const char *type : {"W1", "W11", "W111", "W111", "W12", "W2", "W3", "W4"}) {
        ++key;
        db.engine().run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,WORK_TYPE_ID) VALUES(?,?,?)"),
                        {QString::number(key), QString::number(key), QString::fromLatin1(type)});
    }
    const auto count = [](const QString &condition) {
        return GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE A WHERE ") + condition);
    };
    QCOMPARE(count(DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W1"), QStringLiteral("A"))), "5");
    QCOMPARE(count(DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W11"), QString())), "3");
    QCOMPARE(count(DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W3"), QString())), "2");

    // A category with 1 500 below it, in a chain and in a fan: one task filed at the far end.
    QStringList rows;
    // D1 sits under W12, D2 to D750 form a chain below it, and D751 to D1500 fan out directly
    // under D1. D1500 therefore hangs under D1 and W1.
    for (int i = 1; i <= 1500; ++i) {
        const QString parent = i == 1 ? QStringLiteral("W12") : i <= 750 ? QStringLiteral("D%1").arg(i - 1) : QStringLiteral("D1");
        rows << QStringLiteral("('D%1','深','%2',%1)").arg(i).arg(parent);
    }
    db.engine().run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES ")
                    + rows.join(QLatin1Char(',')));
    db.engine().run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,WORK_TYPE_ID) VALUES('99','99','D1500')"));
    QCOMPARE(count(DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W1"), QStringLiteral("A"))), "6");
    QCOMPARE(count(DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("D1"), QString())), "1");
    // WorkType leaves out W12 itself, and its leading space joins it to the OR. The only match is
    // the D1500 task, so the count is 1.
    QCOMPARE(count(QStringLiteral("A.WORK_TYPE_ID = 'X' OR") + DescendantCondition::WorkType(QStringLiteral("W12"), QString())), "1");
}

// The condition is written from the tree as it is when asked, whichever connection changed
// it last: asked twice over an unchanged tree it is the same.
void TestTQXTreeView::subtreeFollowsTheTree()
{
    TestDatabase db(TestDatabase::currentBackend());
    addCategories(db.engine());
    const auto w1 = [] { return DescendantCondition::WorkType(QStringLiteral("W1"), QStringLiteral("A")); };
    const QString before = "A.WORK_TYPE_ID = 'W11' OR A.WORK_TYPE_ID = 'W111' OR A.WORK_TYPE_ID = 'W12'";
    // Each call reads the table again. Rows added or removed through either connection, and a
    // parent moved from W11 to W2, show up in the next result.
    QCOMPARE(w1(), before);
    QCOMPARE(w1(), before);
    db.secondConnection().run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) "
                                             "VALUES('W13','零担运输','W1',3)"));
    QCOMPARE(w1(), before + " OR A.WORK_TYPE_ID = 'W13'");
    db.engine().run(QStringLiteral("UPDATE QX_WORK_TYPE_TABLE SET PRIOR_ID = 'W2' WHERE WORK_TYPE_ID = 'W111'"));
    QCOMPARE(w1(), "A.WORK_TYPE_ID = 'W11' OR A.WORK_TYPE_ID = 'W12' OR A.WORK_TYPE_ID = 'W13'");
    QCOMPARE(DescendantCondition::WorkType(QStringLiteral("W2"), QString()), " WORK_TYPE_ID = 'W111'");
    db.secondConnection().run(QStringLiteral("DELETE FROM QX_WORK_TYPE_TABLE WHERE WORK_TYPE_ID = 'W111'"));
    QCOMPARE(DescendantCondition::WorkType(QStringLiteral("W2"), QString()), QString());
}

void TestTQXTreeView::refusals()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    addCategories(db.engine());
    TQXTreeView tree;
    setUpTree(tree);
    // Four refused calls, here and in the next lines, must produce exactly these three warnings in
    // this order.
    QVERIFY(!tree.AddNode(nullptr, QStringLiteral("甲"), QStringLiteral("X1")));
    tree.RootId.clear();
    tree.BuildRoot();
    QCOMPARE(tree.topLevelItemCount(), 0);
    tree.RootId = QStringLiteral("G001");
    tree.BuildRoot();
    QTreeWidgetItem *w1 = findNode(tree, QStringLiteral("W1"));
    // W1's children are not loaded, yet its placeholder is enough to refuse a delete that is not
    // forced.
    QVERIFY(!tree.DeleteNode(w1, false));  // its placeholder counts as a child
    QVERIFY(!tree.DeleteNode(nullptr, true));
    QCOMPARE(messages.warnings, (QStringList{"必须有头节点数据及未节点数据", "没有节点ID或没有节点名称，不能建立节点",
                                             "请先删除该节点的子节点"}));
    QVERIFY(findNode(tree, QStringLiteral("W1")));
    // A forced delete removes W1 together with its loaded children.
    QVERIFY(tree.DeleteNode(w1, true));
    QVERIFY(!findNode(tree, QStringLiteral("W1")));
    QVERIFY(tree.ClearTree());
    QCOMPARE(tree.NodeCount(), 0);
    // After ClearTree there is no node left to add under, and the refusal adds a fourth warning.
    QVERIFY(!tree.AddNode(nullptr, QStringLiteral("甲"), QStringLiteral("X1")));
    QCOMPARE(messages.warnings.size(), 4);
}

// Rows another user added after the tree was loaded still count as children.
void TestTQXTreeView::childrenCountedInTheDatabase()
{
    TestDatabase db(TestDatabase::currentBackend());
    addCategories(db.engine());
    TQXTreeView tree;
    setUpTree(tree);
    tree.BuildRoot();
    QTreeWidgetItem *w2 = findNode(tree, QStringLiteral("W2"));
    // HasChildren asks the table rather than the loaded items. After another connection inserts
    // W21, W2 counts as having children while it still has no child items. W1's children exist
    // only as a placeholder here.
    QVERIFY(!TreeTable::WorkType().HasChildren(tree, w2));
    db.secondConnection().run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) "
                                             "VALUES('W21','别人加的','W2',1)"));
    QCOMPARE(w2->childCount(), 0);
    QCOMPARE(TreeTable::WorkType().ChildCount(QStringLiteral("W2")), 1);
    QVERIFY(TreeTable::WorkType().HasChildren(tree, w2));
    QVERIFY(TreeTable::WorkType().HasChildren(tree, findNode(tree, QStringLiteral("W1"))));

    // A node added under a leaf opens its parent.
    QTreeWidgetItem *added = tree.AddNode(w2, QStringLiteral("新类别"), QStringLiteral("W22"));
    QVERIFY(added);
    QVERIFY(w2->isExpanded());
    QCOMPARE(childIds(tree, w2), QStringList{"W22"});
}

void TestTQXTreeView::selectionAndCaptions()
{
    TestDatabase db(TestDatabase::currentBackend());
    addCategories(db.engine());
    TQXTreeView tree;
    setUpTree(tree);
    QStringList changes;
    // Records the id of every node that OnChange reports.
    tree.OnChange = [&](QTreeWidgetItem *node) { changes << tree.NodeId(node); };
    tree.SetColor = true;
    tree.BuildRoot();
    // Making the root current fires no OnChange, and by then SetColor has been cleared.
    tree.setCurrentItem(tree.topLevelItem(0));
    QVERIFY(changes.isEmpty());
    QVERIFY(!tree.SetColor);
    QTreeWidgetItem *w2 = findNode(tree, QStringLiteral("W2"));
    // Selecting W2 fires OnChange once and leaves the given colour as the inactive highlight.
    tree.setCurrentItem(w2);
    QCOMPARE(changes, QStringList{"W2"});
    QCOMPARE(tree.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0x00, 0x80, 0xC0));

    // SetNodeCaption changes the stored caption but not the displayed text. RecaptionNodes, given
    // the id, changes the text that is shown.
    tree.SetNodeCaption(w2, QStringLiteral("改名"));
    QCOMPARE(tree.NodeCaption(w2), QStringLiteral("改名"));
    QCOMPARE(w2->text(0), QStringLiteral("吊装"));
    tree.RecaptionNodes(QStringLiteral("W2"), QStringLiteral("起重吊装"));
    QCOMPARE(w2->text(0), QStringLiteral("起重吊装"));
}

QTEST_MAIN(TestTQXTreeView)
#include "tst_tqxtreeview.moc"
