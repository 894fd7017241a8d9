/*
 * Drives the table importer end to end against the fixture's database, once for each backend row
 * the global test data adds. Each test writes a file into a temporary directory, opens it as a
 * SpreadsheetFile, and builds an importer from the file's first-row captions. The importer's check
 * runs first and records rejections and accepted rows. Only a later import writes, and it must
 * reproduce what the check saw. The tables are then read back with SQL and compared as joined
 * text.
 */
#include "carfixture.h"

#include "appvalues.h"
#include "carlistreport.h"
#include "carfields.h"
#include "carrepairfields.h"
#include "carrepairlistreport.h"
#include "carworkfields.h"
#include "carworklistreport.h"
#include "databaseengine.h"
#include "employeefields.h"
#include "employeelistreport.h"
#include "engineerror.h"
#include "importtargets.h"
#include "moneyentries.h"
#include "moneyintooutreport.h"
#include "spreadsheetfile.h"
#include "tableimporter.h"
#include "tqxexcel.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "xlsxsheetwriter.h"

#include <QSqlRecord>
#include <QStringEncoder>
#include <QtTest>

using ImportTargets::Kind;

// Rows of .csv and .xlsx files checked against each target's rules and imported in one
// transaction: the reasons given per cell, nothing written on any failure, and what a
// screen's export writes read back in.
class tst_TableImporter : public QObject, public CarFixture
{
    Q_OBJECT

    QTemporaryDir m_files;

    // Writes `text` into the temporary directory under `name` and returns the full path. With
    // `gbk` set the bytes are GB18030, which encodingsAndNumbers expects the reader to detect as
    // TextEncoding::Gbk; otherwise they are UTF-8.
    QString csv(const QString &name, const QString &text, bool gbk = false)
    {
        const QString fileName = m_files.filePath(name);
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write(gbk ? QStringEncoder("GB18030").encode(text) : text.toUtf8());
        return fileName;
    }

    // Checks `fileName` for `kind` with the captions of its first row.
    // `fixed`: texts for fields the file lacks, by field name.
    static std::unique_ptr<TableImporter> checked(Kind kind, SpreadsheetFile &file,
                                                  const QHash<QString, QString> &fixed = {})
    {
        const ImportTarget target = ImportTargets::Target(kind);
        SheetRow header;
        // The callback stores the first row and returns false, which stops the read there, so only
        // the caption row is taken.
        file.read(0, [&](int, const SheetRow &cells) {
            header = cells;
            return false;
        });
        ImportMapping mapping = ImportMapping::byCaptions(target, header, 1);
        for (auto it = fixed.begin(); it != fixed.end(); ++it)
            mapping.Fixed.insert(target.indexOf(it.key()), it.value());
        auto importer = std::make_unique<TableImporter>(DatabaseEngine::byName(MainDatabaseName), target, mapping);
        // A failed check only logs the error text; the importer is still returned so the caller
        // can inspect its counts and rejections.
        if (!importer->check(file, 0))
            qWarning() << importer->errorText();
        return importer;
    }

    // Formats each rejection as "row caption: reason", the form the expected lists in the tests
    // are written in.
    static QStringList reasons(const TableImporter &importer)
    {
        QStringList out;
        for (const ImportRejection &rejection : importer.rejections())
            out.append(QStringLiteral("%1 %2: %3").arg(rejection.Row).arg(rejection.Caption, rejection.Reason));
        return out;
    }

