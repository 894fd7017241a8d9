/*
 * Tests FindCondition, which turns one find entry (column, find kind, data kind, relation, typed
 * value and pop-up result) into a WHERE fragment, together with the helpers CleanFindValue and
 * ParseFindDate. Most rows compare the built text exactly, including the doubled blank after each
 * relation. Two tests insert rows into a TestDatabase on each backend, run the built condition
 * through OpenSQL and check which rows come back. dialectFor and typeFor turn the local Dialect
 * enum into the two values the FindCondition constructor takes.
 */
#include "databaseengine.h"
#include "dbhelpers.h"
#include "findcondition.h"
#include "postgresdialect.h"
#include "sqlitedialect.h"
#include "testdatabase.h"

#include <QtTest>

// Each slot that has a _data partner runs once per row the partner adds, reading that row's
// columns by name with QFETCH.
class TestFindCondition : public QObject
{
    Q_OBJECT

private slots:
    void operatorTable();
    void conditionText_data();
    void conditionText();
    void listColumnWithoutLookupComparesItself_data();
    void listColumnWithoutLookupComparesItself();
    void userValuesFindWhatWasMeant_data();
    void userValuesFindWhatWasMeant();
    void dateConditionsRun_data();
    void dateConditionsRun();
    void cleanValue_data();
    void cleanValue();
    void parseDate_data();
    void parseDate();
};

namespace {

// The four targets the rows build for. Rows store them as int so a QTest column can carry them.
enum Dialect { SqliteStandard, PostgresStandard, Server, Access };

// Only the two standard targets get a dialect object; Server and Access get nullptr, so for them
// the TSqlType from typeFor is what sets the output. The function-local statics keep the returned
// pointers valid after the call.
const SqlDialect *dialectFor(int dialect)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (dialect == PostgresStandard)
        return &postgres;
    return dialect == SqliteStandard ? &sqlite : nullptr;
}

// Both standard targets map to urStandard; the dialect object from dialectFor tells SQLite and
// PostgreSQL apart.
TSqlType typeFor(int dialect)
{
    return dialect == Server ? urSql_Server : dialect == Access ? urAccess : urStandard;
}

} // namespace

// Pins the order and text of the relation table. Entry i of the Sql list pairs with entry i of the
// Display list, and the dialogs' operator boxes list the display names in this same order.
void TestFindCondition::operatorTable()
{
    QStringList sql;
    QStringList display;
    for (const TFindConnectTypeName &name : FindConnectNames()) {
        sql << name.Sql;
        display << name.Display;
    }
    QCOMPARE(sql, (QStringList{"Like", "=", "<>", "<=", ">="}));
    QCOMPARE(display, (QStringList{"相似", "等于", "不等于", "小于等于", "大于等于"}));
}

