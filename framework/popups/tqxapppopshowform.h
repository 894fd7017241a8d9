#pragma once

#include "tqxpopdialog.h"

// The read-only pop-up base (the vehicle viewer): the dialog's controls in Panel1 above
// the buttons 关闭[F12] and a hidden 确定[F3]; F3 presses OK only when a subclass shows and
// enables it (closing with the result Accepted), F12 closes. The navigation handlers
// (Button_FirstClick ... Button_LastClick) serve the navigation buttons a subclass
// declares. The query and the child-screen controller QXChild are on the main database
// with the program's dialect and colours, and the query has its context values from
// creation on.
class TQXAppPopShowForm : public TQXPopDialog
{
    Q_OBJECT

public:
    explicit TQXAppPopShowForm(QWidget *parent = nullptr);

    QWidget *const Panel1;
    TQXChild *const QXChild;

protected:
    void FormShow() override;

private:
    bool m_shownOnce = false;
};
