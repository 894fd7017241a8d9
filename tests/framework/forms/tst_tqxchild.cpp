/*
 * Tests TQXChild, the controller a screen gets, through a small Screen widget that builds a fixed
 * row of inputs and attaches one controller to them. The key-movement rows set the move options
 * and an OnSelect handler, press one key in one input and check where the focus lands, how often
 * OnSelect ran and whether the key reached the screen's OnKeyDown. Other tests cover refusing a
 * second controller, the close guard with a query that is adding a row, ScreenDestroying closing
 * the datasets, OnShow running once, the ScreenPosition arithmetic, the screenHidden and
 * screenShown signals, and the look applied on first show. Each test builds its own Screen on the
 * stack. Tests that open a query construct a TestDatabase first. initTestCase_data runs every test
 * once for each backend row.
 */
#include "apperror.h"
#include "appvalues.h"
#include "dbhelpers.h"
#include "focuscolorkeeper.h"
#include "screenmessages.h"
#include "scriptedmessages.h"
#include "tagproperty.h"
#include "testdatabase.h"
#include "tqxchild.h"
#include "tqxcomboedit.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxedit.h"
#include "tqxquery.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

// A screen with its controller and inputs in Tab order: e1, e2, a disabled box, a memo, a
// grid, a combo edit e3, e4.
class Screen : public QWidget
{
public:
    // The inputs are created in Tab order, because Qt's default focus chain follows the order in
    // which child widgets are created. Attach is called only after every input exists.
    Screen() : child(new TQXChild(this))
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"e1", "e2"})
            layout->addWidget(named(new TQXEdit(this), name));
        auto *disabled = named(new TQXEdit(this), "disabled");
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        layout->addWidget(named(new QPlainTextEdit(this), "memo"));
        auto *grid = named(new QTableView(this), "grid");
        // Three rows with the current cell at row 0 give Down somewhere to go inside the grid;
        // keyMovement checks that the cursor moved to row 1.
        auto *model = new QStandardItemModel(3, 2, grid);
        grid->setModel(model);
        grid->setCurrentIndex(model->index(0, 0));
        layout->addWidget(grid);
        layout->addWidget(named(new TQXComboEdit(this), "e3"));
        layout->addWidget(named(new TQXEdit(this), "e4"));
        child->Attach();
    }

    // Returns the same pointer with its own type, so a widget can be named inside addWidget and
    // later found by findChild under that name.
    template <class T>
    T *named(T *widget, const char *name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    TQXChild *child;
};

// Key movement and OnSelect, the close guard, first show, placement, window-state
// notifications and the look.
class tst_TQXChild : public QObject
{
    Q_OBJECT

private slots:
        void initTestCase_data() { TestDatabase::addBackendRows(); }
    void keyMovement_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        // The options are a bit mask, so 3 sets both moves, 2 sets only Up/Down, and 1 sets only
        // Enter.
        QTest::addColumn<int>("options");    // moEnter 1, moUpDn 2
        QTest::addColumn<int>("onSelect");   // -1 none, 0 lets go, 1 keeps the focus
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("selectCalls");

