/*
 * Drives the department screen through its function keys against a fresh database and checks both
 * the SYS_COMPANY_TABLE rows and what the screen shows: the tree, which record page is in front,
 * the query state and the focus. init sets the user, the stored organisation name and the rights
 * before every test, and cleanup tears them down. Tests seed rows with addDept before calling
 * open, so the screen loads those rows; deleting can also write through a second connection after
 * the screen is open. press sends a key to the focused widget when it lies inside the screen and
 * to the tool bar otherwise, and addDepartment chains F5, typing and F8 on top of it. outline
 * calls TCategoryPrint directly without opening the screen, and printPreview goes through F11 and
 * the exported workbook.
 */
#include "appvalues.h"
#include "databaseengine.h"
#include "screenfixture.h"
#include "screenmessages.h"
#include "shownpreview.h"
#include "tcategoryprint.h"
#include "tdeptform.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "treetable.h"
#include "worksheetcells.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// The department screen driven through its commands and function keys, against a fresh
// database.
class tst_TDeptForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TDeptForm> screen;

    // The INSERT is built by text substitution, so the values must contain no quote; order goes in
    // unquoted as a number, and phone and note default to empty and are written as ''.
    static void addDept(const QString &id, const QString &name, const QString &prior, int order,
                        const QString &phone = QString(), const QString &note = QString())
    {
        // The three arg calls fill the markers in turn: the first fills %1 to %3, the next %4, the
        // last %5 and %6. For example ("D1","运输部","G001",1) gives
        // VALUES('D1','运输部','G001',1,'','').
        run(QString("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,COMPANY_NAME,PRIOR_ID,ORDER_ID,COMPANY_PHONE,NOTE) "
                    "VALUES('%1','%2','%3',%4,'%5','%6')")
                .arg(id, name, prior)
                .arg(order)
                .arg(phone, note));
    }

    // The screen is parented to the fixture's main window; because screen is a QPointer, it reads
    // null once the screen is destroyed.
    void open()
    {
        screen = new TDeptForm(main.get());
        showScreen(screen);
    }

    // A command key as the user presses it, wherever the focus is: outside the screen it
    // goes to the screen's tool bar.
    void press(Qt::Key key)
    {
        // focused() may be null when no widget has focus; that case is treated like focus outside
        // the screen, and the key goes to ToolBar1.
        QWidget *target = focused();
        QTest::keyClick(target && screen->isAncestorOf(target) ? target : screen->ToolBar1, key);
    }

    // The deleting test compares this result with nullptr, so a caption that is not in the tree is
    // expected to give null.
    QTreeWidgetItem *node(const QString &caption) const { return findNode(*screen->QXTreeView, caption); }
    // The first top-level item is the root, and its caption is the organisation name.
    QTreeWidgetItem *root() const { return screen->QXTreeView->topLevelItem(0); }
    void select(QTreeWidgetItem *item) { selectNode(*screen->QXTreeView, item); }

    // CompanyPanel holds the organisation's boxes. The department boxes are on the other page, so
    // this being false means a department record is shown.
    bool companyPanelInFront() const { return screen->RecordPages->currentWidget() == screen->CompanyPanel; }

    // F5 under the selected node, type a name (and an order number), F8.
    void addDepartment(const QString &name, const QString &order = QString())
    {
        // F5 must switch the query to Insert, bring the department page forward and put the focus
        // in the name box before anything is typed.
        press(Qt::Key_F5);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QVERIFY(!companyPanelInFront());
        QCOMPARE(QApplication::focusWidget(), screen->DBEditName);
        // Tab follows the boxes as shown: name, phone, remark.
        QTest::keyClick(screen->DBEditName, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->DBEditPhone);
        QTest::keyClick(screen->DBEditPhone, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->DBEditNote);
        // The text is set directly, after the focus checks, and not typed key by key.
        screen->DBEditName->setText(name);
        // An empty order leaves DBEditOrder alone, so the screen numbers the department itself. In
        // organisationAndDepartments the first top-level department gets 1 and the second gets 2.
        if (!order.isEmpty())
            screen->DBEditOrder->setText(order);
        // F8 saves. A refused save leaves the query in Insert, so callers check the messages and
        // the state afterwards.
        press(Qt::Key_F8);
    }

    static QString idOf(const QString &name)
    {
        // The name is spliced into the SQL. Every name the tests use is unique, so this yields one
        // id.
        return cell(QString("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='%1'").arg(name));
    }

