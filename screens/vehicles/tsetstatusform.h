#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The status choice ("状态选择窗口"): a drop-down list "状态" that the caller fills, no item
// chosen at first, and the buttons "确定" and "关闭". "确定" without a chosen item warns
// "必须选择状态" and keeps the dialog open; Escape presses "确定" as well. "关闭" and the
// window's close box end it with Rejected.
class TSetStatusForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TSetStatusForm(QWidget *parent = nullptr);

    // Replaces the items; none is chosen.
    void SetItems(const QStringList &items);
    // The chosen text; empty when none is.
    QString Status() const;

    QComboBox *const ComboBox1;
    QPushButton *const ButtonOk;
    QPushButton *const ButtonClose;

    // Shows the choice over `items` modally; the chosen status, or empty when closed.
    static QString Choose(const QStringList &items, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ButtonOkClick();
};
