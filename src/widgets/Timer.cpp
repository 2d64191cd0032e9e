// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Timer.h"

#include "Application.h"

#include <QTimerEvent>

namespace {
// Shared by all Timers: while set, every start skips startTimer and throws.
bool refuseStarts = false;
}

Timer::Timer(QObject *parent, int intervalMs)
    : QObject(parent)
    , m_interval(intervalMs)
{
}

Timer::~Timer()
{
    setEnabled(false);
}

void Timer::setRefuseStarts(bool refuse)
{
    refuseStarts = refuse;
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    if (!enabled) {
        killTimer(m_timerId);
        m_timerId = 0;
        return;
    }
    // startTimer returns 0 when it fails, and a refused start takes that same path; m_timerId then
    // stays 0, so isEnabled() stays false.
    const int id = refuseStarts ? 0 : startTimer(m_interval);
    if (id == 0)
        throw Error("Not enough timers available");
    m_timerId = id;
}

void Timer::timerEvent(QTimerEvent *event)
{
    // Other timers on this object do not emit timeout.
    if (event->timerId() == m_timerId)
        emit timeout();
}
