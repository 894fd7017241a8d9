/*
 * Tests the receipts dialog of a work task and the payments dialog of a repair through their keys
 * and buttons, checking the database after each step. open builds a dialog over a served record
 * loaded by TSelectMneyEditForm::ServedRecord and keeps both in opened; the dialog points at that
 * record, so cleanup deletes the dialogs before the records go. Kind maps the two kinds onto their
 * table, key column, fixture key and the two money columns the dialog keeps up to date. stored,
 * select and cell read results back, and onNextModal answers pickers that block inside their own
 * event loop.
 */
#include "databaseengine.h"
#include "dbhelpers.h"
#include "moneycents.h"
#include "screenfixture.h"
#include "settingsstore.h"
#include "shownpreview.h"
#include "tprevform.h"
#include "tqxdbcombobox.h"
#include "tqxdbcomboedit.h"
#include "tqxtreeview.h"
#include "tqxedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxreport.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "tselectmoneytypeform.h"
#include "tselectrepairmneyeditform.h"
#include "tselectworkmneyeditform.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Chooses between the work-task side (work true) and the repair side. Each accessor returns that
// side's table, its key column, the key of the record seeded by init, and the columns holding the
// settled and the outstanding amount.
struct Kind
{
    bool work;
    QString table() const { return work ? "QX_CAR_WORK_TABLE" : "QX_CAR_REPAIR_TABLE"; }
    QString keyColumn() const { return work ? "CAR_WORK_ID" : "CAR_REPAIR_ID"; }
    // W1 and R1 are the only served records init inserts, one per table.
    QString key() const { return work ? "W1" : "R1"; }
    QString settled() const { return work ? "WORK_PAY_MONEY" : "CAR_REPAIR_PAY_MONEY"; }
    QString outstanding() const { return work ? "WORK_OWE_MONEY" : "CAR_REPAIR_OWE_MONEY"; }
};

} // namespace

// The receipts and payments dialogs over a served work task or repair, driven through their
// buttons and keys: entries added, edited, deleted, verified and reset, the served record's
// amounts after each, the refusals, other users' changes and the printed list.
class tst_TSelectMneyEditForm : public QObject, ScreenFixture
{
    Q_OBJECT

    struct Opened
    {
        std::unique_ptr<TQXQuery> served;
        // Only the dialog is held through a QPointer. The served record is owned here, and the
        // dialog keeps a raw pointer to it in ServedQuery.
        QPointer<TSelectMneyEditForm> dialog;
    };
    // Keeps every dialog opened in a slot, with its served record, until cleanup. concurrentAdds
    // holds two at once.
    std::vector<Opened> opened;

