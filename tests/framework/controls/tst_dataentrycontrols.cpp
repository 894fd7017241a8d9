/*
 * Checks the keystroke filter AcceptTypedCharacter against a table of edit type, current text,
 * selection and typed character, then types into TQXEdit and TQXComboBox to see the same rules
 * applied, along with the date length limit and the input-method switch. Further tests switch a
 * combo between editable and not, replace a selection that starts at the first character, and
 * watch the focus colour come and go. TQXComboEdit's button is checked last: Alt+Down and mouse
 * clicks emit buttonClicked, a zero width stops Alt+Down, and turning direct input off blocks
 * typing but not setText.
 */
#include "tqxcombobox.h"
#include "tqxcomboedit.h"
#include "tqxedit.h"
#include "typedcharacterfilter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Keystroke filters, focus colours and the combo edit's button.
class tst_DataEntryControls : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the current text, the selection as start and length, and the character typed.
    void filterTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");  // what is inserted; empty: rejected

        QTest::newRow("text takes anything") << int(etString) << "ab" << 2 << 0 << "张" << "张";
        QTest::newRow("phone takes anything") << int(etPhone) << "" << 0 << 0 << "(" << "(";
        QTest::newRow("integer digit") << int(etInteger) << "12" << 2 << 0 << "3" << "3";
        QTest::newRow("integer first minus") << int(etInteger) << "12" << 2 << 0 << "-" << "-";
        // A minus is accepted once, even after digits as in the row above; a second one is
        // refused.
        QTest::newRow("integer second minus") << int(etInteger) << "12-" << 3 << 0 << "-" << "";
        QTest::newRow("integer blank") << int(etInteger) << "1" << 1 << 0 << " " << "";
        QTest::newRow("integer letter") << int(etInteger) << "1" << 1 << 0 << "a" << "";
        QTest::newRow("integer point") << int(etInteger) << "1" << 1 << 0 << "." << "";
        // A selection starting at the first character lets anything through, since it replaces the
        // whole start of the text; a selection starting later is filtered as usual.
        QTest::newRow("integer selection from start frees") << int(etInteger) << "12" << 0 << 2 << "x" << "x";
        QTest::newRow("integer selection later filters") << int(etInteger) << "12" << 1 << 1 << "x" << "";
        QTest::newRow("float comma becomes point") << int(etFloat) << "12" << 2 << 0 << "," << ".";
        QTest::newRow("float point") << int(etFloat) << "12" << 2 << 0 << "." << ".";
        // A float takes one decimal separator; once a point is present, a comma is refused too.
        QTest::newRow("float second separator") << int(etFloat) << "1.2" << 3 << 0 << "," << "";
        QTest::newRow("float second minus") << int(etFloat) << "-1" << 2 << 0 << "-" << "";
        QTest::newRow("float blank") << int(etFloat) << "1" << 1 << 0 << " " << "";
        QTest::newRow("date dash") << int(etDate) << "2024" << 4 << 0 << "-" << "-";
        QTest::newRow("date slash") << int(etDate) << "2024" << 4 << 0 << "/" << "/";
        // Unlike an integer, a date refuses a letter even when the selection starts at the first
        // character.
        QTest::newRow("date letter even over a selection") << int(etDate) << "2024" << 0 << 4 << "a" << "";
        QTest::newRow("time colon") << int(etTime) << "12" << 2 << 0 << ":" << ":";
        QTest::newRow("time dash") << int(etTime) << "12" << 2 << 0 << "-" << "";
        // Backspace passes the filter for every type, shown here for a time.
        QTest::newRow("backspace always") << int(etTime) << "12" << 2 << 0 << "\b" << "\b";
    }
    void filterTable()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        // typed is compared after the call, so the filter can rewrite it: a comma typed into a
        // float comes back as a point.
        const bool ok = AcceptTypedCharacter(TEditTypes(type), text, selectionStart, selectionLength, typed);
        // A refused character compares as an empty string.
        QCOMPARE(ok ? typed : QString(), accepted);
    }

    // Typing into the real boxes.
    void typingIntoBoxes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The second minus is refused, so only one stays.
        QTest::newRow("one minus kept") << int(etInteger) << "12--" << "12-";
        QTest::newRow("blank cannot be typed") << int(etInteger) << "1 2" << "12";
        // The first comma is shown as a point, the second refused, and the digits kept: 12.53.
        QTest::newRow("comma shown as point") << int(etFloat) << "12,5,3" << "12.53";
        QTest::newRow("date") << int(etDate) << "2024-05-06x" << "2024-05-06";
        // A date box holds at most 10 characters, so the final 1 is dropped.
        QTest::newRow("date length limited to 10") << int(etDate) << "2024-05-061" << "2024-05-06";
        QTest::newRow("text takes blanks and signs") << int(etString) << "a b-1," << "a b-1,";
    }
    void typingIntoBoxes()
    {
        QFETCH(int, type);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QWidget window;
        // The same keys go into both boxes, which must show the same result.
        auto *edit = new TQXEdit(&window);
        auto *combo = new TQXComboBox(&window);
        edit->setEditType(TEditTypes(type));
        combo->setEditType(TEditTypes(type));
        window.show();
        // The window must be exposed before focus and key clicks reach the boxes.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), shown);
        combo->setFocus();
        QTest::keyClicks(combo, keys);
        QCOMPARE(combo->currentText(), shown);
        // The input method is enabled exactly for the types UsesInputMethod names.
        QCOMPARE(edit->testAttribute(Qt::WA_InputMethodEnabled), UsesInputMethod(TEditTypes(type)));
    }

    // A drop-down list whose editable switch changes drops and makes its edit; the filter
    // follows the edit in use and never touches a deleted one.
    void comboBoxEditableSwitch()
    {
        QWidget window;
        auto *combo = new TQXComboBox(&window);
        combo->setEditType(etInteger);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Keys typed while the combo is not editable have no line edit to go to; making it
        // editable creates one, and the filter must act on that new edit.
        combo->setEditable(false);
        combo->addItems({"1", "2"});
        combo->setFocus();
        QTest::keyClicks(combo, "x2");
        combo->setEditable(true);
        combo->setFocus();
        // Cleared so only the keys typed next make up the text.
        combo->setEditText(QString());
        // 1 is kept, a refused, the single minus kept, 2 kept: 1-2.
        QTest::keyClicks(combo, "1a-2");
        QCOMPARE(combo->currentText(), QString("1-2"));
        QVERIFY(!combo->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void selectionFromFirstCharacterIsReplaced()
    {
        TQXEdit edit;
        edit.setEditType(etInteger);
        edit.setText("123");
        edit.show();
        edit.setFocus();
        // The selection starts at the first character, so the filter lets the letter through and
        // it replaces all three digits.
        edit.selectAll();
        QTest::keyClicks(&edit, "a");
        QCOMPARE(edit.text(), QString("a"));
    }

    void focusColourComesAndGoes()
    {
        QWidget window;
        auto *first = new TQXEdit(&window);
        auto *second = new TQXEdit(&window);
        first->colors().setNormalColor(QColor(238, 253, 253));
        first->colors().setColorOnFocus(QColor(199, 247, 248));
        // The second box's colour change is turned off, so its colour must stay what it was before
        // focus.
        second->colors().setFocusColorChange(false);
        const QColor secondNormal = second->colors().currentColor();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_COMPARE keeps polling, since the colour changes only once the focus events are
        // processed.
        window.activateWindow();
        first->setFocus();
        QTRY_COMPARE(first->colors().currentColor(), QColor(199, 247, 248));
        second->setFocus();
        QTRY_COMPARE(first->colors().currentColor(), QColor(238, 253, 253));
        QCOMPARE(second->colors().currentColor(), secondNormal);
    }

    void comboEditButton()
    {
        TQXComboEdit edit;
        QSignalSpy clicks(&edit, &TQXComboEdit::buttonClicked);
        edit.show();
        edit.setFocus();
        // Alt+Down acts as a press of the drop-down button.
        QTest::keyClick(&edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(clicks.count(), 1);

        // With a zero width the button no longer answers Alt+Down.
        edit.setButtonWidth(0);
        QTest::keyClick(&edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(clicks.count(), 1);

        edit.setButtonWidth(19);
        edit.setButtonEnabled(false);
        // A disabled button is hidden and gives up its right text margin.
        QVERIFY(!edit.button()->isVisible());
        QCOMPARE(edit.textMargins().right(), 0);
        edit.setButtonEnabled(true);
        QVERIFY(edit.button()->isVisible());
        QTest::mouseClick(edit.button(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 2);

        // With direct input off, typed keys are ignored but setText still changes the text and
        // emits textChanged once.
        edit.setDirectInput(false);
        QTest::keyClicks(&edit, "abc");
        QCOMPARE(edit.text(), QString());
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        edit.setText("picked");
        QCOMPARE(changes.count(), 1);
    }
};

QTEST_MAIN(tst_DataEntryControls)
#include "tst_dataentrycontrols.moc"
