#pragma once

#include "tfieldsdata.h"
#include "tqxpopdialog.h"

class DataGridView;
class QGridLayout;
class QPushButton;
class TQXDBEdit;

// What the pickers that edit their own list share, on the pop-up dialog base: one value
// box, the buttons 关闭/确定/增加/编辑/删除/保存/取消 with their keys (F12, F3, F5-F9), the
// audit columns filled on insert and edit, a double click that chooses, and the rule that
// the dialog is not closed while a record is being added or edited.
class TSelectEditBase : public TQXPopDialog
{
    Q_OBJECT

public:
    TQXDBEdit *valueBox() const { return m_valueBox; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Chooses the current record, as OK does.
    using TQXPopDialog::Button_okClick;

protected:
    explicit TSelectEditBase(QWidget *parent);

    // The list's own columns followed by the audit columns.
    static TFieldsDataArray WithAuditFields(std::initializer_list<TFieldsData> own);

    // Registers the grid (double-click chooses) and the value box, then creates the buttons.
    void attachViews(DataGridView *grid, TQXDBEdit *valueBox);
    // The buttons in rows of four, in the order given.
    QGridLayout *buttonGrid(const QList<QPushButton *> &order) const;
    // Points the data source's find button at `find`.
    void wireButtons(QPushButton *find);
    // Audit values, rights and colours, set just before the list is opened.
    void prepareForShow();
    // Called inside the command that appends a record.
    virtual void fillNewRecord() {}

    // The value box takes the focus after add and edit, the grid after save and cancel,
    // whatever the command's outcome.
    void Button_addClick() override;
    void Button_editClick() override;
    void Button_saveClick() override;
    void Button_cancelClick() override;

    void keyPressEvent(QKeyEvent *event) override;

    TQXDBEdit *m_valueBox = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    // With it, Enter chooses like F3; otherwise Enter is swallowed.
    bool m_enterChooses = false;
};
