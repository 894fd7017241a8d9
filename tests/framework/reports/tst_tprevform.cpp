/*
 * Exercises the preview window's print-settings command and its paging status. Margins come from
 * SYS_PRINT_TABLE, keyed by report name, when LoadPrintSettings attaches a report, and the margin
 * dialog writes them back to memory and to the table. In layout mode the same command offers a
 * list of layouts and stores the choice as a setting. Modal dialogs are driven through whenShown
 * callbacks, which must be registered before the command that opens the dialog. Each test opens
 * its own TestDatabase on the current backend row.
 */
#include "databaseengine.h"
#include "dbhelpers.h"
#include "printmargins.h"
#include "shownwindow.h"
#include "scriptedmessages.h"
#include "settingsstore.h"
#include "testdatabase.h"
#include "tprevform.h"
#include "tqxedit.h"
#include "tqxreport.h"
#include "tselectitemqueryform.h"
#include "tsetprintform.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Clears each box with select-all and Backspace before typing, so the typed text replaces the
// shown value. Only top and left are typed; the form works out bottom and right itself before the
// OK button confirms.
void typeMargins(TSetPrintForm *form, const QString &top, const QString &left)
{
    for (auto [box, text] : {std::pair{form->topEdit(), top}, std::pair{form->leftEdit(), left}}) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    form->ButtonOKClick();
}

// The name in marginCommandSavesAndUpdates contains an apostrophe, so a row is only found if
// sqlText quotes it correctly.
QVariantList storedRow(const QString &name)
{
    return GetRowValues(MainDatabaseName,
                        QStringLiteral("SELECT TOP_MARGIN,BUTTOM_MARGIN,LEFT_MARGIN,RIGHT_MARGIN FROM SYS_PRINT_TABLE WHERE PRINT_NAME = ")
                            + sqlText(name))
        .toList();
}

} // namespace

class TestTPrevForm : public QObject
{
    Q_OBJECT

private slots:
    // Supplying backend rows to initTestCase_data runs every test once per backend.
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void storedMargins_data();
    void storedMargins();
    void marginCommandSavesAndUpdates();
    void marginCommandWithoutReportOrStore();
    void layoutCommand_data();
    void layoutCommand();
    void pagesStatusAndWaitingPreview();
};

void TestTPrevForm::storedMargins_data()
{
    QTest::addColumn<QString>("stored");  // top,bottom,left,right; empty: no row
    QTest::addColumn<QList<qreal>>("applied");

    // The design margins set below are 12, 11, 9 and 8; they are what remains whenever no stored
    // value is taken.
    QTest::newRow("no row keeps the design") << QString() << QList<qreal>{12, 11, 9, 8};
    QTest::newRow("values inside (0, 20) apply") << "5,19.5,0.5,15" << QList<qreal>{5, 19.5, 0.5, 15};
    QTest::newRow("0, negative, 20 and more are ignored") << "0,-3,20,25" << QList<qreal>{12, 11, 9, 8};
}

void TestTPrevForm::storedMargins()
{
    QFETCH(QString, stored);
    QFETCH(QList<qreal>, applied);

    TestDatabase database(TestDatabase::currentBackend());
    // An empty "stored" value inserts nothing, so RepMoney has no row to load.
    if (!stored.isEmpty()) {
        QVERIFY(ExecuteSQL(MainDatabaseName,
                           QStringLiteral("INSERT INTO SYS_PRINT_TABLE(PRINT_NAME,TOP_MARGIN,BUTTOM_MARGIN,LEFT_MARGIN,RIGHT_MARGIN) "
                                          "VALUES('RepMoney',")
                               + stored + QLatin1Char(')')));
    }
    TQXReport report(QStringLiteral("RepMoney"));
    report.setTopMargin(12);
    report.setBottomMargin(11);
    report.setLeftMargin(9);
    report.setRightMargin(8);
    TPrevForm form;
    // The settings action stays hidden until a report's settings have been loaded.
    QVERIFY(!form.settingsAction()->isVisible());
    form.LoadPrintSettings(&report, 20, 20);
    QVERIFY(form.settingsAction()->isVisible());
    QCOMPARE(QList<qreal>({report.topMargin(), report.bottomMargin(), report.leftMargin(), report.rightMargin()}), applied);
}