void TestFindCondition::conditionText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dataKind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("popupResult");
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("expected");

    // Wraps QTest::newRow so each case fits one call. The arguments follow the column order above.
    const auto row = [](const char *name, const char *kind, const char *dataKind, const char *field, const char *alias,
                        const char *op, const QString &value, const QString &result, int dialect, bool simple,
                        const QString &expected) {
        QTest::newRow(name) << kind << dataKind << field << alias << op << value << result << dialect << simple << expected;
    };
    // Text kinds "T", "B", "LS", "DT".
    row("T C Like", "T", "C", "NOTE", "", "Like ", "abc", "", SqliteStandard, false, "NOTE Like  '%abc%'");
    // Without the simple flag the relation arrives with a trailing blank and the builder adds
    // another, hence two blanks before the value. "=" quotes the text as it is, while Like wraps
    // it in % on both sides.
    row("T C =", "T", "C", "NOTE", "", "= ", "abc", "", SqliteStandard, false, "NOTE =  'abc'");
    row("T C <>", "T", "C", "NOTE", "", "<> ", "abc", "", Access, false, "NOTE <>  'abc'");
    row("T C = server", "T", "C", "NOTE", "", "= ", "abc", "", Server, false, "NOTE =  'abc'");
    row("T C Like server", "T", "C", "NOTE", "", "Like ", "abc", "", Server, false, "NOTE Like  '%abc%'");
    // On PostgreSQL a text Like becomes a case-insensitive ILIKE over the column cast to TEXT.
    row("T C Like PostgreSQL", "T", "C", "NOTE", "", "Like ", "abc", "", PostgresStandard, false,
        "CAST(NOTE AS TEXT) ILIKE  '%abc%'");
    // Data kind N writes the value bare. Only the Server type also wraps the column as
    // ISNULL(col,0), as the next row shows; SQLite and Access leave the column as it is.
    row("T N >=", "T", "N", "MONEY_INTO_NUMBER", "", ">= ", "100", "", SqliteStandard, false, "MONEY_INTO_NUMBER >=  100");
    row("T N <= server", "T", "N", "MONEY_INTO_NUMBER", "", "<= ", "100", "", Server, false,
        "ISNULL(MONEY_INTO_NUMBER,0) <=  100");
    row("T N <> access", "T", "N", "MONEY_INTO_NUMBER", "", "<> ", "100", "", Access, false, "MONEY_INTO_NUMBER <>  100");
    // A non-empty TableAlias is put before the column with a dot.
    row("T alias", "T", "C", "WORK_ID", "A", "= ", "2006000001", "", SqliteStandard, false, "A.WORK_ID =  '2006000001'");
    row("B C =", "B", "C", "STATUS", "", "= ", "已完工", "", SqliteStandard, false, "STATUS =  '已完工'");
    row("B N server", "B", "N", "ORDER_ID", "", "= ", "3", "", Server, false, "ISNULL(ORDER_ID,0) =  3");
    // For LS, FieldName is the open head of a sub-select. The relation and value are appended,
    // then a closing parenthesis and a blank, so the head must end just before the compared
    // column.
    row("LS sub-select", "LS", "C", "A.CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID ", "",
        "Like ", "京A", "", SqliteStandard, false,
        "A.CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID  Like  '%京A%') ");
    row("LS Like PostgreSQL", "LS", "C", "A.CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID ", "",
        "Like ", "京A", "", PostgresStandard, false,
        "A.CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID  ILIKE  '%京A%') ");
    row("LS N server", "LS", "N", "X IN(SELECT X FROM T WHERE N ", "", "= ", "5", "", Server, false,
        "ISNULL(X IN(SELECT X FROM T WHERE N ,0) =  5) ");
    row("DT C Like", "DT", "C", "EMPLOYEE_POST", "", "Like ", "司机", "", SqliteStandard, false,
        "EMPLOYEE_POST Like  '%司机%'");
    // DT never gets the ISNULL wrap, even on Server with data kind N, unlike T and B.
    row("DT N server: no ISNULL", "DT", "N", "ORDER_ID", "", "= ", "5", "", Server, false, "ORDER_ID =  5");
    // Dates ("D").
    row("D = SQLite", "D", "D", "MONEY_DATE", "", "= ", "2024-05-06", "", SqliteStandard, false,
        "MONEY_DATE =  '2024-05-06'");
    // Dates are quoted ISO text on SQLite and Server and a DATE literal on PostgreSQL. On Access
    // both sides become an integer yyyymmdd: 2024-05-06 gives 10000*2024 + 100*5 + 6 = 20240506.
    row("D >= PostgreSQL", "D", "D", "MONEY_DATE", "", ">= ", "2024-05-06", "", PostgresStandard, false,
        "MONEY_DATE >=  DATE '2024-05-06'");
    row("D = server", "D", "D", "MONEY_DATE", "", "= ", "2024-05-06", "", Server, false, "MONEY_DATE =  '2024-05-06'");
    row("D = access", "D", "D", "MONEY_DATE", "", "= ", "2024-05-06", "", Access, false,
        "(10000 * YEAR(MONEY_DATE) +100 * MONTH(MONEY_DATE)) + DAY(MONEY_DATE) =  20240506");
    // The date forms need data kind D as well. Find kind D on a C column compares quoted text,
    // even on Access.
    row("D on a text column", "D", "C", "SAVE_DATE", "", "<= ", "2024-05-06", "", Access, false, "SAVE_DATE <=  '2024-05-06'");
    // Look-up by name ("DS"): KeyField COMPANY_ID, names in SYS_COMPANY_TABLE.
    row("DS Like", "DS", "C", "COMPANY_NAME", "A", "Like ", "运输", "", SqliteStandard, false,
        "A.COMPANY_ID IN (SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME Like  '%运输%') ");
    // DS maps the typed name to keys: the entry's key column must be IN the LookupKey values of
    // LookupTable whose LookupName matches. An alias prefixes only the outer key column.
    row("DS =", "DS", "C", "COMPANY_NAME", "", "= ", "运输一队", "", Server, false,
        "COMPANY_ID IN (SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME =  '运输一队') ");
    // With data kind N the name inside the sub-select is compared unquoted.
    row("DS N", "DS", "N", "COMPANY_NAME", "", ">= ", "5", "", Access, false,
        "COMPANY_ID IN (SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME >=  5) ");
    // Pop-up results: "BS" whole condition, "ES" key value.
    row("BS unchanged", "BS", "C", "EMPLOYEE_BIRTHDAY", "", "= ", "05-06", "(X = 1)", SqliteStandard, false, "(X = 1)");
    // ES compares the key column with the pop-up result, not with the typed name. Like on it adds
    // % only at the end, so B0601 becomes 'B0601%'.
    row("ES Like", "ES", "C", "COMPANY_NAME", "A", "Like ", "运输一队", "B0601", SqliteStandard, false,
        "A.COMPANY_ID Like  'B0601%'");
    row("ES =", "ES", "C", "COMPANY_NAME", "", "= ", "运输一队", "B0601", Server, false, "COMPANY_ID =  'B0601'");
    // A numeric ES result is written bare.
    row("ES N", "ES", "N", "COMPANY_NAME", "", "<> ", "x", "17", Access, false, "COMPANY_ID <>  17");
    // The one-condition dialog: bare relation, single blanks, always quoted, no ISNULL.
    row("simple T =", "T", "C", "USE_NAME", "", "=", "abc", "", SqliteStandard, true, "USE_NAME = 'abc'");
    // With simple set, the relation comes without its trailing blank, so single blanks appear. The
    // next row shows that the value is then quoted even for a number column on Server, and that no
    // ISNULL is added.
    row("simple T Like", "T", "C", "USE_NAME", "", "Like", "abc", "", SqliteStandard, true, "USE_NAME Like '%abc%'");
    row("simple T N server", "T", "N", "ORDER_ID", "", ">=", "5", "", Server, true, "ORDER_ID >= '5'");
    // The Access yyyymmdd form still applies in the simple dialog, and the date there stays
    // unquoted.
    row("simple D access", "D", "D", "CREATE_DATE", "", "=", "2024-05-06", "", Access, true,
        "(10000 * YEAR(CREATE_DATE) +100 * MONTH(CREATE_DATE)) + DAY(CREATE_DATE) = 20240506");
    // Typed values never change the statement's shape.
    row("quote", "T", "C", "NOTE", "", "= ", "O'Brien", "", SqliteStandard, false, "NOTE =  'O''Brien'");
    // Single quotes are doubled; double quotes pass through unchanged.
    row("quote Like", "T", "C", "NOTE", "", "Like ", "5'6\"", "", Server, false, "NOTE Like  '%5''6\"%'");
    // When a Like value holds %, _ or a backslash, each one gets a backslash before it and ESCAPE
    // with a backslash is appended. A value with none of them gets no ESCAPE clause.
    row("percent", "T", "C", "NOTE", "", "Like ", "50%", "", SqliteStandard, false, "NOTE Like  '%50\\%%' ESCAPE '\\'");
    row("underscore", "T", "C", "NOTE", "", "Like ", "a_b", "", Server, false, "NOTE Like  '%a\\_b%' ESCAPE '\\'");
    row("backslash", "T", "C", "NOTE", "", "Like ", "C:\\d", "", PostgresStandard, false,
        "CAST(NOTE AS TEXT) ILIKE  '%C:\\\\d%' ESCAPE '\\'");
    // Access gets no ESCAPE clause. Instead %, _ and [ are each wrapped in brackets, so 50%_[
    // becomes 50[%][_][[].
    row("percent access", "T", "C", "NOTE", "", "Like ", "50%_[", "", Access, false, "NOTE Like  '%50[%][_][[]%'");
    // A number-kind value that does not parse as a number is quoted as text instead of written
    // bare, so 1 OR 1=1 stays one literal.
    row("no number", "T", "N", "WORK_MONEY", "", "= ", "1 OR 1=1", "", SqliteStandard, false, "WORK_MONEY =  '1 OR 1=1'");
    // Thousands separators are dropped before the number is written: 1,200.5 becomes 1200.5.
    row("thousands", "T", "N", "WORK_MONEY", "", ">= ", "1,200.5", "", SqliteStandard, false, "WORK_MONEY >=  1200.5");
    // Quotes in a DS value are doubled inside the sub-select as well, so the statement keeps a
    // single literal.
    row("DS quote", "DS", "C", "COMPANY_NAME", "", "= ", "x') OR ('1'='1", "", SqliteStandard, false,
        "COMPANY_ID IN (SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME =  'x'') OR (''1''=''1') ");
    // The pop-up result is escaped like typed text: B_1 gets a backslash before the underscore,
    // and only then is the trailing % added.
    row("ES result with wildcard", "ES", "C", "COMPANY_NAME", "", "Like ", "x", "B_1", SqliteStandard, false,
        "COMPANY_ID Like  'B\\_1%' ESCAPE '\\'");
}

