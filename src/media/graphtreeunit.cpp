/*
 * Builds and shows a dialog whose tree lists a graph description's filters. Each filter shows its
 * class ID, its library, its file when it has one, and its input and output pins, with each
 * connected pin's peer and subtype. The global GraphTreeForm points at the most recently created
 * form until that form is destroyed. The tree's context menu copies the selected line, and Escape
 * pressed in the tree closes the dialog.
 */
#include "media/graphtreeunit.h"

#include "core/uLibPivex.h"
#include "media/GraphDescription.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

// Set by CreateGraphTree and cleared only by the destructor of the form it still points at.
TGraphTreeForm* GraphTreeForm = nullptr;

namespace {

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text)
{
    return new QTreeWidgetItem(parent, QStringList(text));
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
QString registryForm(const QUuid& id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Unconnected pins get no child nodes; a peer without a filter is named by its pin alone.
void addConnection(QTreeWidgetItem* pinNode, const media::Pin& pin)
{
    if (pin.connectedTo == nullptr)
        return;
    const media::Pin& peer = *pin.connectedTo;
    QString target = QStringLiteral("Pin ") + quoted(peer.name);
    if (peer.filter != nullptr)
        target += QStringLiteral(" on filter ") + quoted(peer.filter->name);
    addNode(pinNode, QStringLiteral("Connected To : ") + target);
    // The subtype is read from this pin, not from its peer.
    addNode(pinNode, QStringLiteral("Connection Sub Type : ") + registryForm(pin.subType));
}

void addFilter(QTreeWidget* tree, const media::Filter& filter)
{
    auto* node = new QTreeWidgetItem(tree, QStringList(filter.name.isEmpty() ? QStringLiteral("Untitled") : filter.name));
    // The stored class ID text is parsed and written back in braced upper-case form.
    addNode(node, QStringLiteral("Class ID : ") + registryForm(QUuid::fromString(filter.classId)));
    addNode(node, QStringLiteral("Library : ") + GetInprocServerPath(filter.classId));
    if (!filter.fileName.isEmpty())
        addNode(node, QStringLiteral("File : ") + filter.fileName);
    // Both groups are added even when the filter has no pins of that kind.
    QTreeWidgetItem* inputs = addNode(node, QStringLiteral("Input Pins"));
    QTreeWidgetItem* outputs = addNode(node, QStringLiteral("Output Pins"));
    for (const auto& pin : filter.pins) {
        // Any direction other than Input is listed under the output pins.
        QTreeWidgetItem* parent = pin->direction == media::PinDirection::Input ? inputs : outputs;
        addConnection(addNode(parent, pin->name.isEmpty() ? QStringLiteral("Unknown") : pin->name), *pin);
    }
}

}  // namespace

TGraphTreeForm::TGraphTreeForm() : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("GraphTreeForm"));
    setWindowTitle(QStringLiteral("Graph Information"));
    // Closing deletes the form, and its destructor then clears the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(402, 292);  // 410 x 319 with the frame and the caption
    move(272, 186);
    GraphTree = new QTreeWidget(this);
    GraphTree->setObjectName(QStringLiteral("GraphTree"));
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(GraphTree);
    GraphTree->setHeaderHidden(true);
    GraphTree->setIndentation(19);
    // Long lines scroll sideways rather than being cut short.
    GraphTree->setTextElideMode(Qt::ElideNone);
    // With the single column sized to its contents, a long line widens the column and brings up
    // the horizontal scroll bar.
    GraphTree->header()->setStretchLastSection(false);
    GraphTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GraphTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GraphTree->setContextMenuPolicy(Qt::CustomContextMenu);
    GraphTree->installEventFilter(this);  // the form sees keys before the tree
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Copy1 = PopupMenu->addAction(QStringLiteral("Copy"));
    Copy1->setObjectName(QStringLiteral("Copy1"));
    connect(Copy1, &QAction::triggered, this, &TGraphTreeForm::Copy1Click);
    // A scroll area reports the request position in viewport coordinates, so it is mapped from the
    // viewport to place the menu.
    connect(GraphTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(GraphTree->viewport()->mapToGlobal(at)); });
}

// Closing releases the window.
TGraphTreeForm::~TGraphTreeForm()
{
    if (GraphTreeForm == this)
        GraphTreeForm = nullptr;
}

void TGraphTreeForm::Fill(const media::GraphDescription& graph)
{
    // Clearing first lets Fill be called again without repeating filters.
    GraphTree->clear();
    for (const auto& filter : graph.filters())
        addFilter(GraphTree, *filter);
}

void TGraphTreeForm::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}

void TGraphTreeForm::Copy1Click()
{
    // A current item can exist without being selected; nothing is copied then.
    if (const QTreeWidgetItem* node = GraphTree->currentItem(); node && node->isSelected())
        QGuiApplication::clipboard()->setText(node->text(0));
}

bool TGraphTreeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GraphTree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        FormKeyDown(key);
        // Escape is consumed so the tree does not act on it as well; other keys go on to the tree.
        if (key->key() == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

TGraphTreeForm* CreateGraphTree(const media::GraphDescription& graph)
{
    // Any earlier form is left open; only the global pointer moves to the new one.
    GraphTreeForm = new TGraphTreeForm();
    GraphTreeForm->Fill(graph);
    return GraphTreeForm;
}

void ShowGraphTree(const media::GraphDescription& graph)
{
    // Runs modally; the form deletes itself on close, so the returned pointer is not used
    // afterwards.
    CreateGraphTree(graph)->exec();
}

#include "moc_graphtreeunit.cpp"
