#include "appvalues.h"
#include "carfixture.h"
#include "carvehiclepage.h"
#include "findeditors.h"
#include "shownpreview.h"
#include "tcarform.h"
#include "tfindformdialog.h"
#include "tprevform.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxdbgrid.h"
#include "tqxexcel.h"
#include "tqxfindform.h"
#include "tqxpagecontrol.h"
#include "tqxquery.h"
#include "tqxreport.h"
#include "tqxtreeview.h"
#include "tselectcartypeform.h"
#include "tselectitemform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {

// A page on the vehicle list as the work, repair and documents pages plug in: its own query
// over the vehicle's work tasks, loaded for the current vehicle.
class TaskPage final : public CarPage
{
public:
    explicit TaskPage(TCarForm &screen)
        : m_widget(new QWidget), m_query(new TQXQuery(m_widget)), m_source(new TQXDataSource(m_widget))
    {
        Q_UNUSED(screen);
        m_query->setObjectName("QyCarWork");
        m_query->setDatabaseName(MainDatabaseName);
        m_query->setTableName("QX_CAR_WORK_TABLE", false);
        m_query->UpdateSQL.InsertSQL << "insert into QX_CAR_WORK_TABLE (CAR_WORK_ID, CAR_RECORD_ID, WORK_PLACE)"
                                     << "values (:CAR_WORK_ID, :CAR_RECORD_ID, :WORK_PLACE)";
        m_query->InsertData = {TInsertData{.FieldName = "CAR_WORK_ID", .Caption = "序号", .Width = 12, .Kind = "T",
                                           .Prefix = "W"}};
        m_source->setDataSet(m_query);
        m_source->ActiveColor = true;
    }
    QString Caption() const override { return "该车辆工作任务[E]"; }
    int Key() const override { return Qt::Key_E; }
    QWidget *Widget() const override { return m_widget; }
    TQXQuery *PageQuery() const override { return m_query; }
    TQXDataSource *PageSource() const override { return m_source; }
    QString VerifyCaption() const override { return "审核"; }
    void ShowVehicle(TQXQuery &vehicles) override
    {
        const QString vehicle = vehicles.isActive() && !vehicles.isEmpty()
            ? vehicles.fieldByName("CAR_RECORD_ID").asText()
            : QString();
        shownFor << vehicle;
        m_query->CloseQuery();
        m_query->setSql("SELECT * FROM QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID = '" + vehicle + "'");
        m_query->OpenQuery();
        m_vehicle = vehicle;
    }
    void startTask()
    {
        m_query->AppendRecord();
        m_query->fieldByName("CAR_RECORD_ID").setAsText(m_vehicle);
    }

    QStringList shownFor;

private:
    QWidget *m_widget;
    TQXQuery *m_query;
    TQXDataSource *m_source;
    QString m_vehicle;
};

} // namespace

