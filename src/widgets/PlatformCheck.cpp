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
QByteArray programName = "kivora";
QList<Held> held;

// What failed, from the warnings Qt gave on its way to the fatal message.
QString explain()
{
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression noX(QStringLiteral("could not connect to display ?(.*)$"));

    QStringList reasons;
    auto add = [&reasons](const QString &reason) {
        if (!reasons.contains(reason))
            reasons.append(reason);
    };
    bool explainedLoad = false;
    for (const Held &message : std::as_const(held)) {
        const QString &text = message.text;
        if (const auto m = notFound.match(text); m.hasMatch()) {
            add(QStringLiteral("the display platform \"%1\" is not installed").arg(m.captured(1)));
        } else if (const auto m = noX.match(text); m.hasMatch()) {
            const QString display = m.captured(1).trimmed();
            if (!display.isEmpty())
                add(QStringLiteral("cannot open X display %1").arg(display));
            else if (qEnvironmentVariableIsSet("DISPLAY"))
                add(QStringLiteral("no X display: DISPLAY is empty"));
            else
                add(QStringLiteral("no X display: DISPLAY is not set"));
            explainedLoad = true;
        } else if (text.contains(QLatin1String("wl_display"))) {
            const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
            add(QStringLiteral("no Wayland compositor is running (WAYLAND_DISPLAY=%1)")
                    .arg(socket.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(socket)));
            explainedLoad = true;
        } else if (const auto m = notLoaded.match(text); m.hasMatch()) {
            if (!explainedLoad)
                add(QStringLiteral("the display platform \"%1\" could not start").arg(m.captured(1)));
            explainedLoad = false;
        }
    }
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("no display platform could start"));
    return reasons.join(QStringLiteral("; "));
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
}

void end()
{
    qInstallMessageHandler(previousHandler);
    const QList<Held> messages = std::exchange(held, {});
    for (const Held &message : messages) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(), message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace PlatformCheck