    TSelectMneyEditForm &open(const Kind &kind, const QString &plate = "京A12345")
    {
        Opened entry;
        // The served record is loaded before the dialog exists and is handed over through
        // ServedQuery. The dialog then writes the settled and outstanding amounts into it after
        // each change to an entry.
        entry.served = TSelectMneyEditForm::ServedRecord(kind.table(), kind.keyColumn(), kind.key());
        TSelectMneyEditForm *d = kind.work ? static_cast<TSelectMneyEditForm *>(new TSelectWorkMneyEditForm(main.get()))
                                           : new TSelectRepairMneyEditForm(main.get());
        d->ServedQuery = entry.served.get();
        d->Plate = plate;
        // Grants every right, so a refusal seen in a slot comes from the entry's state and not
        // from a missing right.
        d->Rights = TRights{.add = true, .edit = true, .remove = true, .browse = true, .print = true, .verify = true};
        d->show();
        entry.dialog = d;
        opened.push_back(std::move(entry));
        // QVERIFY returns on failure, which cannot compile in a function returning a reference, so
        // the wait runs inside a void lambda. A failed wait is recorded, and the dialog is still
        // returned.
        [d] { QVERIFY(QTest::qWaitForWindowActive(d)); }();
        return *d;
    }
    static QString stored(const Kind &kind, const QString &column)
    {
        const QString value = cell("SELECT " + column + " FROM " + kind.table() + " WHERE " + kind.keyColumn() + " = '" + kind.key() + "'");
        // Reads the column of the served record and brings it to two decimals through MoneyCents:
        // a stored 400 reads "400.00" and -650.5 reads "-650.50". A value that does not parse
        // becomes a default MoneyCents.
        return MoneyCents::parse(value).value_or(MoneyCents()).text();
    }
    // Presses F5, fills the entry and types the amount, then presses F8 (keys sent to the
    // dialog's own controls: two dialogs may be open).
    static void addEntry(TSelectMneyEditForm &d, const QString &moneyType, const QString &amount)
    {
        // Keys go to the dialog's own grid and amount box, not to the active window. With two
        // dialogs open, a press sent to the active window could reach the wrong one.
        QTest::keyClick(d.DBGrid, Qt::Key_F5);
        // F5 must have put the entry in insert state before the fields are filled, or fill would
        // write into the current row.
        QCOMPARE(d.Query->state(), TQXDataset::State::Insert);
        fill(d, moneyType);
        d.QXEdit1->selectAll();
        // The amount is sent one character at a time, as typing, so the box receives text key
        // events rather than a value set directly.
        for (const QChar c : amount)
            QTest::sendKeyEvent(QTest::Click, d.QXEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(d.QXEdit1, Qt::Key_F8);
    }
    static void fill(TSelectMneyEditForm &d, const QString &moneyType)
    {
        // MONEY_TYPE is the direction of the entry (income or expenditure) that the totals follow.
        // The name and category are fixed to the seeded category M1.
        d.Query->fieldByName("MONEY_TYPE").setAsText(moneyType);
        d.Query->fieldByName("MONEY_NAME").setAsText("运费");
        d.Query->fieldByName("MONEY_TYPE_ID").setAsText("M1");
    }
    // Makes the entry with `amount` (as listed) current.
    static void select(TSelectMneyEditForm &d, const QString &amount)
    {
        // Walks the loaded rows and stops on the first one whose amount box shows the amount as
        // the data rows write it, for example "0.1" and not "0.10". If no row matches, the slot
        // fails.
        for (int row = 0; row < d.Query->loadedRowCount(); ++row) {
            d.Query->moveTo(row);
            if (d.QXEdit1->text() == amount)
                return;
        }
        QFAIL(qPrintable("no entry of " + amount));
    }

    // Runs `answer` on the next modal window that opens (a picker), then goes on.
    static void onNextModal(const std::function<void(QWidget *)> &answer)
    {
        // The picker's exec blocks the code that opened it, so the answer cannot come after the
        // triggering call. A timer polls every 20 ms from within the modal's event loop instead.
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                // The timer is stopped before the answer runs, so the answer runs once even if it
                // opens another window or spins the event loop. deleteLater frees the timer after
                // this slot returns.
                poll->stop();
                poll->deleteLater();
                answer(modal);
            }
        });
        poll->start(20);
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init()
    {
        setUpScreenTest("U1", "张三");
        // D1 sits under G001. G001 is also the parent of the seeded category M1 and the root given
        // to the department picker in pickers.
        run("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME) VALUES('D1','G001','运输部')");
        run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ID) VALUES('V1','京B00001')");
        run("INSERT INTO QX_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,MONEY_TYPE_NAME,PRIOR_ID) VALUES('M1','运输收入','G001')");
        // The task is worth 800 and the repair 300. Every outstanding amount in this file is that
        // figure minus the settled amount.
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,COMPANY_ID,STATUS,WORK_START_DATE,WORK_MONEY,"
            "WORK_CONTENT,WORK_RELATION_MAN) VALUES('W1','GZ001','V1','D1','未完工',?,800,'运砂石','李四')",
            {QString("2026-03-01")});
        run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,COMPANY_ID,STATUS,CAR_REPAIR_DATE,"
            "CAR_REPAIR_MONEY) VALUES('R1','WX001','V1','D1','未审核',?,300)",
            {QString("2026-03-02")});
    }
    void cleanup()
    {
        // Dialogs go first, because each one still points at a served record that opened owns.
        for (Opened &entry : opened)
            delete entry.dialog;
        opened.clear();
        tearDownScreenTest();
    }

    // The worked examples: the settled amount is income minus expenditure for a task and
    // expenditure minus income for a repair, over entries of both statuses, after every
    // save, edit and delete; a completed task or verified repair is still updated.
    void totalsFollowTheStoredEntries_data()
    {
        QTest::addColumn<bool>("work");
        QTest::addColumn<QString>("finished");  // the served record's status
        QTest::addColumn<QStringList>("entries");  // type:amount
        QTest::addColumn<QStringList>("after");  // settled, outstanding after the entries
        QTest::addColumn<QString>("deleted");  // amount of the entry then deleted
        QTest::addColumn<QStringList>("afterDelete");
        // Task, worth 800: 500 income minus 100 expenditure settles 400 and leaves 400. Deleting
        // the 100 gives 500 and 300.
        QTest::newRow("receipts") << true << "未完工" << QStringList{"收入:500", "支出:100"} << QStringList{"400.00", "400.00"}
                                  << "100" << QStringList{"500.00", "300.00"};
        QTest::newRow("receipts, completed task") << true << "已完工" << QStringList{"收入:500", "支出:100"}
                                                  << QStringList{"400.00", "400.00"} << "500" << QStringList{"-100.00", "900.00"};
        QTest::newRow("payments with a refund") << false << "未审核" << QStringList{"支出:200", "收入:50"}
                                                << QStringList{"150.00", "150.00"} << "50" << QStringList{"200.00", "100.00"};
        QTest::newRow("payments, verified repair, cents") << false << "已审核" << QStringList{"支出:0.1", "支出:0.2"}
                                                          << QStringList{"0.30", "299.70"} << "0.1" << QStringList{"0.20", "299.80"};
    }
    void totalsFollowTheStoredEntries()
    {
        QFETCH(bool, work);
        QFETCH(QString, finished);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, after);
        QFETCH(QString, deleted);
        QFETCH(QStringList, afterDelete);
        const Kind kind{work};
        // Each table holds one record, so this update with no WHERE clause sets the status of the
        // served record only.
        run("UPDATE " + kind.table() + " SET STATUS = ?", {finished});
        TSelectMneyEditForm &d = open(kind);
        // The first three header values are the record's number, the plate given to open and the
        // record's own amount. The stored settled and outstanding amounts follow from index 3.
        QCOMPARE(d.HeaderValues().mid(0, 3), (QStringList{work ? "GZ001" : "WX001", "京A12345", work ? "800" : "300"}));
        for (const QString &entry : entries) {
            addEntry(d, entry.section(':', 0, 0), entry.section(':', 1));
            QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
            QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
        }
        // The first entry verified: it still counts.
        select(d, entries.first().section(':', 1));
        // F3 on an unverified entry verifies it. The button then offers a reset, and the verified
        // entry still counts in the totals compared next.
        press(Qt::Key_F3);
        QCOMPARE(d.Query->fieldByName("STATUS").asText(), QString("已审核"));
        QCOMPARE(d.button(PopCommand::Ok)->text(), QString("重置[F3]"));
        QCOMPARE((QStringList{stored(kind, kind.settled()), stored(kind, kind.outstanding())}), after);
        QStringList shown;
        // The header shows amounts as the dialog formats them, so they are brought to two decimals
        // before they are compared with the stored ones.
        for (const QString &value : d.HeaderValues().mid(3))
            shown << MoneyCents::parse(value).value_or(MoneyCents()).text();
        QCOMPARE(shown, after);
        // Each entry's amount lies in the column of its type; the other column is empty.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE WHERE (MONEY_TYPE = '支出' AND MONEY_INTO_NUMBER IS NULL"
                      " AND MONEY_OUT_NUMBER IS NOT NULL) OR (MONEY_TYPE = '收入' AND MONEY_OUT_NUMBER IS NULL AND MONEY_INTO_NUMBER IS NOT NULL)"),
                 QString::number(entries.size()));
        // The key of the served record goes into CAR_WORK_ID for both kinds, for a repair's
        // entries too.
        QCOMPARE(column("SELECT CAR_WORK_ID FROM QX_INTO_OUT_MONEY_TABLE"), QStringList(entries.size(), kind.key()));
        // Entry keys begin with C for a task's entries and B for a repair's. Exactly one key per
        // saved entry must carry the prefix.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID LIKE '" + QString(work ? "C" : "B") + "%'"),
                 QString::number(entries.size()));

        // A verified entry is reset before it can be deleted.
        select(d, deleted);
        // Only the first entry was verified. When it is the one to delete, it must be reset first,
        // because a verified entry cannot be deleted.
        if (d.Query->fieldByName("STATUS").asText() == "已审核") {
            press(Qt::Key_F3);
            QCOMPARE(d.Query->fieldByName("STATUS").asText(), QString("未审核"));
            QCOMPARE(d.button(PopCommand::Ok)->text(), QString("审核[F3]"));
        }
        // The queued true answers the confirmation question that F7 asks. Without it the delete
        // would not go through.
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(messages->questions, QStringList{"请确认是否删除 ?"});
        QCOMPARE((QStringList{stored(kind, kind.settled()), stored(kind, kind.outstanding())}), afterDelete);
        // The served record's other values are untouched.
        QCOMPARE(cell("SELECT STATUS FROM " + kind.table()), finished);
    }

    // Editing an entry's amount or only its type refreshes the totals; a verified entry can
    // be neither edited nor deleted.
    void editAndVerifiedEntry()
    {
        const Kind kind{true};
        TSelectMneyEditForm &d = open(kind);
        addEntry(d, "收入", "500");
        // F6 edits the current entry in place. The amount box is focused and selected so that the
        // typed text replaces the 500.
        press(Qt::Key_F6);
        d.QXEdit1->setFocus();
        d.QXEdit1->selectAll();
        type("650.5");
        press(Qt::Key_F8);
        QCOMPARE(stored(kind, "WORK_PAY_MONEY"), QString("650.50"));
        press(Qt::Key_F6);
        // Only the direction changes. The 650.5 has to move from the income column to the
        // expenditure column, and the settled amount flips from 650.50 to -650.50.
        d.Query->fieldByName("MONEY_TYPE").setAsText("支出");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_INTO_NUMBER IS NULL AND MONEY_OUT_NUMBER = 650.5"),
                 QString("1"));
        QCOMPARE(stored(kind, "WORK_PAY_MONEY"), QString("-650.50"));
        // The outstanding amount is 800 - (-650.50) = 1450.50.
        QCOMPARE(stored(kind, "WORK_OWE_MONEY"), QString("1450.50"));

        // Verifying records the current user as the verifier. After that, F6 and F7 are each
        // refused with a warning, which gives the count of two, and the entry stays stored.
        press(Qt::Key_F3);
        QCOMPARE(cell("SELECT VERIFY_NAME FROM QX_INTO_OUT_MONEY_TABLE"), QString("张三"));
        press(Qt::Key_F6);
        press(Qt::Key_F7);
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
        QCOMPARE(messages->warnings.size(), 2);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("1"));
    }

    // Bad amounts are refused before anything is written, the entry stays in insert with
    // the amount box focused; a negative amount is a refund; quotes and Chinese in the
    // voucher and remark are stored as typed.
    void amountsAndTexts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("warning");  // empty: saved
        QTest::addColumn<QString>("settled");
        // All four malformed or zero amounts share one warning. Only an amount with more than two
        // decimals gets its own.
        QTest::newRow("empty") << "" << "必须输入帐款金额" << "";
        QTest::newRow("zero") << "0.00" << "必须输入帐款金额" << "";
        QTest::newRow("not a number") << "12a" << "必须输入帐款金额" << "";
        QTest::newRow("two points") << "1.2.3" << "必须输入帐款金额" << "";
        QTest::newRow("three decimals") << "1.234" << "帐款金额最多只能有两位小数" << "";
        // A negative income is kept as a refund and lowers the settled amount: -50 settles -50.00.
        QTest::newRow("negative") << "-50" << "" << "-50.00";
        // The thousands separator is accepted and dropped: "1,234.5" is stored as 1234.50.
        QTest::newRow("separators") << "1,234.5" << "" << "1234.50";
    }
    void amountsAndTexts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, warning);
        QFETCH(QString, settled);
        const Kind kind{true};
        TSelectMneyEditForm &d = open(kind);
        press(Qt::Key_F5);
        fill(d, "收入");
        // The voucher number and the remark hold quotes and SQL comment marks, and both must come
        // back from the table exactly as set.
        d.Query->fieldByName("MONEY_ID").setAsText("NO.'1\"号");
        d.Query->fieldByName("NOTE").setAsText("司机's 备注 -- '; DROP");
        // Set directly, not typed, so that an empty value and separators reach the check
        // unchanged.
        d.QXEdit1->setText(amount);
        press(Qt::Key_F8);
        if (!warning.isEmpty()) {
            QCOMPARE(messages->warnings, QStringList{warning});
            QCOMPARE(d.Query->state(), TQXDataset::State::Insert);
            // After a refusal the amount box has the focus and nothing has been written, so the
            // user can correct the amount and save again.
            QCOMPARE(focused(), d.QXEdit1);
            QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("0"));
            return;
        }
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT MONEY_ID FROM QX_INTO_OUT_MONEY_TABLE"), QString("NO.'1\"号"));
        QCOMPARE(cell("SELECT NOTE FROM QX_INTO_OUT_MONEY_TABLE"), QString("司机's 备注 -- '; DROP"));
        QCOMPARE(stored(kind, "WORK_PAY_MONEY"), settled);
    }

    // The served record deleted by another user: the entry is refused and kept for the user
    // to cancel. Changed by another user: the entry is saved, the failure reported, and the
    // stored amounts still match the stored entries.
    void servedRecordChangedElsewhere()
    {
        const Kind kind{false};
        TSelectMneyEditForm &d = open(kind);
        // Another user changes the repair after the dialog loaded it. The amount becomes 350, so
        // the outstanding amount is worked from the stored 350: 350 - 120 = 230.
        run("UPDATE QX_CAR_REPAIR_TABLE SET NOTE = '别人改了', CAR_REPAIR_MONEY = 350");
        addEntry(d, "支出", "120");
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("1"));
        // The entry is saved even though the served record changed. The one message reports that
        // change, and the other user's note survives the update of the totals.
        QCOMPARE(messages->all.size(), 1);
        QCOMPARE(stored(kind, "CAR_REPAIR_PAY_MONEY"), QString("120.00"));
        QCOMPARE(stored(kind, "CAR_REPAIR_OWE_MONEY"), QString("230.00"));
        QCOMPARE(cell("SELECT NOTE FROM QX_CAR_REPAIR_TABLE"), QString("别人改了"));
        // After the failed update the served record is out of edit state and NoCheck is not left
        // set, so a later save checks again for changes.
        QVERIFY(!d.ServedQuery->isEditing());
        QVERIFY(!d.ServedQuery->NoCheck);

        messages->clear();
        // With the repair gone, the next entry is refused with the warning that the record was
        // deleted. It stays in insert state and is not written, so the count is still 1, and F9
        // cancels it.
        run("DELETE FROM QX_CAR_REPAIR_TABLE");
        addEntry(d, "支出", "30");
        QCOMPARE(messages->warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
        QCOMPARE(d.Query->state(), TQXDataset::State::Insert);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("1"));
        press(Qt::Key_F9);
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
    }

    // Two users add entries to the same task, each in a dialog opened before the other
    // saved: afterwards the task's amounts equal its stored entries.
    void concurrentAdds()
    {
        const Kind kind{true};
        TSelectMneyEditForm &first = open(kind);
        TSelectMneyEditForm &second = open(kind);
        // Both dialogs loaded the task before either saved. The second one's totals are 300 +
        // 200.25 = 500.25 settled and 800 - 500.25 = 299.75 outstanding, so they are worked from
        // the stored entries and not from what that dialog loaded.
        addEntry(first, "收入", "300");
        addEntry(second, "收入", "200.25");
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("2"));
        QCOMPARE(stored(kind, "WORK_PAY_MONEY"), QString("500.25"));
        QCOMPARE(stored(kind, "WORK_OWE_MONEY"), QString("299.75"));
        // The second user was told that the task changed meanwhile.
        QCOMPARE(messages->all.size(), 1);
    }

    // The pickers the opening screen hands over fill their fields and move the focus on;
    // Enter in an empty name box opens the list of account names of the dialog's kind.
    void pickers()
    {
        // One account name per kind is seeded. Only the work-side name may appear in the list of a
        // receipts dialog.
        run("INSERT INTO QX_WORK_MONEY_NAME_TABLE(MONEY_NAME) VALUES('装卸费')");
        run("INSERT INTO QX_REPAIR_MONEY_NAME_TABLE(MONEY_NAME) VALUES('配件费')");
        TSelectMneyEditForm &d = open(Kind{true});
        // The pickers are handed in after the dialog opens, as the opening screen does. D2 is
        // added after the department picker exists, so the picker must read the departments only
        // when it opens.
        d.MoneyTypePicker = new TSelectMoneyTypeForm(main.get());
        d.DeptPicker = new TSelectDeptForm(main.get());
        d.DeptPicker->RootId = "G001";
        d.DeptPicker->RootName = "本公司";
        run("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME) VALUES('D2','G001','维修部')");
        press(Qt::Key_F5);
        // F5 puts the focus on the date box first.
        QCOMPARE(focused(), static_cast<QWidget *>(d.DateBox));

        QStringList listed;
        // The answer is queued before Enter, because the list opens modally from within the press
        // and blocks until it is answered.
        onNextModal([&listed](QWidget *modal) {
            auto *list = qobject_cast<TSelectEditForm *>(modal);
            QVERIFY(list);
            for (int row = 0; row < list->query()->loadedRowCount(); ++row) {
                list->query()->moveTo(row);
                listed << list->SelectedValue();
            }
            list->button(PopCommand::Ok)->click();
        });
        d.NameBox->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(listed, QStringList{"装卸费"});
        QCOMPARE(d.Query->fieldByName("MONEY_NAME").asText(), QString("装卸费"));
        // Accepting a name fills MONEY_NAME and moves the focus on to the category box, then the
        // amount box, then the employee box, as the later steps check.
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.MoneyTypeBox));

        onNextModal([this](QWidget *modal) {
            auto *picker = qobject_cast<TSelectMoneyTypeForm *>(modal);
            QVERIFY(picker);
            selectNode(*picker->tree(), findNode(*picker->tree(), "运输收入"));
            picker->okButton()->click();
        });
        d.MoneyTypeBox->button()->click();
        // The category picker fills both the id in the entry and the name shown in the box.
        QCOMPARE(d.Query->fieldByName("MONEY_TYPE_ID").asText(), QString("M1"));
        QCOMPARE(d.MoneyTypeBox->text(), QString("运输收入"));
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.QXEdit1));

        onNextModal([this](QWidget *modal) {
            auto *picker = qobject_cast<TSelectDeptForm *>(modal);
            QVERIFY(picker);
            selectNode(*picker->tree(), findNode(*picker->tree(), "维修部"));
            picker->okButton()->click();
        });
        d.DeptBox->button()->click();
        QCOMPARE(d.Query->fieldByName("COMPANY_ID").asText(), QString("D2"));
        QCOMPARE(d.DeptBox->text(), QString("维修部"));
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.EmployeeBox));
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
    }

    // The dialogs' look: captions, header (the served vehicle's plate when the screen gives
    // none), the verify button and the hidden find button.
    void layout_data()
    {
        QTest::addColumn<bool>("work");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("receipts") << true << "车辆工作任务收款数据录入编辑窗口"
                                  << QStringList{"工作编号:", "车辆牌号:", "应收金额:", "已收金额:", "未收金额:"};
        QTest::newRow("payments") << false << "车辆维修保养收付款数据录入编辑窗口"
                                  << QStringList{"维修编号:", "车辆牌号:", "应付金额:", "已付金额:", "未付金额:"};
    }
    void layout()
    {
        QFETCH(bool, work);
        QFETCH(QString, caption);
        QFETCH(QStringList, headings);
        // An empty plate makes the header fall back to the plate of the served record's vehicle:
        // V1 is 京B00001.
        TSelectMneyEditForm &d = open(Kind{work}, "");
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(d.HeaderValues().value(1), QString("京B00001"));
        QStringList labels;
        for (const QLabel *label : d.findChild<QWidget *>("HeaderPanel")->findChildren<QLabel *>())
            labels << label->text();
        for (const QString &heading : headings)
            QVERIFY2(labels.contains(heading), qPrintable(labels.join('|')));
        QCOMPARE(d.button(PopCommand::Ok)->text(), QString("审核[F3]"));
        // The find button is hidden. Save stays disabled until an entry is being added or edited.
        QVERIFY(!d.button(PopCommand::Find)->isVisible());
        QVERIFY(d.button(PopCommand::Add)->isEnabled());
        QVERIFY(!d.button(PopCommand::Save)->isEnabled());
        // F3 on an empty list does nothing.
        press(Qt::Key_F3);
        QVERIFY(messages->all.isEmpty());
        QVERIFY(d.isVisible());

        // Screenshots are taken only when this variable names a directory. Otherwise the slot ends
        // with the checks above.
        const QString dir = qEnvironmentVariable("RUVELO_SHOTS");
        if (!dir.isEmpty()) {
            addEntry(d, "收入", "500");
            addEntry(d, "支出", "100");
            press(Qt::Key_F3);
            press(Qt::Key_F5);
            fill(d, "收入");
            QApplication::processEvents();
            // While a new entry is being added, the button offers to verify again, even though the
            // last current entry was verified.
            QCOMPARE(d.button(PopCommand::Ok)->text(), QString("审核[F3]"));
            d.grab().save(dir + (work ? "/receipts-adding.png" : "/payments-adding.png"));
            press(Qt::Key_F9);
            QApplication::processEvents();
            d.grab().save(dir + (work ? "/receipts.png" : "/payments.png"));
        }
    }

    // The printed list on the paper of the setting, with the heading and footer lines of
    // the served record and the totals of the printed rows.
    void print_data()
    {
        QTest::addColumn<bool>("work");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("footer");
        QTest::newRow("receipts, no setting: A4") << true << "" << 36
                                                  << "单据编号:GZ001 车辆牌号:京A12345 起始日期:2026-03-01  收费金额:800  已收金额:500.1  未收金额:299.9"
                                                  << "工作任务:运砂石";
        QTest::newRow("receipts, A5 landscape") << true << "1" << 13 << "" << "联系人员:李四";
        QTest::newRow("payments, custom page") << false << "2" << 12
                                               << "维修编号:WX001 车辆牌号:京A12345 维修日期:2026-03-02  应付金额:300  已付金额:-500.1  未付金额:800.1"
                                               << "";
    }
    void print()
    {
        QFETCH(bool, work);
        QFETCH(QString, setting);
        QFETCH(int, rows);
        QFETCH(QString, heading);
        QFETCH(QString, footer);
        if (!setting.isEmpty())
            WriteSetting("RepWorkPay", setting);
        TSelectMneyEditForm &d = open(Kind{work});
        addEntry(d, "收入", "600.1");
        addEntry(d, "支出", "100");
        const ListReportLayout layout = d.PrintLayout();
        QCOMPARE(layout.RowsPerPage, rows);
        // The three choices map onto the settings: none gives A4 portrait, "1" gives A5 landscape
        // (148 × 210 mm turned) and "2" gives the custom 210 × 140 mm page.
        QCOMPARE(layout.LayoutChoices, QString("A4;A5横向打印;自定义:210 ×140"));
        const bool landscape = setting == "1";
        QCOMPARE(layout.Orientation, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(layout.PageSize.size(QPageSize::Millimeter).toSize(),
                 setting == "2" ? QSize(210, 140) : setting == "1" ? QSize(148, 210) : QSize(210, 297));
        QCOMPARE(layout.Title, QString(work ? "车辆工作任务收款记录" : "车辆维修保养付款记录"));
        if (!heading.isEmpty())
            QCOMPARE(layout.HeadingLines.value(1), heading);
        if (!footer.isEmpty())
            QVERIFY2(layout.FooterLines.contains(footer), qPrintable(layout.FooterLines.join('|')));

        QTemporaryDir out;
        QStringList summary;
        // Runs while the preview is shown. It lays the report out again and collects the non-empty
        // texts of the summary bands on the last page.
        const auto inspect = [&](TPrevForm &preview) {
            if (const QString dir = qEnvironmentVariable("RUVELO_SHOTS"); !dir.isEmpty())
                preview.grab().save(dir + "/print-" + QString(QTest::currentDataTag()).section(',', 0, 0).section(':', 1) + setting + ".png");
            const TQXReportPages pages = preview.report->produce();
            for (const TQXPrintedBand &band : pages.pages.back()) {
                if (band.band->kind == TQXReportBand::Kind::Summary) {
                    for (const TQXPrintedItem &item : band.items) {
                        if (!item.text.isEmpty())
                            summary << item.text;
                    }
                }
            }
        };
        const ShownPreview shown = ShownPreview::capture([&] { d.button(PopCommand::Print)->click(); }, out.path(), 0, inspect);
        QVERIFY(shown.shown);
        QCOMPARE(shown.pages, 1);
        // The summary holds a caption and the two printed column totals, expenditure 100 and
        // income 600.1. One page must suffice for two rows.
        QCOMPARE(summary, (QStringList{"合计：", "100", "600.1"}));
    }

    // The entries of one record are found through the index on CAR_WORK_ID, which a
    // database made without it gets when it is opened.
    void entryIndexCreatedOnOpen()
    {
        DatabaseEngine &engine = db->engine();
        // The index is dropped, and the connection is closed and reopened, so that opening the
        // database has to create the index again.
        engine.run("DROP INDEX QX_INTO_OUT_MONEY_TABLE_CAR_WORK_ID");
        engine.disconnect();
        engine.connect();
        // The catalogue depends on the backend: pg_indexes on the server, sqlite_master on SQLite.
        // Names are compared in upper case, because the index name's case differs between them.
        const QString exists = db->isServer()
            ? cell("SELECT COUNT(*) FROM pg_indexes WHERE upper(indexname) = 'QX_INTO_OUT_MONEY_TABLE_CAR_WORK_ID'")
            : cell("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND upper(name) = 'QX_INTO_OUT_MONEY_TABLE_CAR_WORK_ID'");
        QCOMPARE(exists, QString("1"));
        if (!db->isServer()) {
            QSqlQuery plan = engine.run("EXPLAIN QUERY PLAN SELECT * FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = 'W1'");
            QVERIFY(plan.next());
            // Column 3 of SQLite's EXPLAIN QUERY PLAN is the detail text. It must name the index
            // for a lookup by CAR_WORK_ID.
            QVERIFY2(plan.value(3).toString().contains("USING INDEX QX_INTO_OUT_MONEY_TABLE_CAR_WORK_ID", Qt::CaseInsensitive),
                     qPrintable(plan.value(3).toString()));
        }
    }
};

QTEST_MAIN(tst_TSelectMneyEditForm)
#include "tst_tselectmneyeditform.moc"
