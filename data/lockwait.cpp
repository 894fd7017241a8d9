/*
 * Forwards lock-wait calls from engines to one installed observer, but only on the
 * QCoreApplication's thread. Other threads, calls made before the application exists, and calls
 * with no observer do nothing.
 */
#include "lockwait.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Not owned; it must outlive its installation.
LockWaitObserver *installed = nullptr;

} // namespace

void LockWait::setObserver(LockWaitObserver *observer)
{
    installed = observer;
}

void LockWait::waiting()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (installed && application && QThread::currentThread() == application->thread())
        installed->waiting();
}

bool LockWait::watched()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return installed && application && QThread::currentThread() == application->thread();
}

bool LockWait::cancelRequested()
{
    // watched() is checked first, so installed is never dereferenced while null.
    return watched() && installed->cancelRequested();
}

void LockWait::cancelTaken()
{
    if (watched())
        installed->cancelTaken();
}

QString LockWait::expiredText()
{
    return QStringLiteral("另一个程序副本正在写入数据, 等待超时, 请稍后再试 (输入的内容没有丢失)。");
}
