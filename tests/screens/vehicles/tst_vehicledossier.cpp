/*
 * Builds a small fleet and checks the vehicle dossier against it in four ways: the totals against
 * the sums the task, repair and account screens show, the report lines section by section, the PDF
 * written by VehicleDossierBatch (read back with external PDF tools when they are found), and the
 * command on the vehicle screen. init seeds the data before every slot, with a temporary directory
 * as the application's data directory so that written files and pictures land there. When the PDF
 * tools are missing, the slots that need them end early with QSKIP after their other checks have
 * run.
 */
#include "appvalues.h"
#include "databaseengine.h"
#include "carfixture.h"
#include "findeditors.h"
#include "scriptedmessages.h"
#include "tcarform.h"
#include "tcarrepairform.h"
#include "tcarworkform.h"
#include "tmoneyintooutform.h"
#include "tprevform.h"
#include "tqxchild.h"
#include "tqxedit.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxreport.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"
#include "tthreadform.h"
#include "tvehicledossierform.h"
#include "vehicledossier.h"
#include "vehicledossierbatch.h"
#include "vehicledossierlines.h"
#include "vehicledossiertotals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The vehicle dossier against a small fleet: 京A1 has tasks, receipts, repairs, payments,
// account entries and reminders inside and outside August 2006, 京A2 has nothing.
class tst_VehicleDossier : public QObject, CarFixture
{
    Q_OBJECT

    QTemporaryDir dir;

