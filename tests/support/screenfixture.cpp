/*
 * Implements the fixture shared by screen tests. setUpScreenTest() builds the database, the
 * scripted message service and a shown main window, and tearDownScreenTest() removes them in
 * reverse order after deleting the last shown screen. The dialog helpers install timers through
 * onModal() that act on a modal dialog once it appears, so a test calls them before the step that
 * opens the dialog. The remaining helpers read and write the main database by name through
 * DatabaseEngine, send keys to the current focus widget and walk QTreeWidget nodes by caption.
 */
#include "screenfixture.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "findeditors.h"
#include "tqxbaseform.h"
#include "tqxchild.h"
#include "tqxfindform.h"
#include "tqxquery.h"
#include "tselectitemform.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

void ScreenFixture::setUpScreenTest(const QString &userId, const QString &userName)
{
    // The backend comes from the current global data row, so this works only inside a test
    // function of a test whose global data comes from TestDatabase::addBackendRows().
    db = std::make_unique<TestDatabase>(TestDatabase::currentBackend());
    messages = std::make_unique<ScriptedMessages>();
    App().UserID = userId;
    App().UserName = userName;
    main = std::make_unique<QMainWindow>();
    main->resize(1100, 800);
    main->show();
}

void ScreenFixture::tearDownScreenTest()
{
    // m_screen is a QPointer, so this deletes nothing when no screen was shown or the screen is
    // already gone; the screen goes before the main window and database it may still use.
    delete m_screen;
    main.reset();
    messages.reset();
    db.reset();
}

