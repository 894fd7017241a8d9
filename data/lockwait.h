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
};

class LockWait
{
public:
    // Installs `observer` (not owned); nullptr: waits show nothing.
    static void setObserver(LockWaitObserver *observer);
    // Called by an engine while a statement of the main thread waits for a lock.
    static void waiting();
    // The line that tells the user why a write was refused when the wait ran out.
    static QString expiredText();
};
