#pragma once

#include "tqxbaseform.h"

#include <QPointer>
#include <QToolButton>
#include <functional>

class QFrame;
class QVBoxLayout;
class TQXDataSource;
class TQXDataset;
class TQXQuery;

// The read-only statistics screen: a fixed-size window with a tool bar of statistics
// (button_analyze, F5), find (F10), navigation, print (F11) and close (F12) commands, one
// query Query with its data source DS, and the rights of the screen (looked up when it is
// shown: the add right enables the statistics command, the print right the print command).
// Nothing is ever edited: DS governs no button and switches no control.
//
// The navigation commands move NavDataSet (Query unless the screen points it at the result
// it shows) and do nothing on an empty result; stepping past either end warns
// "已到第一个纪录" / "已到最后一个纪录". A function key presses its button only when the
// button is enabled.
class TQXAnalyzeForm : public TQXBaseForm
{
    Q_OBJECT

public:
    explicit TQXAnalyzeForm(QWidget *owner = nullptr);

    QFrame *const CoolBar1;
    QWidget *const ToolBar1;
    QToolButton *const Button_New;
    QToolButton *const button_analyze;
    QToolButton *const button_find;
    QToolButton *const button_First;
    QToolButton *const button_Prior;
    QToolButton *const button_next;
    QToolButton *const button_Last;
    QToolButton *const button_print;
    QToolButton *const button_close;
    QToolButton *const button_Other;

    TQXQuery *const Query;
    TQXDataSource *const DS;

    // The dataset the navigation commands move.
    QPointer<TQXDataset> NavDataSet;

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent *event) override;

    // The button a function key presses (F5, F10, F11, F12), or null.
    virtual QAbstractButton *FunctionKeyButton(int key) const;

    virtual void button_analyzeClick() {}
    virtual void button_findClick() {}
    virtual void button_printClick() {}
    virtual void button_closeClick();
    void button_FirstClick();
    void button_PriorClick();
    void button_nextClick();
    void button_LastClick();

    // Runs a command through the one command runner (a refusal ends it silently, any other
    // failure goes to the failure handler).
    void RunCommand(const std::function<void()> &command);
    template <class Screen>
    void OnClick(QAbstractButton *button, void (Screen::*command)())
    {
        connect(button, &QAbstractButton::clicked, this, [this, command] {
            RunCommand([this, command] { (static_cast<Screen *>(this)->*command)(); });
        });
    }

    // The screen's layout below the tool bar.
    QVBoxLayout *FormLayout() const { return m_layout; }

private:
    bool navigable() const;

    QVBoxLayout *m_layout;
};
