// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FirstPaint.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace {

// Watches a window for its first paint event. The window's own paint event
// comes first in a repaint, its components' after it and the flush to the
// screen last, all within one event; a call queued from it therefore runs
// once the whole window is on the screen.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] {
                const auto then = std::move(m_then);
                deleteLater();
                then();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_painted = false;
};

} // namespace

void afterFirstPaint(QWidget *window, std::function<void()> then)
{
    new FirstPaintWatcher(window, std::move(then));
}
