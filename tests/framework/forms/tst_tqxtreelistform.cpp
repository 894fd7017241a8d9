#include "appvalues.h"
#include "descendantcondition.h"
#include "findeditors.h"
#include "screenfixture.h"
#include "tfindformdialog.h"
#include "tqxedit.h"
#include "tqxchild.h"
#include "tqxfindform.h"
#include "tqxquery.h"
#include "tqxtreelistform.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"
#include "tselectworktypeform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// A work-task screen as the tree-and-list base lets one be declared: the work-category tree,
// the tasks joined to their vehicles, the category name as a look-up, two sort orders more
// than the minimum, the opening search, the move and the verify command.
class WorkScreen final : public TQXTreeListForm
{
public:
    explicit WorkScreen(QWidget *owner) : TQXTreeListForm(owner)
    {
        setObjectName(QStringLiteral("CarWorkForm"));
        ComposeName = QStringLiteral("车辆管理");
        ProgramName = QStringLiteral("车辆工作任务管理");
        Tree = TreeTable::WorkType();
        RootCaption = QStringLiteral("工作类别");
        LastCountedLevel = 3;
        ListHead = QStringLiteral("SELECT A.*,B.CAR_ID FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE "
                                  "A.CAR_RECORD_ID = B.CAR_RECORD_ID");
        HeadHasWhere = true;
        ConditionAlias = QStringLiteral("A");
        EmptyListCondition = QStringLiteral("A.CAR_WORK_ID = 'CAR_WORK_ID'");
        SortChoices = {{QStringLiteral("按纪录编号排序"), QStringLiteral(" ORDER BY A.CAR_WORK_ID")},
                       {QStringLiteral("按起始日期排序"), QStringLiteral(" ORDER BY A.WORK_START_DATE,A.CAR_WORK_ID")},
                       {QStringLiteral("按收费金额排序"), QStringLiteral(" ORDER BY A.WORK_MONEY DESC,A.CAR_WORK_ID")}};
        FindOnOpen = true;
        NodeIdField = QStringLiteral("WORK_TYPE_ID");
        NodeNameField = QStringLiteral("WORK_TYPE_NAME");
        NoNodeMessage = QStringLiteral("必须选择一个工作类别(节点)");
        NoCategoriesMessage = QStringLiteral("请先打开基本数据录入编辑菜单下的车辆工作类别录入编辑窗口，录入车辆类别资料");
        AddNoNodeMessage = QStringLiteral("必须选择一个工作类别节点");
        AddRootMessage = QStringLiteral("必须选择一个工作类别节点");
        MoveEmptyMessage = QStringLiteral("没有车辆工作记录");
        // Completed tasks stay where they are (as verified repairs and entries do).
        // Completed tasks stay where they are, as verified repairs and entries do.
        MoveRefusedStatus = QStringLiteral("已完工");
        MoveRefusedMessage = QStringLiteral("状态是\"已审核\"的记录不能移动");
        VerifyOpenStatus = QStringLiteral("未完工");
        VerifyDoneStatus = QStringLiteral("已完工");

        Query->setTableName(QStringLiteral("QX_CAR_WORK_TABLE"), false);
        Query->UpdateSQL.ModifySQL = {QStringLiteral("update QX_CAR_WORK_TABLE"), QStringLiteral("set"),
                                      QStringLiteral("  WORK_TYPE_ID = :WORK_TYPE_ID,"), QStringLiteral("  STATUS = :STATUS,"),
                                      QStringLiteral("  VERIFY_NAME = :VERIFY_NAME,"), QStringLiteral("  VERIFY_DATE = :VERIFY_DATE,"),
                                      QStringLiteral("  EDIT_NAME = :EDIT_NAME"), QStringLiteral("where"),
                                      QStringLiteral("  CAR_WORK_ID = :OLD_CAR_WORK_ID")};
        Query->addLookupField(QStringLiteral("WORK_TYPE_NAME"), QStringLiteral("WORK_TYPE_ID"), QStringLiteral("QX_WORK_TYPE_TABLE"),
                              QStringLiteral("WORK_TYPE_ID"), QStringLiteral("WORK_TYPE_NAME"));
        Query->setStatusEditValue(QStringLiteral("未完工"));
        Query->ActiveStatus = true;
        TFieldsData place{.FieldName = QStringLiteral("WORK_PLACE"), .Caption = QStringLiteral("工作地点"),
                          .TableAlias = QStringLiteral("A"), .FindKind = QStringLiteral("T")};
        Query->FieldsData = {place};
        FindFormDialog->SetFieldsData(Query->FieldsData);
        SetUpTree();
    }

