// The filter listing and the "Graph Information" window over the graph of a generated AVI clip.
#include "Player.h"

#include "core/uLibPivex.h"
#include "media/GraphDescription.h"
#include "media/graphtreeunit.h"
#include "media/uMediaDetails.h"
#include "platform/ComponentRegistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QFontMetrics>

namespace {

using namespace mediatest;

// The column-0 texts of the node's direct children, in order; the list is empty for a leaf.
QStringList childTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// The first direct child whose column-0 text equals `text` exactly, or null when there is none;
// only direct children are searched.
const QTreeWidgetItem* child(const QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

class GraphInformation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Components are registered before the clip is opened, so that registry lookups made for
        // the tree's "Library" lines find them.
        media::registerGraphComponents();
        player.open("divx.avi");
        clip = testenv::fixture("divx.avi");
    }

    // CreateGraphTree leaves the window in the global GraphTreeForm; deleting it here frees it
    // after each test, and deleting null does nothing.
    void TearDown() override { delete GraphTreeForm; }

    const media::GraphDescription& graph() const { return player.graph.description(); }

    // The tree's top-level node of the filter named `name`.
    static const QTreeWidgetItem* filterNode(const TGraphTreeForm& form, const QString& name)
    {
        // Without Qt::MatchRecursive, findItems looks only at top-level items; two filters with
        // the same name give null as well.
        const auto found = form.GraphTree->findItems(name, Qt::MatchExactly);
        return found.size() == 1 ? found.front() : nullptr;
    }

    Player player;
    QString clip;
};

TEST_F(GraphInformation, TheListingHasOneLinePerFilterInReverseOrderWithTheFileSourceLine)
{
    QStringList lines;
    ListGraphFilters(graph(), lines);
    QStringList expected;
    for (const auto& filter : graph().filters())
        expected.prepend(filter->classId == media::clsid::FileSource ? "File source : " + clip : filter->name);
    EXPECT_EQ(lines, expected);
    ASSERT_GE(lines.size(), 5) << "source, demultiplexer, decoder, grabber and renderer at least";
    EXPECT_EQ(lines.last(), "File source : " + clip);
    EXPECT_TRUE(lines.contains("Video Mixing Renderer 9"));
}

TEST_F(GraphInformation, TheSourceNodeHasItsFiveChildrenAndItsPinConnectedToTheDemultiplexer)
{
    // CreateGraphTree also stores the window in the global GraphTreeForm, which is what TearDown
    // deletes.
    TGraphTreeForm* form = CreateGraphTree(graph());
    ASSERT_EQ(GraphTreeForm, form);
    EXPECT_EQ(form->windowTitle(), "Graph Information");
    ASSERT_EQ(form->GraphTree->topLevelItemCount(), int(graph().filters().size()));

    const QTreeWidgetItem* source = form->GraphTree->topLevelItem(0);
    EXPECT_EQ(source->text(0), "divx.avi");
    EXPECT_FALSE(source->isExpanded());
    // The five children of the source node: class id, library, file, input pins and output pins;
    // the library line uses the same lookup that the registry test below blanks.
    EXPECT_EQ(childTexts(source), QStringList({"Class ID : {E436EBB5-524F-11CE-9F53-0020AF0BA770}",
                                               "Library : " + GetInprocServerPath(media::clsid::FileSource),
                                               "File : " + clip, "Input Pins", "Output Pins"}));
    EXPECT_NE(GetInprocServerPath(media::clsid::FileSource), "Unknown");
    // The file source has no input pins, so that group is empty.
    EXPECT_EQ(source->child(3)->childCount(), 0);

    // The second filter in graph order is the one the source's output must feed.
    const media::Filter& demuxer = *graph().filters()[1];
    ASSERT_EQ(childTexts(source->child(4)), QStringList{"Output"});
    const QTreeWidgetItem* out = source->child(4)->child(0);
    // An AVI file's byte stream: MEDIASUBTYPE_Avi.
    EXPECT_EQ(childTexts(out), QStringList({"Connected To : Pin \"Input\" on filter \"" + demuxer.name + "\"",
                                            "Connection Sub Type : {E436EB88-524F-11CE-9F53-0020AF0BA770}"}));
}

TEST_F(GraphInformation, EveryFilterShowsItsPinsAndTheSubTypesOfItsConnections)
{
    TGraphTreeForm* form = CreateGraphTree(graph());
    const media::Filter& decoder = *graph().filters()[2];
    const QTreeWidgetItem* node = filterNode(*form, decoder.name);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(childTexts(node).mid(0, 2), QStringList({"Class ID : " + decoder.classId, "Library : " + decoder.libraryPath}));
    EXPECT_EQ(child(node, "File : "), nullptr);
    // The clip's video is MPEG-4 tagged DIVX in, 32-bit RGB out.
    const QTreeWidgetItem* in = child(node, "Input Pins")->child(0);
    // The first child of a pin is its "Connected To" line and the second its subtype.
    EXPECT_EQ(in->child(1)->text(0), "Connection Sub Type : {58564944-0000-0010-8000-00AA00389B71}");
    const QTreeWidgetItem* out = child(node, "Output Pins")->child(0);
    // No converter is joined to the graph in this fixture, so the decoder feeds the grabber
    // directly.
    EXPECT_EQ(out->child(0)->text(0), "Connected To : Pin \"Input\" on filter \"SampleGrabber\"");
    EXPECT_EQ(out->child(1)->text(0), "Connection Sub Type : {E436EB7E-524F-11CE-9F53-0020AF0BA770}");
}

