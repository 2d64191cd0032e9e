// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "StatusProbe.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/TextLabel.h"
#include "widgets/Timer.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <chrono>

namespace StatusProbe {

QString describe()
{
    auto flag = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    return QStringLiteral("countdown=%1 level=%2 running=%3 stage=%4 title=%5 splash=%6 modal=%7 caption=%8")
        .arg(Form3->Label2->text())
        .arg(Form3->currentLevel())
        .arg(flag(Form3->Timer1->isEnabled()))
        .arg(flag(Form3->isVisible()))
        .arg(flag(Form1->isVisible()))
        .arg(flag(Form2->isVisible()))
        .arg(flag(QApplication::activeModalWidget() != nullptr))
        .arg(Form3->windowTitle());
}

void startFromEnvironment()
{
    const QString path = qEnvironmentVariable("KIVORA_STATUS_FILE");
    if (path.isEmpty())
        return;
    auto *file = new QFile(path, qApp);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    auto *sampler = new QTimer(qApp);
    auto sample = [file, last = QString()]() mutable {
        const QString now = describe();
        if (now == last)
            return;
        last = now;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        file->write(QByteArray::number(qint64(ms.count())) + ' ' + now.toUtf8() + '\n');
    };
    QObject::connect(sampler, &QTimer::timeout, qApp, sample);
    sampler->start(50);
    sample();
}

} // namespace StatusProbe