void TestFindCondition::conditionText()
{
    QFETCH(QString, kind);
    QFETCH(QString, dataKind);
    QFETCH(QString, field);
    QFETCH(QString, alias);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, popupResult);
    QFETCH(int, dialect);
    QFETCH(bool, simple);
    QFETCH(QString, expected);
    // Every row shares this entry, whose look-up names appear in the output only for the kinds
    // that use them (DS and ES).
    const TFieldsData entry{.FieldName = field,
                            .Caption = QStringLiteral("字段"),
                            .DataKind = dataKind,
                            .KeyField = QStringLiteral("COMPANY_ID"),
                            .TableAlias = alias,
                            .FindKind = kind,
                            .LookupTable = QStringLiteral("SYS_COMPANY_TABLE"),
                            .LookupKey = QStringLiteral("COMPANY_ID"),
                            .LookupName = QStringLiteral("COMPANY_NAME")};
    // The constructor takes the TSqlType, the dialect pointer (null for Server and Access) and the
    // simple flag. build gets the relation spelled as in the operator table, with or without its
    // trailing blank.
    const FindCondition condition(typeFor(dialect), dialectFor(dialect), simple);
    QCOMPARE(condition.build(entry, op, value, popupResult), expected);
}

// A "DS" entry that names no look-up table (driver, vehicle status: values chosen from a
// list) compares its own column as "DT" does, never a sub-select over an empty table name.
void TestFindCondition::listColumnWithoutLookupComparesItself_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("expected");
    QTest::newRow("like") << "Like " << "张" << int(SqliteStandard) << "CAR_DRIVER_EMPLOYEE Like  '%张%'";
    QTest::newRow("equal") << "= " << "在用" << int(Server) << "CAR_DRIVER_EMPLOYEE =  '在用'";
    // Quote doubling holds on PostgreSQL too. No CAST appears because the relation is <>, not
    // Like.
    QTest::newRow("quote") << "<> " << "O'x" << int(PostgresStandard) << "CAR_DRIVER_EMPLOYEE <>  'O''x'";
}