// The longest lines (connections, subtypes, library paths) are shown whole, reached by scrolling.
TEST_F(GraphInformation, EveryNodeShowsItsWholeText)
{
    TGraphTreeForm* form = CreateGraphTree(graph());
    form->show();
    // Showing the window and expanding every node before processing events lets each item get its
    // laid-out rectangle.
    form->GraphTree->expandAll();
    QCoreApplication::processEvents();
    const QFontMetrics metrics(form->GraphTree->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(form->GraphTree); *it; ++it) {
        const QRect room = form->GraphTree->visualItemRect(*it);
        const int needed = metrics.horizontalAdvance((*it)->text(0));
        // Each item's rectangle must be at least as wide as its text; widest keeps the rightmost
        // text edge across all items.
        EXPECT_GE(room.width(), needed) << (*it)->text(0).toStdString();
        widest = std::max(widest, room.x() + needed);
    }
    // At least one line ends beyond the viewport, so the whole text can be reached only by
    // scrolling sideways.
    EXPECT_GT(widest, form->GraphTree->viewport()->width()) << "the fixture has lines wider than the window";
}

TEST_F(GraphInformation, AClassWithNoRegisteredServerShowsLibraryUnknown)
{
    // With the registry empty, no server path is found and the library line reads "Unknown"; the
    // registry is filled again afterwards so that later tests can look components up.
    platform::ComponentRegistry::instance().clear();
    TGraphTreeForm* form = CreateGraphTree(graph());
    EXPECT_EQ(form->GraphTree->topLevelItem(0)->child(1)->text(0), "Library : Unknown");
    media::registerGraphComponents();
}

TEST_F(GraphInformation, EscapeClosesTheWindowAndReleasesIt)
{
    QPointer<TGraphTreeForm> shown;
    // ShowGraphTree runs a modal loop and does not return until the window closes, so the window
    // is reached from a zero-delay timer that fires inside that loop.
    QTimer::singleShot(0, [&] {
        shown = GraphTreeForm;
        // An ASSERT inside the lambda leaves only the lambda, not the test.
        ASSERT_TRUE(shown && shown->isVisible() && shown->isModal());
        QTest::keyClick(shown->GraphTree, Qt::Key_Escape);
    });
    ShowGraphTree(graph());  // returns once the window has closed
    EXPECT_EQ(GraphTreeForm, nullptr);
    // The window is released with a deferred delete; sending the posted deletions destroys it, and
    // the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(GraphInformation, CopyPutsTheSelectedNodesWholeLineOnTheClipboard)
{
    TGraphTreeForm* form = CreateGraphTree(graph());
    // The clipboard is seeded first, so a copy with nothing selected shows up as the text being
    // unchanged.
    QGuiApplication::clipboard()->setText("before");
    form->Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "nothing selected, nothing copied";

    QTreeWidgetItem* classId = form->GraphTree->topLevelItem(0)->child(0);
    form->GraphTree->setCurrentItem(classId);
    // The popup menu offers Copy and nothing else.
    EXPECT_EQ(form->PopupMenu->actions(), QList<QAction*>{form->Copy1});
    EXPECT_EQ(form->Copy1->text(), "Copy");
    form->Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Class ID : {E436EBB5-524F-11CE-9F53-0020AF0BA770}");
}

TEST_F(GraphInformation, EachShowingBuildsANewWindowFromTheGraphAsItIsThen)
{
    QList<QPointer<TGraphTreeForm>> windows;
    QList<int> filterCounts;
    auto closeWhenShown = [&] {
        // Each call schedules one timer, which fires inside the next ShowGraphTree loop, records
        // the window and its filter count, and closes it.
        QTimer::singleShot(0, [&] {
            windows << GraphTreeForm;
            filterCounts << GraphTreeForm->GraphTree->topLevelItemCount();
            GraphTreeForm->close();
        });
    };
    closeWhenShown();
    ShowGraphTree(graph());
    // The first window's deferred delete is run before the graph is cleared, so its QPointer can
    // be checked for null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    player.graph.clearGraph();
    closeWhenShown();
    ShowGraphTree(graph());
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0].isNull()) << "the first window was released when it closed";
    // The first count is compared with itself, so only the second count is checked: the cleared
    // graph's window shows no filters.
    EXPECT_EQ(filterCounts, QList<int>({int(filterCounts[0]), 0}));
    EXPECT_GT(filterCounts[0], 0);
}

}  // namespace
