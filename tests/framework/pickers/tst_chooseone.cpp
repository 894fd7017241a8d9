/*
 * Checks the single-choice picker dialogs: TSelectItemForm, its subclass TSelectItemQueryForm, and
 * the ChooseOne and ChooseOneQuery helpers that show them. Most tests build a form directly, add
 * numbered options, show it and drive it with OK, Close or Esc. They then compare visibility,
 * result(), the 1-based choice() and the 0-based itemIndex(). ScriptedMessages collects warnings
 * so that refusals can be asserted as lists. The family test cannot reach the helper's dialog from
 * outside, so it registers a whenShown callback before calling the helper; the callback records
 * what was displayed and closes the dialog, and the assertions run after the helper returns.
 */
#include "chooseone.h"
#include "scriptedmessages.h"
#include "shownwindow.h"
#include "tselectitemform.h"
#include "tselectitemqueryform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Reads the captions back in the child order that findChildren returns. family compares this list
// with the list it passed to ChooseOne, so the order counts as well as the contents.
QStringList optionTexts(const TSelectItemForm *form)
{
    QStringList texts;
    for (const QRadioButton *option : form->radioGroup()->findChildren<QRadioButton *>())
        texts << option->text();
    return texts;
}

// Option captions are numbered from 1, so options = 3 adds captions ending in 1, 2 and 3. A count
// of zero or less adds nothing.
void fill(TSelectItemForm &form, int options)
{
    for (int i = 1; i <= options; ++i)
        form.addOption(QStringLiteral("选项%1").arg(i));
}

} // namespace

class TestChooseOne : public QObject
{
    Q_OBJECT

private slots:
    void choiceOnShow_data();
    void choiceOnShow();
    void okWithoutChoiceWarnsAndStays();
    void queryFormCloseAndEscape();
    void family_data();
    void family();
};

// Each row gives the option count, the index passed to setItemIndex, the exact pixel height of the
// radio group and the expected 1-based choice. Both rows with -1 expect choice 1, so showing the
// form picks the first option when none was set. The heights are exact, so any layout change
// breaks these rows.
void TestChooseOne::choiceOnShow_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("preselected");  // 0-based, -1 for none
    QTest::addColumn<int>("groupHeight");
    QTest::addColumn<int>("choice");       // after Esc

    QTest::newRow("two, none preselected") << 2 << -1 << 89 << 1;
    QTest::newRow("three, third preselected") << 3 << 2 << 113 << 3;
    QTest::newRow("four, second preselected") << 4 << 1 << 129 << 2;
    QTest::newRow("six, none preselected") << 6 << -1 << 177 << 1;
}

void TestChooseOne::choiceOnShow()
{
    QFETCH(int, options);
    QFETCH(int, preselected);
    QFETCH(int, groupHeight);
    QFETCH(int, choice);

    ScriptedMessages messages;
    TSelectItemForm form;
    fill(form, options);
    // The index is set before show(). The itemIndex check after activation shows that a -1 has
    // already become 0 once the window is up.
    form.setItemIndex(preselected);
    form.show();
    // The form must be the active window before focus is checked, because the Esc click below goes
    // to it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.radioGroup()->height(), groupHeight);
    QCOMPARE(form.itemIndex(), choice - 1);
    // Keyboard focus is required to sit on a widget inside the radio group, not on a button.
    QVERIFY(form.radioGroup()->isAncestorOf(QApplication::focusWidget()));

    // Esc confirms the choice like "确定".
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.choice(), choice);
    // A valid choice must pass without any message at all, not only without warnings.
    QVERIFY(messages.all.isEmpty());
}

// With no options at all, OK raises one warning and the form stays open with choice 0, meaning
// nothing was chosen.
void TestChooseOne::okWithoutChoiceWarnsAndStays()
{
    ScriptedMessages messages;
    TSelectItemForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.okButton()->click();
    QCOMPARE(messages.warnings, QStringList{QStringLiteral("必须选择一个选项")});
    QVERIFY(form.isVisible());
    QCOMPARE(form.choice(), 0);

    // With options but the choice cleared, OK refuses again; once one is chosen it closes.
    fill(form, 3);
    // The options are added after show(), and -1 forces a state with no choice.
    form.setItemIndex(-1);
    // Esc goes through the same check as OK, so a second warning appears and the form stays open.
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(messages.warnings.size(), 2);
    QVERIFY(form.isVisible());
    // Index 1 is the second option, so choice() reports 2.
    form.setItemIndex(1);
    form.okButton()->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.choice(), 2);
}

