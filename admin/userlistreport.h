#pragma once

class QWidget;
class TQXQuery;

// Prints the user list ("用户列表") of `users` through the preview window, which offers the
// export of the list to a spreadsheet; the preview keeps a copy of the list, so the call
// returns once it is shown.
void PrintUserList(TQXQuery &users, QWidget *screen);