// The vehicle screen against a small fleet (see CarFixture): the tree in both display
// modes, the list of a subtree, adding by keyboard, the save and delete refusals, moving,
// the page interface and the Ctrl page keys, finding and printing.
class tst_TCarForm : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarForm> screen;
    // Answers of the option dialogs in the order they come (0: closed without a choice).
    QList<int> choices;

    // Answers every option dialog shown from now on from `choices`, one each.
    void answerChoices(const QList<int> &answers)
    {
        choices = answers;
        auto *poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->property("answered").toBool())
                return;
            if (auto *form = qobject_cast<TSelectItemForm *>(modal)) {
                form->setProperty("answered", true);
                const int option = choices.isEmpty() ? 0 : choices.takeFirst();
                if (option == 0)
                    form->reject();
                else {
                    form->setItemIndex(option - 1);
                    form->confirm();
                }
            }
            if (choices.isEmpty()) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start();
    }

    // Opens the screen; the sort chooser takes `sortAnswers` in turn.
    void open(const QList<int> &sortAnswers = {2}, const QList<CarPageFactory> &pages = {})
    {
        answerChoices(sortAnswers);
        screen = new TCarForm(main.get(), pages);
        openScreen(screen, *screen->Query);
    }

    void select(const QStringList &path) { selectNode(*screen->QXTreeView, nodeAt(*screen->QXTreeView, path)); }

    QStringList listed(const QString &field = "CAR_ID") const { return listedValues(*screen->Query, field); }

    CarFields::Boxes &boxes() { return screen->VehiclePage()->Fields; }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest();
        grantRights(1, 1, AddRight | BrowseRight | PrintRight | VerifyRight);
        // Vehicle numbers typed unless a test turns numbering on.
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID = '车辆编号'");
        addFleet();
    }

    void cleanup()
    {
        if (screen && screen->Query->isEditing())
            screen->Query->CancelRecord();
        tearDownScreenTest();
    }

    // The sort chooser comes back before the first list while cancelled; the root lists
    // every vehicle, a category its own and those of every category below it.
    void treeListsSubtreesInTheChosenOrder()
    {
        open({0, 2});
        QCOMPARE(screen->windowTitle(), QString("车辆资料录入编辑窗口"));
        QCOMPARE(screen->SpeedButton1->text(), QString("车辆类别"));
        QCOMPARE(screen->QXTreeView->topLevelItem(0)->text(0), QString("车辆类别"));
        QCOMPARE(listed(), (QStringList{"京A1", "京A2", "沪C3"}));
        select({"货车"});
        QCOMPARE(listed(), (QStringList{"京A1", "京A2"}));
        QCOMPARE(screen->Query->fieldByName("CAR_TYPE_NAME").asText(), QString("重型货车"));
        QCOMPARE(screen->Query->fieldByName("COMPANY_NAME").asText(), QString("一车队"));
        QCOMPARE(screen->Query->fieldByName("CAR_NAME_ID").asText(), QString("京A1 解放"));
        select({"货车", "重型货车"});
        QCOMPARE(listed(), QStringList{"京A1"});
        QCOMPARE(screen->PageControl1->tabText(0), QString("车辆资料[Ctrl+A]"));
        QCOMPARE(screen->PageControl1->count(), 1);
    }

    // Department mode from the stored setting: departments under the organisation's name;
    // a vehicle added there takes the department, never a root category.
    void departmentModeFilesUnderDepartments()
    {
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '2' WHERE NAME_ID = '车辆显示方式'");
        open();
        QCOMPARE(screen->Mode(), TCarForm::DisplayMode::Department);
        QCOMPARE(screen->QXTreeView->topLevelItem(0)->text(0), QString("本公司"));
        QCOMPARE(screen->SpeedButton1->text(), QString("按所属部门显示"));
        QVERIFY(boxes().CarType->isVisibleTo(screen));
        QVERIFY(!boxes().Company->isVisibleTo(screen));
        select({"运输部"});
        QCOMPARE(listed(), (QStringList{"京A1", "沪C3"}));

        screen->button_add->click();
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QCOMPARE(screen->Query->fieldByName("COMPANY_ID").asText(), QString("D1"));
        QCOMPARE(screen->Query->fieldByName("COMPANY_NAME").asText(), QString("运输部"));
        QCOMPARE(screen->Query->fieldByName("CAR_TYPE_ID").asText(), QString());
        // The category picker refuses the root with the add command's message.
        onModal<TSelectCarTypeForm>([](TSelectCarTypeForm &picker) {
            picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
            picker.okButton()->click();
        });
        qobject_cast<TQXDBComboEdit *>(boxes().CarType)->buttonClicked();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个车辆类别节点"});
        QCOMPARE(screen->Query->fieldByName("CAR_TYPE_ID").asText(), QString());
    }

    // A vehicle typed in: required fields, the duplicate plate, awkward characters, the
    // creation stamps; the record stays in edit after a refusal and nothing is lost.
    void addVehicleByKeyboard()
    {
        open();
        screen->button_add->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个车辆类别节点"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        messages->clear();

        select({"客车"});
        press(Qt::Key_F5);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QVERIFY(!screen->TreePanel->isEnabled());
        QCOMPARE(focused(), boxes().OrderId);
        type("00009");
        press(Qt::Key_Return);
        QCOMPARE(focused(), boxes().CarId);
        type("京A1");
        press(Qt::Key_Return);
        type("金龙");
        press(Qt::Key_F8);
        // The department is required (the duplicate plate is checked later).
        QCOMPARE(messages->warnings, QStringList{"所属部门必须有一个值"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        screen->Query->fieldByName("COMPANY_ID").setAsText("D2");
        screen->Query->fieldByName("COMPANY_NAME").setAsText("工程部");
        messages->clear();
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"已有该牌号的车辆,车辆牌号重复"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);

        const QString plate = "沪'\\%车";
        boxes().CarId->setFocus();
        boxes().CarId->selectAll();
        type(plate);
        messages->clear();
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QVERIFY(screen->TreePanel->isEnabled());
        QCOMPARE(cell("SELECT CAR_TYPE_ID || '|' || COMPANY_ID || '|' || CAR_NAME || '|' || CREATE_NAME FROM QX_CAR_TABLE "
                      "WHERE CAR_ID = ?",
                      {plate}),
                 QString("T2|D2|金龙|张三"));
        QVERIFY(cell("SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID = ?", {plate}).startsWith('A'));

        // An over-long note and a bad date are refused; the stored vehicle stays as it was.
        press(Qt::Key_F6);
        screen->Query->fieldByName("NOTE").setAsText(QString(81, QChar(0x8F66)));
        messages->clear();
        press(Qt::Key_F8);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(messages->all.size(), 1);
        press(Qt::Key_F9);
        press(Qt::Key_F6);
        boxes().BuyDate->setFocus();
        type("2006-13-45");
        messages->clear();
        press(Qt::Key_F8);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(messages->all.size(), 1);
        press(Qt::Key_F9);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE WHERE NOTE IS NULL AND CAR_BUY_DATE IS NULL AND CAR_ID = ?", {plate}),
                 QString("1"));
    }

    // With vehicle numbering on, the number is drawn (highest plus one, five digits) and its
    // box is read-only; adding starts in the plate box.
    void numberingDrawsTheVehicleNumber()
    {
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '车辆编号'");
        open();
        QVERIFY(screen->NumbersGenerated());
        select({"客车"});
        press(Qt::Key_F5);
        QCOMPARE(focused(), boxes().CarId);
        QVERIFY(boxes().OrderId->isReadOnly());
        QCOMPARE(screen->Query->fieldByName("CAR_ORDER_ID").asText(), QString("00004"));
        type("粤B5");
        press(Qt::Key_Return);
        type("金杯");
        screen->Query->fieldByName("COMPANY_ID").setAsText("D2");
        screen->Query->fieldByName("COMPANY_NAME").setAsText("工程部");
        press(Qt::Key_F8);
        QCOMPARE(cell("SELECT CAR_ORDER_ID FROM QX_CAR_TABLE WHERE CAR_ID = '粤B5'"), QString("00004"));
    }

    // What still refers to a vehicle refuses its deletion, in the order of the counts, and
    // nothing is deleted; reminders go with the vehicle.
    void deleteRefusals_data()
    {
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QString>("message");
        const QString picture = "INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID) VALUES('A3','P1')";
        const QString task = "INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID) VALUES('W1','A3')";
        QTest::newRow("picture before task") << QStringList{task, picture} << "有该车辆的图片资料,该车辆不能删除";
        QTest::newRow("document") << QStringList{"INSERT INTO QX_CAR_FILE_TABLE(FILE_RECORD_ID,CAR_RECORD_ID) VALUES('F1','A3')"}
                                  << "有该车辆的相关文档资料,该车辆不能删除";
        QTest::newRow("task") << QStringList{task} << "有该车辆的工作任务记录,该车辆不能删除";
        QTest::newRow("repair") << QStringList{"INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,CAR_RECORD_ID) VALUES('R1','A3')"}
                                << "有该车辆的维修记录,该车辆不能删除";
        QTest::newRow("money") << QStringList{"INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,CAR_RECORD_ID) VALUES('M1','A3')"}
                               << "有该车辆的收支记录,该车辆不能删除";
        QTest::newRow("reminders only") << QStringList{} << "";
    }
    void deleteRefusals()
    {
        QFETCH(QStringList, references);
        QFETCH(QString, message);
        for (const QString &statement : references)
            run(statement);
        run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,AWAKE_NAME) VALUES('K1','A3','年检')");
        open();
        select({"客车"});
        QCOMPARE(listed(), QStringList{"沪C3"});
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(messages->questions, QStringList{"请确认是否删除 ?"});
        if (message.isEmpty()) {
            QVERIFY2(messages->warnings.isEmpty(), qPrintable(messages->warnings.join(';')));
            QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = 'A3'"), QString("0"));
            QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_AWAKE_TABLE"), QString("0"));
            QVERIFY(screen->Query->isEmpty());
            return;
        }
        QCOMPARE(messages->warnings, QStringList{message});
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = 'A3'"), QString("1"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_AWAKE_TABLE"), QString("1"));
        QCOMPARE(listed(), QStringList{"沪C3"});
    }

    // Another program copy deleted the vehicle meanwhile: the edit keeps its values and
    // says so.
    void vehicleDeletedByAnotherUser()
    {
        open();
        select({"客车"});
        press(Qt::Key_F6);
        screen->Query->fieldByName("NOTE").setAsText("换胎");
        db->secondConnection().run("DELETE FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = 'A3'");
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(screen->Query->fieldByName("NOTE").asText(), QString("换胎"));
    }

    // "移动" files the vehicle under a picked category; the root is refused.
    void moveToAnotherCategory()
    {
        open();
        select({"客车"});
        onModal<TSelectCarTypeForm>([](TSelectCarTypeForm &picker) {
            picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个车辆类别节点"});
        QCOMPARE(cell("SELECT CAR_TYPE_ID FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = 'A3'"), QString("T2"));
        messages->clear();
        onModal<TSelectCarTypeForm>([this](TSelectCarTypeForm &picker) {
            picker.tree()->setCurrentItem(nodeAt(*picker.tree(), {"货车", "重型货车"}));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT CAR_TYPE_ID FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = 'A3'"), QString("T11"));
        QCOMPARE(screen->Query->fieldByName("CAR_TYPE_NAME").asText(), QString("重型货车"));
        QCOMPARE(listed(), QStringList{"沪C3"});  // stays in view until the next load
    }

    // A page plugged in through the page interface: the tool bar and the Ctrl key follow
    // it, it loads its list for the current vehicle, and nothing switches pages or vehicles
    // while a record of any page is being edited.
    void pagesAndCtrlKeys()
    {
        TaskPage *tasks = nullptr;
        open({2}, {[&tasks](TCarForm &form) {
                  auto page = std::make_unique<TaskPage>(form);
                  tasks = page.get();
                  return page;
              }});
        QCOMPARE(screen->PageControl1->count(), 2);
        QCOMPARE(screen->PageControl1->tabText(1), QString("该车辆工作任务[E]"));
        QVERIFY(!screen->button_check->isEnabled());

        // Ctrl+E while a new vehicle is typed is refused; the unsaved vehicle stays.
        select({"客车"});
        press(Qt::Key_F5);
        press(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(messages->warnings, QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        QCOMPARE(screen->PageControl1->currentIndex(), 0);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        press(Qt::Key_F9);
        messages->clear();

        press(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(screen->PageControl1->currentIndex(), 1);
        QCOMPARE(tasks->shownFor, QStringList{"A3"});
        QVERIFY(screen->CarList->isVisibleTo(screen));
        QVERIFY(!screen->QXTreeView->isVisibleTo(screen));
        // The vehicle list shows plate and model only, whatever else the statement reads.
        QStringList shownColumns;
        for (int column = 0; column < screen->CarList->model()->columnCount(); ++column) {
            if (!screen->CarList->isColumnHidden(column))
                shownColumns << screen->CarList->model()->headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(shownColumns, QStringList{"车辆牌号  车辆型号"});
        QCOMPARE(screen->SpeedButton1->text(), QString("客车"));
        QCOMPARE(screen->CurrentQuery.data(), tasks->PageQuery());
        QVERIFY(screen->button_check->isEnabled());
        QCOMPARE(screen->button_check->text(), QString("审核"));
        QVERIFY(!screen->button_print->isEnabled());
        QVERIFY(!screen->Button_Other->isEnabled());

        // F5 adds a task; the left panel and the page keys are closed until it is saved.
        press(Qt::Key_F5);
        QCOMPARE(tasks->PageQuery()->state(), TQXDataset::State::Insert);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QVERIFY(!screen->TreePanel->isEnabled());
        press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(messages->warnings, QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        QCOMPARE(screen->PageControl1->currentIndex(), 1);
        tasks->PageQuery()->fieldByName("CAR_RECORD_ID").setAsText("A3");
        press(Qt::Key_F8);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID = 'A3'"), QString("1"));
        QVERIFY(screen->TreePanel->isEnabled());

        // Back on the vehicle page; an empty list keeps the vehicle page.
        messages->clear();
        press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(screen->PageControl1->currentIndex(), 0);
        QVERIFY(screen->QXTreeView->isVisibleTo(screen));
        select({"货车", "重型货车"});
        run("DELETE FROM QX_CAR_TABLE WHERE CAR_TYPE_ID = 'T11'");
        screen->Query->CloseQuery();
        select({"客车"});
        select({"货车", "重型货车"});
        QVERIFY(screen->Query->isEmpty());
        press(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(messages->warnings, QStringList{"没有车辆纪录，不能改变页面"});
        QCOMPARE(screen->PageControl1->currentIndex(), 0);
    }

    // Finding on the driver and the status (chosen from lists, no look-up table) compares
    // the columns; the condition stays with every node selected until the next find.
    void findByDriverAndStatus()
    {
        run("UPDATE QX_CAR_TABLE SET CAR_STATUS = '在用' WHERE CAR_RECORD_ID IN ('A1','A3')");
        open({2, 1});
        onModal<TQXFindForm>([](TQXFindForm &form) {
            FindEditors &editors = form.editors();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText("车辆状态"));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("等于"));
            editors.popupBox->setText("在用");
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(listed(), (QStringList{"京A1", "沪C3"}));
        QVERIFY(screen->FindLine->text().startsWith("查找条件："));
        select({"货车"});
        QCOMPARE(listed(), QStringList{"京A1"});

        answerChoices({1});
        onModal<TQXFindForm>([](TQXFindForm &form) {
            FindEditors &editors = form.editors();
            // The status condition of the last search is offered again: replaced.
            form.conditionList()->setCurrentRow(0);
            form.RemoveCondition();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText("驾驶员"));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("相似"));
            editors.popupBox->setText("李");
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(listed(), QStringList{"京A1"});
    }

    // The vehicle report as loaded, and its 15-column export.
    void printAndExport()
    {
        open();
        select({"货车"});
        QTemporaryDir out;
        QStringList labels;
        QStringList exportFields;
        QString reportName;
        int pages = 0;
        const auto inspect = [&](TPrevForm &preview) {
            QVERIFY(preview.report);
            for (const auto &item : preview.report->pageHeader().items())
                labels << item->text;
            const TQXReportPages produced = preview.report->produce();
            pages = int(produced.pages.size());
            for (const TExcelFieldName &entry : preview.ExcelFields)
                exportFields << entry.FieldName + ':' + entry.Caption;
            reportName = preview.QXExcel->ReportName;
        };
        const ShownPreview shown = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), 0, inspect);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(shown.shown);
        QCOMPARE(pages, 1);
        for (const char *label : {"本公司", "序号", "车辆牌号", "车辆型号", "车辆类别", "所属部门", "驾驶员"})
            QVERIFY2(labels.contains(QString(label)), label);
        QCOMPARE(reportName, QString("车辆资料报表"));
        QCOMPARE(exportFields,
                 (QStringList{"CAR_ORDER_ID:车辆编号", "CAR_ID:车辆牌号", "CAR_NAME:车辆型号", "CAR_LOAD_NUMBER:载重吨位",
                              "CAR_PEW_NUMBER:座位数量", "ENGINE_NUMBER:发动机号", "BATHOLITH_NUMBER:车架号",
                              "CAR_BUY_DATE:购置日期", "CAR_BUY_MONEY:购置金额", "CAR_VERIFY_CIRCS:年检情况",
                              "CAR_INSURE_CIRCS:保险情况", "CAR_STATUS:车辆状态", "COMPANY_NAME:单位名称",
                              "CAR_DRIVER_EMPLOYEE:驾驶员", "NOTE:备注"}));
        QVERIFY(shown.exportShown);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, QString("车辆资料报表"));
        QCOMPARE(cells.lastRow, 3);
        QCOMPARE(cells.row(2).mid(0, 3), (QStringList{"00001", "京A1", "解放"}));
        QCOMPARE(cells.text("M2"), QString("一车队"));
        QCOMPARE(cells.text("N2"), QString("李四"));
    }
};

QTEST_MAIN(tst_TCarForm)
#include "tst_tcarform.moc"
