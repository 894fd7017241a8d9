/*
 * Drives the four category tree screens (vehicle, repair, work and account types) through their
 * buttons and checks both the database and the tree. ScreenFixture gives each test a main window,
 * a user, a database connection and a message recorder; init and cleanup set this up and tear it
 * down around every test. The screen pointer holds the form under test, and the helpers write rows
 * straight into a category table, find nodes by caption and select them. Tests cover adding,
 * renaming and deleting with their refusals, loading children on expand, reordering, per-screen
 * limits, deleting an account category with its names, the printed outline and preview export, and
 * the SQL condition for a whole subtree.
 */
#include "databaseengine.h"
#include "descendantcondition.h"
#include "screenfixture.h"
#include "shownpreview.h"
#include "tcarworktypeform.h"
#include "tcartypeform.h"
#include "tcategoryprint.h"
#include "tmoneyintoouttypeform.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "treetable.h"
#include "trepairtypeform.h"
#include "worksheetcells.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using ScreenMaker = std::function<TCategoryForm *(QWidget *)>;
// Registered as a metatype so a screen factory can be a QTest data column and come back through
// QFETCH.
Q_DECLARE_METATYPE(ScreenMaker)

// The category screens driven through their commands, against a fresh database.
class tst_TCategoryForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TCategoryForm> screen;

    // A category row written directly (as another program copy would).
    static void addRow(const TreeTable &table, const QString &id, const QString &name, const QString &prior, int order)
    {
        // Table and column names come from the TreeTable, so one helper fills any of the category
        // tables; ORDER_ID is the only value left unquoted, as a number.
        run(QString("INSERT INTO %1(%2,%3,PRIOR_ID,ORDER_ID) VALUES('%4','%5','%6',%7)")
                .arg(table.table, table.idColumn, table.nameColumn, id, name, prior)
                .arg(order));
    }

    void open(TCategoryForm *form)
    {
        // A QPointer turns null when the form is destroyed, so refusals can delete the screen and
        // reopen it without a dangling pointer.
        screen = form;
        showScreen(form);
    }

    // Tests treat a null result as the caption being absent from the loaded tree.
    QTreeWidgetItem *node(const QString &caption) const { return findNode(*screen->QXTreeView, caption); }
    // The tree has one top-level item, the root with id G001 that top-level rows name as PRIOR_ID.
    QTreeWidgetItem *root() const { return screen->QXTreeView->topLevelItem(0); }
    void select(QTreeWidgetItem *item) { selectNode(*screen->QXTreeView, item); }

    QStringList childCaptions(QTreeWidgetItem *item) const
    {
        QStringList captions;
        // Only direct children, in tree order, so comparing the list checks sibling order as well.
        for (int i = 0; i < item->childCount(); ++i)
            captions << item->child(i)->text(0);
        return captions;
    }

    // Add under the selected node, type a name (and optionally an order number), save.
    void addCategory(const QString &name, const QString &order = QString())
    {
        screen->button_add->click();
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        screen->DBEditName->setText(name);
        // An empty order keeps the number the form fills in on add.
        if (!order.isEmpty())
            screen->DBEditOrder->setText(order);
        screen->button_save->click();
    }

