/*
 * Drives the vehicle picker and the vehicle viewer the way other screens use them. Each slot
 * builds one dialog under the fixture's main window, gives its query a statement, shows it
 * modeless and waits until it is active before sending keys or clicks. init seeds a user, the
 * fleet trees and two vehicles before every slot, and cleanup tears them down. Each slot deletes
 * its dialog through a QPointer, so a dialog that has already closed leaves nothing behind.
 */
#include "appvalues.h"
#include "carfixture.h"
#include "sqldialect.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectcarform.h"
#include "tselectcarshowform.h"

#include <QPushButton>
#include <QtTest>

// The vehicle picker and the vehicle viewer as the other screens call them: a statement
// set by the caller, the look-up names and the plate-and-model field, the buttons offered,
// the choice and its refusal on an empty list.
class tst_TSelectCarForm : public QObject, CarFixture
{
    Q_OBJECT

    template <class Dialog>
    void showModeless(Dialog &dialog)
    {
        dialog.show();
        // Keys and clicks only reach the dialog once it is the active window. QVERIFY returns from
        // this helper only, so a failed wait is recorded and the slot still goes on.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init()
    {
        setUpScreenTest("U1", "张三");
        addFleetTrees();
        // The first plate holds a quote, a backslash and a percent sign, so any statement or LIKE
        // pattern built from it without escaping would break or match the wrong rows.
        addVehicle("A1", "00001", "京A'1\\%", "解放", "T11", "D11", "李四");
        addVehicle("A2", "00002", "沪B2", "东风", "T2", "D2");
    }
    void cleanup() { tearDownScreenTest(); }

    void pickerOffersTheVehiclesAndChoosesByClick()
    {
        QPointer<TSelectCarForm> picker = new TSelectCarForm(main.get());
        // The caller supplies the whole statement. The look-up names and the joined
        // plate-and-model field checked below are added by the picker on top of it.
        picker->Query->setSql("SELECT * FROM QX_CAR_TABLE ORDER BY CAR_ORDER_ID");
        showModeless(*picker);
        QStringList shown;
        for (const QPushButton *button : picker->findChildren<QPushButton *>()) {
            if (button->isVisible())
                shown << button->text();
        }
        // The comparison keeps the order, so exactly these six buttons must be visible and in this
        // order. Any other button the picker owns has to stay hidden.
        QCOMPARE(shown, (QStringList{"确定[F3]", "关闭[F12]", "首条", "前条", "下条", "末条"}));

        TQXQuery &q = *picker->Query;
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("一车队"));
        QCOMPARE(q.fieldByName("CAR_TYPE_NAME").asText(), QString("重型货车"));
        // The plate-and-model field joins the plate and the model with one space: 京A'1\% and 解放
        // give "京A'1\% 解放".
        QCOMPARE(q.fieldByName("CAR_NAME_ID").asText(), QString("京A'1\\% 解放"));
        QCOMPARE(picker->Fields.CarId->text(), QString("京A'1\\%"));
        QVERIFY(picker->Fields.CarId->isReadOnly());
        QCOMPARE(picker->DBGrid1->isColumnHidden(picker->DBGrid1->columnOf("CAR_RECORD_ID")), true);

        // Navigation at the ends, then a click on the second vehicle chooses it.
        picker->button(PopCommand::Prior)->click();
        // The list opens on its first row, so moving to the prior row only warns and the current
        // row does not change.
        QCOMPARE(messages->warnings, QStringList{"已到第一个纪录"});
        const int plate = picker->DBGrid1->columnOf("CAR_ID");
        const QModelIndex second = picker->DBGrid1->model()->index(1, plate);
        QTest::mouseClick(picker->DBGrid1->viewport(), Qt::LeftButton, {},
                          picker->DBGrid1->visualRect(second).center());
        // A single click on a row both chooses and closes, accepting the dialog. The query is left
        // on the clicked row for the caller to read, with its department name looked up afresh.
        QVERIFY(!picker->isVisible());
        QCOMPARE(picker->result(), int(QDialog::Accepted));
        QCOMPARE(q.fieldByName("CAR_RECORD_ID").asText(), QString("A2"));
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("工程部"));
        delete picker;
    }

    void pickerRefusesAnEmptyList()
    {
        QPointer<TSelectCarForm> picker = new TSelectCarForm(main.get());
        picker->Query->setSql("SELECT * FROM QX_CAR_TABLE WHERE CAR_ID = 'none'");
        showModeless(*picker);
        press(Qt::Key_F3);
        // On an empty result, F3 warns and keeps the dialog open. Only F12 closes it, and then the
        // result is Rejected.
        QCOMPARE(messages->warnings, QStringList{"没有车辆记录,不能选择"});
        QVERIFY(picker->isVisible());
        press(Qt::Key_F12);
        QVERIFY(!picker->isVisible());
        QCOMPARE(picker->result(), int(QDialog::Rejected));
        delete picker;
    }

    // The viewer as the callers open it: by plate, quotes in the plate included.
    void viewerShowsTheVehicleOfAPlate()
    {
        QPointer<TSelectCarShowForm> viewer = new TSelectCarShowForm(main.get());
        // sqlText quotes the plate for the statement. With the quote inside the plate, the query
        // finds the vehicle only if that quote is escaped.
        viewer->Query->setSql("SELECT * FROM QX_CAR_TABLE WHERE CAR_ID = " + sqlText("京A'1\\%"));
        showModeless(*viewer);
        QCOMPARE(viewer->Fields.CarName->text(), QString("解放"));
        QCOMPARE(qobject_cast<TQXDBEdit *>(viewer->Fields.Company)->text(), QString("一车队"));
        QCOMPARE(qobject_cast<TQXDBEdit *>(viewer->Fields.Driver)->text(), QString("李四"));
        // Every edit box in the viewer must be read-only. The object name in the failure message
        // shows which one is not.
        for (TQXDBEdit *box : viewer->findChildren<TQXDBEdit *>())
            QVERIFY2(box->isReadOnly(), qPrintable(box->objectName()));
        press(Qt::Key_F12);
        QVERIFY(!viewer->isVisible());
        // Closing the viewer also closes its query.
        QVERIFY(!viewer->Query->isActive());
        delete viewer;
    }
};

QTEST_MAIN(tst_TSelectCarForm)
#include "tst_tselectcarform.moc"
