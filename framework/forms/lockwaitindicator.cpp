#include "lockwaitindicator.h"

#include <QApplication>
#include <QLabel>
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
    delete m_note;
}

void LockWaitIndicator::waiting()
{
    m_lastCall.start();
    if (!m_showing) {
        m_showing = true;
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
        if (over) {
            const QRect frame = over->frameGeometry();
            m_note->move(frame.center() - QPoint(m_note->width() / 2, m_note->height() / 2));
        }
        m_note->show();
        m_note->raise();
        m_endCheck->start();
    }
    // Paint and timers run; typing and clicks wait until the statement is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LockWaitIndicator::end()
{
    if (!m_showing)
        return;
    m_showing = false;
    m_endCheck->stop();
    if (m_note)
        m_note->hide();
    QApplication::restoreOverrideCursor();
}
