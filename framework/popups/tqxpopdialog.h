#pragma once

#include "formscreenhook.h"
#include "programrights.h"
#include "recordcommands.h"
#include "recordstep.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>

class DataGridView;
class QBoxLayout;
class QKeyEvent;
class QPushButton;
class TQXChild;
class TQXDataSource;
class TQXQuery;

// The commands of a pop-up dialog's buttons.
enum class PopCommand { Add, Edit, Delete, Save, Cancel, Find, Print, Ok, Close, First, Prior, Next, Last };

// One button a pop-up dialog declares: its command, caption and function key (0: none).
struct PopButton
{
    PopCommand command;
    QString caption;
    int key = 0;
};

// What every pop-up record dialog shares: a modal dialog over one editable query Query with
// its data source DS, the record commands over it (RecordCommands), the buttons its class
// declares with their function keys, the rights of a program, and the refusal to close while
// a record is being added or edited. The pop-up bases (TQXBasePopForm, TQXAppPopForm,
// TQXAppPopShowForm) and the pickers that edit their own list (TSelectEditBase) are built on it.
//
// A dialog declares its buttons (CreateButtons: the data source governs every record,
// find, print, close and navigation button; OK is the dialog's own), its refusal text
// (EditingRefusal) and its grid (Grid), and overrides the command handlers whose
// behaviour differs, calling the base handler. Every button runs its handler through the
// one command runner, so a refusal inside a handler ends the whole command silently. A
// function key presses its button only when the button is enabled and shown.
//
// Closing hides the dialog (it is not freed); Escape and the window's close box count as
// closing. The result is Accepted from OK, Rejected from closing; neither ends the dialog
// while a record is being added or edited.
class TQXPopDialog : public QDialog
{
    Q_OBJECT

    // Owned here, ahead of the members that point at it.
    std::unique_ptr<TQXQuery> m_query;

public:
    ~TQXPopDialog() override;

    TQXQuery *const Query;
    TQXDataSource *const DS;

    TQXQuery *query() const { return Query; }
    TQXDataSource *dataSource() const { return DS; }
    // The button of a command; null when the dialog does not declare it.
    QPushButton *button(PopCommand command) const;

    // The program whose rights the dialog looks up when shown (both names set); otherwise
    // Rights is used as the caller set it.
    QString ComposeName;
    QString ProgramName;
    TRights Rights;

protected:
    explicit TQXPopDialog(QWidget *parent);

    // Creates the declared buttons in order (after the ones declared before) and adds them
    // to the button row when the dialog has one. The Tab order follows creation.
    void CreateButtons(const QList<PopButton> &buttons);
    // A row that takes the declared buttons, now and later; the dialog places it.
    QBoxLayout *ButtonRow();
    // Moves the buttons behind every other control in the Tab order.
    void ButtonsLastInTabOrder();
    // The standard frame of the pop-up bases: a panel for the dialog's own controls above
    // the button row. Returns the panel.
    QWidget *PanelAboveButtons();
    // A child-screen controller on the main database with the program's language, colours
    // and dialect: Enter and the arrow keys move between inputs, the function keys come
    // before the focused control sees them, and closing is checked by CanClose.
    TQXChild *CreateChild();

    // The dialog's record grid (focused by the bases on showing); null when it has none.
    QPointer<DataGridView> Grid;
    // Shown when the dialog is closed while a record is being added or edited.
    QString EditingRefusal = UnsavedRecordRefusal;

    // Looks up Rights for the user when ComposeName and ProgramName are set (a failed
    // look-up is reported and leaves no right).
    void LookUpRights();
    // The data source's rights: add, edit and delete by `modify`, print, verify.
    void ApplyRights(bool modify, bool print, bool verify);
    // Hooks the data source with the program's colours and its colour switch on.
    void SetupDataSource();

    // The command handlers. Add, edit, delete, save and cancel are the record commands
    // (save first hands the texts of the bound controls to the record); OK refuses an empty
    // list with "必须选择一个记录" and accepts; close closes; the navigation handlers move
    // the query, warning "已到第一个纪录" / "已到最后一个纪录" at its ends.
    virtual void Button_addClick();
    virtual void Button_editClick();
    virtual void Button_deleteClick();
    virtual void Button_saveClick();
    virtual void Button_cancelClick();
    virtual void Button_findClick() {}
    virtual void Button_printClick() {}
    virtual void Button_okClick();
    virtual void Button_closeClick();
    virtual void Button_FirstClick();
    virtual void Button_PriorClick();
    virtual void Button_NextClick();
    virtual void Button_LastClick();

    // Clicks `button` when it is enabled and shown.
    void press(QPushButton *button);
    // A function key of a declared button presses it (when usable); true when the key is one.
    bool PressKey(const QKeyEvent *event);
    // False, after EditingRefusal, while a record is being added or edited.
    bool CanClose();

    // Runs each time the dialog is shown (not when the desktop re-shows it).
    virtual void FormShow() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // OK, closing and Escape all end here: refused while a record is being edited.
    void done(int result) override;

    // The screen side of Query: finds the dialog's controls and grids.
    FormScreenHook Hook;
    // The record commands over Query.
    RecordCommands Commands;

private:
    void runHandler(PopCommand command);

    struct Declared
    {
        PopCommand command;
        QPushButton *button;
        int key;
    };
    QList<Declared> m_buttons;
    QBoxLayout *m_buttonRow = nullptr;
};
