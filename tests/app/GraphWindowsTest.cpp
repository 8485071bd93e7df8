// "Show Filters" and "Show Filter Tree" of the Tools menu over the graph the main window plays.
#include "MainWindowFixture.h"

#include "media/graphtreeunit.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

namespace {

// Opens the AVI fixture through the open dialog and reads back the single text dialog that "Show
// Filters" produces, so each test sees only what the listing shows.
class GraphWindows : public MainWindowTest {
protected:
    // The window playing the AVI clip in `mode`.
    void openClip(media::VideoMode mode)
    {
        open();
        window->SetVideoMode(mode);
        window->SetShowRenderMessage(false);
        ASSERT_TRUE(openThroughDialog("divx.avi"));
        // Forgets the dialogs shown while opening, so listedLines can require exactly one dialog:
        // the listing.
        dialogs.clearShown();
    }

    // Triggers "Show Filters" and splits its one dialog text on CR LF; SkipEmptyParts drops the
    // empty piece after the final CR LF, so "A\r\nB\r\n" gives {"A","B"}. When no dialog appeared
    // it returns an empty list, and the callers' size assertions then fail before any indexing.
    QStringList listedLines()
    {
        Find<QAction>(*window, "ShowFilters1")->trigger();
        EXPECT_EQ(dialogs.texts().size(), 1);
        if (dialogs.texts().isEmpty())
            return {};
        const QString text = dialogs.texts().front();
        EXPECT_TRUE(text.endsWith("\r\n")) << "every line ends with CR LF";
        return text.split("\r\n", Qt::SkipEmptyParts);
    }
};

TEST_F(GraphWindows, ShowFiltersListsTheGraphLastFilterFirstAndTheMixingRendererLine)
{
    MixingRendererAnswer available(true);
    openClip(media::VideoMode::MixingRenderer);
    const QStringList lines = listedLines();
    ASSERT_GE(lines.size(), 5);
    // Filters are listed last one first, so the file source comes last among them and "VMR
    // Enabled" is appended after it only in mixing-renderer mode.
    EXPECT_EQ(lines.last(), "VMR Enabled");
    EXPECT_EQ(lines[lines.size() - 2], "File source : " + testenv::fixture("divx.avi"));
    EXPECT_TRUE(lines.contains("Video Mixing Renderer 9"));
}

TEST_F(GraphWindows, WithTheStandardRendererThereIsNoMixingRendererLine)
{
    openClip(media::VideoMode::Standard);
    const QStringList lines = listedLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "File source : " + testenv::fixture("divx.avi"));
    EXPECT_TRUE(lines.contains("Video Renderer"));
    EXPECT_FALSE(lines.contains("VMR Enabled"));
}

TEST_F(GraphWindows, WithoutAVideoBothItemsAreDisabledAndDoNothing)
{
    open();
    for (const char* name : {"ShowFilters1", "ShowFilterTree1"}) {
        QAction* item = Find<QAction>(*window, name);
        EXPECT_FALSE(item->isEnabled()) << name;
        item->setEnabled(true);  // even when reached, the handler needs an open video
        item->trigger();
    }
    // Neither command showed a dialog or created the tree form.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(GraphTreeForm, nullptr);
}

TEST_F(GraphWindows, ShowFilterTreeShowsTheGraphModallyUntilEscape)
{
    openClip(media::VideoMode::Standard);
    QPointer<TGraphTreeForm> shown;
    int filters = 0;
    // trigger() blocks until the modal form closes, so this zero-delay timer runs inside the
    // form's own loop; it checks the form, counts its top-level items and closes it with Escape.
    // If no form appears, the test leaves `filters` at 0, which fails the checks below.
    QTimer::singleShot(0, [&] {
        shown = GraphTreeForm;
        if (!shown)
            return;
        EXPECT_TRUE(shown->isModal());
        filters = shown->GraphTree->topLevelItemCount();
        QTest::keyClick(shown->GraphTree, Qt::Key_Escape);
    });
    Find<QAction>(*window, "ShowFilterTree1")->trigger();
    // One top-level tree item per filter of the playing graph.
    EXPECT_EQ(filters, int(window->Playback().Description().filters().size()));
    EXPECT_GE(filters, 5);
    // QPointer becomes null only once the form object is deleted.
    EXPECT_TRUE(shown.isNull()) << "closed and released";
    EXPECT_EQ(GraphTreeForm, nullptr);
}

}  // namespace
