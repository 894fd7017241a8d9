#include "appvalues.h"
#include "carfixture.h"
#include "carworkeditor.h"
#include "carworkpage.h"
#include "findeditors.h"
#include "tcarform.h"
#include "tqxchild.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxfindform.h"
#include "tqxpagecontrol.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"
#include "tselectworkmneyeditform.h"
#include "tselectworktypeform.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

// The work page of the vehicle screen: the tasks of the current vehicle in the chosen
// order, a task added by keyboard for the vehicle with a picked category, its receipts
// and totals, verify and reset through the screen's verify button, finding within the
// vehicle's tasks.
class tst_CarWorkPage : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarForm> screen;
    CarWorkPage *page = nullptr;

    // Opens the vehicle screen (vehicles by plate) on the vehicle `plate` and shows the work
    // page, whose sort order is `sortOption`.
    void openOn(const QString &plate, int sortOption)
    {
        answerChoice(2);
        screen = new TCarForm(main.get(), {[this](TCarForm &form) {
                                  auto made = std::make_unique<CarWorkPage>(form);
                                  page = made.get();
                                  return made;
                              }});
        openScreen(screen, *screen->Query);
        backToScreen();
        screen->QXTreeView->setFocus();
        showVehicle(plate);
        answerChoice(sortOption);
        press(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        backToScreen();
        QCOMPARE(screen->PageControl1->currentIndex(), 1);
        // The working date of the moment of every add, edit and verify.
        page->PageQuery()->Clock = [] { return QDateTime(QDate(2006, 8, 31), QTime(9, 0)); };
        page->DBGrid3->setFocus();
    }

    // After a modal dialog the screen's window is active again (the offscreen platform
    // leaves the closed dialog active), its focus where the screen put it.
    void backToScreen() { QApplication::setActiveWindow(screen->window()); }

    void showVehicle(const QString &plate) { moveToValue(*screen->Query, "CAR_ID", plate); }

    QStringList listed() const { return listedValues(*page->PageQuery(), "WORK_ID"); }

    QString field(const QString &name) const { return page->PageQuery()->fieldByName(name).asText(); }
    CarWorkEditor::Boxes &boxes() { return page->Editor->Fields; }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest();
        grantRights(1, 1, AddRight | BrowseRight | PrintRight | VerifyRight);
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID IN ('车辆编号','任务编号')");
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11", "李四");
        addVehicle("A3", "00003", "沪C3", "宇通", "T2", "D2");
        addCategories("QX_WORK_TYPE_TABLE", "WORK_TYPE", {{"W1", "运输", "G001", 1}});
        addCategories("QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE", {{"M1", "运输收入", "G001"}});
        for (const auto &[id, vehicle, start, place] : {std::tuple{"C1", "A1", "2006-08-05", "北京"},
                                                         std::tuple{"C2", "A1", "2006-08-01", "天津"},
                                                         std::tuple{"C3", "A3", "2006-08-02", "上海"}}) {
            run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,STATUS,"
                "WORK_START_DATE,WORK_PLACE,WORK_MONEY,WORK_OWE_MONEY) VALUES(?,?,?,'W1','D11','未完工',?,?,300,300)",
                {QString(id), QString("GZ") + id, QString(vehicle), QString(start), QString(place)});
        }
    }

    void cleanup()
    {
        if (page && page->PageQuery()->isEditing())
            page->PageQuery()->CancelRecord();
        page = nullptr;
        tearDownScreenTest();
    }

    // The page lists the current vehicle's tasks in the chosen order and follows the
    // vehicle; the header shows the vehicle.
    void listsTheVehiclesTasks()
    {
        openOn("京A1", 2);
        QCOMPARE(screen->PageControl1->tabText(1), QString("该车辆工作任务[E]"));
        QCOMPARE(listed(), (QStringList{"GZC2", "GZC1"}));
        QCOMPARE(field("WORK_TYPE_NAME"), QString("运输"));
        QCOMPARE(screen->button_check->text(), QString("审核"));
        QVERIFY(screen->button_check->isEnabled());
        QVERIFY(!screen->button_print->isEnabled());
        showVehicle("沪C3");
        QCOMPARE(listed(), QStringList{"GZC3"});
    }

    // A task typed for the vehicle: it belongs to the vehicle and its department; the
    // category picker refuses the root; the amount follows price × count.
    void addTaskByKeyboard()
    {
        openOn("京A1", 1);
        press(Qt::Key_F5);
        QCOMPARE(page->PageQuery()->state(), TQXDataset::State::Insert);
        QVERIFY(!screen->TreePanel->isEnabled());
        QCOMPARE(focused(), boxes().WorkId);
        QCOMPARE(field("CAR_RECORD_ID"), QString("A1"));
        QCOMPARE(field("COMPANY_NAME"), QString("一车队"));
        QCOMPARE(field("WORK_END_DATE"), QString("2006-08-31"));
        type("GZ9");
        onModal<TSelectWorkTypeForm>([](TSelectWorkTypeForm &picker) {
            picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
            picker.okButton()->click();
        });
        boxes().WorkType->buttonClicked();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个工作类别节点"});
        messages->clear();
        onModal<TSelectWorkTypeForm>([this](TSelectWorkTypeForm &picker) {
            picker.tree()->setCurrentItem(nodeAt(*picker.tree(), {"运输"}));
            picker.okButton()->click();
        });
        boxes().WorkType->buttonClicked();
        backToScreen();
        QCOMPARE(field("WORK_TYPE_NAME"), QString("运输"));
        QCOMPARE(focused(), boxes().Place);
        type("北京'西站");
        typeInto(boxes().Price, "20");
        typeInto(boxes().Number, "2.5");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT CAR_RECORD_ID || '|' || COMPANY_ID || '|' || WORK_TYPE_ID || '|' || WORK_PLACE || '|' || "
                      "WORK_END_DATE FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'GZ9'"),
                 QString("A1|D11|W1|北京'西站|2006-08-31"));
        QCOMPARE(cell("SELECT WORK_MONEY FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'GZ9'").toDouble(), 50.0);
        QVERIFY(screen->TreePanel->isEnabled());
    }

    // The receipts of the current task set its totals; verify completes the task, which
    // still takes receipts, and reset reopens it.
    void receiptsAndVerify()
    {
        openOn("京A1", 1);
        QCOMPARE(listed().first(), QString("GZC1"));
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("已完工"));
        QCOMPARE(screen->button_check->text(), QString("重置"));

        onModal<TSelectWorkMneyEditForm>([this](TSelectWorkMneyEditForm &dialog) {
            QVERIFY(!page->SpeedButton3->isEnabled());
            QCOMPARE(dialog.Plate, QString("京A1"));
            QTest::keyClick(dialog.DBGrid, Qt::Key_F5);
            dialog.Query->fieldByName("MONEY_TYPE").setAsText("收入");
            dialog.Query->fieldByName("MONEY_NAME").setAsText("运费");
            dialog.Query->fieldByName("MONEY_TYPE_ID").setAsText("M1");
            dialog.QXEdit1->selectAll();
            for (const QChar c : QString("100"))
                QTest::sendKeyEvent(QTest::Click, dialog.QXEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(dialog.QXEdit1, Qt::Key_F8);
            dialog.reject();
        });
        page->SpeedButton3->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(page->SpeedButton3->isEnabled());
        QCOMPARE(field("WORK_OWE_MONEY").toDouble(), 200.0);
        QCOMPARE(cell("SELECT WORK_PAY_MONEY FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'").toDouble(), 100.0);

        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("未完工"));
        QCOMPARE(screen->button_check->text(), QString("审核"));
    }

    // Finding within the vehicle's tasks asks the order again; the condition stays with the
    // next vehicle shown.
    void findWithinTheVehicle()
    {
        openOn("京A1", 1);
        answerChoice(3);
        onModal<TQXFindForm>([](TQXFindForm &form) {
            FindEditors &editors = form.editors();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText("工作地点"));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("等于"));
            editors.popupBox->setText("天津");
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(listed(), QStringList{"GZC2"});
        QVERIFY(screen->FindLine->text().startsWith("查找条件："));
        showVehicle("沪C3");
        QVERIFY(listed().isEmpty());
    }
};

QTEST_MAIN(tst_CarWorkPage)
#include "tst_carworkpage.moc"
