#pragma once

#include "scriptedmessages.h"
#include "testdatabase.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>

class FindEditors;
class QTreeWidget;
class QTreeWidgetItem;
class TQXBaseForm;
class TQXFindForm;
class TQXQuery;

// What a screen test sets up for every test function, inherited by the test class after
// QObject: a fresh database on the backend of the current global data row, scripted
// message boxes, the signed-in user and a shown main window that owns the screens. With
// helpers to read and write the main database, to use the keyboard where the focus is and
// to find nodes of a tree by caption.
class ScreenFixture
{
protected:
    // Runs `act` on the modal dialog of type Dialog as soon as it is shown (once). Returns
    // the poll, so that a test can drop a wait whose dialog did not come. A poll every
    // `intervalMs` (0: at every pass of the event loop, for a window shown only while work
    // runs and processes events now and then).
    template <class Dialog>
    static QTimer *onModal(std::function<void(Dialog &)> act, int intervalMs = 10)
    {
        auto *poll = new QTimer(QCoreApplication::instance());
        poll->setInterval(intervalMs);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        });
        poll->start();
        return poll;
    }

    // For init(): everything above, the user being `userId` / `userName`.
    void setUpScreenTest(const QString &userId, const QString &userName);
    // For cleanup(): the screen, the main window, the message service and the database go,
    // in that order.
    void tearDownScreenTest();
    // Opens `screen` as the main window opens a screen and waits until it is the active
    // window. The last screen shown goes with tearDownScreenTest().
    void showScreen(TQXBaseForm *screen);
    // Opens `screen` as the main window does when its opening questions (sort chooser, find
    // dialog) are answered: waits until no dialog is open, `query` is open and the screen is
    // the active window. The screen goes with the main window.
    static void openScreen(TQXBaseForm *screen, const TQXQuery &query);

    // The option dialog shown next (the sort chooser) takes option `option` (1-based; 0:
    // closed without a choice).
    static QTimer *answerChoice(int option);
    // The find dialog shown next: cancelled, "全部数据", or the conditions `fill` adds, then 确定.
    enum class Find { Cancel, AllData, Conditions };
    static QTimer *answerFind(Find find, const std::function<void(TQXFindForm &)> &fill = {});
    // A condition on the field captioned `field` added to a find dialog's list, joined by AND
    // to those already listed; `value` fills the value editors.
    static void addCondition(TQXFindForm &form, const QString &field, const QString &relation,
                             const std::function<void(FindEditors &)> &value);

    // The values of `field` over every row of `query` (none when it is closed).
    static QStringList listedValues(TQXQuery &query, const QString &field);
    // Makes the first row of `query` whose `field` is `value` current; fails the test when no
    // row has it.
    static void moveToValue(TQXQuery &query, const QString &field, const QString &value);
    // Types `text` into `box` as the user does: focus, select all, keys (Delete for no text).
    static void typeInto(QWidget *box, const QString &text);

    // The rights of the user `userId` on program `program` of group `group`: those in `held`
    // (Right values or'ed) are "是", the others "否".
    enum Right { AddRight = 0x1, EditRight = 0x2, DeleteRight = 0x4, BrowseRight = 0x8, PrintRight = 0x10,
                 VerifyRight = 0x20, CurrencyRight = 0x40 };
    static void grantRights(int group, int program, int held, const QString &userId = QStringLiteral("U1"));
    // Rows of a category table whose columns are <kind>_ID, <kind>_NAME, PRIOR_ID and ORDER_ID
    // (an order left null stays NULL), e.g. kind "WORK_TYPE" of QX_WORK_TYPE_TABLE.
    struct Category
    {
        Category(const QString &id, const QString &name, const QString &prior, const QVariant &order = QVariant())
            : id(id), name(name), prior(prior), order(order)
        {
        }
        QString id;
        QString name;
        QString prior;
        QVariant order;
    };
    static void addCategories(const QString &table, const QString &kind, const QList<Category> &rows);

    // The first value of the first row of `sql` as text; "<no row>" without a row.
    static QString cell(const QString &sql, const QVariantList &values = {});
    // The first value of every row of `sql`.
    static QStringList column(const QString &sql);
    // Runs `sql` on the main database. Statements without values are not prepared: the
    // server prepares no DDL.
    static void run(const QString &sql, const QVariantList &values = {});

    static QWidget *focused();
    // A key pressed where the focus is.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Characters typed where the focus is, Chinese ones included (key events carrying
    // their text).
    static void type(const QString &text);

    // The one node of `tree` captioned `caption` at any depth; null when there is none or
    // more than one.
    static QTreeWidgetItem *findNode(const QTreeWidget &tree, const QString &caption);
    // The node reached by `path` of captions from the first top-level node (empty: that
    // node itself), expanding the nodes on the way; null when a caption is missing.
    static QTreeWidgetItem *nodeAt(QTreeWidget &tree, const QStringList &path);
    // Makes `node` the current node of `tree`; fails the test when it is null.
    static void selectNode(QTreeWidget &tree, QTreeWidgetItem *node);

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<QMainWindow> main;

private:
    QPointer<QWidget> m_screen;
};
