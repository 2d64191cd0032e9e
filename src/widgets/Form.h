// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

class QMenuBar;
class QScreen;

// A top-level window with the three operations the game uses to change what
// is visible: show, hide and close request.
//
// A window always lies wholly on its screen's available area. Where it would
// not fit there at its stored size, its client area is drawn smaller: every
// component's position, size and font, and every picture, at the largest
// zoom (below 1) that fits; at a zoom of 1 nothing is scaled.
class Form : public QMainWindow
{
    Q_OBJECT

public:
    // outerSize is the window's stored size, frame included; it is what the
    // first showing centres on the screen.
    Form(const QSize &clientSize, const QSize &outerSize, QWidget *parent = nullptr);

    // Show: when hidden, runs FormShow, centres the window at its first showing
    // only, and makes it visible. Always restores it when minimised, raises
    // and activates it. At the first showing, and at a later one when the
    // screen has changed meanwhile, the window is fitted to the screen first
    // (see fitToScreen).
    void showForm();
    // Hide: only hides. No handler runs; timers keep running.
    void hideForm();
    // While hidden (not minimised), a window holds nothing it can rebuild:
    // its backing store is emptied and the decoded pictures of its
    // components are let go. Shown again, it is at its earlier place and
    // draws as before, decoding its pictures afresh at that paint.
    // Close request: on the main window, ends the program once the current
    // handler has returned; on any other window, runs FormClose, then hides.
    void requestClose();

    bool isMainForm() const;
    bool hasBeenShown() const { return m_shownBefore; }
    // Where the first showing puts the window's frame on a screen of the given size.
    static QPoint centredPosition(const QSize &screen, const QSize &outer);

    // The area below the menu bar that holds the components.
    QWidget *clientArea() const { return m_clientArea; }

    // The zoom the client area is drawn at: 1, or less where the window would
    // not fit its screen otherwise.
    qreal zoom() const { return m_zoom; }
    // The zoom of the window that w lies in; 1 outside a Form.
    static qreal zoomOf(const QWidget *w);
    // What margins of w's design size (insets from each edge) become in w's
    // window at its zoom, rounded edge by edge exactly as the window places
    // w's children, so that a frame drawn at those insets meets a child that
    // met it at zoom 1. The design margins themselves at zoom 1 or outside a
    // Form.
    static QMargins zoomedMarginsOf(const QWidget *w, const QMargins &design);
    // The largest zoom, at most 1, at which the window's content (client
    // area and menu bar, at their size at zoom 1) fits the available area
    // together with the window system's frame, which is not zoomed. The zoom
    // is a whole hundredth of the screen's device pixel ratio dpr, so that
    // zoom times dpr, the scale the pictures are drawn at, stays a round
    // figure.
    static qreal fittingZoom(const QSize &content, const QSize &available, const QSize &frame, qreal dpr);
    // Lays the client area out and sets the menu bar's font at zoom
    // (0 < zoom <= 1), and gives the window the size of both at that zoom.
    void setZoom(qreal zoom);
    // Makes the window lie wholly on the available area of its screen: draws
    // it at the fitting zoom when that changes (the screen shrank, or grew
    // back), then moves it no further than it has to. A maximised or
    // full-screen window is left to the window system.
    void fitToScreen();

protected:
    // The on-show and close handlers; the forms that have one override them.
    virtual void FormShow() {}
    virtual void FormClose() {}

    // Keeps w across the top of the client area, below those aligned before it.
    void alignTop(QWidget *w);
    // Makes w fill what the top-aligned components leave of the client area.
    void alignClient(QWidget *w);

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutAligned();
    void letGoOfWhatCanBeRebuilt();
    // The frame's margins; before the window system has framed the window,
    // those of the stored outer size around the client area and menu bar.
    QMargins frameExtents() const;
    int menuHeight() const;
    // The zoom that fits the available area of screen, worked out with the
    // menu bar zoomed in proportion.
    qreal zoomFor(const QScreen *screen) const;
    // Sets the zoom that fits screen, the menu bar as it is at that zoom;
    // returns it.
    qreal zoomToFit(const QScreen *screen);
    void watchScreen(QScreen *screen);
    void recordDesign();

    struct Aligned {
        QWidget *widget;
        bool fill;
        int height;
    };
    // A component as the layout has it: its rectangle in client-area
    // coordinates, and its own font where it has one.
    struct Design {
        QRect rect;
        bool ownFont;
        QFont font;
    };

    QWidget *m_clientArea;
    QSize m_clientSize;
    QSize m_outerSize;
    std::vector<Aligned> m_aligned;
    QHash<QWidget *, Design> m_design;
    int m_menuHeight = -1; // at zoom 1
    QSize m_zoomedSize;    // the window's size at the zoom last set
    qreal m_zoom = 1;
    // The available area of the screen the window was last fitted to.
    QRect m_fitted;
    bool m_shownBefore = false;
    bool m_fitAfterExpose = false;
};