    // Stores the outstanding amount as money minus paid, so every seeded task already holds
    // consistent totals.
    static void addTask(const QString &id, const QString &workId, const QString &vehicle, const QString &start, double money,
                        double paid, const QString &content = "运货")
    {
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,STATUS,WORK_START_DATE,"
            "WORK_CONTENT,WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY) VALUES(?,?,?,'W1','D11','未完工',?,?,?,?,?)",
            {id, workId, vehicle, start, content, money, paid, money - paid});
    }

    static void addRepair(const QString &id, const QString &repairId, const QString &vehicle, const QString &date, double money,
                          double paid)
    {
        run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,STATUS,"
            "CAR_REPAIR_DATE,CAR_REPAIR_PART,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY) "
            "VALUES(?,?,?,'R1','D11','未审核',?,'发动机',?,?,?)",
            {id, repairId, vehicle, date, money, paid, money - paid});
    }

    // An account entry; `settles` is the task or repair it settles (empty: none).
    static void addEntry(const QString &id, const QString &category, const QString &type, const QString &date, double amount,
                         const QString &vehicle, const QString &settles = QString())
    {
        const bool out = type == "支出";
        // An expenditure fills only MONEY_OUT_NUMBER and an income only MONEY_INTO_NUMBER, the
        // layout the entry dialogs store. A null settles stores NULL in CAR_WORK_ID.
        run("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,CAR_WORK_ID,MONEY_TYPE,"
            "MONEY_DATE,MONEY_NAME,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,STATUS) VALUES(?,?,'D11',?,?,?,?,'款项',?,?,'未审核')",
            {id, category, vehicle, settles.isNull() ? QVariant() : QVariant(settles), type, date,
             out ? QVariant() : QVariant(amount), out ? QVariant(amount) : QVariant()});
    }

    // Opens a list screen whose opening search finds `plate` with `dateCaption` in August 2006.
    template <class Screen>
    void openFound(QPointer<Screen> &screen, const QString &plate, const QString &dateCaption)
    {
        // Answers the screen's opening choice and its search form ahead of time. Both appear
        // modally while ShowScreen runs.
        answerChoice(1);
        answerFind(Find::Conditions, [plate, dateCaption](TQXFindForm &form) {
            addCondition(form, "车辆牌号", "等于", [plate](FindEditors &editors) { editors.textBox->setText(plate); });
            addCondition(form, dateCaption, "大于等于", [](FindEditors &editors) { editors.setPopupDate(QDate(2006, 8, 1)); });
            addCondition(form, dateCaption, "小于等于", [](FindEditors &editors) { editors.setPopupDate(QDate(2006, 8, 31)); });
        });
        screen = new Screen(main.get());
        QVERIFY(screen->QXChild->ShowScreen());
        // Waits up to five seconds until the search form has closed and the screen's query is
        // open, so the footer sums below are read from the found rows.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && screen->Query->isActive(), 5000);
    }

    static qint64 footerCents(TQXNDBGrid &grid, const QString &field)
    {
        // Reads the grid's footer sum for a column as cents, so it can be compared exactly with
        // the dossier's totals.
        return MoneyCents::parse(grid.footerText(field)).value_or(MoneyCents()).cents();
    }

    // The sum of a column over the rows a screen lists (for the figures its footer leaves out).
    static qint64 listedCents(TQXQuery &query, const QString &field)
    {
        // Every row is fetched before the loop. Otherwise the sum would cover only the rows loaded
        // so far.
        query.fetchAll();
        qint64 sum = 0;
        for (int row = 0; row < query.loadedRowCount(); ++row)
            sum += MoneyCents::parse(query.value(row, query.fieldByName(field).index()).toString()).value_or(MoneyCents()).cents();
        return sum;
    }

    // Returns an empty string when the tool is not on the path, which the slots use to skip
    // reading the PDF back.
    static QString pdfTool(const QString &name) { return QStandardPaths::findExecutable(name); }

    static QString toolOutput(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        process.start(pdfTool(tool), arguments);
        // Waits up to a minute. Only standard output is returned, and a tool that fails leaves it
        // empty.
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        QVERIFY(dir.isValid());
        setUpFleetTest();
        App().DataDir = dir.path();
        // Programs 1 to 4 get add, browse, print and verify rights for user 1, enough to open the
        // screens used below and run the dossier command.
        for (int program = 1; program <= 4; ++program)
            grantRights(1, program, AddRight | BrowseRight | PrintRight | VerifyRight);
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11", "李四");
        addVehicle("A2", "00002", "京A2", "东风", "T1", "D2");
        addCategories("QX_WORK_TYPE_TABLE", "WORK_TYPE", {{"W1", "运输", "G001", 1}});
        addCategories("QX_REPAIR_TYPE_TABLE", "REPAIR_TYPE", {{"R1", "发动机", "G001", 1}});
        addCategories("QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE",
                      {{"M1", "运输收入", "G001"}, {"M2", "维修支出", "G001"}, {"M3", "车辆费用", "G001"}});

        // Amounts whose binary sums are not their decimal ones (0.1 + 0.2).
        addTask("C1", "GZ001", "A1", "2006-08-01", 100.1, 100.1);
        // C1 and C2 are the two tasks in range: 100.1 + 0.2 must total exactly 100.30, which
        // binary doubles do not.
        addTask("C2", "GZ002", "A1", "2006-08-31", 0.2, 0.1);
        addTask("C3", "GZ003", "A1", "2006-07-31", 1000, 0);     // before the range
        addTask("C4", "GZ004", "A2", "2006-08-10", 555, 0);      // another vehicle
        addEntry("C1", "M1", "收入", "2006-08-02", 100.1, "A1", "C1");
        // C2's receipt falls outside the range but still belongs to C2, which is inside it.
        addEntry("C2", "M1", "收入", "2006-09-02", 0.1, "A1", "C2");
        addRepair("B1", "WX001", "A1", "2006-08-15", 300.3, 200.2);
        addRepair("B2", "WX002", "A1", "2006-09-01", 70, 70);       // after the range
        addEntry("B1", "M2", "支出", "2006-08-16", 200.2, "A1", "B1");
        addEntry("B2", "M2", "支出", "2006-09-01", 70, "A1", "B2");
        addEntry("X1", "M3", "支出", "2006-08-20", 10.1, "A1");       // settles nothing
        // X2 stores an empty string rather than NULL as the record it settles, and must count as
        // settling nothing, like X1.
        addEntry("X2", "M3", "支出", "2006-08-21", 0.2, "A1", "");
        addEntry("X3", "M3", "支出", "2006-10-01", 99, "A1");         // after the range
        addEntry("X4", "M3", "收入", "2006-08-22", 5, "A1");          // income, no expenditure
        run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE,AWAKE_NAME,AWAKE_RESULT,AWAKE_EMPLOYEE_NAME) "
            "VALUES('TX001','A1','有效提醒','2006-08-05','年检','已办理','李四')");
    }

    void cleanup() { tearDownScreenTest(); }

    // The totals of August 2006 are those the work, repair and account screens show for the
    // vehicle and the same dates; without a range every date counts.
    void totalsEqualTheScreens()
    {
        const VehicleDossierRange august{QDate(2006, 8, 1), QDate(2006, 8, 31)};
        // In range, revenue is C1 + C2 = 100.30 (10030 cents), repair cost is B1's 300.30 and paid
        // 200.20, and other expenditure is X1 + X2 = 10.30. B1's entry settles a repair, and X4 is
        // income.
        const VehicleDossierTotals totals = VehicleDossierTotals::Of("A1", august);

        QPointer<TCarWorkForm> work;
        openFound(work, "京A1", "起始日期");
        QVERIFY(work);
        QCOMPARE(totals.revenue.cents(), footerCents(*work->DBGrid1, "WORK_MONEY"));
        QCOMPARE(totals.received.cents(), footerCents(*work->DBGrid1, "WORK_PAY_MONEY"));
        QCOMPARE(totals.outstanding.cents(), footerCents(*work->DBGrid1, "WORK_OWE_MONEY"));
        QCOMPARE(totals.revenue.cents(), 10030);
        work->close();
        // The screen deletes itself on close, so QTRY_VERIFY waits for the QPointer to clear
        // before the next screen opens.
        QTRY_VERIFY(!work);

        QPointer<TCarRepairForm> repairs;
        openFound(repairs, "京A1", "维修日期");
        QVERIFY(repairs);
        QCOMPARE(totals.repairCost.cents(), footerCents(*repairs->DBGrid1, "CAR_REPAIR_MONEY"));
        // The repair screen's footer does not carry the paid and unpaid sums, so they are added up
        // over its listed rows instead.
        QCOMPARE(totals.repairPaid.cents(), listedCents(*repairs->Query, "CAR_REPAIR_PAY_MONEY"));
        QCOMPARE(totals.repairUnpaid.cents(), listedCents(*repairs->Query, "CAR_REPAIR_OWE_MONEY"));
        QCOMPARE(totals.repairPaid.cents(), 20020);
        QCOMPARE(totals.repairCost.cents(), 30030);
        repairs->close();
        QTRY_VERIFY(!repairs);

        // The vehicle's own expenses are filed under their category in the account book.
        QPointer<TMoneyIntoOutForm> book;
        openFound(book, "京A1", "帐款日期");
        QVERIFY(book);
        // The account screen lists its entries by category node. Selecting the vehicle-expense
        // category limits the footer to the entries counted as other expenditure.
        selectNode(*book->QXTreeView, nodeAt(*book->QXTreeView, {"车辆费用"}));
        QTRY_COMPARE(totals.otherExpenditure.cents(), footerCents(*book->DBGrid1, "MONEY_OUT_NUMBER"));
        QCOMPARE(totals.otherExpenditure.cents(), 1030);
        book->close();
        QTRY_VERIFY(!book);

        // The profit is revenue minus repair cost minus other expenditure: 10030 - 30030 - 1030 =
        // -21030 cents.
        QCOMPARE(totals.profit().cents(), 10030 - 30030 - 1030);
        // With no range, C3 adds 1000 to the revenue (110030), B2 adds 70 to the repair cost
        // (37030), and X3 adds 99 to the other expenditure (10930).
        const VehicleDossierTotals all = VehicleDossierTotals::Of("A1", {});
        QCOMPARE(all.revenue.cents(), 110030);
        QCOMPARE(all.repairCost.cents(), 37030);
        QCOMPARE(all.otherExpenditure.cents(), 10930);
        QCOMPARE(VehicleDossierTotals::Of("A2", august).revenue.cents(), 55500);
    }

    // The document's lines: every section in order, the tasks and repairs of the range each
    // followed by its entries, and a vehicle without records says so once per section.
    void sectionsAndEmptySections()
    {
        const std::unique_ptr<TQXReport> report = VehicleDossier::Build("A1", {QDate(2006, 8, 1), QDate(2006, 8, 31)});
        auto *lines = qobject_cast<VehicleDossierLines *>(report->dataSet());
        QVERIFY(lines);
        QStringList taskNumbers;
        QStringList entryKinds;
        int receipts = 0;
        for (int row = 0; row < lines->rowCount(); ++row) {
            if (lines->kind(row) == VehicleDossierLines::TaskRow)
                taskNumbers << lines->cells(row).value(1);
            if (lines->kind(row) == VehicleDossierLines::ReceiptRow || lines->kind(row) == VehicleDossierLines::PaymentRow)
                entryKinds << lines->cells(row).value(0) + lines->cells(row).value(7);
            receipts += lines->kind(row) == VehicleDossierLines::ReceiptRow;
        }
        QCOMPARE(taskNumbers, (QStringList{"GZ001", "GZ002"}));
        // Each task's receipts follow it, whatever their own date.
        QCOMPARE(entryKinds, (QStringList{"收款100.10", "收款0.10", "付款200.20"}));
        QVERIFY(report->prepare() >= 1);

        const std::unique_ptr<TQXReport> empty = VehicleDossier::Build("A2", {QDate(2007, 1, 1), QDate(2007, 1, 31)});
        auto *emptyLines = qobject_cast<VehicleDossierLines *>(empty->dataSet());
        QStringList said;
        for (int row = 0; row < emptyLines->rowCount(); ++row) {
            if (emptyLines->kind(row) == VehicleDossierLines::Empty)
                said << emptyLines->cells(row).value(0);
        }
        QCOMPARE(said, (QStringList{"没有车辆图片", "没有相关文档", "该日期范围内没有工作任务", "该日期范围内没有维修记录",
                                   "该日期范围内没有事务提醒"}));
        // Five sections have no rows in the empty range, each gives exactly one line, and the
        // whole dossier fits one page.
        QCOMPARE(empty->prepare(), 1);
    }

    // 2 000 tasks with long texts: every task printed once, in a multi-page PDF whose page
    // count is the report's own, with the Chinese fonts embedded.
    void twoThousandTasksMakeAMultiPagePdf()
    {
        // The 2000 inserts run in one transaction and are committed once before the report is
        // built.
        DatabaseEngine::Transaction transaction(DatabaseEngine::byName(MainDatabaseName));
        const QString longText = QString("沿国道运送建筑材料至工地并协助卸货，另收过路费用");
        for (int task = 1; task <= 2000; ++task)
            addTask(QString("T%1").arg(task, 5, 10, QChar('0')), QString("D%1").arg(task, 5, 10, QChar('0')), "A2", "2006-08-10", 10,
                    5, longText);
        transaction.commit();
        const std::unique_ptr<TQXReport> report = VehicleDossier::Build("A2", {});
        const TQXReportPages pages = report->produce();
        QVERIFY2(pages.pageCount() > 40, qPrintable(QString::number(pages.pageCount())));
        auto *lines = static_cast<VehicleDossierLines *>(report->dataSet());
        int printedTasks = 0;
        int grownRows = 0;
        for (const auto &page : pages.pages) {
            for (const TQXPrintedBand &band : page) {
                if (band.row >= 0 && lines->kind(band.row) == VehicleDossierLines::TaskRow) {
                    ++printedTasks;
                    // The long texts wrapped and their rows grew to hold them.
                    grownRows += band.height > band.band->height;
                }
            }
        }
        QCOMPARE(printedTasks, 2000 + 1);  // and the one task of 京A2 from the fixture
        QCOMPARE(grownRows, 2000);

        const QString file = dir.filePath("A2.pdf");
        const VehicleDossierBatch::Result result = VehicleDossierBatch::Write({"A2"}, {}, file);
        QCOMPARE(result.outcome, VehicleDossierBatch::Outcome::Written);
        // The batch writer must produce exactly the page count of the report laid out above.
        QCOMPARE(result.pages, pages.pageCount());
        if (pdfTool("pdfinfo").isEmpty() || pdfTool("pdffonts").isEmpty() || pdfTool("pdftotext").isEmpty())
            QSKIP("poppler-utils are not installed: the PDF is not read back");
        QVERIFY(toolOutput("pdfinfo", {file}).contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(result.pages))));
        // The first two lines of the pdffonts output are headings. Every remaining line must say
        // yes in the embedded column.
        const QStringList fonts = toolOutput("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")), qPrintable(font));
        const QString lastPage = toolOutput("pdftotext", {"-f", QString::number(result.pages), "-l", QString::number(result.pages), file, "-"});
        // (Text read back from the PDF may name a character by its radical form: 页 as ⻚.)
        QVERIFY2(lastPage.contains(QRegularExpression(QString("共\\s*%1").arg(result.pages))), qPrintable(lastPage.left(400)));
        // 2000 tasks of 10 plus the fixture's 555 task give 20,555.00.
        QVERIFY(lastPage.contains("20,555.00"));  // the revenue of 2 001 tasks
        QVERIFY(toolOutput("pdftotext", {"-f", "2", "-l", "2", file, "-"}).contains("序号"));  // the tasks' headings again
    }

    // The first picture by its order fits its box with its own proportions, whatever the box's.
    void firstPictureKeepsItsProportions()
    {
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QImage tall(100, 400, QImage::Format_RGB32);
        tall.fill(Qt::blue);
        // Pictures are read from the data directory under their picture id, with no extension.
        QVERIFY(wide.save(dir.filePath("P1"), "JPG"));
        QVERIFY(tall.save(dir.filePath("P2"), "JPG"));
        // P2 is inserted first, but ORDER_ID 1 makes P1, the wide picture, the first one.
        run("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,ORDER_ID) "
            "VALUES('A1','P2','后','b.jpg',2),('A1','P1','前','a.jpg',1)");
        QCOMPARE(VehicleDossier::FirstPicture("A1").size(), QSize(400, 100));

        const QString file = dir.filePath("picture.pdf");
        QCOMPARE(VehicleDossierBatch::Write({"A1"}, {}, file).outcome, VehicleDossierBatch::Outcome::Written);
        if (pdfTool("pdftoppm").isEmpty())
            QSKIP("poppler-utils are not installed: the page is not rendered");
        // The first page is rendered at 60 dpi to a PNG. The red picture is then found as the
        // bounding box of strongly red pixels, with thresholds loose enough for JPEG colour drift.
        QProcess::execute(pdfTool("pdftoppm"), {"-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", file, dir.filePath("page")});
        QImage page(dir.filePath("page.png"));
        QVERIFY(!page.isNull());
        QRect red;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor colour = page.pixelColor(x, y);
                if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80)
                    red |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!red.isEmpty());
        const double proportion = double(red.width()) / red.height();
        // The picture is 400 × 100, so its printed box must keep a ratio near 4, within 0.25.
        QVERIFY2(qAbs(proportion - 4.0) < 0.25, qPrintable(QString::number(proportion)));
        // Scaled to the page's width (190 of 210 mm), not beyond.
        QVERIFY2(qAbs(red.width() - page.width() * 190.0 / 210) < 4, qPrintable(QString::number(red.width())));
    }

    // A category's vehicles in one file, each starting on a new page with its own page count;
    // a stop leaves the file that was there.
    void categoryInOneFileAndStopping()
    {
        const QString file = dir.filePath("category.pdf");
        const int first = VehicleDossier::Build("A1", {})->prepare();
        const int second = VehicleDossier::Build("A2", {})->prepare();
        const VehicleDossierBatch::Result result = VehicleDossierBatch::Write({"A1", "A2"}, {}, file);
        QCOMPARE(result.outcome, VehicleDossierBatch::Outcome::Written);
        QCOMPARE(result.pages, first + second);
        if (!pdfTool("pdftotext").isEmpty()) {
            // The second vehicle starts right after the first one's pages. Its first page must
            // show its number and the heading of the details.
            const QString page = toolOutput("pdftotext", {"-f", QString::number(first + 1), "-l", QString::number(first + 1), file, "-"});
            QVERIFY2(page.contains("00002") && page.contains("型号规格"), qPrintable(page.left(300)));
        }

        const QByteArray before = [&file] {
            QFile written(file);
            return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        }();
        const VehicleDossierBatch::Result stopped =
            VehicleDossierBatch::Write({"A1", "A2"}, {}, file, [](int index, int) { return index < 1; });
        QCOMPARE(stopped.outcome, VehicleDossierBatch::Outcome::Stopped);
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // On the vehicle screen: F2 asks the dates; a range before the start is refused; the
    // preview shows the current vehicle's dossier; "保存PDF" writes the offered file.
    void commandOnTheVehicleScreen()
    {
        answerChoice(2);
        QPointer<TCarForm> screen = new TCarForm(main.get());
        openScreen(screen, *screen->Query);
        QVERIFY(screen->button_dossier->isEnabled());
        QCOMPARE(screen->button_dossier->text(), QString("车辆档案"));
        QCOMPARE(screen->Query->fieldByName("CAR_ID").asText(), QString("京A1"));

        bool refused = false;
        // The dossier form opens modally on F2, so this answer is queued before the press. The
        // reversed range must be refused with the form still open, and then F3 previews the
        // corrected range.
        onModal<TVehicleDossierForm>([&refused, this](TVehicleDossierForm &form) {
            form.AllDates->setChecked(false);
            form.FromDate->setDate(QDate(2006, 9, 1));
            form.ToDate->setDate(QDate(2006, 8, 1));
            form.PreviewButton->click();
            refused = form.isVisible() && messages->warnings == QStringList{"起始日期不能晚于结束日期"};
            form.FromDate->setDate(QDate(2006, 8, 1));
            form.ToDate->setDate(QDate(2006, 8, 31));
            QTest::keyClick(&form, Qt::Key_F3);
        });
        press(Qt::Key_F2);
        QVERIFY2(refused, qPrintable(messages->all.join(';')));
        TPrevForm *preview = nullptr;
        // The preview opens as a child of the vehicle screen and may show up only after the form
        // has closed, so the check waits for it.
        QTRY_VERIFY((preview = screen->findChild<TPrevForm *>()) != nullptr);
        QVERIFY(preview->pageCount() >= 1);
        preview->close();

        messages->fileAnswers.enqueue(dir.filePath("chosen"));
        onModal<TVehicleDossierForm>([](TVehicleDossierForm &form) {
            // Choosing the whole node disables the preview and leaves only PDF. The file answer
            // "chosen" gets ".pdf" added, and the offered name is built from the category.
            form.WholeNode->setChecked(true);
            QVERIFY(!form.PreviewButton->isEnabled());
            form.PdfButton->click();
        });
        screen->button_dossier->click();
        QTRY_VERIFY(QFileInfo(dir.filePath("chosen.pdf")).size() > 0);
        QCOMPARE(messages->offeredFileNames.value(0), QString("车辆档案_车辆类别.pdf"));

        // "停止" in the progress window ends the work and leaves no file.
        messages->clear();
        messages->fileAnswers.enqueue(dir.filePath("stopped.pdf"));
        onModal<TVehicleDossierForm>([](TVehicleDossierForm &form) {
            form.WholeNode->setChecked(true);
            form.PdfButton->click();
        });
        // Stop is clicked in the progress window that the PDF writing opens. The run ends with a
        // warning and no file at the chosen path.
        onModal<TThreadForm>([](TThreadForm &progress) { progress.stopButton()->click(); }, 0);
        screen->button_dossier->click();
        QCOMPARE(messages->warnings, QStringList{"车辆档案的生成已停止，没有保存文件"});
        QVERIFY(!QFileInfo::exists(dir.filePath("stopped.pdf")));
    }
};

QTEST_MAIN(tst_VehicleDossier)
#include "tst_vehicledossier.moc"
