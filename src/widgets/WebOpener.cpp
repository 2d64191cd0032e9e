// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "WebOpener.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace {

// QPointer turns null once the installed opener is destroyed with its parent, so instance() and
// the destructor's check never meet a dangling object.
QPointer<WebOpener> installed;

// The desktop's own opener picks the user's default browser; $BROWSER is the
// fallback where it is missing. The result is ignored.
void launchWithDesktop(const QUrl &address)
{
    QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        opener = qEnvironmentVariable("BROWSER");
    if (!opener.isEmpty())
        QProcess::startDetached(opener, {address.toString(QUrl::FullyEncoded)});
}

} // namespace

WebOpener::WebOpener(QObject *parent)
    : QObject(parent)
    , m_launcher(launchWithDesktop)
{
    // A single thread runs the queued launches one after another.
    m_pool.setMaxThreadCount(1);
}

WebOpener::~WebOpener()
{
    // Only the installed opener removes the http and https handlers; destroying any other opener
    // leaves them in place.
    if (installed == this) {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    // clear drops the launches not yet started, so waitForDone blocks only on the one already
    // running.
    m_pool.clear();
    m_pool.waitForDone();
}

void WebOpener::install(QObject *parent)
{
    installed = new WebOpener(parent);
    QDesktopServices::setUrlHandler(QStringLiteral("http"), installed, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), installed, "open");
}

WebOpener *WebOpener::instance()
{
    return installed.data();
}

void WebOpener::setLauncher(Launcher launcher)
{
    m_launcher = std::move(launcher);
}

void WebOpener::waitForLaunches()
{
    m_pool.waitForDone();
}

void WebOpener::open(const QUrl &address)
{
    // The lambda captures the launcher by value, so a later setLauncher affects only addresses
    // queued after it.
    m_pool.start([launch = m_launcher, address] { launch(address); });
}
