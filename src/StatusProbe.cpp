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
#include <QEvent>

#include <chrono>

namespace StatusProbe {

QString describe()
{
    // The title and stage windows are built just after the splash's first
    // paint; until then there is no game state to tell.
    if (!Form1 || !Form3)
        return {};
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

namespace {

// Samples the state before every input, close and timer event is delivered,
// that is between any two handlers, so that each handler's effect shows up in
// a line of its own, and every 50 ms for the state the last handler left.
class Sampler : public QObject
{
public:
    explicit Sampler(QFile *file)
        : m_file(file)
    {
        m_file->setParent(this);
        qApp->installEventFilter(this);
        startTimer(50);
    }

    ~Sampler() override { qApp->removeEventFilter(this); }

    void sample()
    {
        const QString now = describe();
        if (now.isEmpty() || now == m_last)
            return;
        m_last = now;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        m_file->write(QByteArray::number(qint64(ms.count())) + ' ' + now.toUtf8() + '\n');
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Close:
        case QEvent::Timer:
            sample();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    void timerEvent(QTimerEvent *) override { sample(); }

private:
    QFile *m_file;
    QString m_last;
};

} // namespace

std::unique_ptr<QObject> startFromEnvironment()
{
    const QString path = qEnvironmentVariable("KIVORA_STATUS_FILE");
    if (path.isEmpty())
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return nullptr;
    auto sampler = std::make_unique<Sampler>(file.release());
    sampler->sample();
    return sampler;
}

} // namespace StatusProbe
