/*
 * Watches one control through an event filter, tracking whether it has the focus. Each change of
 * focus, colour or switch repaints both the Base and Window palette roles with whichever colour
 * applies now.
 */
#include "focuscolorkeeper.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

FocusColorKeeper::FocusColorKeeper(QWidget *control)
    : QObject(control), m_control(control), m_normalColor(control->palette().color(QPalette::Base))
{
    control->installEventFilter(this);
}

void FocusColorKeeper::setColorOnFocus(const QColor &color)
{
    m_colorOnFocus = color;
    // The control is repainted only when it is showing the focus colour now.
    if (m_focused && m_enabled)
        paint(color);
}

void FocusColorKeeper::setFocusColorChange(bool enabled)
{
    m_enabled = enabled;
    // Turning the switch off while the control is focused reverts it to the normal colour at once.
    paint(m_focused && enabled ? m_colorOnFocus : m_normalColor);
}

void FocusColorKeeper::setNormalColor(const QColor &color)
{
    m_normalColor = color;
    // The control is repainted only when it is not showing the focus colour.
    if (!(m_focused && m_enabled))
        paint(color);
}

QColor FocusColorKeeper::currentColor() const
{
    return m_control->palette().color(QPalette::Base);
}

void FocusColorKeeper::paint(const QColor &color)
{
    QPalette palette = m_control->palette();
    palette.setColor(QPalette::Base, color);
    // The Window role is painted too, for controls that fill their background from it.
    palette.setColor(QPalette::Window, color);
    m_control->setPalette(palette);
}

bool FocusColorKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        if (event->type() == QEvent::FocusIn) {
            m_focused = true;
            if (m_enabled)
                paint(m_colorOnFocus);
        } else if (event->type() == QEvent::FocusOut) {
            m_focused = false;
            // On focus loss the control returns to its normal colour even when the switch is off.
            paint(m_normalColor);
        }
    }
    // The event always continues to the control; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}
