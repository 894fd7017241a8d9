/*
 * Turns the engine's repeated waiting() calls during a lock wait into a visible wait. The first
 * call of a wait sets a busy cursor, shows a note centred on the active window and starts a check
 * timer; every call records its time and pumps events so the windows keep painting. Until
 * CancelOfferedAfterMs has passed, user input is held back; after that an application-modal cancel
 * button appears under the note. The timer ends the wait once no call has come for QuietAfterMs.
 * The constructor registers the object as the LockWait observer and the destructor removes it.
 */
#include "lockwaitindicator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// The engine calls every 20 ms while it waits; a longer silence means the wait is over.
constexpr int QuietAfterMs = 150;

} // namespace

QString LockWaitIndicator::waitingText()
{
    return QStringLiteral("另一个程序副本正在写入数据, 正在等待…");
}

LockWaitIndicator::LockWaitIndicator() : m_endCheck(new QTimer(this))
{
    m_endCheck->setInterval(QuietAfterMs);
    // The timer ticks every 150 ms but ends the wait only when the last call is at least 150 ms
    // old; with a call 100 ms ago the wait lasts at least one more tick.
    QObject::connect(m_endCheck, &QTimer::timeout, this, [this] {
        if (m_lastCall.elapsed() >= QuietAfterMs)
            end();
    });
    LockWait::setObserver(this);
}

LockWaitIndicator::~LockWaitIndicator()
{
    LockWait::setObserver(nullptr);
    end();
    // The note and the button are made without a parent widget, so they are deleted here; a null
    // guarded pointer makes the delete do nothing.
    delete m_note;
    delete m_cancel;
}

void LockWaitIndicator::waiting()
{
    m_lastCall.start();
    if (!m_showing) {
        m_showing = true;
        // A new wait clears any cancel request left over from an earlier one.
        m_cancelRequested = false;
        m_since.start();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        QWidget *over = QApplication::activeWindow();
        if (!m_note) {
            m_note = new QLabel(waitingText());
            m_note->setObjectName(QStringLiteral("LockWaitNote"));
            m_note->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
            m_note->setMargin(12);
            m_note->setStyleSheet(QStringLiteral("QLabel { background: #FFF8C0; border: 1px solid #A08000; }"));
        }
        m_note->adjustSize();
        // With no active window the note is shown at the position it already has.
        if (over) {
            const QRect frame = over->frameGeometry();
            m_note->move(frame.center() - QPoint(m_note->width() / 2, m_note->height() / 2));
        }
        m_note->show();
        m_note->raise();
        m_endCheck->start();
    }
    // Once the user has asked to cancel, input stays held back until cancelTaken clears the
    // request.
    if (m_since.elapsed() < CancelOfferedAfterMs || m_cancelRequested) {
        // Paint and timers run; typing and clicks wait until the statement is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    if (!m_cancel) {
        m_cancel = new QPushButton(QStringLiteral("取消等待"));
        m_cancel->setObjectName(QStringLiteral("LockWaitCancel"));
        m_cancel->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // While it is shown it alone takes clicks and keys.
        m_cancel->setWindowModality(Qt::ApplicationModal);
        QObject::connect(m_cancel, &QPushButton::clicked, this, [this] {
            m_cancelRequested = true;
            hideCancel();
        });
    }
    if (!m_cancel->isVisible()) {
        // The widget that had the focus is remembered so hideCancel can hand the keys back to it.
        m_focusBefore = QApplication::focusWidget();
        m_cancel->adjustSize();
        if (m_note)
            m_cancel->move(m_note->geometry().center().x() - m_cancel->width() / 2, m_note->geometry().bottom() + 4);
        m_cancel->show();
        m_cancel->raise();
        m_cancel->activateWindow();
        m_cancel->setFocus();
    }
    // All events run here, input included; the modal button is then the only window that accepts
    // it.
    QCoreApplication::processEvents();
}

void LockWaitIndicator::end()
{
    if (!m_showing)
        return;
    m_showing = false;
    m_endCheck->stop();
    if (m_note)
        m_note->hide();
    hideCancel();
    QApplication::restoreOverrideCursor();
}

void LockWaitIndicator::hideCancel()
{
    if (!m_cancel || !m_cancel->isVisible())
        return;
    m_cancel->hide();
    // The keys go back where they went before the button took them.
    if (m_focusBefore) {
        m_focusBefore->activateWindow();
        m_focusBefore->setFocus();
    }
}
