// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "PlatformCheck.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct Held {
    QtMsgType type;
    int line;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool platformOrderSet = false;
QByteArray programName = "kivora";
QList<Held> held;

const QRegularExpression &pluginNotFound()
{
    static const QRegularExpression re(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    return re;
}
const QRegularExpression &pluginNotLoaded()
{
    static const QRegularExpression re(QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    return re;
}
const QRegularExpression &noXDisplay()
{
    static const QRegularExpression re(QStringLiteral("could not connect to display ?(.*)$"));
    return re;
}
bool noWaylandCompositor(const QString &text)
{
    return text.contains(QLatin1String("wl_display"));
}

// The Debian package that brings one of Qt's display platforms.
QString packageOf(const QString &platform)
{
    if (platform == QLatin1String("wayland") || platform.startsWith(QLatin1String("wayland-")))
        return QStringLiteral("qt6-wayland");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("libqt6gui6");
    return {};
}

// What failed, from the warnings Qt gave on its way to the fatal message.
QString explain()
{
    QStringList reasons;
    auto add = [&reasons](const QString &reason) {
        if (!reasons.contains(reason))
            reasons.append(reason);
    };
    bool explainedLoad = false;
    for (const Held &message : std::as_const(held)) {
        const QString &text = message.text;
        if (const auto m = pluginNotFound().match(text); m.hasMatch()) {
            const QString package = packageOf(m.captured(1));
            add(QStringLiteral("the display platform \"%1\" is not installed").arg(m.captured(1))
                + (package.isEmpty() ? QString() : QStringLiteral(" (package %1)").arg(package)));
        } else if (const auto m = noXDisplay().match(text); m.hasMatch()) {
            const QString display = m.captured(1).trimmed();
            if (!display.isEmpty())
                add(QStringLiteral("cannot open X display %1").arg(display));
            else if (qEnvironmentVariableIsSet("DISPLAY"))
                add(QStringLiteral("no X display: DISPLAY is empty"));
            else if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                add(QStringLiteral("no display: neither WAYLAND_DISPLAY nor DISPLAY is set"));
            else
                add(QStringLiteral("no X display: DISPLAY is not set"));
            explainedLoad = true;
        } else if (noWaylandCompositor(text)) {
            const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
            add(QStringLiteral("no Wayland compositor is running (WAYLAND_DISPLAY=%1)")
                    .arg(socket.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(socket)));
            explainedLoad = true;
        } else if (const auto m = pluginNotLoaded().match(text); m.hasMatch()) {
            if (!explainedLoad)
                add(QStringLiteral("the display platform \"%1\" could not start").arg(m.captured(1)));
            explainedLoad = false;
        }
    }
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("no display platform could start"));
    return reasons.join(QStringLiteral("; "));
}

// Whether a message is about a display platform that Qt tried and passed
// over before one started: an X display that cannot be opened before Wayland,
// or Wayland asked for first (QT_QPA_PLATFORM="wayland;xcb") without Qt's
// Wayland platform or a compositor, before X. Once a platform has started
// these are of no use to the player.
bool aboutAPlatformPassedOver(const QString &text)
{
    return pluginNotFound().match(text).hasMatch() || pluginNotLoaded().match(text).hasMatch()
        || noXDisplay().match(text).hasMatch() || noWaylandCompositor(text);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        const QByteArray line = programName + ": cannot show a window: " + explain().toLocal8Bit() + '\n';
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        // Nothing of the program exists yet that would need tidying up, and the
        // half-built application object must not be destroyed.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    held.append({type, context.line, context.category, context.file, context.function, text});
}

} // namespace

namespace PlatformCheck {

void begin(const char *programPath)
{
    if (programPath && *programPath) {
        programName = programPath;
        const qsizetype slash = programName.lastIndexOf('/');
        if (slash >= 0)
            programName = programName.mid(slash + 1);
    }
    previousHandler = qInstallMessageHandler(holdMessage);

    // A Wayland session that also offers X (XWayland) gets X first. Under X
    // the game places its own windows: centred at their first showing, back
    // where the player left them after being hidden, raised and activated when
    // shown. Wayland leaves all three to the compositor. Without an X display
    // Qt's Wayland platform is used; an explicit QT_QPA_PLATFORM or -platform
    // always wins. The variable is set only while the application object is
    // built, so that programs started from the game do not inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")
        && (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        platformOrderSet = true;
    }
}

void end()
{
    if (std::exchange(platformOrderSet, false))
        qunsetenv("QT_QPA_PLATFORM");
    qInstallMessageHandler(previousHandler);
    const QList<Held> messages = std::exchange(held, {});
    for (const Held &message : messages) {
        if (aboutAPlatformPassedOver(message.text))
            continue;
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(), message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace PlatformCheck
