/*
 * Holds the single ScreenMessages object, built on the first call as a function-local static.
 */
#include "screenmessages.h"

ScreenMessages &ScreenMessages::instance()
{
    static ScreenMessages messages;
    return messages;
}