// The Close button rejects and leaves choice 0 even when options exist. On the query form Esc
// still accepts with the first option and does not act as cancel.
void TestChooseOne::queryFormCloseAndEscape()
{
    TSelectItemQueryForm closed;
    fill(closed, 2);
    closed.show();
    QVERIFY(QTest::qWaitForWindowActive(&closed));
    closed.closeButton()->click();
    QVERIFY(!closed.isVisible());
    QCOMPARE(closed.result(), int(QDialog::Rejected));
    QCOMPARE(closed.choice(), 0);

    TSelectItemQueryForm escaped;
    fill(escaped, 2);
    escaped.show();
    QVERIFY(QTest::qWaitForWindowActive(&escaped));
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QCOMPARE(escaped.result(), int(QDialog::Accepted));
    QCOMPARE(escaped.choice(), 1);
}

// member picks the overload: 3 to 6 are ChooseOne with that many options, and 14 and 12 are
// ChooseOneQuery with four and two. initialChoice is 1-based, and 7 over three options must start
// on the first option. closeIt only changes the outcome on a query form, where closing returns 0.
void TestChooseOne::family_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<bool>("queryForm");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("initialChoice");
    QTest::addColumn<bool>("closeIt");
    QTest::addColumn<int>("expected");

    const QStringList six = {"甲", "乙", "丙", "丁", "戊", "己"};
    QTest::newRow("three, second given") << 3 << false << six.mid(0, 3) << 2 << false << 2;
    QTest::newRow("three, out of range starts on the first") << 3 << false << six.mid(0, 3) << 7 << false << 1;
    QTest::newRow("four") << 4 << false << six.mid(0, 4) << 1 << false << 1;
    QTest::newRow("five, fourth given") << 5 << false << six.mid(0, 5) << 4 << false << 4;
    QTest::newRow("six") << 6 << false << six << 1 << false << 1;
    QTest::newRow("query four") << 14 << true << six.mid(0, 4) << 1 << false << 1;
    QTest::newRow("query two") << 12 << true << six.mid(0, 2) << 1 << false << 1;
    QTest::newRow("query two closed") << 12 << true << six.mid(0, 2) << 1 << true << 0;
}

void TestChooseOne::family()
{
    QFETCH(int, member);
    QFETCH(bool, queryForm);
    QFETCH(QStringList, options);
    QFETCH(int, initialChoice);
    QFETCH(bool, closeIt);
    QFETCH(int, expected);

    const QString caption = QStringLiteral("排序选择窗口");
    QString shownCaption;
    QStringList shownOptions;
    int shownChoice = -1;
    bool shownAsQueryForm = false;
    // The callback is registered before the helper runs. It captures the caption, the options, the
    // starting choice and the form's class, then clicks Close or OK to end the dialog.
    whenShown<TSelectItemForm>([&](TSelectItemForm *form) {
        shownCaption = form->windowTitle();
        shownOptions = optionTexts(form);
        // itemIndex() is 0-based, so 1 is added to compare it with the 1-based initialChoice.
        shownChoice = form->itemIndex() + 1;
        // qobject_cast gives null for a plain TSelectItemForm, so shownAsQueryForm reports which
        // class the helper built.
        auto *query = qobject_cast<TSelectItemQueryForm *>(form);
        shownAsQueryForm = query != nullptr;
        // closeIt on a plain form falls through to OK, because only the query form has the Close
        // button used here.
        if (closeIt && query)
            query->closeButton()->click();
        else
            form->okButton()->click();
    });

    const QStringList &o = options;
    // result stays -1 if member matches no case, and that value would then fail the final
    // comparison.
    int result = -1;
    switch (member) {
    case 3:
        result = ChooseOne(caption, o[0], o[1], o[2], initialChoice);
        break;
    case 4:
        // The four-option and six-option calls pass no starting choice, so their rows give 1 and
        // expect the first option.
        result = ChooseOne(caption, o[0], o[1], o[2], o[3]);
        break;
    case 5:
        result = ChooseOne(caption, o[0], o[1], o[2], o[3], o[4], initialChoice);
        break;
    case 6:
        result = ChooseOne(caption, o[0], o[1], o[2], o[3], o[4], o[5]);
        break;
    case 14:
        result = ChooseOneQuery(caption, o[0], o[1], o[2], o[3]);
        break;
    case 12:
        result = ChooseOneQuery(caption, o[0], o[1]);
        break;
    }

    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownOptions, options);
    QCOMPARE(shownAsQueryForm, queryForm);
    // An out-of-range start falls back to the first option. With 7 over three options the expected
    // value is 1, while 2 over three stays 2.
    QCOMPARE(shownChoice, initialChoice > options.size() ? 1 : initialChoice);
    QCOMPARE(result, expected);
}

QTEST_MAIN(TestChooseOne)
#include "tst_chooseone.moc"