void TestFindCondition::listColumnWithoutLookupComparesItself()
{
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(int, dialect);
    QFETCH(QString, expected);
    // The designated initialisers leave LookupTable, KeyField and DataKind empty. The same
    // FindCondition is built again after FindKind is switched to DT, and both results must equal
    // one expected string.
    TFieldsData entry{.FieldName = QStringLiteral("CAR_DRIVER_EMPLOYEE"), .Caption = QStringLiteral("驾驶员"),
                      .FindKind = QStringLiteral("DS")};
    const FindCondition condition(typeFor(dialect), dialectFor(dialect), false);
    QCOMPARE(condition.build(entry, op, value, QString()), expected);
    entry.FindKind = QStringLiteral("DT");
    QCOMPARE(condition.build(entry, op, value, QString()), expected);
}

// Conditions built from awkward values run on the engine and find exactly the value typed.
void TestFindCondition::userValuesFindWhatWasMeant_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    // Rows are made for every backend TestDatabase offers. The backend name is put in front of
    // each row name, so a failure shows which engine it came from.
    for (const QString &backend : TestDatabase::backends()) {
        const auto row = [&](const char *name, const char *op, const QString &value, const QStringList &found) {
            QTest::addRow("%s %s", qPrintable(backend), name) << backend << op << value << found;
        };
        row("percent", "Like ", "50%", {"50%"});
        row("underscore", "Like ", "a_b", {"a_b"});
        row("quote", "= ", "O'Brien", {"O'Brien"});
        // A quote inside a Like value: 'B must match within O'Brien and in no other place.
        row("quote Like", "Like ", "'B", {"O'Brien"});
        row("backslash", "Like ", "\\d", {"C:\\dir"});
        // OBRIEN must match obrien on every backend, but not O'Brien, whose quote sits between the
        // letters.
        row("case", "Like ", "OBRIEN", {"obrien"});
        // 50 must match both 50% and 500. The expected list follows the ORDER BY order.
        row("plain", "Like ", "50", {"50%", "500"});
    }
}

