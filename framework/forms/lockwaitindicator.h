#pragma once

#include "lockwait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QLabel;
class QPushButton;
class QWidget;
class QTimer;

// Shows that a write waits for another copy of the program: a busy cursor and a small note
// over the active window, while the windows keep painting. Typing and clicks wait until the
// statement is done, so nothing changes under the write. After a few seconds a button under
// the note (the only thing that takes clicks and keys then) lets the user cancel the
// statement, on an engine that can. The note goes once the engine has stopped calling for a
// moment.
class LockWaitIndicator final : public QObject, public LockWaitObserver
{
    Q_OBJECT

public:
    // The note's text.
    static QString waitingText();

    LockWaitIndicator();
    ~LockWaitIndicator() override;

    void waiting() override;
    bool cancelRequested() override { return m_cancelRequested; }
    void cancelTaken() override { m_cancelRequested = false; }
    // How long a wait lasts before the cancel button is offered.
    static constexpr int CancelOfferedAfterMs = 3000;
    // True while the note is shown.
    bool isShowing() const { return m_showing; }

private:
    void end();
    void hideCancel();

    QPointer<QLabel> m_note;
    QPointer<QPushButton> m_cancel;
    QPointer<QWidget> m_focusBefore;
    QTimer *m_endCheck = nullptr;
    QElapsedTimer m_lastCall;
    QElapsedTimer m_since;
    bool m_showing = false;
    bool m_cancelRequested = false;
};