    // Exports `statement` read through `setUp` with a screen's export columns.
    QString exported(const std::function<void(TQXQuery &)> &setUp, const QString &statement, const TExcelFieldArray &fields,
                     const TExcelFieldArray &footer)
    {
        // `setUp` adds the screen's lookup or calculated fields before the SQL is set and opened,
        // so the export sees the same columns the screen shows.
        TQXQuery query;
        setUp(query);
        query.setSql(statement);
        query.open();
        TQXQueryModel model(&query);
        TQXExcel excel;
        excel.DataSet = &model;
        excel.ReportName = QStringLiteral("导出");
        excel.OutputDirectory = m_files.path();
        // The open callback only returns true, so the export writes the file without opening it.
        excel.OpenWorkbook = [](const QString &) { return true; };
        // An empty result means the export failed; roundTrip checks for it before reading the
        // file.
        if (!excel.ExportData(fields, footer))
            return {};
        return excel.fileName();
    }

private slots:
    // Each test runs once for each row added here; `db->isServer()` tells the tests which backend
    // is in use.
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        // The user name given here is what the importer stores as CREATE_NAME, and TodayText
        // becomes CREATE_DATE; vehicleRejections expects "张三|2006-08-31".
        setUpScreenTest("U1", "张三");
        App().TodayText = "2006-08-31";
        // Clears the numbering settings for these four names, so numbering starts off in every
        // test; encodingsAndNumbers turns vehicle numbering back on.
        for (const char *name : {"车辆编号", "任务编号", "维修编号", "员工编号"})
            run("DELETE FROM SYS_ID_TABLE WHERE NAME_ID = ?", {QString::fromUtf8(name)});
        addFleetTrees();
        // The one stored vehicle, number 00001 with plate 京A1 on category T11 and department D11.
        // The rejection tests collide with it, and the work tasks in largeWorkbook attach to it.
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11", "李四");
    }

    void cleanup() { tearDownScreenTest(); }

    void vehicleRejections()
    {
        const QString file = csv(
            "cars.csv",
            "车辆编号,车辆牌号,车辆型号,车辆类别,所属部门,购置日期,购置金额,备注\n"
            "00010,京B1,\"解放 \"\"J6\"\", 重型\",重型货车,一车队,2006年3月5日,\"1,200.50\",\"两行\n备注\"\n"
            "00011,京B2,东风,T2,工程部,2006/1/2,100,\n"
            "00012,京B1,宇通,客车,一车队,,,\n"        // plate repeated in the file
            "00013,京A1,宇通,客车,一车队,,,\n"        // plate stored already
            "00001,京B3,宇通,客车,一车队,,,\n"        // vehicle number stored already
            ",京B4,,卡车,总部,2006-13-01,12.345,\n"    // four bad cells
            "00015,京B5,一二三四五六七八九十一,车辆类别,一车队,,,\n"  // too wide; the tree's root
            ",,,,,,,\n");
        SpreadsheetFile source(file);
        QVERIFY(source.open());
        const auto importer = checked(Kind::Vehicles, source);
        QCOMPARE(importer->acceptedRows(), 2);
        QCOMPARE(importer->rejectedRows(), 5);
        QCOMPARE(reasons(*importer),
                 QStringList({"5 车辆牌号: 与第2行重复", "6 车辆牌号: 已有该牌号的车辆,车辆牌号重复",
                              "7 车辆编号: 已有该编号的车辆,车辆编号重复", "8 车辆型号: 车辆型号不能为空",
                              "8 车辆类别: 没有名为“卡车”的车辆类别", "8 所属部门: 没有名为“总部”的所属部门",
                              "8 购置日期: 不是有效的日期", "8 购置金额: 最多2位小数",
                              "9 车辆型号: 超过20个字节（汉字占两个）", "9 车辆类别: 不能归入最上层的“车辆类别”，请选下一级"}));
        // Nothing is written until the import.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE"), QString("1"));

        QVERIFY2(importer->import(source, 0), qPrintable(importer->errorText()));
        QCOMPARE(importer->importedRows(), 2);
        // The traced values show how accepted cells are normalised. The doubled quotes and the
        // embedded comma and newline are unquoted, "2006年3月5日" becomes 2006-03-05, and "1,200.50"
        // is stored as 1200.5. The category and department names resolve to T11 and D11.
        QCOMPARE(column("SELECT CAR_NAME || '|' || CAR_TYPE_ID || '|' || COMPANY_ID || '|' || CAR_BUY_DATE || '|' || "
                        "CAR_BUY_MONEY || '|' || NOTE || '|' || CREATE_NAME || '|' || CREATE_DATE FROM QX_CAR_TABLE "
                        "WHERE CAR_ID = '京B1'"),
                 QStringList({"解放 \"J6\", 重型|T11|D11|2006-03-05|1200.5|两行\n备注|张三|2006-08-31"}));
        // The category cell "T2" is stored as T2, and the department name resolves to D2, which
        // 京B2 reads back as "T2D22006-01-02". The date "2006/1/2" becomes 2006-01-02.
        QCOMPARE(column("SELECT CAR_TYPE_ID || COMPANY_ID || CAR_BUY_DATE FROM QX_CAR_TABLE WHERE CAR_ID = '京B2'"),
                 QStringList({"T2D22006-01-02"}));
        // New record keys: "A" and a time stamp, as the vehicle screen draws them.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE WHERE CAR_RECORD_ID LIKE 'A%' AND LENGTH(CAR_RECORD_ID) >= 13"),
                 QString("2"));
    }

    void encodingsAndNumbers()
    {
        // A GBK file; numbering on: empty numbers are drawn after the stored and the typed ones.
        run("INSERT INTO SYS_ID_TABLE(NAME_ID, AUTO_ID) VALUES('车辆编号', '是')");
        const QString file = csv("gbk.csv",
                                 "车辆牌号,车辆型号,车辆类别,所属部门,车辆编号\n"
                                 "粤C1,金龙,客车,运输部,\n"
                                 "粤C2,金龙,客车,运输部,00002\n"
                                 "粤C3,金龙,客车,运输部,\n",
                                 true);
        SpreadsheetFile source(file);
        QVERIFY(source.open());
        QCOMPARE(source.encoding(), TextEncoding::Gbk);
        const auto importer = checked(Kind::Vehicles, source);
        QCOMPARE(reasons(*importer), QStringList());
        QVERIFY(importer->import(source, 0));
        // The stored 00001 and the typed 00002 are both taken. The empty numbers on 粤C1 and 粤C3
        // are then drawn in file order as 00003 and 00004.
        QCOMPARE(column("SELECT CAR_ID || '=' || CAR_ORDER_ID FROM QX_CAR_TABLE WHERE CAR_ID LIKE '粤%' ORDER BY CAR_ID"),
                 QStringList({"粤C1=00003", "粤C2=00002", "粤C3=00004"}));
    }

    void nothingHalfImported()
    {
        const QString file = csv("three.csv", "车辆牌号,车辆型号,车辆类别,所属部门\n京D1,甲,客车,运输部\n京D2,乙,客车,运输部\n"
                                              "京D3,丙,客车,运输部\n");
        SpreadsheetFile source(file);
        QVERIFY(source.open());
        {
            // The database refuses the third row while the import runs.
            const auto importer = checked(Kind::Vehicles, source);
            // The check passes all three rows; the refusal comes only from the trigger during the
            // import.
            QCOMPARE(importer->acceptedRows(), 3);
// The trigger body differs by engine, a PL/pgSQL block on the server and a RAISE(ABORT) select
// otherwise. Either way the third insert fails.
db->addTrigger("refuse_d3", "BEFORE INSERT ON QX_CAR_TABLE",
                           db->isServer() ? "IF NEW.CAR_ID = '京D3' THEN RAISE EXCEPTION 'refused'; END IF"
                                          : "SELECT RAISE(ABORT, 'refused') WHERE NEW.CAR_ID = '京D3'");
            bool raised = false;
            try {
                // The engine's failure surfaces as a thrown EngineError rather than a false
                // return.
                importer->import(source, 0);
            } catch (const EngineError &) {
                raised = true;
            }
            QVERIFY(raised);
            // Only the fixture's vehicle remains, so the two rows inserted before the failure were
            // rolled back with it.
            QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE"), QString("1"));
            // Dropping the trigger also needs the table name on the server engine.
            run(db->isServer() ? "DROP TRIGGER refuse_d3 ON QX_CAR_TABLE" : "DROP TRIGGER refuse_d3");
        }
        {
            // A plate stored after the check: the rows differ from what the user confirmed.
            const auto importer = checked(Kind::Vehicles, source);
            // Stores 京D2 between the check and the import, so the file's second row now clashes
            // with the database.
            addVehicle("A9", "00009", "京D2", "乙", "T2", "D1");
            // The import re-checks against the current data and refuses the whole file, returning
            // false instead of throwing.
            QVERIFY(!importer->import(source, 0));
            QCOMPARE(importer->errorText(), QStringLiteral("文件或数据库在检查之后有了变化，请重新检查"));
            // The two vehicles are the fixture's and the one just added; no row of the file was
            // written.
            QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TABLE"), QString("2"));
        }
    }

    void notSpreadsheets()
    {
        QFile picture(m_files.filePath("picture.xlsx"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        // The file carries the .xlsx suffix, but its bytes are neither a workbook nor text, so
        // opening fails.
        picture.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        picture.close();
        SpreadsheetFile png(picture.fileName());
        QVERIFY(!png.open());
        QCOMPARE(png.errorText(), QStringLiteral("该文件不是 .xlsx 工作簿，也不是 .csv 文本文件"));

        // A workbook cut short: refused when opened.
        XlsxSheetWriter writer(m_files.filePath("full.xlsx"), "车辆");
        // Writes enough rows that cutting off the end of the file leaves an incomplete archive.
        for (int r = 0; r < 3000; ++r)
            writer.writeText(r, 0, QStringLiteral("京Z%1").arg(r));
        QVERIFY(writer.close());
        QFile full(m_files.filePath("full.xlsx"));
        QVERIFY(full.open(QIODevice::ReadOnly));
        QFile cut(m_files.filePath("cut.xlsx"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Drops the last 200 bytes of the valid workbook.
        cut.write(full.readAll().chopped(200));
        cut.close();
        SpreadsheetFile truncated(cut.fileName());
        QVERIFY(!truncated.open());
        QCOMPARE(truncated.errorText(), QStringLiteral("该文件不是有效的 .xlsx 工作簿，或文件不完整"));
    }

    void largeWorkbook()
    {
        // The test runs only on the non-server engine.
        if (db->isServer())
            QSKIP("the size is the reader's and the importer's, the same on both engines");
        // Adds the work category 运输 so the third column resolves for every row.
        run("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,PRIOR_ID,WORK_TYPE_NAME,ORDER_ID) VALUES('W1','G001','运输',1)");
        const int rows = 100000;
        const QString fileName = m_files.filePath("tasks.xlsx");
        XlsxSheetWriter writer(fileName, "任务");
        const QStringList heading{"工作编号", "车辆牌号", "工作类别", "起始日期", "收费金额"};
        for (int c = 0; c < heading.size(); ++c)
            writer.writeText(0, c, heading.at(c));
        for (int r = 1; r <= rows; ++r) {
            // Work numbers run W0000001 to W0100000, zero-padded to seven digits, so none repeat.
            writer.writeText(r, 0, QStringLiteral("W%1").arg(r, 7, 10, QLatin1Char('0')));
            writer.writeText(r, 1, QStringLiteral("京A1"));
            writer.writeText(r, 2, QStringLiteral("运输"));
            writer.writeNumber(r, 3, 38960 + r % 300);  // dates as serial numbers without a date format
            writer.writeNumber(r, 4, r % 1000 + 0.5);
        }
        QVERIFY(writer.close());
        SpreadsheetFile source(fileName);
        QVERIFY(source.open());
        // All 100000 rows must pass the check, which reads the whole sheet.
        const auto importer = checked(Kind::WorkTasks, source);
        QCOMPARE(importer->acceptedRows(), rows);
        QVERIFY(importer->import(source, 0));
        // Department D11 is not in the file; every task takes it from vehicle 京A1. Its status is
        // also absent from the file and reads back as 未完工.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE COMPANY_ID = 'D11' AND STATUS = '未完工'"),
                 QString::number(rows));
        // Row 1 carries serial 38960 + 1 % 300 = 38961, read back as 2006-09-01. Its amount 1 %
        // 1000 + 0.5 = 1.5 is stored in WORK_OWE_MONEY.
        QCOMPARE(cell("SELECT WORK_START_DATE || ' ' || WORK_OWE_MONEY FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'W0000001'"),
                 QString("2006-09-01 1.5"));
    }

    void roundTrip_data()
    {
        // The kind is passed as an int and cast back to Kind in the test.
        QTest::addColumn<int>("kind");
        QTest::newRow("vehicles") << int(Kind::Vehicles);
        QTest::newRow("employees") << int(Kind::Employees);
        QTest::newRow("work tasks") << int(Kind::WorkTasks);
        QTest::newRow("repairs") << int(Kind::Repairs);
        QTest::newRow("money entries") << int(Kind::MoneyEntries);
    }
    void roundTrip()
    {
        QFETCH(int, kind);
        // Adds the work, repair and money categories that the exported rows name, so they resolve
        // on the way back in.
        run("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,PRIOR_ID,WORK_TYPE_NAME,ORDER_ID) VALUES('W1','G001','运输',1)");
        run("INSERT INTO QX_REPAIR_TYPE_TABLE(REPAIR_TYPE_ID,PRIOR_ID,REPAIR_TYPE_NAME,ORDER_ID) VALUES('R1','G001','保养',1)");
        run("INSERT INTO QX_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID) "
            "VALUES('M1','G001','油费',1)");
        // A second vehicle whose name holds double quotes, so the export and re-import must quote
        // and unquote them.
        addVehicle("A2", "00002", "沪C3", "宇通 \"ZK\"", "T2", "D2");
        QString table, compared, fileName;
        QHash<QString, QString> fixed;
        switch (Kind(kind)) {
        case Kind::Vehicles:
            // Fills the optional vehicle columns, including a note with a comma, so they go
            // through the export and back.
            run("UPDATE QX_CAR_TABLE SET CAR_BUY_DATE = '2006-02-03', CAR_BUY_MONEY = 250000.5, CAR_LOAD_NUMBER = 8, "
                "NOTE = '备注,逗号' WHERE CAR_RECORD_ID = 'A1'");
            // The vehicle list's export has no category column: the user names one for all rows.
            run("UPDATE QX_CAR_TABLE SET CAR_TYPE_ID = 'T2'");
            // Every vehicle is set to T2 first, so the fixed name 客车 must resolve to T2 for the
            // rows to compare equal.
            fixed.insert("CAR_TYPE_NAME", "客车");
            table = "QX_CAR_TABLE";
            // CAR_RECORD_ID is left out because the import draws new record keys.
            compared = "CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,CAR_DRIVER_EMPLOYEE,CAR_BUY_DATE,CAR_BUY_MONEY,"
                       "CAR_LOAD_NUMBER,NOTE";
            fileName = exported(CarFields::SetUpQuery, "SELECT * FROM QX_CAR_TABLE ORDER BY CAR_ID", CarExportFields(), {});
            break;
        case Kind::Employees:
            // The first employee fills every optional column and has quotes in its note. The
            // second fills only the required ones, so empty cells must read back as NULL.
            run("INSERT INTO QX_EMPLOYEE_TABLE(COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME,EMPLOYEE_SEX,EMPLOYEE_BIRTHDAY,"
                "EMPLOYEE_STIPEND,NOTE) VALUES('D11','2006000001','王五','男','1970-05-06',1500.25,'说\"好\"')");
            run("INSERT INTO QX_EMPLOYEE_TABLE(COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME) VALUES('D2','2006000002','赵六')");
            table = "QX_EMPLOYEE_TABLE";
            compared = "COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME,EMPLOYEE_SEX,EMPLOYEE_BIRTHDAY,EMPLOYEE_STIPEND,NOTE";
            fileName = exported(
                [](TQXQuery &query) {
                    // The employee export shows the department by name through this lookup, which
                    // the import maps back to COMPANY_ID.
                    query.addLookupField("COMPANY_NAME", "COMPANY_ID", "SYS_COMPANY_TABLE", "COMPANY_ID", "COMPANY_NAME");
                },
                "SELECT * FROM QX_EMPLOYEE_TABLE ORDER BY EMPLOYEE_ID", EmployeeExportFields(), {});
            break;
        case Kind::WorkTasks:
            // One finished task with times and amounts and one unfinished task with zero amounts,
            // on the two vehicles in different departments.
            run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,WORK_ID,STATUS,"
                "WORK_START_DATE,WORK_START_TIME,WORK_END_DATE,WORK_END_TIME,WORK_CONTENT,WORK_PRICE,WORK_NUMBER,"
                "WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY) VALUES('C1','A1','W1','D11','2006000001','已完工','2006-08-01',"
                "'8:30','2006-08-02','17:00','拉货',100.5,2,201,0,201)");
            run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,WORK_ID,STATUS,"
                "WORK_START_DATE,WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY) "
                "VALUES('C2','A2','W1','D2','2006000002','未完工','2006-08-03',0,0,0)");
            table = "QX_CAR_WORK_TABLE";
            // The work record's own key is not compared; its vehicle key is, so the plate in the
            // export must resolve back to A1 or A2.
            compared = "CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,WORK_ID,STATUS,WORK_START_DATE,WORK_START_TIME,WORK_END_DATE,"
                       "WORK_END_TIME,WORK_CONTENT,WORK_PRICE,WORK_NUMBER,WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY";
            fileName = exported(
                [](TQXQuery &query) { CarWorkFields::SetUpQuery(query, CarWorkFields::View::Screen); },
                "SELECT A.*, B.CAR_ID FROM QX_CAR_WORK_TABLE A, QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID "
                "ORDER BY A.WORK_ID",
                CarWorkReportLayout({}).ExportFields, CarWorkReportLayout({}).ExportFooter);
            break;
        case Kind::Repairs:
            // Some money values are given as quoted text; the comparison reads whatever the column
            // holds, before and after.
            run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,REPAIR_ID,STATUS,"
                "CAR_REPAIR_DATE,CAR_REPAIR_PART,CAR_HARDWARE_MONEY,CAR_SERVER_MONEY,CAR_REPAIR_MONEY,"
                "CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY) VALUES('B1','A1','R1','D11','2006000001','未审核','2006-07-09',"
                "'发动机','120.1','30.2','150.3',0,'150.3')");
            table = "QX_CAR_REPAIR_TABLE";
            compared = "CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,REPAIR_ID,STATUS,CAR_REPAIR_DATE,CAR_REPAIR_PART,"
                       "CAR_HARDWARE_MONEY,CAR_SERVER_MONEY,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY";
            fileName = exported(
                [](TQXQuery &query) { CarRepairFields::SetUpQuery(query, CarRepairFields::View::Screen); },
                "SELECT A.*, B.CAR_ID FROM QX_CAR_REPAIR_TABLE A, QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID",
                CarRepairReportLayout({}).ExportFields, CarRepairReportLayout({}).ExportFooter);
            break;
        case Kind::MoneyEntries:
            // One expense on a vehicle and one income without a vehicle, so CAR_RECORD_ID must
            // come back NULL for the second row.
            run("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,MONEY_TYPE,"
                "MONEY_DATE,MONEY_NAME,MONEY_ID,MONEY_OUT_NUMBER,STATUS) VALUES('M1','M1','D11','A1','支出','2006-08-20',"
                "'加油','P-001',300.75,'未审核')");
            run("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,MONEY_TYPE,MONEY_DATE,"
                "MONEY_NAME,MONEY_INTO_NUMBER,STATUS) VALUES('M2','M1','D2','收入','2006-08-21','退款',20,'未审核')");
            table = MoneyEntries::Table;
            compared = "MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,MONEY_TYPE,MONEY_DATE,MONEY_NAME,MONEY_ID,MONEY_INTO_NUMBER,"
                       "MONEY_OUT_NUMBER,STATUS";
            // The true argument shapes the query as the money list's export uses it.
            fileName = exported([](TQXQuery &query) { MoneyEntries::SetUpQuery(query, true); },
                                "SELECT * FROM QX_INTO_OUT_MONEY_TABLE ORDER BY MONEY_DATE",
                                MoneyListLayout({}).ExportFields, MoneyListLayout({}).ExportFooter);
            break;
        }
        QVERIFY(!fileName.isEmpty());
        // Ordering by every compared column lists the rows the same way before and after, whatever
        // order the import inserts them in.
        const QString rowsSql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(compared, table);
        const auto rows = [&] {
            QStringList out;
            QSqlQuery query = DatabaseEngine::byName(MainDatabaseName).run(rowsSql);
            while (query.next()) {
                QStringList values;
                for (int c = 0; c < query.record().count(); ++c)
                    values.append(query.value(c).isNull() ? QString("-") : query.value(c).toString());
                out.append(values.join('|'));
            }
            return out;
        };
        const QStringList before = rows();
        QVERIFY(!before.isEmpty());
        // The table is emptied before the import, so the re-imported rows do not clash with the
        // ones they were exported from.
        run("DELETE FROM " + table);

        SpreadsheetFile source(fileName);
        QVERIFY(source.open());
        // `fixed` is empty except for vehicles, where it supplies the category the export lacks.
        const auto importer = checked(Kind(kind), source, fixed);
        // The export's totals row, if any, is the only one refused.
        QVERIFY2(importer->acceptedRows() == before.size(), qPrintable(reasons(*importer).join('\n')));
        // Comparing with the rows read before the delete shows that every compared value survives
        // the export and the import.
        QVERIFY(importer->import(source, 0));
        QCOMPARE(rows(), before);
    }
};

// Creates the application object that the database and spreadsheet classes need, then runs the
// tests.
QTEST_MAIN(tst_TableImporter)
#include "tst_tableimporter.moc"
