// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QObject>

// A repeating timer that is either enabled or disabled. Enabling a running
// timer leaves its period alone; enabling a stopped one starts a full interval
// afresh. A start that the system refuses throws Error("Not enough timers available").
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent = nullptr, int intervalMs = 1000);
    ~Timer() override;

    bool isEnabled() const { return m_timerId != 0; }
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }

    // Makes every following start fail as if the system had no timer left.
    static void setRefuseStarts(bool refuse);

signals:
    void timeout();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    int m_interval;
    int m_timerId = 0;
};
