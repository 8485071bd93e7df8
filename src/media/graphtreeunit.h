#pragma once

#include <QDialog>

class QMenu;
class QTreeWidget;
class QAction;

namespace media {
class GraphDescription;
}

// The "Graph Information" window: a read-only tree of the playback graph's filters with their
// class, library, source file, pins and connections, as they were when it was built.
class TGraphTreeForm : public QDialog {
    Q_OBJECT
public:
    TGraphTreeForm();
    ~TGraphTreeForm() override;

    void Fill(const media::GraphDescription& graph);
    void FormKeyDown(QKeyEvent* event);
    void Copy1Click();

    QTreeWidget* GraphTree = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Copy1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window while it exists; null otherwise.
extern TGraphTreeForm* GraphTreeForm;

// Builds a new window from the graph as it is now, without showing it.
TGraphTreeForm* CreateGraphTree(const media::GraphDescription& graph);
// Builds a new window from the graph and shows it modally; returns when it closes.
void ShowGraphTree(const media::GraphDescription& graph);
