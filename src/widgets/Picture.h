// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A component that shows one picture from the resources, or nothing.
// A picture is decoded the first time it is drawn; the decoded image is kept
// (until released) and serves every component that shows the same picture;
// a stretched picture is kept scaled to the size it is shown at. On a screen of
// device pixel ratio 1 the picture is drawn as its file has it; on a denser
// screen it comes from its double rendition "name@2x.ext" where one exists:
// pixel for pixel where that has exactly the device pixels needed (ratio 2,
// own size), otherwise scaled smoothly.
class Picture : public QWidget
{
    Q_OBJECT

public:
    explicit Picture(QWidget *parent = nullptr);

    // Sets the picture; with auto-size on, the component takes its size.
    void setPicture(const QString &resource);
    QString picture() const { return m_resource; }
    // The picture's pixel size as its file states it; empty without a picture.
    QSize pictureSize() const { return m_pictureSize; }

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    // With stretch on, the picture is scaled to the component's rectangle;
    // at device pixel ratio 1 by keeping or dropping whole rows and columns.
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }

    QSize sizeHint() const override;

    // The decoded picture for a resource, decoded at the first call; a
    // resource named "name@2x.ext" comes with device pixel ratio 2.
    static QPixmap decoded(const QString &resource);
    // Starts decoding the picture of a resource, as its file has it, on a
    // thread of its own; the first paint that needs it waits for it and
    // takes it, so the decode overlaps whatever comes before that paint.
    // Where no thread can be started, that paint decodes it as usual. Call
    // it from the thread that runs the program's windows; called before the
    // application object exists, it makes that thread Qt's main thread.
    static void decodeAhead(const QString &resource);
    // How many pictures have been decoded so far in this process, those
    // decoded ahead included.
    static int decodeCount();
    // Drops the kept copies of a picture: its decoded image, its double
    // rendition's and every scaled copy of either. Components that show it
    // keep showing it; the next paint decodes it again.
    static void release(const QString &resource);
    // Whether any decoded copy of a picture is kept: its own, its double
    // rendition's or a scaled one.
    static bool isKept(const QString &resource);

signals:
    void pressed();   // left, right or middle button, the second press of a double click included
    void clicked();   // left button pressed and released inside, not as a double click's second half
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_resource;
    QSize m_pictureSize;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_leftDown = false;
};