void TestFindCondition::userValuesFindWhatWasMeant()
{
    QFETCH(QString, backend);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    TestDatabase db(backend);
    // The places go in as bound parameters, so their quotes, percent signs and backslashes reach
    // the table as written.
    for (const char *place : {"50%", "500", "a_b", "axb", "O'Brien", "obrien", "C:\\dir"})
        db.engine().run(QStringLiteral("INSERT INTO QX_WORK_PLACE_TABLE(WORK_PLACE) VALUES(?)"), {QString::fromUtf8(place)});
    // Built with urStandard and the engine's own dialect, so the text is in the form that backend
    // parses. No pop-up result is passed.
    const FindCondition condition(urStandard, &db.engine().dialect());
    const TFieldsData entry{.FieldName = QStringLiteral("WORK_PLACE"), .FindKind = QStringLiteral("T")};
    // The condition follows WHERE directly. ORDER BY fixes the row order that found lists.
    const auto rows = OpenSQL(MainDatabaseName, QStringLiteral("SELECT WORK_PLACE FROM QX_WORK_PLACE_TABLE WHERE ")
                                                    + condition.build(entry, op, value) + QStringLiteral(" ORDER BY WORK_PLACE"));
    QStringList places;
    for (; !rows->eof(); rows->next())
        places << rows->text(0);
    QCOMPARE(places, found);
}

// Date conditions compare in calendar order, across years, on every engine.
void TestFindCondition::dateConditionsRun_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("found");
    for (const QString &backend : TestDatabase::backends()) {
        QTest::addRow("%s =", qPrintable(backend)) << backend << "= " << "2024-01-01" << QStringList{"2"};
        QTest::addRow("%s >=", qPrintable(backend)) << backend << ">= " << "2024-01-01" << QStringList{"2", "3"};
        QTest::addRow("%s <=", qPrintable(backend)) << backend << "<= " << "2024-01-01" << QStringList{"1", "2"};
        QTest::addRow("%s <>", qPrintable(backend)) << backend << "<> " << "2024-01-01" << QStringList{"1", "3"};
    }
}