void TestTPrevForm::marginCommandSavesAndUpdates()
{
    TestDatabase database(TestDatabase::currentBackend());
    ScriptedMessages messages;
    const QString name = QStringLiteral("Rep'Work");
    TQXReport report(name);
    TPrevForm form;
    form.LoadPrintSettings(&report, 20, 20);

    QString shownTop;
    whenShown<TSetPrintForm>([&](TSetPrintForm *dialog) {
        shownTop = dialog->topEdit()->text();
        typeMargins(dialog, QStringLiteral("5"), QStringLiteral("8"));
    });
    form.printSettings();
    // With no stored row, the dialog opens with 10 in the top box before anything is typed.
    QCOMPARE(shownTop, QStringLiteral("10"));
    // Each opposite margin becomes 20 minus the typed one: top 5 gives bottom 15, and left 8 gives
    // right 12.
    QCOMPARE(QList<qreal>({report.topMargin(), report.bottomMargin(), report.leftMargin(), report.rightMargin()}),
             QList<qreal>({5, 15, 8, 12}));
    QCOMPARE(storedRow(name), QVariantList({5.0, 15.0, 8.0, 12.0}));
    QCOMPARE(messages.all, QStringList{QStringLiteral("W:请关闭打印预览窗口后，再重新打开")});

    whenShown<TSetPrintForm>([](TSetPrintForm *dialog) { typeMargins(dialog, QStringLiteral("6"), QStringLiteral("8")); });
    form.printSettings();
    QCOMPARE(storedRow(name), QVariantList({6.0, 14.0, 8.0, 12.0}));
    // The second save updates the existing row for this name rather than adding one, so the count
    // stays at 1.
    QCOMPARE(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_TABLE")), QStringLiteral("1"));

    // "关闭" changes nothing.
    messages.clear();
    whenShown<TSetPrintForm>([](TSetPrintForm *dialog) { dialog->closeButton()->click(); });
    form.printSettings();
    QCOMPARE(report.topMargin(), 6.0);
    QCOMPARE(messages.all, QStringList());
}

void TestTPrevForm::marginCommandWithoutReportOrStore()
{
    TestDatabase database(TestDatabase::currentBackend());
    ScriptedMessages messages;
    TPrevForm form;
    // With no report attached, the command only warns and opens no dialog.
    form.printSettings();
    QCOMPARE(messages.all, QStringList{QStringLiteral("W:没有报表对象")});

    messages.clear();
    // Dropping the table makes the save fail. The error is shown first, then the usual reopen
    // warning.
    QVERIFY(ExecuteSQL(MainDatabaseName, QStringLiteral("DROP TABLE SYS_PRINT_TABLE")));
    TQXReport report(QStringLiteral("RepMoney"));
    form.report = &report;
    whenShown<TSetPrintForm>([](TSetPrintForm *dialog) { typeMargins(dialog, QStringLiteral("4"), QStringLiteral("3")); });
    form.printSettings();
    QCOMPARE(messages.all, QStringList({QStringLiteral("E:设置参数保存错误"), QStringLiteral("W:请关闭打印预览窗口后，再重新打开")}));
    QCOMPARE(report.topMargin(), 4.0);  // kept in memory all the same
    // Right is 20 − 3, so the margins are still worked out even though nothing was stored.
    QCOMPARE(report.rightMargin(), 17.0);
}

void TestTPrevForm::layoutCommand_data()
{
    QTest::addColumn<int>("chosen");  // 0-based; -1 closes the dialog
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("shown");

    const QStringList reopen{QStringLiteral("W:请关闭打印预览窗口后，再重新打开")};
    // Only picking an index other than the current LayoutIndex (1) writes the setting, stored as
    // the chosen index's text, and asks for the preview to be reopened.
    QTest::newRow("another layout is stored") << 2 << "2" << reopen;
    QTest::newRow("the same layout writes nothing") << 1 << "" << QStringList();
    QTest::newRow("closing writes nothing") << -1 << "" << QStringList();
}

void TestTPrevForm::layoutCommand()
{
    QFETCH(int, chosen);
    QFETCH(QString, setting);
    QFETCH(QStringList, shown);

    TestDatabase database(TestDatabase::currentBackend());
    ScriptedMessages messages;
    TPrevForm form;
    form.LayoutMode = true;
    form.LayoutSetting = QStringLiteral("RepWorkPay");
    // The choices split on ';' into four parts, but the dialog offers three, so the empty part
    // yields no option.
    form.LayoutChoices = QStringLiteral("A4;A5横向打印;;自定义:210 ×140");
    form.LayoutIndex = 1;
    QStringList options;
    QString caption;
    int preselected = -2;
    whenShown<TSelectItemQueryForm>([&](TSelectItemQueryForm *dialog) {
        caption = dialog->windowTitle();
        options << QString::number(dialog->optionCount());
        preselected = dialog->itemIndex();
        if (chosen < 0) {
            dialog->closeButton()->click();
            return;
        }
        dialog->setItemIndex(chosen);
        dialog->confirm();
    });
    form.printSettings();
    QCOMPARE(caption, QStringLiteral("打印设置"));
    QCOMPARE(options, QStringList{QStringLiteral("3")});
    QCOMPARE(preselected, 1);
    QCOMPARE(ReadSetting(QStringLiteral("RepWorkPay")), setting);
    // LayoutIndex moves to the chosen index only when the setting was written.
    QCOMPARE(form.LayoutIndex, setting.isEmpty() ? 1 : chosen);
    QCOMPARE(messages.all, shown);
}

void TestTPrevForm::pagesStatusAndWaitingPreview()
{
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QStringLiteral("NAME")});
    // Fifty 10 mm rows, with 26 fitting per page (267 / 10 = 26.7), give 2 pages.
    for (int row = 0; row < 50; ++row)
        model.appendRow(new QStandardItem(QStringLiteral("行%1").arg(row + 1)));
    TQXReport report(QStringLiteral("RepList"));
    report.setDataSet(&model);
    report.pageHeader().height = 10;
    report.detail().height = 10;
    report.detail().addDataText(QRectF(0, 0, 100, 10), QStringLiteral("NAME"));
    // 277 mm less the header: 26 rows a page.

    QPointer<TPrevForm> window;
    QStringList seen;
    // OnPreview replaces the default window. The single-shot callback runs once preview() is
    // running its event loop, and QTRY_COMPARE waits while pages are still being counted.
    report.OnPreview = [&](TQXReport &previewed) {
        window = new TPrevForm;
        window->attachReport(&previewed);
        window->show();
        QTimer::singleShot(0, window, [&] {
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTRY_COMPARE(window->pageCount(), 2);
            seen << window->statusText();
            // The first status string has no space after the comma and later ones do. showNextPage
            // on the last page leaves it on page 2.
            window->showLastPage();
            seen << window->statusText();
            window->showNextPage();
            seen << window->statusText();
            window->showFirstPage();
            seen << window->statusText();
            // F4 closes the window, which lets preview() return.
            QTest::keyClick(window, Qt::Key_F4);
        });
    };
    report.preview();
    QVERIFY(window.isNull());  // preview() returned once the window had gone
    QCOMPARE(seen, QStringList({QStringLiteral("总共2页,第1页"), QStringLiteral("总共2页, 第2页"), QStringLiteral("总共2页, 第2页"),
                                QStringLiteral("总共2页, 第1页")}));
}

QTEST_MAIN(TestTPrevForm)
#include "tst_tprevform.moc"
