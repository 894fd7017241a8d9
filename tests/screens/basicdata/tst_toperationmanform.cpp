/*
 * Drives the employee screen through its buttons, keys and modal dialogs against a fresh database
 * and checks QX_EMPLOYEE_TABLE, the records the screen lists, the focus and the printed and
 * exported output. Before every test, init sets the user, the organisation name and the rights and
 * seeds a five-node department tree. Each test then adds employees with addEmployee and sets the
 * numbering switch with setNumbering, and only after that calls open, so the screen loads that
 * state. Dialogs are answered by handlers registered with onModal before the click that opens
 * them. Yes/no questions take the values queued in messages->answers.
 */
#include "appvalues.h"
#include "findeditors.h"
#include "screenfixture.h"
#include "shownpreview.h"
#include "tdateform.h"
#include "tfindformdialog.h"
#include "toperationmanform.h"
#include "tprevform.h"
#include "tqxdbcombobox.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxexcel.h"
#include "tqxfindform.h"
#include "tqxquery.h"
#include "tqxreport.h"
#include "tqxtreeview.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "worksheetcells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// The employee screen driven through its commands against a fresh database with a small
// department tree:  总公司 (G001) > 运输部 (D1) > 一车队 (D11) > 一班 (D111); 总公司 > 工程部 (D2).
class tst_TOperationManForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TOperationManForm> screen;

    // The values are bound, not spliced. An empty birthday is passed as a null QVariant, so the
    // column is left NULL.
    static void addEmployee(const QString &id, const QString &name, const QString &dept, const QString &birthday = QString())
    {
        run("INSERT INTO QX_EMPLOYEE_TABLE(COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME,EMPLOYEE_BIRTHDAY) VALUES(?,?,?,?)",
            {dept, id, name, birthday.isEmpty() ? QVariant() : QVariant(birthday)});
    }

    static void setNumbering(const QString &value)
    {
        // The tests pass 是 or 否. With 是, NumbersGenerated reports true and the screen draws
        // employee numbers itself.
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = ? WHERE NAME_ID = '员工编号'", {value});
    }

    void open()
    {
        screen = new TOperationManForm(main.get());
        showScreen(screen);
    }

    // Selects the node reached by `path` of captions from the root (empty: the root).
    void select(const QStringList &path) { selectNode(*screen->QXTreeView, nodeAt(*screen->QXTreeView, path)); }

    // The employee numbers the screen lists, in list order.
    QStringList listed() const { return listedValues(*screen->Query, "EMPLOYEE_ID"); }

    // The texts of the data-bound items of every printed detail row, joined by "|".
    static QStringList detailTexts(const TQXReportPages &pages)
    {
        // Only detail bands count, and blank filler rows are skipped.
        QStringList rows;
        for (const auto &page : pages.pages) {
            for (const TQXPrintedBand &band : page) {
                if (band.band->kind != TQXReportBand::Kind::Detail || band.blankRow)
                    continue;
                QStringList texts;
                // Items without a field name, such as labels, are left out. A field item with
                // empty text still keeps its slot, as in "E111|张三|一班||||".
                for (const TQXPrintedItem &printed : band.items) {
                    if (!printed.item->fieldName.isEmpty())
                        texts << printed.text;
                }
                rows << texts.join('|');
            }
        }
        return rows;
    }

    // Adds an employee through the screen: the number (when typed), the name, save.
    void addThroughScreen(const QString &number, const QString &name)
    {
        // The transfer button is disabled as soon as an insert starts.
        screen->button_add->click();
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QVERIFY(!screen->Button_Other->isEnabled());
        // With drawn numbers the number box is skipped and the focus starts in the name box.
        // Otherwise the number is typed, and Return moves on to the name.
        if (!screen->NumbersGenerated()) {
            QCOMPARE(focused(), screen->DBEditEmployeeId);
            type(number);
            press(Qt::Key_Return);
        }
        QCOMPARE(focused(), screen->DBEditName);
        type(name);
        // While the record is being inserted, editing and transferring both stay disabled.
        QVERIFY(!screen->button_edit->isEnabled());
        QVERIFY(!screen->Button_Other->isEnabled());
        press(Qt::Key_F8);
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        App().CompanyName = "本公司";
        grantRights(3, 6, AddRight | BrowseRight | PrintRight);
        // Each entry is id, name, parent id and order. G001 has parent G002, the same shape as the
        // organisation row on the department screen.
        addCategories("SYS_COMPANY_TABLE", "COMPANY",
                      {{"G001", "总公司", "G002", 0}, {"D1", "运输部", "G001", 1}, {"D11", "一车队", "D1", 1}, {"D111", "一班", "D11", 1},
                       {"D2", "工程部", "G001", 2}});
    }

    void cleanup() { tearDownScreenTest(); }

    // Ten employees added under a department: numbers drawn (the number box cannot be typed
    // into) or typed.
    void addTen_data()
    {
        QTest::addColumn<QString>("numbering");
        QTest::addColumn<QStringList>("numbers");  // typed, or the expected drawn ones
        // Drawn numbers are the current year followed by a six-digit zero-padded counter: arg(3,
        // 6, 10, '0') gives "000003", so the third number is the year plus "000003". Typed numbers
        // run from E101 to E110.
        const QString year = QDate::currentDate().toString("yyyy");
        QStringList drawn, typed;
        for (int i = 1; i <= 10; ++i) {
            drawn << year + QString("%1").arg(i, 6, 10, QChar('0'));
            typed << QString("E%1").arg(i + 100);
        }
        QTest::newRow("numbers drawn") << "是" << drawn;
        QTest::newRow("numbers typed") << "否" << typed;
    }

    void addTen()
    {
        QFETCH(QString, numbering);
        QFETCH(QStringList, numbers);
        setNumbering(numbering);
        open();
        TOperationManForm &s = *screen;
        // Whether numbers are drawn is read from the switch when the screen opens, before any
        // employee is added.
        QCOMPARE(s.NumbersGenerated(), numbering == "是");
        select({"运输部", "一车队"});
        for (int i = 0; i < numbers.size(); ++i) {
            addThroughScreen(numbers.at(i), QString("员工%1").arg(i));
            QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
            QCOMPARE(s.Query->state(), TQXDataset::State::Browse);
        }
        // The drawn numbers share a prefix and have a fixed width, so sorting by text keeps them
        // in counter order. The typed E101 to E110 sort the same way.
        QCOMPARE(column("SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE ORDER BY EMPLOYEE_ID"), numbers);
        QCOMPARE(column("SELECT DISTINCT COMPANY_ID FROM QX_EMPLOYEE_TABLE"), QStringList{"D11"});
        QCOMPARE(column("SELECT DISTINCT CREATE_NAME FROM QX_EMPLOYEE_TABLE"), QStringList{"张三"});
        QCOMPARE(listed(), numbers);
        // The department box shows the department the new records were filed under, which is the
        // selected node.
        QCOMPARE(s.DBEditCompanyName->text(), QString("一车队"));

        // The number box: read-only while numbers are drawn, also in an edit.
        s.button_edit->click();
        // While numbers are drawn, the number box stays read-only in an edit too, and the focus
        // starts in the name box.
        QCOMPARE(s.DBEditEmployeeId->isReadOnly(), numbering == "是");
        QCOMPARE(focused(), numbering == "是" ? static_cast<QWidget *>(s.DBEditName) : s.DBEditEmployeeId);
        s.button_cancel->click();
    }

    // Saving is refused with the check's message; nothing is written.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("numbering");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        // E1 is seeded under D2 while 运输部 is selected, so the number must be unique across the
        // whole table and not only within the department.
        QTest::newRow("typed number taken") << "否" << "E1" << "王五" << "员工编号重复";
        QTest::newRow("no number") << "否" << "" << "王五" << "员工编号必须有一个值";
        QTest::newRow("no name") << "否" << "E9" << "" << "员工姓名必须有一个值";
        QTest::newRow("no name, number drawn") << "是" << "" << "" << "员工姓名必须有一个值";
    }

    void saveRefusals()
    {
        QFETCH(QString, numbering);
        QFETCH(QString, number);
        QFETCH(QString, name);
        setNumbering(numbering);
        addEmployee("E1", "李四", "D2");
        open();
        select({"运输部"});
        addThroughScreen(number, name);
        // QTEST compares with the row's "warning" column, so exactly one warning, and the right
        // one, is expected.
        QTEST(messages->warnings.join(';'), "warning");
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        // Only the seeded employee remains, unchanged.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), QString("1"));
        QCOMPARE(cell("SELECT EMPLOYEE_NAME FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID='E1'"), QString("李四"));
    }

    void editAndDelete()
    {
        addEmployee("E1", "李四", "D1");
        addEmployee("E2", "王五", "D1");
        open();
        select({"运输部"});
        QCOMPARE(listed(), (QStringList{"E1", "E2"}));
        screen->button_edit->click();
        QCOMPARE(focused(), screen->DBEditName);
        // The transfer saves the record it works on: never offered while one is being edited.
        QVERIFY(!screen->button_add->isEnabled());
        QVERIFY(!screen->Button_Other->isEnabled());
        // Ctrl+A selects the whole name, so the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        type("李四四");
        press(Qt::Key_F8);
        QVERIFY(messages->all.isEmpty());
        QVERIFY(screen->Button_Other->isEnabled());
        QCOMPARE(cell("SELECT EMPLOYEE_NAME FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID='E1'"), QString("李四四"));
        QCOMPARE(cell("SELECT EDIT_NAME FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID='E1'"), QString("张三"));
        // EDIT_DATE is compared as today's date in yyyy-MM-dd form.
        QCOMPARE(cell("SELECT EDIT_DATE FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID='E1'"),
                 QDate::currentDate().toString("yyyy-MM-dd"));

        // Answering no still asks the question once but deletes nothing; the second click,
        // answered yes, deletes E1.
        messages->answers.enqueue(false);
        screen->button_delete->click();
        QCOMPARE(messages->questions.size(), 1);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), QString("2"));
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(column("SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE"), QStringList{"E2"});
        QCOMPARE(listed(), QStringList{"E2"});
    }

    void commandsNeedNode_data()
    {
        QTest::addColumn<QString>("button");
        // Each row is named after the button's object name, which findChild looks up.
        for (const char *button : {"button_add", "button_edit", "button_delete", "button_find", "button_print"})
            QTest::newRow(button) << QString(button);
    }

    void commandsNeedNode()
    {
        QFETCH(QString, button);
        addEmployee("E1", "李四", "D1");
        open();
        // Clearing the current item leaves no node selected.
        screen->QXTreeView->setCurrentItem(nullptr);
        QVERIFY(!screen->SelectedNode());
        auto *pressed = screen->findChild<QToolButton *>(button);
        // The button stays enabled without a node; the warning comes from the click, and no edit
        // starts.
        QVERIFY(pressed && pressed->isEnabled());
        pressed->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个部门(节点)"});
        QVERIFY(!screen->Query->isEditing());
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_EMPLOYEE_TABLE"), QString("1"));
    }

    // Which employees a node lists, with and without "不显示下级部门人员记录".
    void subtreeLoading_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("ownOnly");
        QTest::addColumn<QStringList>("expected");
        // The root lists every employee in the tree. Ticking the box limits the list to those
        // filed directly under G001, which is only E0.
        QTest::newRow("root") << QStringList{} << false << QStringList{"E0", "E1", "E11", "E111", "E2"};
        QTest::newRow("root, own only") << QStringList{} << true << QStringList{"E0"};
        QTest::newRow("department") << QStringList{"运输部"} << false << QStringList{"E1", "E11", "E111"};
        QTest::newRow("department, own only") << QStringList{"运输部"} << true << QStringList{"E1"};
        QTest::newRow("inner department") << QStringList{"运输部", "一车队"} << false << QStringList{"E11", "E111"};
        QTest::newRow("department without sub-departments") << QStringList{"工程部"} << false << QStringList{"E2"};
    }

    void subtreeLoading()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, ownOnly);
        QFETCH(QStringList, expected);
        addEmployee("E0", "甲", "G001");
        addEmployee("E1", "乙", "D1");
        addEmployee("E11", "丙", "D11");
        addEmployee("E111", "丁", "D111");
        addEmployee("E2", "戊", "D2");
        open();
        if (!path.isEmpty())
            select(path);
        // Ticking the box reloads the same node.
        if (ownOnly)
            QTest::mouseClick(screen->CheckBox1, Qt::LeftButton, {}, QPoint(8, screen->CheckBox1->height() / 2));
        QCOMPARE(screen->CheckBox1->isChecked(), ownOnly);
        QCOMPARE(listed(), expected);
        // The department box shows the department of the first listed employee. In the root rows
        // that is E0, so 总公司.
        QCOMPARE(screen->DBEditCompanyName->text(),
                 cell("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = (SELECT COMPANY_ID FROM "
                      "QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID = '" + expected.first() + "')"));
        QVERIFY(messages->all.isEmpty());
    }

    // Searches within the selected node: a name, a birthday (month and day in any year),
    // part of a wage (a number column), the whole list.
    void find_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("field");  // empty: "全部数据"
        QTest::addColumn<QString>("value");  // a name part, or the birthday chosen in the calendar
        QTest::addColumn<QStringList>("expected");
        // 张 matches E1 张一 and E111 张三 in the 运输部 subtree. E2 张四 is under 工程部, outside that
        // subtree, so it is not found.
        QTest::newRow("name within the department's subtree")
            << QStringList{"运输部"} << "员工姓名" << "张" << QStringList{"E1", "E111"};
        // Picking 2001-03-15 matches 15 March in any year: E1 (1980) and E2 (1975). E11, on 03-16,
        // and E111, on 04-15, do not match.
        QTest::newRow("birthday across years") << QStringList{} << "员工生日" << "2001-03-15" << QStringList{"E1", "E2"};
        QTest::newRow("birthday within a department") << QStringList{"工程部"} << "员工生日" << "2001-03-15" << QStringList{"E2"};
        QTest::newRow("whole list of the department") << QStringList{"运输部", "一车队"} << "" << "" << QStringList{"E11", "E111"};
        QTest::newRow("nothing found") << QStringList{"运输部"} << "员工姓名" << "赵" << QStringList{};
        // "35" is matched as text within the wage: 3500.0 and 1358.0 contain it, 1800.5 and 2600.0
        // do not.
        QTest::newRow("part of a wage") << QStringList{} << "基本工资" << "35" << QStringList{"E1", "E2"};
    }

    void find()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        addEmployee("E1", "张一", "D1", "1980-03-15");
        addEmployee("E11", "李二", "D11", "1980-03-16");
        addEmployee("E111", "张三", "D111", "1990-04-15");
        addEmployee("E2", "张四", "D2", "1975-03-15");
        for (const auto &[id, wage] : {std::pair{"E1", 3500.0}, {"E11", 1800.5}, {"E111", 2600.0}, {"E2", 1358.0}})
            run("UPDATE QX_EMPLOYEE_TABLE SET EMPLOYEE_STIPEND = ? WHERE EMPLOYEE_ID = ?", {wage, QString(id)});
        open();
        if (!path.isEmpty())
            select(path);
        // The handler is registered before button_find is clicked, and it fills in the find dialog
        // when that dialog opens.
        onModal<TQXFindForm>([&](TQXFindForm &form) {
            if (field.isEmpty()) {
                form.allDataButton()->click();
                return;
            }
            FindEditors &editors = form.editors();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText(field));
            if (field == "员工生日") {
                // The calendar handler must be in place before popupClicked opens the calendar.
                onModal<TDateForm>([&](TDateForm &calendar) {
                    calendar.setSelectedDate(QDate::fromString(value, Qt::ISODate));
                    calendar.okButton()->click();
                });
                editors.popupClicked();
            } else {
                editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("相似"));
                editors.textBox->setText(value);
            }
            // The condition is added before OK, so the search runs with it. In the whole-list row
            // this step is skipped and the all-data button is used instead.
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
        // The result count is reported as a warning even when records are found; zero finds give a
        // separate message.
        QCOMPARE(messages->warnings, QStringList{expected.isEmpty() ? QString("没有找到符合条件的纪录")
                                                                   : QString("共找到 %1 个符合条件的纪录").arg(expected.size())});
        QCOMPARE(listed(), expected);
    }

    // "调动": the employee moves to the picked department without edit stamps; picking the
    // department it is in writes nothing.
    void transfer_data()
    {
        QTest::addColumn<QStringList>("path");    // node selected on the screen
        QTest::addColumn<QString>("picked");      // department chosen in the picker
        QTest::addColumn<QString>("department");  // E1's department afterwards
        QTest::addColumn<int>("writes");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("to another department") << QStringList{"运输部"} << "工程部" << "D2" << 1 << QStringList{};
        QTest::newRow("same department") << QStringList{"运输部"} << "运输部" << "D1" << 0 << QStringList{};
        // 工程部 lists no employee, so the picker never opens and E1 stays in D1.
        QTest::newRow("no employee") << QStringList{"工程部"} << "" << "D1" << 0 << QStringList{"没有员工记录"};
    }

    void transfer()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, picked);
        addEmployee("E1", "李四", "D1");
        // The trigger adds a row to WRITES for every UPDATE on the employee table, so the COUNT(*)
        // checked later is the number of updates.
        run("CREATE TABLE WRITES(N INTEGER)");
        db->addTrigger("count_writes", "AFTER UPDATE ON QX_EMPLOYEE_TABLE", "INSERT INTO WRITES VALUES(1)");
        open();
        select(path);
        QVERIFY(screen->Button_Other->isVisible());
        QCOMPARE(screen->Button_Other->text(), QString("调动"));
        QVERIFY(screen->Button_Other->isEnabled());
        bool picker = false;
        if (!picked.isEmpty()) {
            onModal<TSelectDeptForm>([&](TSelectDeptForm &dialog) {
                picker = true;
                // The picker's root shows the application name 本公司, not the name of the G001 row,
                // 总公司.
                QCOMPARE(dialog.tree()->topLevelItem(0)->text(0), QString("本公司"));
                selectNode(*dialog.tree(), nodeAt(*dialog.tree(), {picked}));
                dialog.Button_okClick();
            });
        }
        screen->Button_Other->click();
        QCOMPARE(picker, !picked.isEmpty());
        QTEST(messages->warnings, "warnings");
        QTEST(cell("SELECT COMPANY_ID FROM QX_EMPLOYEE_TABLE WHERE EMPLOYEE_ID='E1'"), "department");
        QTEST(cell("SELECT COUNT(*) FROM WRITES").toInt(), "writes");
        // COALESCE turns NULL into '', so an empty result means the transfer left both EDIT_NAME
        // and EDIT_DATE unset.
        QCOMPARE(cell("SELECT COALESCE(EDIT_NAME,'') || COALESCE(CAST(EDIT_DATE AS VARCHAR(10)),'') FROM QX_EMPLOYEE_TABLE"), QString());
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        // DeptPicker is set only when the picker dialog was actually used.
        QCOMPARE(bool(screen->DeptPicker()), picker);
        if (picked == "工程部")
            QCOMPARE(screen->DBEditCompanyName->text(), QString("工程部"));
    }

    // The list boxes open their code-list picker, take the chosen value and move on; the date
    // boxes take the calendar's date.
    void valueBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");  // empty: a date box
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("next");
        QTest::newRow("marital status") << "DBComboEditMarriage" << "QX_EMPLOYEE_MARRIAGE_TABLE" << "已婚" << "DBComboEditCultureLevel";
        QTest::newRow("education") << "DBComboEditCultureLevel" << "QX_EMPLOYEE_CULTURE_LEVEL_TABLE" << "大专" << "DBComboEditTechnicPost";
        QTest::newRow("technical title") << "DBComboEditTechnicPost" << "QX_EMPLOYEE_TECHNIC_POST_TABLE" << "技师" << "DBComboEditPost";
        QTest::newRow("post") << "DBComboEditPost" << "QX_EMPLOYEE_POST_TABLE" << "司机" << "DBEditHandset";
        QTest::newRow("bank") << "DBComboEditBank" << "QX_EMPLOYEE_BANK_TABLE" << "工商银行" << "DBEditAccountNumber";
        QTest::newRow("vehicle classes") << "DBComboEditDriverType" << "QX_EMPLOYEE_DRIVER_TYPE_TABLE" << "A1" << "DBEditDriverCircs";
        QTest::newRow("birthday") << "DBComboEditBirthday" << "" << "1985-07-09" << "DBEditCard";
        QTest::newRow("licence date") << "DBComboEditDriverDate" << "" << "2010-01-02" << "DBEditDriverLimit";
    }

    void valueBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(QString, value);
        QFETCH(QString, next);
        if (!table.isEmpty())
            run(QString("INSERT INTO %1(%2) VALUES(?)").arg(table, table.mid(3).chopped(6)), {value});
        open();
        auto *edit = screen->findChild<TQXDBComboEdit *>(box);
        QVERIFY(edit);
        select({"运输部"});
        // A new record is started so the box is empty and editable when the picker opens.
        screen->button_add->click();
        if (table.isEmpty()) {
            onModal<TDateForm>([&](TDateForm &calendar) {
                calendar.setSelectedDate(QDate::fromString(value, Qt::ISODate));
                calendar.okButton()->click();
            });
        } else {
            onModal<TSelectEditForm>([&](TSelectEditForm &picker) {
                // The code list holds only the value inserted above, so the first row is that
                // value.
                picker.query()->first();
                picker.Button_okClick();
            });
        }
        // Enter in the empty box opens the picker.
        edit->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(edit->text(), value);
        QVERIFY(screen->focusWidget());
        QCOMPARE(screen->focusWidget()->objectName(), next);
        // The chosen value must reach the record's field too, not just the box text.
        QCOMPARE(screen->Query->fieldByName(edit->dataField()).asText(), value);
    }

    // The printed list: the department path as caption, a detail row per listed employee
    // with the employee's texts; the preview exports the listed employees with the sequence
    // column. An empty list prints nothing.
    void print_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("caption");  // empty: nothing is printed
        // The root caption is the application name. A department caption is its path from 总公司,
        // joined by "--".
        QTest::newRow("root") << QStringList{} << "本公司";
        QTest::newRow("department") << QStringList{"运输部", "一车队"} << "总公司--运输部--一车队";
        // 工程部 has no employees, so nothing is previewed.
        QTest::newRow("empty list") << QStringList{"工程部"} << "";
    }

    void print()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, caption);
        addEmployee("E11", "李二", "D11", "1980-03-16");
        addEmployee("E111", "张三", "D111");
        run("UPDATE QX_EMPLOYEE_TABLE SET EMPLOYEE_POST = '司机', EMPLOYEE_HANDSET = '13900000001' WHERE EMPLOYEE_ID = 'E11'");
        run("UPDATE QX_EMPLOYEE_TABLE SET EMPLOYEE_DRIVER_DATE = ?, NOTE = '夜班' WHERE EMPLOYEE_ID = 'E111'",
            {QString("2010-01-02")});
        open();
        select(path);
        QTemporaryDir out;
        QStringList labels;
        QStringList exportFields;
        QStringList printedRows;
        QString reportName;
        bool exportId = false;
        // Collects the page-header texts, the detail rows produced, the export field list, the
        // report name and ExportID from the preview.
        const auto inspect = [&](TPrevForm &preview) {
            QVERIFY(preview.report);
            for (const auto &item : preview.report->pageHeader().items())
                labels << item->text;
            printedRows = detailTexts(preview.report->produce());
            for (const TExcelFieldName &entry : preview.ExcelFields)
                exportFields << entry.FieldName + ':' + entry.Caption;
            reportName = preview.QXExcel->ReportName;
            exportId = preview.ExportID;
        };
        // Layout option 0 is chosen. The click runs inside capture, which writes the workbook into
        // the temporary directory.
        const ShownPreview shown = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), 0, inspect);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        // For the empty list no preview is shown, and there is nothing further to check.
        QCOMPARE(shown.shown, !caption.isEmpty());
        if (caption.isEmpty())
            return;
        QVERIFY2(labels.contains(caption), qPrintable(labels.join('|')));
        for (const char *heading : {"编号", "员工姓名", "任职部门", "职务", "办公电话", "手机", "家庭电话"})
            QVERIFY2(labels.contains(QString(heading)), heading);
        // Number, name, department, post, office phone, mobile, home phone.
        QCOMPARE(printedRows, (QStringList{"E11|李二|一车队|司机||13900000001|", "E111|张三|一班||||"}));

        const QStringList fields{"COMPANY_NAME:部门名称", "EMPLOYEE_ID:员工编号", "EMPLOYEE_NAME:员工姓名",
                                 "EMPLOYEE_SEX:员工性别", "EMPLOYEE_BIRTHDAY:出生日期", "EMPLOYEE_CARD:身份证",
                                 "EMPLOYEE_POST:员工职务", "EMPLOYEE_MARRIAGE:婚姻状况", "EMPLOYEE_CULTURE_LEVEL:文化水平",
                                 "EMPLOYEE_TECHNIC_POST:技术职称", "EMPLOYEE_HANDSET:员工手机", "EMPLOYEE_WORK_PHONE:办公电话",
                                 "EMPLOYEE_FAMILY_PHONE:家庭电话", "EMPLOYEE_FAMILY_ADDRESS:家庭地址", "EMPLOYEE_STIPEND:基本工资",
                                 "EMPLOYEE_BANK:开户银行", "EMPLOYEE_ACCOUNT_NUMBER:银行帐号", "EMPLOYEE_DRIVER_ID:驾驶证号",
                                 "EMPLOYEE_DRIVER_DATE:领证日期", "EMPLOYEE_DRIVER_LIMIT:证件期限",
                                 "EMPLOYEE_DRIVER_TYPE:准驾车型", "EMPLOYEE_DRIVER_CIRCS:年检情况", "NOTE:备注"};
        QCOMPARE(reportName, QString("单位员工资料列表"));
        QVERIFY(exportId);
        QCOMPARE(exportFields, fields);

        // The workbook: the headings after "序号", then the listed employees (columns B to D:
        // department, number, name; F birthday, H post, T licence date, X remark).
        QVERIFY(shown.exportShown);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, QString("单位员工资料列表"));
        QStringList headings{"序号"};
        for (const QString &field : fields)
            headings << field.section(':', 1);
        QCOMPARE(cells.row(1), headings);
        // Row 1 holds the headings and rows 2 and 3 the two listed employees, so the last row is
        // 3.
        QCOMPARE(cells.lastRow, 3);
        QCOMPARE(cells.row(2).mid(0, 8), (QStringList{"1", "一车队", "E11", "李二", "", "1980-03-16", "", "司机"}));
        // The sequence column is written as a number, not as text.
        QVERIFY(cells.isNumber("A2"));
        QCOMPARE(cells.row(3).mid(0, 6), (QStringList{"2", "一班", "E111", "张三", "", ""}));
        QCOMPARE(cells.text("T3"), QString("2010-01-02"));
        QCOMPARE(cells.text("X3"), QString("夜班"));
    }
};

QTEST_MAIN(tst_TOperationManForm)
#include "tst_toperationmanform.moc"