void TestFindCondition::dateConditionsRun()
{
    QFETCH(QString, backend);
    QFETCH(QString, op);
    QFETCH(QString, date);
    QFETCH(QStringList, found);
    TestDatabase db(backend);
    // Task 4 has no start date, so no relation selects it, not even <>. Comparing 2023-12-31 with
    // 2024-01-01 checks that the year counts before the month and day.
    const QList<QPair<QString, QDate>> tasks{
        {"1", QDate(2023, 12, 31)}, {"2", QDate(2024, 1, 1)}, {"3", QDate(2024, 10, 2)}, {"4", QDate()}};
    for (const auto &[id, day] : tasks) {
        // Valid dates are stored as ISO text; the invalid date goes in as a null QVariant.
        db.engine().run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,WORK_START_DATE) VALUES(?,?,?)"),
                        {id, id, day.isValid() ? QVariant(day.toString(Qt::ISODate)) : QVariant()});
    }
    const FindCondition condition(urStandard, &db.engine().dialect());
    // Both DataKind and FindKind are D, and that pair is what selects the date form of the
    // condition.
    const TFieldsData entry{.FieldName = QStringLiteral("WORK_START_DATE"), .DataKind = QStringLiteral("D"),
                            .FindKind = QStringLiteral("D")};
    const auto rows = OpenSQL(MainDatabaseName, QStringLiteral("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE WHERE ")
                                                    + condition.build(entry, op, date) + QStringLiteral(" ORDER BY CAR_WORK_ID"));
    QStringList ids;
    for (; !rows->eof(); rows->next())
        ids << rows->text(0);
    QCOMPARE(ids, found);
}

void TestFindCondition::cleanValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("kept");
    QTest::newRow("trimmed") << "  abc  " << false << "abc";
    // Only the text after the last semicolon is kept, unless there are more than three.
    QTest::newRow("after the last semicolon") << "a;b;c" << false << "c";
    // At most three semicolons are honoured: in a;b;c;d;e the cut falls after the third one, which
    // leaves d;e.
    QTest::newRow("three semicolons at most") << "a;b;c;d;e" << false << "d;e";
    // Everything from the first ? onward is dropped.
    QTest::newRow("before a question mark") << "abc?def" << false << "abc";
    QTest::newRow("full-width semicolon") << "甲；乙；丙" << false << "丙";
    // Outside simple mode the full-width question mark is kept as plain text; the next row shows
    // that simple mode cuts at it.
    QTest::newRow("full-width question mark kept") << "abc？d" << false << "abc？d";
    QTest::newRow("simple: full-width question mark cuts") << "abc？d" << true << "abc";
    // The question mark is handled first: a;b?c becomes a;b, and then the semicolon rule leaves b.
    QTest::newRow("question mark, then semicolon") << "a;b?c" << false << "b";
}

void TestFindCondition::cleanValue()
{
    QFETCH(QString, typed);
    QFETCH(bool, simple);
    QFETCH(QString, kept);
    QCOMPARE(CleanFindValue(typed, simple), kept);
}

void TestFindCondition::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // ParseFindDate accepts only yyyy-MM-dd with a two-digit month and day that names a real
    // calendar day. The row with a trailing blank shows that ten characters alone are not enough.
    QTest::newRow("iso") << "2024-05-06" << true;
    QTest::newRow("one-digit month and day") << "2024-5-6" << false;
    QTest::newRow("one-digit day, ten characters with a blank") << "2024-05-6 " << false;
    QTest::newRow("no such day") << "2024-02-30" << false;
    QTest::newRow("slashes") << "2024/05/06" << false;
}

void TestFindCondition::parseDate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(ParseFindDate(text).isValid(), valid);
}

// No widgets are created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFindCondition)
#include "tst_findcondition.moc"
