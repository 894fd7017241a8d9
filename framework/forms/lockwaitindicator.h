#pragma once

#include "lockwait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QLabel;
class QTimer;

// Shows that a write waits for another copy of the program: a busy cursor and a small note
// over the active window, while the windows keep painting. Typing and clicks wait until the
// statement is done, so nothing changes under the write. The note goes once the engine has
// stopped calling for a moment.
class LockWaitIndicator final : public QObject, public LockWaitObserver
{
    Q_OBJECT

public:
    // The note's text.
    static QString waitingText();

    LockWaitIndicator();
    ~LockWaitIndicator() override;

    void waiting() override;
    // True while the note is shown.
    bool isShowing() const { return m_showing; }

private:
    void end();

    QPointer<QLabel> m_note;
    QTimer *m_endCheck = nullptr;
    QElapsedTimer m_lastCall;
    bool m_showing = false;
};