        QTest::newRow("Enter moves on") << "e1" << int(Qt::Key_Return) << 3 << -1 << "e2" << 0;
        QTest::newRow("keypad Enter moves on") << "e1" << int(Qt::Key_Enter) << 3 << -1 << "e2" << 0;
        // From e2, Down passes over the disabled box and lands on the memo, so disabled inputs are
        // not stops.
        QTest::newRow("Down skips a disabled box") << "e2" << int(Qt::Key_Down) << 3 << -1 << "memo" << 0;
        QTest::newRow("Up moves back") << "e2" << int(Qt::Key_Up) << 3 << -1 << "e1" << 0;
        QTest::newRow("Up from e3 reaches the grid") << "e3" << int(Qt::Key_Up) << 3 << -1 << "grid" << 0;
        QTest::newRow("Enter in a memo stays") << "memo" << int(Qt::Key_Return) << 3 << -1 << "memo" << 0;
        QTest::newRow("Down in a grid stays") << "grid" << int(Qt::Key_Down) << 3 << -1 << "grid" << 0;
        QTest::newRow("OnSelect keeps the focus") << "e1" << int(Qt::Key_Return) << 3 << 1 << "e1" << 1;
        QTest::newRow("OnSelect lets go") << "e1" << int(Qt::Key_Return) << 3 << 0 << "e2" << 1;
        QTest::newRow("combo edit OnSelect keeps") << "e3" << int(Qt::Key_Return) << 3 << 1 << "e3" << 1;
        QTest::newRow("Down does not ask OnSelect") << "e1" << int(Qt::Key_Down) << 3 << 1 << "e2" << 0;
        QTest::newRow("Enter without moEnter") << "e1" << int(Qt::Key_Return) << 2 << -1 << "e1" << 0;
        QTest::newRow("Down without moUpDn") << "e1" << int(Qt::Key_Down) << 1 << -1 << "e1" << 0;
        // From e4, the last input, Enter wraps round to e1.
        QTest::newRow("last wraps to first") << "e4" << int(Qt::Key_Return) << 3 << -1 << "e1" << 0;
    }

    void keyMovement()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, options);
        QFETCH(int, onSelect);
        QFETCH(QString, to);
        QFETCH(int, selectCalls);

        Screen screen;
        // The int from the row is cast straight to the option flags.
        screen.child->Options = TQXChild::TMoveOptions(options);
        int calls = 0;
        // Counts each call. Setting keep to true, which happens only when the row's onSelect is 1,
        // tells the controller to leave the focus where it is.
        auto handler = [&](bool &keep) {
            ++calls;
            keep = onSelect == 1;
        };
        // Only the starting input gets the handler. findChild returns null for the class that does
        // not match, so at most one of the two assignments runs.
        if (onSelect >= 0) {
            if (auto *edit = screen.findChild<TQXEdit *>(from))
                edit->OnSelect = handler;
            if (auto *comboEdit = screen.findChild<TQXComboEdit *>(from))
                comboEdit->OnSelect = handler;
        }
        int screenKeys = 0;
        // The comma expression counts the key and then returns false, so the handler uses no key
        // and the screen's own handling is unchanged.
        screen.child->OnKeyDown = [&](QKeyEvent *) { return ++screenKeys, false; };
        screen.show();
        // setFocus and the focusWidget check only hold once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *start = screen.findChild<QWidget *>(from);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);

        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // For example, "Enter without moEnter" ends on e1 with no OnSelect call, so the key is
        // expected at the screen once. "OnSelect keeps the focus" also ends on e1 but after one
        // OnSelect call, so the screen sees nothing.
        QCOMPARE(calls, selectCalls);
        // A newline in the memo shows that Enter was left to the memo to handle rather than
        // swallowed.
        if (from == "memo")
            QCOMPARE(screen.findChild<QPlainTextEdit *>("memo")->toPlainText(), QString("\n"));
        if (from == "grid")
            QCOMPARE(screen.findChild<QTableView *>("grid")->currentIndex().row(), 1);
        // Keys the controller did not use reach the screen's own handler, once.
        QCOMPARE(screenKeys, to == from && selectCalls == 0 ? 1 : 0);
    }

    // Here OnKeyDown returns true, so it takes F8 and both letters even though e2 holds the focus.
    // An empty e2 shows the letters never reached the input.
    void functionKeysReachTheScreenWhileAnInputHasTheFocus()
    {
        Screen screen;
        QList<int> keys;
        screen.child->OnKeyDown = [&](QKeyEvent *event) {
            keys << event->key();
            return true;
        };
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *edit = screen.findChild<TQXEdit *>("e2");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F8);
        QTest::keyClicks(edit, "ab");
        QCOMPARE(keys, (QList<int>{Qt::Key_F8, Qt::Key_A, Qt::Key_B}));
        QVERIFY(edit->text().isEmpty());  // the handler used the letters
    }

    // The constructor refuses with AppError. The count of one then checks that the refused
    // controller did not remain among the screen's children.
    void onlyOneController()
    {
        Screen screen;
        try {
            TQXChild second(&screen);
            QFAIL("a second controller was accepted");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QString("TQXChild控件只能有一个"));
        }
        QCOMPARE(screen.findChildren<TQXChild *>().size(), 1);
    }

    void closeGuard_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("closes");

        QTest::newRow("browsing") << 0 << false << true;
        QTest::newRow("adding") << 0 << true << false;
        // With the dataset tagged 1, the screen closes even though a row is being added.
        QTest::newRow("adding, dataset tag 1") << 1 << true << true;
    }

    void closeGuard()
    {
        QFETCH(int, tag);
        QFETCH(bool, adding);
        QFETCH(bool, closes);

        TestDatabase db(TestDatabase::currentBackend());
        // ScriptedMessages collects the warnings that the refused close shows, so they can be
        // compared.
        ScriptedMessages messages;
        QSignalSpy closed(&ScreenMessages::instance(), &ScreenMessages::screenClosed);
        Screen screen;
        auto *query = new TQXQuery(&screen);
        query->setDatabaseName(MainDatabaseName);
        query->setTableName("QX_CAR_TYPE_TABLE");
        SetTag(query, tag);
        query->OpenQuery();
        if (adding)
            query->AppendRecord();
        int ownQuery = 0;
        // OnCloseQuery counts its runs and agrees to close. The test expects it to run only when
        // the guard lets the close go on.
        screen.child->OnCloseQuery = [&] { return ++ownQuery, true; };
        screen.show();

        // QWidget::close returns false when the close is refused, which is what the "adding" row
        // expects.
        QCOMPARE(screen.close(), closes);
        QCOMPARE(screen.isVisible(), !closes);
        QCOMPARE(messages.warnings, closes ? QStringList() : QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(ownQuery, closes ? 1 : 0);
        // Whether the close goes ahead or not, the new row is neither posted nor cancelled.
        QCOMPARE(query->isEditing(), adding);  // the data is left as it was
    }

    void destroyingClosesDatasets()
    {
        TestDatabase db(TestDatabase::currentBackend());
        QSignalSpy closed(&ScreenMessages::instance(), &ScreenMessages::screenClosed);
        Screen screen;
        auto *query = new TQXQuery(&screen);
        query->setDatabaseName(MainDatabaseName);
        query->setTableName("QX_CAR_TYPE_TABLE");
        query->OpenQuery();
        // ScreenDestroying is called without any close, yet it still closes the query and emits
        // screenClosed once.
        screen.child->ScreenDestroying();
        QVERIFY(!query->isActive());
        QCOMPARE(closed.count(), 1);  // never closed: the main window still learns it is gone
    }

    void showHandlerRunsOnce()
    {
        Screen screen;
        int shows = 0;
        screen.child->OnShow = [&] { ++shows; };
        screen.show();
        // Hiding and showing again does not call OnShow a second time.
        screen.hide();
        screen.show();
        QCOMPARE(shows, 1);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");

        // The top is capped at ChildMaxTop, which this row expects to be 90. The next two rows
        // show the top is otherwise centred and may go negative (-45) when the screen is taller
        // than the client area.
        QTest::newRow("top limited to 90") << QRect(0, 0, 1024, 700) << QSize(754, 500) << QPoint(134, 90);
        QTest::newRow("centred when low") << QRect(0, 0, 1024, 600) << QSize(754, 500) << QPoint(134, 55);
        QTest::newRow("taller than the main window") << QRect(0, 0, 1024, 400) << QSize(754, 500) << QPoint(134, -45);
        // Unlike the top, the left edge never goes below 2, even when the screen is wider than the
        // client area.
        QTest::newRow("wider: left at least 2") << QRect(0, 0, 700, 600) << QSize(754, 500) << QPoint(2, 55);
        // The client rectangle's origin is added: 100+134 gives 234 and 40+55 gives 95.
        QTest::newRow("inside the client area") << QRect(100, 40, 1024, 600) << QSize(754, 500) << QPoint(234, 95);
        // Widths 1024 and 1025 both give a left of 134, so the half pixel from the odd width is
        // rounded away.
        QTest::newRow("half rounds to even") << QRect(0, 0, 1025, 600) << QSize(754, 500) << QPoint(134, 55);
    }

    void placement()
    {
        QFETCH(QRect, client);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        QCOMPARE(TQXChild::ScreenPosition(client, size, AppValues::ChildMaxTop), position);
    }

    void windowStateNotifications()
    {
        QSignalSpy hidden(&ScreenMessages::instance(), &ScreenMessages::screenHidden);
        QSignalSpy shown(&ScreenMessages::instance(), &ScreenMessages::screenShown);
        Screen screen;
        screen.show();
        // Before setLive(true), minimising emits nothing.
        screen.setWindowState(Qt::WindowMinimized);
        QCOMPARE(hidden.count(), 0);  // not live yet
        screen.setWindowState(Qt::WindowNoState);
        screen.child->setLive(true);
        screen.setWindowState(Qt::WindowMinimized);
        QCOMPARE(hidden.count(), 1);
        // The signal carries the screen itself as a QWidget pointer.
        QCOMPARE(hidden.at(0).at(0).value<QWidget *>(), &screen);
        QVERIFY(screen.child->isMinimized());
        screen.setWindowState(Qt::WindowNoState);
        QCOMPARE(shown.count(), 1);
        QVERIFY(!screen.child->isMinimized());
        // Maximising counts as shown too, so screenShown fires once more.
        screen.setWindowState(Qt::WindowMaximized);
        QCOMPARE(shown.count(), 2);
    }

    void look_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<quint32>("normal");
        QTest::addColumn<quint32>("focus");

        // Tag 0 gets Color, tag 3 gets LabelColor for both states, and tag 100 gets the edit and
        // focus colours.
        QTest::newRow("plain") << 0 << quint32(AppValues::Color) << quint32(AppValues::Color);
        QTest::newRow("display field") << 3 << quint32(AppValues::LabelColor) << quint32(AppValues::LabelColor);
        QTest::newRow("always editable") << 100 << quint32(AppValues::EditColor) << quint32(AppValues::ColorOnFocus);
    }

    void look()
    {
        QFETCH(int, tag);
        QFETCH(quint32, normal);
        QFETCH(quint32, focus);

        Screen screen;
        auto *edit = new TQXDBEdit(&screen);
        SetTag(edit, tag);
        auto *label = new QLabel("名称", &screen);
        auto *otherLabel = new QLabel("名称", &screen);
        SetTag(otherLabel, 1);
        // The font is saved before the first show, so the later comparison proves that the label
        // tagged 1 was not restyled.
        const QFont otherFont = otherLabel->font();
        auto *source = new TQXDataSource(&screen);
        screen.show();  // the look is applied on the first show

        QCOMPARE(edit->colors().normalColor(), QColor::fromRgb(normal));
        QCOMPARE(edit->colors().colorOnFocus(), QColor::fromRgb(focus));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor::fromRgb(normal));
        // Inputs get SimSun at 9 points, and untagged labels get SimSun too.
        QVERIFY(edit->font().families().contains("SimSun"));
        QCOMPARE(edit->font().pointSize(), 9);
        QVERIFY(label->font().families().contains("SimSun"));
        QCOMPARE(otherLabel->font(), otherFont);
        // A data source on the screen has its browse and edit colours filled from AppValues.
        QCOMPARE(source->BrowseColor, quint32(AppValues::Color));
        QCOMPARE(source->EditColor, quint32(AppValues::EditColor));
    }
};

QTEST_MAIN(tst_TQXChild)
#include "tst_tqxchild.moc"