private slots:
    // Each test runs once for every backend row added here.
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        // Programs 1 to 4 each get add, browse and print rights.
        for (int program = 1; program <= 4; ++program)
            grantRights(3, program, AddRight | BrowseRight | PrintRight);
    }

    void cleanup() { tearDownScreenTest(); }

    // Add a top-level category, a child and a sibling; rename; refusals; delete.
    void commandsRoad()
    {
        open(new TCarTypeForm(main.get()));
        TCategoryForm &s = *screen;
        QCOMPARE(root()->text(0), QString("车辆类别"));
        QCOMPARE(root()->childCount(), 0);
        QCOMPARE(s.SelectedId(), QString("G001"));
        QVERIFY(s.Query->isActive());
        // The query is open on an empty table: no categories yet.
        QVERIFY(s.Query->isEmpty());

        // Root: edit does nothing, delete is refused.
        s.button_edit->click();
        // Edit on the root does not enter an editing state.
        QCOMPARE(s.Query->state(), TQXDataset::State::Browse);
        s.button_delete->click();
        QCOMPARE(messages->warnings, QStringList{"根节点不能删除"});
        messages->clear();

        // A top-level category: PRIOR_ID G001, ORDER_ID 1, tree disabled while editing.
        s.button_add->click();
        // The tree panel is disabled during the insert and enabled again after the save.
        QVERIFY(!s.TreePanel->isEnabled());
        // The first child of a parent is given order 1.
        QCOMPARE(s.DBEditOrder->text(), QString("1"));
        QCOMPARE(QApplication::focusWidget(), s.DBEditName);
        s.DBEditName->setText("货车");
        s.button_save->click();
        QVERIFY(messages->all.isEmpty());
        QVERIFY(s.TreePanel->isEnabled());
        QCOMPARE(cell("SELECT PRIOR_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='货车'"), QString("G001"));
        QCOMPARE(cell("SELECT ORDER_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='货车'"), QString("1"));
        QCOMPARE(cell("SELECT CREATE_NAME FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='货车'"), QString("张三"));
        QCOMPARE(childCaptions(root()), QStringList{"货车"});
        const QString truckId = cell("SELECT CAR_TYPE_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='货车'");
        // New vehicle-type ids begin with today's date as yyMMdd.
        QVERIFY(truckId.startsWith(QDate::currentDate().toString("yyMMdd")));

        // A sibling is numbered after the first; a child of the sibling starts at 1.
        addCategory("客车");
        // The next sibling gets one more than the highest order among its siblings: 货车 has 1, so
        // 客车 gets 2.
        QCOMPARE(cell("SELECT ORDER_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='客车'"), QString("2"));
        select(node("货车"));
        QCOMPARE(s.DBEditName->text(), QString("货车"));
        addCategory("大货车");
        QCOMPARE(cell("SELECT PRIOR_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='大货车'"), truckId);
        QCOMPARE(cell("SELECT ORDER_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='大货车'"), QString("1"));
        QCOMPARE(childCaptions(node("货车")), QStringList{"大货车"});
        QCOMPARE(s.DBEditName->text(), QString("货车"));  // the selected record is shown again

        // A repeated order number among siblings is refused; under another parent it passes.
        select(root());
        s.button_add->click();
        s.DBEditName->setText("轿车");
        s.DBEditOrder->setText("2");
        s.button_save->click();
        // 客车 already has order 2 under the root, so the save is refused, the insert stays open and
        // focus goes to the order box.
        QCOMPARE(messages->warnings, QStringList{"序号重复"});
        QCOMPARE(s.Query->state(), TQXDataset::State::Insert);
        QCOMPARE(QApplication::focusWidget(), s.DBEditOrder);
        s.button_cancel->click();
        messages->clear();
        select(node("客车"));
        // Order 1 is taken under the root by 货车 but is free under 客车, so uniqueness is checked per
        // parent.
        addCategory("中巴", "1");
        QVERIFY(messages->all.isEmpty());
        QCOMPARE(cell("SELECT ORDER_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='中巴'"), QString("1"));

        // Rename: stored, stamped and shown in the tree.
        select(node("货车"));
        s.button_edit->click();
        s.DBEditName->setText("载货车");
        s.button_save->click();
        QVERIFY(messages->all.isEmpty());
        QCOMPARE(cell(QString("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID='%1'").arg(truckId)), QString("载货车"));
        QCOMPARE(cell(QString("SELECT EDIT_NAME FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID='%1'").arg(truckId)), QString("张三"));
        QVERIFY(node("载货车"));
        // The tree caption follows the stored name after a rename.
        QCOMPARE(s.QXTreeView->NodeCaption(node("载货车")), QString("载货车"));

        // A node with a sub-category cannot be deleted.
        s.button_delete->click();
        QCOMPARE(messages->warnings, QStringList{"请先删除该车辆类别的下级车辆类别"});
        messages->clear();

        // A leaf used by a vehicle cannot be deleted; once unused it goes after confirmation.
        const QString bigId = cell("SELECT CAR_TYPE_ID FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_NAME='大货车'");
        // A vehicle row that refers to 大货车 by id makes the category in use.
        run(QString("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ID,CAR_TYPE_ID) VALUES('C1','京A1','%1')").arg(bigId));
        select(node("大货车"));
        s.button_delete->click();
        QCOMPARE(messages->warnings, QStringList{"有该车辆类别的车辆资料，该车辆类别不能删除"});
        QVERIFY(messages->questions.isEmpty());
        run("DELETE FROM QX_CAR_TABLE");
        messages->clear();
        // Queued answers reply to confirmation questions in turn: false declines, so the row
        // stays.
        messages->answers.enqueue(false);
        s.button_delete->click();
        QCOMPARE(messages->questions.size(), 1);
        QCOMPARE(cell(QString("SELECT COUNT(*) FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID='%1'").arg(bigId)), QString("1"));
        messages->answers.enqueue(true);
        s.button_delete->click();
        QCOMPARE(cell(QString("SELECT COUNT(*) FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID='%1'").arg(bigId)), QString("0"));
        QVERIFY(!node("大货车"));
        QCOMPARE(node("载货车")->childCount(), 0);

        // A sub-category another program copy added meanwhile is counted in the database.
        db->secondConnection().run(QString("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME,PRIOR_ID,ORDER_ID) "
                                           "VALUES('X1','挂车','%1',1)").arg(truckId));
        select(node("载货车"));
        messages->clear();
        s.button_delete->click();
        QCOMPARE(messages->warnings, QStringList{"请先删除该车辆类别的下级车辆类别"});
        QVERIFY(messages->questions.isEmpty());
    }

    // Children load when their parent expands, ordered by ORDER_ID; adding under a parent
    // whose children are not loaded yet shows the new row only when it expands.
    void lazyLoading()
    {
        const TreeTable &table = TreeTable::RepairType();
        addRow(table, "R1", "发动机", "G001", 2);
        addRow(table, "R2", "车身", "G001", 1);
        addRow(table, "R3", "活塞", "R1", 2);
        addRow(table, "R4", "气门", "R1", 1);
        open(new TRepairTypeForm(main.get()));
        // Top-level children are ordered by ORDER_ID, so 车身 (1) comes before 发动机 (2).
        QCOMPARE(childCaptions(root()), (QStringList{"车身", "发动机"}));
        QTreeWidgetItem *engine = node("发动机");
        // Unloaded children are held by a placeholder item; 车身 has no children, so it has no item
        // at all.
        QVERIFY(TQXTreeView::HoldsOnlyPlaceholder(engine));
        QCOMPARE(node("车身")->childCount(), 0);

        select(engine);
        addCategory("曲轴");
        QVERIFY(messages->all.isEmpty());
        QVERIFY(TQXTreeView::HoldsOnlyPlaceholder(engine));
        // The order is counted from the database even though the children are not loaded: 3
        // follows the existing 1 and 2.
        QCOMPARE(cell("SELECT ORDER_ID FROM QX_REPAIR_TYPE_TABLE WHERE REPAIR_TYPE_NAME='曲轴'"), QString("3"));
        engine->setExpanded(true);
        // Expanding loads every child, ordered by ORDER_ID: 气门 (1), 活塞 (2), 曲轴 (3).
        QCOMPARE(childCaptions(engine), (QStringList{"气门", "活塞", "曲轴"}));
        // The image index follows the expanded state: 1 when open, 0 when closed.
        QCOMPARE(TQXTreeView::ImageIndex(engine), 1);
        engine->setExpanded(false);
        QCOMPARE(TQXTreeView::ImageIndex(engine), 0);
    }

    // A changed order number moves the node among its loaded siblings, which keep their
    // expanded children; the moved node stays selected. A new node takes its place too.
    void reordering()
    {
        const TreeTable &table = TreeTable::WorkType();
        addRow(table, "W1", "运输", "G001", 10);
        addRow(table, "W2", "吊装", "G001", 20);
        addRow(table, "W3", "拖车", "G001", 30);
        addRow(table, "W11", "短途", "W1", 1);
        open(new TCarWorkTypeForm(main.get()));
        TCategoryForm &s = *screen;
        node("运输")->setExpanded(true);
        QCOMPARE(childCaptions(node("运输")), QStringList{"短途"});

        select(node("拖车"));
        s.button_edit->click();
        s.DBEditOrder->setText("5");
        s.button_save->click();
        QVERIFY(messages->all.isEmpty());
        // Order 5 is below 10, so 拖车 moves ahead of 运输 and 吊装.
        QCOMPARE(childCaptions(root()), (QStringList{"拖车", "运输", "吊装"}));
        QCOMPARE(s.QXTreeView->currentItem(), node("拖车"));
        QCOMPARE(s.SelectedId(), QString("W3"));
        QVERIFY(node("运输")->isExpanded());
        QCOMPARE(childCaptions(node("运输")), QStringList{"短途"});

        select(root());
        // Order 15 falls between 运输 (10) and 吊装 (20), so the new node is placed there.
        addCategory("起重", "15");
        QVERIFY(messages->all.isEmpty());
        QCOMPARE(childCaptions(root()), (QStringList{"拖车", "运输", "起重", "吊装"}));
        // After an add, the parent stays selected rather than the new node.
        QCOMPARE(s.QXTreeView->currentItem(), root());
    }

    // Per screen: the depth limit, the sub-category refusal and the usage refusal.
    void refusals_data()
    {
        QTest::addColumn<ScreenMaker>("make");
        QTest::addColumn<QString>("usageInsert");
        QTest::addColumn<QString>("levelMessage");
        QTest::addColumn<QString>("childMessage");
        QTest::addColumn<QString>("usageMessage");
        QTest::newRow("vehicle") << ScreenMaker([](QWidget *w) -> TCategoryForm * { return new TCarTypeForm(w); })
                                 << "INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ID,CAR_TYPE_ID) VALUES('C1','京A1','L4')"
                                 << "车辆类别只能有四级" << "请先删除该车辆类别的下级车辆类别"
                                 << "有该车辆类别的车辆资料，该车辆类别不能删除";
        QTest::newRow("repair") << ScreenMaker([](QWidget *w) -> TCategoryForm * { return new TRepairTypeForm(w); })
                                << "INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_TYPE_ID) VALUES('P1','L4')"
                                << "维修类别只能有四级" << "请先删除该维修类别的下级维修类别"
                                << "有该维修类别的车辆维修记录，该维修类别不能删除";
        QTest::newRow("work") << ScreenMaker([](QWidget *w) -> TCategoryForm * { return new TCarWorkTypeForm(w); })
                              << "INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_TYPE_ID) VALUES('W1','L4')"
                              << "工作类别只能有四级" << "请先删除该工作类别的下级工作类别"
                              << "有该工作类别的车辆工作记录，该工作类别不能删除";
        QTest::newRow("account") << ScreenMaker([](QWidget *w) -> TCategoryForm * { return new TMoneyIntoOutTypeForm(w); })
                                 << "INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID) VALUES('M1','L4')"
                                 << "帐款类别只能有四级" << "请先删除该帐款类别的下级帐款类别"
                                 << "有该帐款类别的收支记录，该帐款类别不能删除";
    }

    void refusals()
    {
        QFETCH(ScreenMaker, make);
        QFETCH(QString, usageInsert);
        QFETCH(QString, levelMessage);
        QFETCH(QString, childMessage);
        QFETCH(QString, usageMessage);
        open(make(main.get()));
        // Setup().table is the screen's own TreeTable, so each data row writes into its own
        // category table.
        const TreeTable &table = *screen->Setup().table;
        addRow(table, "L1", "一级", "G001", 1);
        addRow(table, "L2", "二级", "L1", 1);
        addRow(table, "L3", "三级", "L2", 1);
        addRow(table, "L4", "四级", "L3", 1);
        // Reopening makes the tree load the rows written directly after the first form was built.
        delete screen;
        open(make(main.get()));
        // Each level is expanded in turn so that the level-4 node gets loaded.
        for (const char *caption : {"一级", "二级", "三级"})
            node(caption)->setExpanded(true);
        QTreeWidgetItem *fourth = node("四级");
        QVERIFY(fourth);
        QCOMPARE(fourth->childCount(), 0);  // level-4 nodes are not counted: no expand button
        QCOMPARE(TQXTreeView::Level(fourth), 4);

        // 三级 has 四级 under it, so deleting it is refused with the sub-category message.
        select(node("三级"));
        screen->button_delete->click();
        QCOMPARE(messages->warnings, QStringList{childMessage});
        messages->clear();

        select(fourth);
        // Adding under a level-4 node is refused and stays in browse state.
        screen->button_add->click();
        QCOMPARE(messages->warnings, QStringList{levelMessage});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        messages->clear();

        // The usage row refers to L4, so only the usage refusal remains for that leaf.
        run(usageInsert);
        screen->button_delete->click();
        QCOMPARE(messages->warnings, QStringList{usageMessage});
        QVERIFY(messages->questions.isEmpty());
        // The refused delete leaves the L4 row in place, without asking for confirmation.
        QCOMPARE(cell(QString("SELECT COUNT(*) FROM %1 WHERE %2='L4'").arg(table.table, table.idColumn)), QString("1"));
    }

    // An account category's names go with it, in one transaction with the category.
    void accountNames_data()
    {
        QTest::addColumn<QString>("refusingTable");  // deletes from it fail; empty: none
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<int>("categoriesLeft");
        QTest::addColumn<int>("namesLeft");
        QTest::newRow("deleted together") << QString() << QStringList{} << 0 << 0;
        QTest::newRow("names cannot be deleted")
            << "QX_MONEY_NAME_TABLE" << QStringList{"该帐款类别的帐款名称删除过程发生错误"} << 1 << 2;
        QTest::newRow("category cannot be deleted")
            << "QX_MONEY_INTO_OUT_TYPE_TABLE" << QStringList{"数据删除过程发生错误"} << 1 << 2;
    }

    void accountNames()
    {
        QFETCH(QString, refusingTable);
        QFETCH(QStringList, warnings);
        QFETCH(int, categoriesLeft);
        QFETCH(int, namesLeft);
        open(new TMoneyIntoOutTypeForm(main.get()));
        addCategory("运输收入");
        QVERIFY(messages->all.isEmpty());
        // The table holds just this one category, so the cell is its id; account-type ids begin
        // with 'A'.
        const QString id = cell("SELECT MONEY_TYPE_ID FROM QX_MONEY_INTO_OUT_TYPE_TABLE");
        QVERIFY(id.startsWith('A'));
        run(QString("INSERT INTO QX_MONEY_NAME_TABLE(MONEY_TYPE_ID,MONEY_NAME) VALUES('%1','运费')").arg(id));
        run(QString("INSERT INTO QX_MONEY_NAME_TABLE(MONEY_TYPE_ID,MONEY_NAME) VALUES('%1','装卸费')").arg(id));
        // A name under another type must outlive the delete.
        run("INSERT INTO QX_MONEY_NAME_TABLE(MONEY_TYPE_ID,MONEY_NAME) VALUES('OTHER','租金')");
        if (!refusingTable.isEmpty())
            db->addRefusal("keep_rows", "BEFORE DELETE ON " + refusingTable, "kept");

        select(node("运输收入"));
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(messages->warnings, warnings);
        // When either delete fails, the category and both of its names stay: 1 and 2 are left.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_MONEY_INTO_OUT_TYPE_TABLE").toInt(), categoriesLeft);
        QCOMPARE(cell(QString("SELECT COUNT(*) FROM QX_MONEY_NAME_TABLE WHERE MONEY_TYPE_ID='%1'").arg(id)).toInt(), namesLeft);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_MONEY_NAME_TABLE WHERE MONEY_TYPE_ID='OTHER'"), QString("1"));
        // The node stays in the tree only when the category row is kept.
        QCOMPARE(bool(node("运输收入")), categoriesLeft == 1);
    }

    // The printed outline: numbering, padding per count of siblings, indentation, order.
    void outline_data()
    {
        QTest::addColumn<int>("siblings");
        QTest::addColumn<bool>("numbering");
        QTest::addColumn<QStringList>("expected");
        // The outline starts from the given row, T1 with value 整车; children follow ORDER_ID, so
        // 小货车 (1) precedes 大货车 (2) though written later; each level adds one "  " and numbering
        // restarts per parent.
        QTest::newRow("example, numbered") << 0 << true
                                           << QStringList{"货车|整车", "  1.小货车|", "  2.大货车|重", "    1.挂车|"};
        QTest::newRow("example, indented") << 0 << false
                                           << QStringList{"货车|整车", "  小货车|", "  大货车|重", "    挂车|"};
        // Numbers are padded to the width of the sibling count: with 10 siblings "1. " gets one
        // space, so names line up with "10.".
        QTest::newRow("ten siblings") << 10 << true << QStringList{"  1. 子1|", "  9. 子9|", "  10.子10|"};
        QTest::newRow("hundred siblings")
            << 100 << true << QStringList{"  1.  子1|", "  9.  子9|", "  10. 子10|", "  99. 子99|", "  100.子100|"};
    }

    void outline()
    {
        QFETCH(int, siblings);
        QFETCH(bool, numbering);
        QFETCH(QStringList, expected);
        const TreeTable &table = TreeTable::CarType();
        TCategoryPrint print(table, TCategoryPrint::Layout::Categories(table, "车辆类别资料"), nullptr);
        QList<TCategoryPrint::Row> rows;
        if (siblings == 0) {
            addRow(table, "T1", "货车", "G001", 1);
            addRow(table, "T3", "大货车", "T1", 2);
            addRow(table, "T2", "小货车", "T1", 1);
            addRow(table, "T4", "挂车", "T3", 1);
            addRow(table, "T5", "客车", "G001", 2);
            run("UPDATE QX_CAR_TYPE_TABLE SET NOTE='重' WHERE CAR_TYPE_ID='T3'");
            rows = print.Outline("  ", numbering, "T1", "货车", {"整车"});
        } else {
            for (int i = 1; i <= siblings; ++i)
                addRow(table, QString("S%1").arg(i), QString("子%1").arg(i), "G001", i);
            // Starting at the root with no caption yields only the descendants, one row per
            // sibling here.
            rows = print.Outline("  ", numbering, "G001");
            QCOMPARE(rows.size(), siblings);
        }
        QStringList shown;
        for (const TCategoryPrint::Row &row : rows)
            shown << row.name + '|' + row.values.join('|');
        // The sibling rows list only sample lines, so they are checked by inclusion; the example
        // rows are also compared in full.
        for (const QString &line : expected)
            QVERIFY2(shown.contains(line), qPrintable(line + " not in " + shown.join(';')));
        if (siblings == 0)
            QCOMPARE(shown, expected);
    }

    // Print choice, the empty-list refusal and the preview with its export: the button is
    // shown and the workbook holds the printed list (running numbers with the sequence column).
    void print_data()
    {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QList<QStringList>>("sheet");  // empty: nothing previewed
        // Option 0 prefixes numbers per level; option 1 adds a sequence column numbering rows 1, 2
        // across levels; with no rows printing is refused.
        QTest::newRow("numbered names") << true << 0 << QStringList{}
                                        << QList<QStringList>{{"车辆类别", "备注"}, {"1.货车"}, {"1.大货车", "重"}};
        QTest::newRow("sequence column") << true << 1 << QStringList{}
                                         << QList<QStringList>{{"序号", "车辆类别", "备注"}, {"1", "货车"}, {"2", "大货车", "重"}};
        QTest::newRow("sequence column, no data") << false << 1 << QStringList{"没有数据，不能打印"} << QList<QStringList>{};
    }

    void print()
    {
        QFETCH(bool, rows);
        QFETCH(int, option);
        QFETCH(QStringList, warnings);
        QFETCH(QList<QStringList>, sheet);
        if (rows) {
            addRow(TreeTable::CarType(), "T1", "货车", "G001", 1);
            addRow(TreeTable::CarType(), "T2", "大货车", "T1", 1);
            run("UPDATE QX_CAR_TYPE_TABLE SET NOTE='重' WHERE CAR_TYPE_ID='T2'");
        }
        open(new TCarTypeForm(main.get()));
        QTemporaryDir out;
        // capture runs the click, answers the print choice window with the option and exports the
        // preview into the temporary directory.
        const ShownPreview shown = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), option);
        QCOMPARE(shown.choiceTitle, QString("打印选择窗口"));
        QVERIFY2(messages->warnings == warnings, qPrintable(messages->warnings.join(';')));
        // Pages are shown only for the rows that expect a sheet.
        QCOMPARE(shown.pages > 0, !sheet.isEmpty());
        if (sheet.isEmpty())
            return;
        QVERIFY(shown.exportShown);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, QString("车辆类别资料"));
        QCOMPARE(cells.rows(), sheet);
    }

    // A node stands for its whole subtree in searches.
    void subtreeCondition()
    {
        const TreeTable &table = TreeTable::WorkType();
        addRow(table, "A1", "运输", "G001", 1);
        addRow(table, "A2", "短途", "A1", 1);
        addRow(table, "A3", "市内", "A2", 1);
        addRow(table, "A4", "长途", "A1", 2);
        addRow(table, "A5", "工程", "G001", 2);
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_TYPE_ID) VALUES('W1','A3')");
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_TYPE_ID) VALUES('W2','A4')");
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_TYPE_ID) VALUES('W3','A5')");
        // The condition on alias A matches A1 and every row below it: work rows W1 (A3, via A2)
        // and W2 (A4) count 2, while W3 under A5 is left out.
        const QString condition = DescendantCondition::Subtree(table, "A1", "A");
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE A WHERE " + condition), QString("2"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE A WHERE " + DescendantCondition::Subtree(table, "A5", "A")),
                 QString("1"));
    }
};

QTEST_MAIN(tst_TCategoryForm)
#include "tst_tcategoryform.moc"
