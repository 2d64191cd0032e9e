// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QMainWindow>
#include <QSize>

#include <vector>

class QMenuBar;

// A top-level window with the three operations the game uses to change what
// is visible: show, hide and close request.
class Form : public QMainWindow
{
    Q_OBJECT

public:
    // outerSize is the window's stored size, frame included; it is what the
    // first showing centres on the screen.
    Form(const QSize &clientSize, const QSize &outerSize, QWidget *parent = nullptr);

    // Show: when hidden, runs FormShow, centres the window at its first showing
    // only, and makes it visible. Always restores it when minimised, raises
    // and activates it.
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

protected:
    // The on-show and close handlers; the forms that have one override them.
    virtual void FormShow() {}
    virtual void FormClose() {}

    // Keeps w across the top of the client area, below those aligned before it.
    void alignTop(QWidget *w);
    // Makes w fill what the top-aligned components leave of the client area.
    void alignClient(QWidget *w);

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutAligned();
    void letGoOfWhatCanBeRebuilt();

    struct Aligned {
        QWidget *widget;
        bool fill;
    };

    QWidget *m_clientArea;
    QSize m_clientSize;
    QSize m_outerSize;
    std::vector<Aligned> m_aligned;
    bool m_shownBefore = false;
};
