#include "appvalues.h"
#include "carfixture.h"
#include "carrepairpage.h"
#include "tcarform.h"
#include "tqxchild.h"
#include "tqxndbgrid.h"
#include "tqxpagecontrol.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"

#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

// The repair page of the vehicle screen: verify and reset book the repair's expenditure
// entry for what its payments have not settled, so that the repair's entries add up to its
// total exactly once, and refresh its paid and unpaid amounts at once.
class tst_CarRepairPage : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarForm> screen;
    CarRepairPage *page = nullptr;

    void openOn(const QString &plate)
    {
        answerChoice(2);
        screen = new TCarForm(main.get(), {[this](TCarForm &form) {
                                  auto made = std::make_unique<CarRepairPage>(form);
                                  page = made.get();
                                  return made;
                              }});
        openScreen(screen, *screen->Query);
        QApplication::setActiveWindow(screen->window());
        screen->QXTreeView->setFocus();
        moveToValue(*screen->Query, "CAR_ID", plate);
        press(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QApplication::setActiveWindow(screen->window());
        QCOMPARE(screen->PageControl1->currentIndex(), 1);
        page->PageQuery()->Clock = [] { return QDateTime(QDate(2006, 8, 31), QTime(9, 0)); };
        page->DBGrid4->setFocus();
    }

    QString field(const QString &name) const { return page->PageQuery()->fieldByName(name).asText(); }

    static void pay(const QString &id, double out, double into = 0)
    {
        run("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,CAR_WORK_ID,MONEY_TYPE,MONEY_TYPE_ID,MONEY_OUT_NUMBER,"
            "MONEY_INTO_NUMBER,STATUS) VALUES(?,'B1','支出','M1',?,?,'未审核')",
            {id, out, into});
    }
    // The repair's own entry as "amount|type|name|status|repair", empty when there is none.
    static QString ownEntry()
    {
        const QString rest = cell("SELECT MONEY_TYPE || '|' || MONEY_NAME || '|' || STATUS || '|' || CAR_WORK_ID "
                                  "FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'B1'");
        if (rest == "<no row>")
            return QString();
        return QString::number(cell("SELECT MONEY_OUT_NUMBER FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'B1'").toDouble())
            + '|' + rest;
    }
    static double entriesSum()
    {
        return cell("SELECT SUM(COALESCE(MONEY_OUT_NUMBER,0) - COALESCE(MONEY_INTO_NUMBER,0)) FROM QX_INTO_OUT_MONEY_TABLE "
                    "WHERE CAR_WORK_ID = 'B1'")
            .toDouble();
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest();
        grantRights(1, 1, AddRight | EditRight | DeleteRight | BrowseRight | PrintRight | VerifyRight);
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID IN ('车辆编号','维修编号')");
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11", "李四");
        addCategories("QX_REPAIR_TYPE_TABLE", "REPAIR_TYPE", {{"R1", "发动机", "G001", 1}});
        addCategories("QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE", {{"M1", "维修支出", "G001"}});
        run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,STATUS,"
            "CAR_REPAIR_DATE,CAR_REPAIR_PART,CAR_HARDWARE_MONEY,CAR_SERVER_MONEY,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,"
            "CAR_REPAIR_OWE_MONEY) VALUES('B1','WX001','A1','R1','D11','未审核','2006-08-01','轮胎',250,100,350,0,350)");
    }

    void cleanup()
    {
        if (page && page->PageQuery()->isEditing())
            page->PageQuery()->CancelRecord();
        page = nullptr;
        tearDownScreenTest();
    }

    // Verifying books only the unpaid part of 350; nothing when the payments settled it
    // all (or more). Afterwards the entries add up to the total (or the payments alone,
    // when they exceed it) and the paid and unpaid amounts follow at once.
    void verifyBooksTheUnpaidPart_data()
    {
        QTest::addColumn<double>("paidOut");
        QTest::addColumn<double>("refunded");
        QTest::addColumn<QString>("entry");  // empty: no entry of the repair's own
        QTest::addColumn<double>("paid");
        QTest::newRow("nothing paid") << 0.0 << 0.0 << "350|支出|维修费用|已审核|B1" << 350.0;
        QTest::newRow("part paid") << 100.1 << 0.0 << "249.9|支出|维修费用|已审核|B1" << 350.0;
        QTest::newRow("part paid, part refunded") << 200.0 << 50.0 << "200|支出|维修费用|已审核|B1" << 350.0;
        QTest::newRow("fully paid") << 350.0 << 0.0 << "" << 350.0;
        QTest::newRow("overpaid") << 400.0 << 0.0 << "" << 400.0;
    }
    void verifyBooksTheUnpaidPart()
    {
        QFETCH(double, paidOut);
        QFETCH(double, refunded);
        QFETCH(QString, entry);
        QFETCH(double, paid);
        if (paidOut > 0)
            pay("P1", paidOut, refunded);
        openOn("京A1");
        QCOMPARE(screen->button_check->text(), QString("审核"));
        screen->button_check->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'"), QString("已审核"));
        QCOMPARE(ownEntry(), entry);
        QCOMPARE(entriesSum(), paid);
        QCOMPARE(field("CAR_REPAIR_PAY_MONEY").toDouble(), paid);
        QCOMPARE(field("CAR_REPAIR_OWE_MONEY").toDouble(), 350.0 - paid);
        QCOMPARE(cell("SELECT CAR_REPAIR_OWE_MONEY FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'").toDouble(), 350.0 - paid);
        QCOMPARE(screen->button_check->text(), QString("重置"));
    }

    // Verify, reset, a payment in between, verify again: the one entry of the repair is
    // updated, never doubled; after the payment covers the rest the entry goes. While the
    // entry exists the reset repair cannot be deleted.
    void verifyResetVerify()
    {
        openOn("京A1");
        screen->button_check->click();
        QCOMPARE(ownEntry(), QString("350|支出|维修费用|已审核|B1"));
        screen->button_check->click();
        QCOMPARE(ownEntry(), QString("350|支出|维修费用|未审核|B1"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("1"));
        messages->answers.enqueue(true);
        page->DBGrid4->setFocus();
        press(Qt::Key_F7);
        QCOMPARE(messages->warnings, QStringList{"有该车辆维修保养的付款记录,该车辆维修保养记录不能删除"});
        messages->clear();

        pay("P1", 300);
        screen->button_check->click();
        QCOMPARE(ownEntry(), QString("50|支出|维修费用|已审核|B1"));
        QCOMPARE(entriesSum(), 350.0);
        QCOMPARE(field("CAR_REPAIR_OWE_MONEY").toDouble(), 0.0);
        screen->button_check->click();
        pay("P2", 50);
        screen->button_check->click();
        QCOMPARE(ownEntry(), QString());
        QCOMPARE(entriesSum(), 350.0);
        QCOMPARE(field("CAR_REPAIR_PAY_MONEY").toDouble(), 350.0);
    }
};

QTEST_MAIN(tst_CarRepairPage)
#include "tst_carrepairpage.moc"