void ScreenFixture::showScreen(TQXBaseForm *screen)
{
    m_screen = screen;
    // QVERIFY returns from this function on failure, so the wait below is then skipped.
    QVERIFY(screen->QXChild->ShowScreen());
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

void ScreenFixture::openScreen(TQXBaseForm *screen, const TQXQuery &query)
{
    QVERIFY(screen->QXChild->ShowScreen());
    // QTRY_VERIFY keeps processing events until the opening questions, answered by onModal timers
    // set up beforehand, are closed and the query is open, or fails the test on timeout.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(query.isActive());
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

QTimer *ScreenFixture::answerChoice(int option)
{
    // Option 2 selects index 1 of the chooser's list; option 0 rejects the dialog instead.
    return onModal<TSelectItemForm>([option](TSelectItemForm &form) {
        if (option == 0) {
            form.reject();
            return;
        }
        form.setItemIndex(option - 1);
        form.confirm();
    });
}

QTimer *ScreenFixture::answerFind(Find find, const std::function<void(TQXFindForm &)> &fill)
{
    // `fill` is called only for Find::Conditions, so it may stay empty for the other choices.
    return onModal<TQXFindForm>([find, fill](TQXFindForm &form) {
        if (find == Find::Cancel)
            form.reject();
        else if (find == Find::AllData)
            form.allDataButton()->click();
        else {
            fill(form);
            form.ButtonOKClick();
        }
    });
}

void ScreenFixture::addCondition(TQXFindForm &form, const QString &field, const QString &relation,
                                 const std::function<void(FindEditors &)> &value)
{
    // Field and relation are chosen by caption; findText gives -1 for a missing caption, which
    // leaves the combo box with no selection.
    FindEditors &editors = form.editors();
    editors.fieldBox->setCurrentIndex(editors.fieldBox->findText(field));
    editors.operatorBox->setCurrentIndex(editors.operatorBox->findText(relation));
    value(editors);
    // The AND option is set only once a condition is listed, since the first condition has nothing
    // to join.
    if (!form.displayLines().isEmpty())
        form.andButton()->setChecked(true);
    form.AddCondition();
}

QStringList ScreenFixture::listedValues(TQXQuery &query, const QString &field)
{
    QStringList values;
    if (!query.isActive())
        return values;
    // fetchAll loads every row first, so loadedRowCount covers the whole result and not only the
    // rows fetched so far.
    query.fetchAll();
    for (int row = 0; row < query.loadedRowCount(); ++row)
        values << query.value(row, query.fieldByName(field).index()).toString();
    return values;
}

void ScreenFixture::moveToValue(TQXQuery &query, const QString &field, const QString &value)
{
    query.fetchAll();
    // Rows are scanned in order, so the first match wins; QFAIL records the failure and returns
    // when none matches.
    for (int row = 0; row < query.loadedRowCount(); ++row) {
        if (query.value(row, query.fieldByName(field).index()).toString() == value) {
            query.moveTo(row);
            return;
        }
    }
    QFAIL(qPrintable("no row with " + field + " " + value));
}

void ScreenFixture::typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    // Selecting the whole text lets the keys replace it; for empty text Delete removes the
    // selection and no characters follow.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    if (text.isEmpty())
        press(Qt::Key_Delete);
    type(text);
}

void ScreenFixture::grantRights(int group, int program, int held, const QString &userId)
{
    // Each bit of `held` sets one column: held = AddRight | BrowseRight (0x9) stores "是" in
    // ADD_RIGHT and BROWSE_RIGHT and "否" in the other five.
    const auto flag = [held](Right right) { return QVariant(QString::fromUtf8(held & right ? "是" : "否")); };
    run("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,"
        "VERIFY_RIGHT,CURRENCY_RIGHT) VALUES(?,?,?,?,?,?,?,?,?,?)",
        {userId, group, program, flag(AddRight), flag(EditRight), flag(DeleteRight), flag(BrowseRight), flag(PrintRight),
         flag(VerifyRight), flag(CurrencyRight)});
}

void ScreenFixture::addCategories(const QString &table, const QString &kind, const QList<Category> &rows)
{
    // Example: table QX_WORK_TYPE_TABLE and kind WORK_TYPE give INSERT INTO
    // QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID); a null order binds as
    // NULL.
    const QString sql = QStringLiteral("INSERT INTO %1(%2_ID,%2_NAME,PRIOR_ID,ORDER_ID) VALUES(?,?,?,?)").arg(table, kind);
    for (const Category &row : rows)
        run(sql, {row.id, row.name, row.prior, row.order});
}

QString ScreenFixture::cell(const QString &sql, const QVariantList &values)
{
    DatabaseEngine &engine = DatabaseEngine::byName(MainDatabaseName);
    // Without values the statement runs unprepared, for the reason given at run().
    QSqlQuery query = values.isEmpty() ? engine.run(sql) : engine.run(sql, values);
    return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

QStringList ScreenFixture::column(const QString &sql)
{
    QSqlQuery query = DatabaseEngine::byName(MainDatabaseName).run(sql);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

void ScreenFixture::run(const QString &sql, const QVariantList &values)
{
    DatabaseEngine &engine = DatabaseEngine::byName(MainDatabaseName);
    if (values.isEmpty())
        engine.run(sql);
    else
        engine.run(sql, values);
}

QWidget *ScreenFixture::focused()
{
    return QApplication::focusWidget();
}

void ScreenFixture::press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

void ScreenFixture::type(const QString &text)
{
    // Each character goes as a key event with Qt::Key_unknown and the character as its text, so
    // characters without a key code, Chinese ones included, still arrive; focused() is read again
    // for every character.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QTreeWidgetItem *ScreenFixture::findNode(const QTreeWidget &tree, const QString &caption)
{
    const auto found = tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    // Several matches count as none, so an ambiguous caption fails like a missing one.
    return found.size() == 1 ? found.first() : nullptr;
}

QTreeWidgetItem *ScreenFixture::nodeAt(QTreeWidget &tree, const QStringList &path)
{
    // Captions are compared only with children, so the first top-level node's own caption is never
    // part of `path`; each node on the way is expanded before its children are searched.
    QTreeWidgetItem *node = tree.topLevelItem(0);
    for (const QString &caption : path) {
        if (!node)
            return nullptr;
        node->setExpanded(true);
        QTreeWidgetItem *child = nullptr;
        for (int i = 0; i < node->childCount() && !child; ++i) {
            if (node->child(i)->text(0) == caption)
                child = node->child(i);
        }
        node = child;
    }
    return node;
}

void ScreenFixture::selectNode(QTreeWidget &tree, QTreeWidgetItem *node)
{
    QVERIFY(node);
    tree.setCurrentItem(node);
}