private slots:
    // As global data, each row added here runs every test once against that backend.
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        // User 张三 is what the CREATE_NAME and EDIT_NAME checks expect. 旧名称 is the name the root
        // shows while no organisation row exists.
        setUpScreenTest("U1", "张三");
        App().CompanyName = "旧名称";
        grantRights(3, 5, AddRight | BrowseRight | PrintRight);
    }

    void cleanup() { tearDownScreenTest(); }

    // From an empty table: the organisation row, departments at every depth, renaming.
    void organisationAndDepartments()
    {
        // The spy is created before open, so its count starts at zero and includes anything the
        // screen emits on opening.
        QSignalSpy renamed(&ScreenMessages::instance(), &ScreenMessages::companyNameChanged);
        open();
        TDeptForm &s = *screen;
        QCOMPARE(root()->text(0), QString("旧名称"));
        QCOMPARE(root()->childCount(), 0);
        QVERIFY(companyPanelInFront());
        QVERIFY(s.Query->isEmpty());

        // Adding with the root selected: a top-level department numbered "B" + time. There
        // is no organisation row yet, and the organisation keeps its name.
        addDepartment("运输部");
        // On failure this prints every message the screen raised, joined by ';'.
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(!s.OrganisationMode());
        const QString transport = idOf("运输部");
        // The pattern checks only for "B" followed by 12 to 15 digits, not what those digits hold.
        QVERIFY2(QRegularExpression("^B\\d{12,15}$").match(transport).hasMatch(), qPrintable(transport));
        // A top-level department is parented to G001 even though no G001 row exists yet.
        QCOMPARE(cell("SELECT PRIOR_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='运输部'"), QString("G001"));
        QCOMPARE(cell("SELECT ORDER_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='运输部'"), QString("1"));
        QVERIFY(node("运输部"));
        QVERIFY(companyPanelInFront());
        QCOMPARE(App().CompanyName, QString("旧名称"));
        QCOMPARE(root()->text(0), QString("旧名称"));
        QCOMPARE(renamed.count(), 0);

        // Editing with the root selected creates the organisation row.
        press(Qt::Key_F6);
        QCOMPARE(s.Query->state(), TQXDataset::State::Insert);
        QVERIFY(s.OrganisationMode());
        QVERIFY(companyPanelInFront());
        QVERIFY(!s.TreePanel->isEnabled());
        QCOMPARE(QApplication::focusWidget(), s.DBEditCompanyName);
        s.DBEditCompanyName->setText("红星运输公司");
        s.DBEditCompanyPhone->setText("010-1234");
        s.DBEditCompanyAddress->setText("北京路1号");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(s.Query->state(), TQXDataset::State::Browse);
        // The table now holds two rows, 运输部 and the organisation row, which is stored as
        // COMPANY_ID G001 with PRIOR_ID G002, the same shape the other tests seed with addDept.
        QCOMPARE(cell("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), QString("2"));
        QCOMPARE(cell("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001' AND PRIOR_ID='G002'"),
                 QString("红星运输公司"));
        QCOMPARE(cell("SELECT COMPANY_PHONE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("010-1234"));
        QCOMPARE(cell("SELECT CREATE_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("张三"));
        QCOMPARE(App().CompanyName, QString("红星运输公司"));
        // Saving the organisation row emits companyNameChanged exactly once, and the application
        // name and the root caption follow the saved name.
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(root()->text(0), QString("红星运输公司"));
        QCOMPARE(s.QXTreeView->NodeCaption(root()), QString("红星运输公司"));
        QCOMPARE(root()->childCount(), 1);  // 运输部 only: the organisation row is no department
        QVERIFY(companyPanelInFront());

        // Editing it again changes the stored row.
        press(Qt::Key_F6);
        QCOMPARE(s.Query->state(), TQXDataset::State::Edit);
        s.DBEditCompanyName->setText("红星集团");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("红星集团"));
        QCOMPARE(cell("SELECT EDIT_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("张三"));
        QCOMPARE(App().CompanyName, QString("红星集团"));
        QCOMPARE(renamed.count(), 2);
        QCOMPARE(root()->text(0), QString("红星集团"));

        // A second top-level department; back in browse the organisation is shown again.
        addDepartment("修理部");
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        // 运输部 already has order 1 under the root, so the next free number is 2.
        QCOMPARE(cell("SELECT ORDER_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='修理部'"), QString("2"));
        QCOMPARE(cell("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("红星集团"));
        QVERIFY(companyPanelInFront());
        QCOMPARE(s.DBEditCompanyName->text(), QString("红星集团"));
        QCOMPARE(App().CompanyName, QString("红星集团"));
        // Adding a department emits no rename signal, so the count stays at 2.
        QCOMPARE(renamed.count(), 2);

        // Departments nest below level 4 (no depth limit).
        const QStringList chain{"运输部", "车队", "一分队", "一班", "一组", "司机组"};
        // level starts at 1. Each pass selects the previous name and adds the next one under it,
        // so the five passes build levels 2 to 6 below 运输部.
        for (int level = 1; level < chain.size(); ++level) {
            select(node(chain[level - 1]));
            // Selecting any department, at any depth, brings the department page forward.
            QVERIFY(!companyPanelInFront());
            addDepartment(chain[level]);
            QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
            QCOMPARE(cell(QString("SELECT PRIOR_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='%1'").arg(chain[level])),
                     idOf(chain[level - 1]));
        }
        QTreeWidgetItem *deepest = node("司机组");
        QVERIFY(deepest);
        // 运输部 is at level 1, so the sixth name in the chain is at level 6 and the root counts as
        // level 0.
        QCOMPARE(TQXTreeView::Level(deepest), 6);

        // Renaming a department: stored, shown, columns not on the screen kept; the
        // organisation stays as it was.
        run("UPDATE SYS_COMPANY_TABLE SET COMPANY_PRINCIPAL='王五' WHERE COMPANY_NAME='车队'");
        select(node("车队"));
        QCOMPARE(s.DBEditName->text(), QString("车队"));
        press(Qt::Key_F6);
        QCOMPARE(s.Query->state(), TQXDataset::State::Edit);
        QCOMPARE(QApplication::focusWidget(), s.DBEditName);
        s.DBEditName->setText("汽车队");
        s.DBEditPhone->setText("8888");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT COMPANY_PHONE FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='汽车队'"), QString("8888"));
        QCOMPARE(cell("SELECT COMPANY_PRINCIPAL FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='汽车队'"), QString("王五"));
        QVERIFY(node("汽车队"));
        QCOMPARE(App().CompanyName, QString("红星集团"));
        QCOMPARE(renamed.count(), 2);
        QCOMPARE(cell("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("红星集团"));
    }

    // Order numbers among siblings: repeated, under another parent, not a number.
    void orderNumber_data()
    {
        // An empty parent means the root stays selected.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("warnings");
        // 运输部 already has order 1 under the root, so 1 collides.
        QTest::newRow("repeated among siblings") << "" << "1" << QStringList{"序号重复"};
        // Under 运输部 only 车队 exists, with order 2, so 1 is free there.
        QTest::newRow("same number under another parent") << "运输部" << "1" << QStringList{};
        QTest::newRow("not a number") << "" << "x" << QStringList{"序号是错误的数据"};
    }

    void orderNumber()
    {
        QFETCH(QString, parent);
        QFETCH(QString, order);
        QFETCH(QStringList, warnings);
        // The seeded orders are 运输部 1 and 修理部 2 under G001, and 车队 2 under D1.
        addDept("G001", "红星集团", "G002", 1);
        addDept("D1", "运输部", "G001", 1);
        addDept("D2", "修理部", "G001", 2);
        addDept("D3", "车队", "D1", 2);
        open();
        if (!parent.isEmpty())
            select(node(parent));
        addDepartment("新部门", order);
        QCOMPARE(messages->warnings, warnings);
        // A refused save leaves the query in Insert and writes nothing, and the focus goes back to
        // the order box.
        QCOMPARE(screen->Query->state(), warnings.isEmpty() ? TQXDataset::State::Browse : TQXDataset::State::Insert);
        QCOMPARE(cell("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME='新部门'"), warnings.isEmpty() ? "1" : "0");
        if (!warnings.isEmpty())
            QCOMPARE(QApplication::focusWidget(), screen->DBEditOrder);
    }

    // Deleting: the root, sub-departments (loaded, not loaded, added by another program copy)
    // and every kind of record filed under a department refuse; otherwise it goes.
    void deleting_data()
    {
        // SQL run before open, so the screen loads its effect.
        QTest::addColumn<QString>("before");     // written before the screen opens
        // SQL run after the screen has loaded, so the screen has not loaded its effect.
        QTest::addColumn<QString>("meanwhile");  // written through a second connection
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("warning");
        // An empty selection leaves the root selected.
        QTest::newRow("root") << "" << "" << "" << "根节点不能删除";
        QTest::newRow("sub-department not loaded")
            << "INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,COMPANY_NAME,PRIOR_ID,ORDER_ID) VALUES('D9','班组','D1',1)" << ""
            << "运输部" << "请先删除该部门的下级部门";
        // D9 exists only in the database and was never loaded into the tree, yet the delete must
        // still be refused.
        QTest::newRow("sub-department of another copy")
            << "" << "INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,COMPANY_NAME,PRIOR_ID,ORDER_ID) VALUES('D9','班组','D1',1)"
            << "运输部" << "请先删除该部门的下级部门";
        QTest::newRow("employees") << "INSERT INTO QX_EMPLOYEE_TABLE(COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME) VALUES('D1','E1','李四')"
                                   << "" << "运输部" << "有该部门的员工记录的引用,该部门记录不能删除";
        QTest::newRow("income and expenditure")
            << "INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,COMPANY_ID) VALUES('M1','D1')" << "" << "运输部"
            << "有该部门的收支记录的引用,该部门记录不能删除";
        QTest::newRow("vehicles") << "INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ID,COMPANY_ID) VALUES('C1','京A1','D1')" << ""
                                  << "运输部" << "有该部门的车辆资料的引用,该部门记录不能删除";
        QTest::newRow("work tasks") << "INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,COMPANY_ID) VALUES('W1','D1')" << ""
                                    << "运输部" << "有该部门的车辆工作记录的引用,该部门记录不能删除";
        QTest::newRow("repairs") << "INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,COMPANY_ID) VALUES('R1','D1')" << ""
                                 << "运输部" << "有该部门的车辆维修记录的引用,该部门记录不能删除";
        // An employee filed under D2 does not block deleting D1, so the delete goes ahead.
        QTest::newRow("records of another department only")
            << "INSERT INTO QX_EMPLOYEE_TABLE(COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME) VALUES('D2','E1','李四')" << ""
            << "运输部" << "";
    }

    void deleting()
    {
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, selected);
        QFETCH(QString, warning);
        addDept("G001", "红星集团", "G002", 1);
        addDept("D1", "运输部", "G001", 1);
        addDept("D2", "修理部", "G001", 2);
        if (!before.isEmpty())
            run(before);
        open();
        if (!selected.isEmpty())
            select(node(selected));
        if (!meanwhile.isEmpty())
            db->secondConnection().run(meanwhile);
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(messages->warnings, warning.isEmpty() ? QStringList{} : QStringList{warning});
        QCOMPARE(messages->questions.size(), warning.isEmpty() ? 1 : 0);
        const bool deleted = warning.isEmpty();
        QCOMPARE(cell("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='D1'"), deleted ? "0" : "1");
        // The organisation row survives in every case, including a refused delete of the root.
        QCOMPARE(cell("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID='G001'"), QString("1"));
        QCOMPARE(node("运输部") == nullptr, deleted);
    }

    // The printed outline carries each department's phone and remark.
    void outline_data()
    {
        QTest::addColumn<bool>("numbering");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbered, from the root")
            << true << "G001"
            << QStringList{"1.运输部|6001|", "  1.车队|6002|夜班", "2.修理部||"};
        QTest::newRow("indented, from a department")
            << false << "D1" << QStringList{"运输部|6001|", "  车队|6002|夜班"};
    }

    void outline()
    {
        QFETCH(bool, numbering);
        QFETCH(QString, from);
        QFETCH(QStringList, expected);
        // D2 is inserted before D1 but has the higher ORDER_ID, so the expected outline, with 运输部
        // first, shows that siblings are ordered by ORDER_ID and not by insertion.
        addDept("G001", "红星集团", "G002", 1, "010");
        addDept("D2", "修理部", "G001", 2);
        addDept("D1", "运输部", "G001", 1, "6001");
        addDept("D3", "车队", "D1", 1, "6002", "夜班");
        // TCategoryPrint is built from the screen's static setup and the table it names; no screen
        // is opened.
        const TCategorySetup setup = TDeptForm::Setup();
        TCategoryPrint print(*setup.table, setup.print, nullptr);
        // From G001 the outline starts with no prefix. From D1 it gets a two-space indent, the
        // start node's caption and its phone and remark values.
        const QList<TCategoryPrint::Row> rows = from == "G001" ? print.Outline(QString(), numbering, from)
                                                               : print.Outline("  ", numbering, from, "运输部", {"6001", ""});
        QStringList shown;
        for (const TCategoryPrint::Row &row : rows)
            shown << row.name + '|' + row.values.join('|');
        QCOMPARE(shown, expected);
    }

    // Both layouts preview the department list with the export shown; the workbook carries
    // the layout's own name (and the running numbers with the sequence column).
    void printPreview_data()
    {
        // option is the layout chosen in the print choice window: 0 numbers the names, 1 adds a
        // sequence column.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QList<QStringList>>("sheet");
        QTest::newRow("outline numbers") << 0 << "公司部门组织结构报表"
                                         << QList<QStringList>{{"部门名称", "电话", "备注"}, {"1.运输部", "6001", "夜班"}};
        QTest::newRow("sequence column") << 1 << "单位部门资料"
                                         << QList<QStringList>{{"序号", "部门名称", "电话", "备注"}, {"1", "运输部", "6001", "夜班"}};
    }

    void printPreview()
    {
        QFETCH(int, option);
        QFETCH(QString, exportName);
        QFETCH(QList<QStringList>, sheet);
        addDept("G001", "红星集团", "G002", 1);
        addDept("D1", "运输部", "G001", 1, "6001", "夜班");
        open();
        QTemporaryDir out;
        // F11 is pressed inside capture, which gets the temporary directory for the exported
        // workbook and the layout option to choose.
        const ShownPreview shown = ShownPreview::capture([this] { press(Qt::Key_F11); }, out.path(), option);
        QCOMPARE(shown.choiceTitle, QString("打印选择窗口"));
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(shown.pages > 0);
        QVERIFY(shown.exportShown);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, exportName);
        // With option 0 the outline number is part of the name, as in "1.运输部". With option 1 the
        // number goes into its own first column, 序号.
        QCOMPARE(cells.rows(), sheet);
    }
};

QTEST_MAIN(tst_TDeptForm)
#include "tst_tdeptform.moc"
