// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QObject>
#include <QThreadPool>
#include <QUrl>

#include <functional>

// Hands web addresses to the desktop's opener without waiting for it: each
// launch runs on a worker thread of its own pool, one after another, so that
// neither a slow opener nor a burst of requests holds up the event loop and
// the timers it delivers. The application installs one as the handler of
// http and https addresses, which QDesktopServices::openUrl then calls.
class WebOpener : public QObject
{
    Q_OBJECT

public:
    // Runs on the worker thread with one address.
    using Launcher = std::function<void(const QUrl &)>;

    explicit WebOpener(QObject *parent = nullptr);
    // Drops the addresses not yet launched and waits for the launch under way.
    ~WebOpener() override;

    // Makes a WebOpener the handler of http and https addresses, for as long
    // as parent lives.
    static void install(QObject *parent);
    // The installed opener; null before there is one.
    static WebOpener *instance();

    // Replaces the desktop launcher (xdg-open, else $BROWSER) for the
    // addresses handed over from now on.
    void setLauncher(Launcher launcher);
    // Waits until every address handed over so far has been launched.
    void waitForLaunches();

public slots:
    // Queues the address and returns at once.
    void open(const QUrl &address);

private:
    QThreadPool m_pool;
    Launcher m_launcher;
};