    int printed = 0;

protected:
    void FormShow() override
    {
        Query->InsertData = {TInsertData{.FieldName = QStringLiteral("CAR_WORK_ID"), .Width = 12, .Kind = QStringLiteral("T"),
                                         .Prefix = QStringLiteral("C")},
                             TInsertData{.FieldName = QStringLiteral("STATUS"), .Value = QStringLiteral("未完工"),
                                         .Kind = QStringLiteral("A")}};
        Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}};
        TQXTreeListForm::FormShow();
    }
    void PrintList() override { ++printed; }
};

} // namespace

// The tree-and-list base driven through a work-task screen declared on it, against a small
// category tree:  工作类别 (G001) > 运输 (W1) > 短途 (W11) > 市内 (W111);  运输 > 长途 (W12);
// 工作类别 > 吊装 (W2). One task per category, on vehicle 京A0001.
class tst_TQXTreeListForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<WorkScreen> screen;

    static void addCategory(const QString &id, const QString &name, const QString &prior, int order)
    {
        run("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES(?,?,?,?)", {id, name, prior, order});
    }

    static void addTask(const QString &id, const QString &category, const QString &place, const QString &status = "未完工")
    {
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,WORK_ID,STATUS,WORK_START_DATE,WORK_PLACE) "
            "VALUES(?,'V1',?,?,?,?,?)",
            {id, category, id, status, QString("2006-08-%1").arg(id.mid(1).toInt() % 28 + 1, 2, 10, QChar('0')), place});
    }

    // The sort chooser takes option `option` (1-based; 0: closed without a choice).
    void answerSort(int option)
    {
        onModal<TSelectItemForm>([option](TSelectItemForm &form) {
            if (option == 0) {
                form.reject();
                return;
            }
            form.setItemIndex(option - 1);
            form.confirm();
        });
    }

    // The find dialog: a "相似" condition on 工作地点, the whole list (empty text) or cancel
    // (null text).
    void answerFind(const QString &place)
    {
        onModal<TQXFindForm>([place](TQXFindForm &form) {
            if (place.isNull()) {
                form.reject();
                return;
            }
            if (place.isEmpty()) {
                form.allDataButton()->click();
                return;
            }
            FindEditors &editors = form.editors();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText("工作地点"));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("相似"));
            editors.textBox->setText(place);
            form.AddCondition();
            form.ButtonOKClick();
        });
    }

    // Opens the screen; the opening questions get `sortOption` and `place` (see above).
    void open(int sortOption = 1, const QString &place = QString(""))
    {
        answerSort(sortOption);
        answerFind(place);
        // The questions come while the screen is being shown: it is made active once they
        // are answered.
        screen = new WorkScreen(main.get());
        QVERIFY(screen->QXChild->ShowScreen());
        QTRY_VERIFY(screen->Query->isActive());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }

    void select(const QStringList &path) { selectNode(*screen->QXTreeView, nodeAt(*screen->QXTreeView, path)); }

    QStringList listed() const
    {
        TQXQuery &query = *screen->Query;
        QStringList ids;
        if (!query.isActive())
            return ids;
        query.fetchAll();
        for (int row = 0; row < query.loadedRowCount(); ++row)
            ids << query.value(row, query.fieldByName("CAR_WORK_ID").index()).toString();
        return ids;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        run("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT) "
            "VALUES('U1',1,2,'是','是','是','是')");
        run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ID) VALUES('V1','京A0001')");
    }

    void cleanup()
    {
        delete screen;
        tearDownScreenTest();
    }

    void addCategories()
    {
        addCategory("W1", "运输", "G001", 1);
        addCategory("W11", "短途", "W1", 1);
        addCategory("W111", "市内", "W11", 1);
        addCategory("W12", "长途", "W1", 2);
        addCategory("W2", "吊装", "G001", 2);
    }

    // A node lists the tasks of its category and of every category below it; the root
    // lists every task. The one recursive condition lists what the condition written out
    // term by term (one statement per node) lists.
    void subtreeListing_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("root") << QStringList{} << "G001" << QStringList{"C1", "C11", "C111", "C12", "C2"};
        QTest::newRow("category") << QStringList{"运输"} << "W1" << QStringList{"C1", "C11", "C111", "C12"};
        QTest::newRow("inner category") << QStringList{"运输", "短途"} << "W11" << QStringList{"C11", "C111"};
        QTest::newRow("leaf") << QStringList{"吊装"} << "W2" << QStringList{"C2"};
    }

    void subtreeListing()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, id);
        QFETCH(QStringList, expected);
        addCategories();
        for (const QString category : {"W1", "W11", "W111", "W12", "W2"})
            addTask("C" + category.mid(1), category, "港口");
        open(1, "");
        select(path);
        QCOMPARE(listed(), expected);
        QCOMPARE(screen->SelectedId(), id);
        QVERIFY(messages->all.isEmpty());
        if (id != "G001") {
            QCOMPARE(column("SELECT A.CAR_WORK_ID FROM QX_CAR_WORK_TABLE A WHERE "
                            + DescendantCondition::Subtree(TreeTable::WorkType(), id, "A") + " ORDER BY A.CAR_WORK_ID"),
                     expected);
        }
    }

    // Parent links that loop back end the subtree.
    void subtreeOfALoop()
    {
        addCategory("W5", "甲", "W6", 1);
        addCategory("W6", "乙", "W5", 1);
        addTask("C5", "W5", "港口");
        addTask("C6", "W6", "港口");
        addTask("C7", "W7", "港口");
        QCOMPARE(column("SELECT A.CAR_WORK_ID FROM QX_CAR_WORK_TABLE A WHERE "
                        + DescendantCondition::SubtreeInOne(TreeTable::WorkType(), "W5", "A.WORK_TYPE_ID")
                        + " ORDER BY A.CAR_WORK_ID"),
                 (QStringList{"C5", "C6"}));
    }

    // The opening questions: the sort order, then the search. A cancelled search shows the
    // list's columns without rows; a search stays in force for every node selected until the
    // next search, which asks the sort order again (cancelled: the order stays).
    void searching()
    {
        addCategories();
        addTask("C1", "W1", "港口码头");
        addTask("C11", "W11", "北郊料场");
        addTask("C12", "W12", "港口货场");
        addTask("C2", "W2", "港口码头");
        open(3, QString());
        QVERIFY(screen->Query->isActive());
        QVERIFY(screen->Query->findField("WORK_TYPE_NAME"));
        QCOMPARE(listed(), QStringList{});
        QCOMPARE(screen->SortTail, QString(" ORDER BY A.WORK_MONEY DESC,A.CAR_WORK_ID"));
        QVERIFY(screen->FindLine->isVisible());

        answerFind("港口");
        answerSort(1);
        screen->button_find->click();
        QCOMPARE(listed(), (QStringList{"C1", "C12", "C2"}));
        QCOMPARE(screen->FindLine->text(), QString("查找条件： 工作地点 相似 港口"));
        select({"运输"});
        QCOMPARE(listed(), (QStringList{"C1", "C12"}));

        answerFind("");
        answerSort(0);
        screen->button_find->click();
        QCOMPARE(screen->FindCondition(), QString());
        QCOMPARE(listed(), (QStringList{"C1", "C11", "C12"}));
        QCOMPARE(screen->SortTail, QString(" ORDER BY A.CAR_WORK_ID"));

        screen->QXTreeView->setCurrentItem(nullptr);
        QVERIFY(!screen->Query->isActive());
        screen->button_find->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个工作类别(节点)"});
    }

    // Adding: refused without categories, without a node and on the root; under a category
    // the new task is filed there (with the category's name).
    void adding_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<QStringList>("path");  // {"-"}: no node
        QTest::addColumn<QString>("warning");
        QTest::newRow("no categories") << false << QStringList{} << "请先打开基本数据录入编辑菜单下的车辆工作类别录入编辑窗口，录入车辆类别资料";
        QTest::newRow("no node") << true << QStringList{"-"} << "必须选择一个工作类别节点";
        QTest::newRow("root") << true << QStringList{} << "必须选择一个工作类别节点";
        QTest::newRow("category") << true << QStringList{"运输", "短途"} << "";
    }

    void adding()
    {
        QFETCH(bool, categories);
        QFETCH(QStringList, path);
        QFETCH(QString, warning);
        if (categories)
            addCategories();
        open();
        if (path == QStringList{"-"})
            screen->QXTreeView->setCurrentItem(nullptr);
        else
            select(path);
        screen->button_add->click();
        QCOMPARE(messages->warnings.join(';'), warning);
        QCOMPARE(screen->Query->state() == TQXDataset::State::Insert, warning.isEmpty());
        if (!warning.isEmpty())
            return;
        QCOMPARE(screen->Query->fieldByName("WORK_TYPE_ID").asText(), QString("W11"));
        QCOMPARE(screen->Query->fieldByName("WORK_TYPE_NAME").asText(), QString("短途"));
        // The tree and the move are out of use while the task is edited.
        QVERIFY(!screen->TreePanel->isEnabled());
        QVERIFY(!screen->Button_Other->isEnabled());
        screen->button_cancel->click();
        QVERIFY(screen->TreePanel->isEnabled());
        QVERIFY(screen->Button_Other->isEnabled());
    }

    // "移动": the task is filed under the picked category without the record rules; the
    // root, the same category, a completed task and an empty list change nothing.
    void moving_data()
    {
        QTest::addColumn<QStringList>("path");     // node listed
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("picked");   // path in the picker; empty: the root
        QTest::addColumn<QString>("category");     // C1's category afterwards
        QTest::addColumn<QString>("warning");
        QTest::newRow("to another category") << QStringList{"运输"} << "未完工" << QStringList{"吊装"} << "W2" << "";
        QTest::newRow("same category") << QStringList{"运输"} << "未完工" << QStringList{"运输"} << "W1" << "";
        QTest::newRow("onto the root") << QStringList{"运输"} << "未完工" << QStringList{} << "W1" << "必须选择一个工作类别节点";
        QTest::newRow("completed") << QStringList{"运输"} << "已完工" << QStringList{"吊装"} << "W1"
                                   << "状态是\"已审核\"的记录不能移动";
        QTest::newRow("empty list") << QStringList{"运输", "长途"} << "未完工" << QStringList{"吊装"} << "W1" << "没有车辆工作记录";
    }

    void moving()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, status);
        QFETCH(QStringList, picked);
        QFETCH(QString, warning);
        addCategories();
        addTask("C1", "W1", "港口", status);
        open();
        select(path);
        QCOMPARE(screen->Button_Other->text(), QString("移动"));
        const bool pickerShown = warning.isEmpty() || warning == "必须选择一个工作类别节点";
        bool shown = false;
        if (pickerShown) {
            onModal<TSelectWorkTypeForm>([&](TSelectWorkTypeForm &picker) {
                shown = true;
                selectNode(*picker.tree(), nodeAt(*picker.tree(), picked));
                picker.Button_okClick();
            });
        }
        screen->Button_Other->click();
        QTRY_COMPARE(shown, pickerShown);
        QCOMPARE(messages->warnings.join(';'), warning);
        QTEST(cell("SELECT WORK_TYPE_ID FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), "category");
        QCOMPARE(cell("SELECT COALESCE(EDIT_NAME,'') FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString());
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        if (picked == QStringList{"吊装"} && warning.isEmpty())
            QCOMPARE(screen->Query->fieldByName("WORK_TYPE_NAME").asText(), QString("吊装"));
    }

    // The verify command stamps the task completed and resets it; its caption follows the
    // current task's status.
    void verifying()
    {
        addCategories();
        addTask("C1", "W1", "港口", "未完工");
        addTask("C2", "W1", "码头", "已完工");
        open(2);
        select({"运输"});
        QVERIFY(screen->button_check->isVisible());
        QCOMPARE(screen->button_check->text(), QString("审核"));
        screen->button_next->click();
        QCOMPARE(screen->button_check->text(), QString("重置"));
        screen->button_First->click();
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("已完工"));
        QCOMPARE(cell("SELECT VERIFY_NAME FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("张三"));
        QCOMPARE(screen->button_check->text(), QString("重置"));
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("未完工"));
        QCOMPARE(screen->button_check->text(), QString("审核"));
        QVERIFY(messages->all.isEmpty());
    }

    // Printing hands over to the screen only with tasks listed.
    void printing()
    {
        addCategories();
        addTask("C1", "W1", "港口");
        open();
        select({"吊装"});
        screen->button_print->click();
        QCOMPARE(screen->printed, 0);
        select({"运输"});
        screen->button_print->click();
        QCOMPARE(screen->printed, 1);
    }
};

QTEST_MAIN(tst_TQXTreeListForm)
#include "tst_tqxtreelistform.moc"
