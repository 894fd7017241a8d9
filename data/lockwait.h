#pragma once

#include <QString>

// Waiting for another connection's write lock. While a statement on the main thread waits
// (up to the engine's lock wait), the engine calls LockWait::waiting() every few tens of
// milliseconds; the installed observer shows that the program is waiting and keeps the
// windows painted. The data layer shows nothing itself.
class LockWaitObserver
{
public:
    virtual ~LockWaitObserver() = default;
    // Called again and again while a statement waits; the observer learns that the wait is
    // over when the calls stop.
    virtual void waiting() = 0;
    // True once the user asked to stop the statement that waits (an engine that can
    // cancel a statement asks while it waits).
    virtual bool cancelRequested() { return false; }
    // The engine acted on the request (it cancels the statement); later waits start afresh.
    virtual void cancelTaken() {}
};

class LockWait
{
public:
    // Installs `observer` (not owned); nullptr: waits show nothing.
    static void setObserver(LockWaitObserver *observer);
    // Called by an engine while a statement of the main thread waits for a lock.
    static void waiting();
    // True when an observer is installed and the caller is the main thread: a statement may
    // then be waited for with the windows alive.
    static bool watched();
    // True once the user asked to cancel the statement that waits.
    static bool cancelRequested();
    // Tells the observer that the engine has acted on the cancel request.
    static void cancelTaken();
    // The line that tells the user why a write was refused when the wait ran out.
    static QString expiredText();
};
