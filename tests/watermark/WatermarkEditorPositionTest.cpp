// Placing the watermark in the editor: the nine anchor buttons, dragging on the preview and the
// arrow keys, checked on the layer the watermark draws on the sample picture.
#include "WatermarkEditorFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

// Every box checked in this file has this size, and the expectations below work on a preview
// picture 351 wide and 263 high.
constexpr QSize kMark(40, 20);

// A blue picture of 40 x 20, so the drawn block is exactly the watermark's box.
class WatermarkEditorPosition : public WatermarkEditor {
protected:
    void SetUp() override
    {
        WatermarkEditor::SetUp();
        usePicture(pictureFile(kMark, Qt::blue));
    }

    // Sends a move of the pointer to picture point `at` with `buttons` held, as the window system does.
    void moveOnPreview(QPoint at, Qt::MouseButtons buttons) const
    {
        QWidget* viewport = preview()->viewport();
        // The event's own button is NoButton, as for any move, while `buttons` lists what is held.
        // Building the event by hand lets a test choose the held buttons, which the right-button
        // case below needs.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the editor has already reacted when the
        // call returns.
        QApplication::sendEvent(viewport, &move);
    }
};

TEST_F(WatermarkEditorPosition, OpensAtTheStoredAnchorMarkedWithAnX)
{
    // Centre horizontally, near edge vertically. The block's centre goes to (351 / 2 + 12, 0 + 40)
    // = (187, 40), so its top-left is (167, 30).
    user.OffsetTypeX = TWatermark::AnchorCentre;
    user.OffsetTypeY = TWatermark::AnchorNear;
    user.OffsetX = 12;
    user.OffsetY = 40;
    edit([&] {
        // The active anchor's button shows X and the others are blank; three of the others are
        // sampled.
        EXPECT_EQ(button("btnTopCenter")->text(), "X");
        for (const char* other : {"btnTopLeft", "btnCenterCenter", "btnBottomRight"})
            EXPECT_EQ(button(other)->text(), "") << other;
        EXPECT_EQ(working().OffsetX, 12) << "the stored offsets stay";
        EXPECT_EQ(markBox(), QRect(QPoint(351 / 2 - 20 + 12, 0 - 10 + 40), kMark));
    });
}

TEST_F(WatermarkEditorPosition, EachAnchorButtonPutsTheBlockFivePixelsInsideItsEdges)
{
    struct Case {
        const char* button;
        QPoint topLeft;
    };
    // Top-left corners follow from 351 x 263. The right column is at 351 - 5 - 40 = 306 and the
    // centre column at 351 / 2 - 20 = 155. The middle row is at 263 / 2 - 10 = 121 and the bottom
    // row at 263 - 5 - 20 = 238.
    const Case cases[] = {
        {"btnTopLeft", {5, 5}},           {"btnTopCenter", {155, 5}},       {"btnTopRight", {306, 5}},
        {"btnCenterLeft", {5, 121}},      {"btnCenterCenter", {155, 121}},  {"btnCenterRight", {306, 121}},
        {"btnBottomLeft", {5, 238}},      {"btnBottomCenter", {155, 238}},  {"btnBottomRight", {306, 238}},
    };
    edit([&] {
        for (const Case& c : cases) {
            // The clicks run in turn on one editor, so each case also checks that a new anchor
            // replaces the previous placement and moves the X.
            button(c.button)->click();
            EXPECT_EQ(markBox(), QRect(c.topLeft, kMark)) << c.button;
            EXPECT_EQ(button(c.button)->text(), "X") << c.button;
        }
    });
}

// A second click on the anchor in use keeps offsets the user dragged to.
TEST_F(WatermarkEditorPosition, BottomRightAfterTopLeftResetsAndASecondClickKeepsDraggedOffsets)
{
    edit([&] {
        // The top-left reset puts the centre 5 pixels plus half the block inside the near edges:
        // 20 + 5 and 10 + 5.
        button("btnTopLeft")->click();
        EXPECT_EQ(working().OffsetX, 20 + 5);
        EXPECT_EQ(working().OffsetY, 10 + 5);
        // Switching anchor resets again. The distances are the same but negative from the far
        // edges, which puts the box at (306, 238).
        button("btnBottomRight")->click();
        EXPECT_EQ(working().OffsetX, -20 - 5);
        EXPECT_EQ(working().OffsetY, -10 - 5);
        EXPECT_EQ(markBox(), QRect(QPoint(351 - 5 - 40, 263 - 5 - 20), kMark));
        EXPECT_EQ(button("btnTopLeft")->text(), "");

        // The release point (100, 60) becomes the block's centre, as the drag test below checks.
        QTest::mousePress(preview()->viewport(), Qt::LeftButton, {}, QPoint(200, 100));
        QTest::mouseMove(preview()->viewport(), QPoint(100, 60));
        QTest::mouseRelease(preview()->viewport(), Qt::LeftButton, {}, QPoint(100, 60));
        ASSERT_TRUE(redrawn());
        const QRect dragged = markBox();
        // btnBottomRight is already the active anchor, so this click keeps the dragged offsets.
        // They are measured from the right and bottom edges: 100 - 351 = -251 and 60 - 263 = -203.
        button("btnBottomRight")->click();
        EXPECT_EQ(working().OffsetX, 100 - 351);
        EXPECT_EQ(working().OffsetY, 60 - 263);
        EXPECT_EQ(markBox(), dragged);
    });
}

TEST_F(WatermarkEditorPosition, DraggingWithTheLeftButtonPutsTheCentreUnderThePointer)
{
    edit([&] {
        // The outcome is the same from every anchor tried, so a drag does not depend on the anchor
        // chosen before it.
        for (const char* anchor : {"btnTopLeft", "btnCenterCenter", "btnBottomRight"}) {
            button(anchor)->click();
            // The press lands away from the final spot and two moves follow. Only the last pointer
            // point decides where the block ends, not the distance from the press.
            QTest::mousePress(preview()->viewport(), Qt::LeftButton, {}, QPoint(300, 200));
            for (const QPoint to : {QPoint(250, 150), QPoint(90, 70)})
                QTest::mouseMove(preview()->viewport(), to);
            QTest::mouseRelease(preview()->viewport(), Qt::LeftButton, {}, QPoint(90, 70));
            ASSERT_TRUE(redrawn());
            // Both boxes have the same size, so equal centres mean the top-left is (70, 60): the
            // pointer (90, 70) minus half of 40 x 20.
            EXPECT_EQ(markBox().center(), QRect(QPoint(90 - 20, 70 - 10), kMark).center()) << anchor;
            EXPECT_EQ(markBox().size(), kMark);
        }
    });
}

TEST_F(WatermarkEditorPosition, MovingWithoutTheLeftButtonLeavesTheWatermarkWhereItIs)
{
    edit([&] {
        // The top-left anchor gives offsets 25 and 15, and these are checked unchanged after the
        // moves below.
        button("btnTopLeft")->click();
        ASSERT_TRUE(redrawn()) << "the opening's own redraw";
        const QRect before = markBox();
        for (const Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)})
            moveOnPreview(QPoint(200, 150), buttons);
        // An inactive redraw timer shows the moves did not even schedule a redraw, which the
        // unchanged box alone could not prove.
        EXPECT_FALSE(editor.findChild<QTimer*>(QStringLiteral("TimerRedrawWatermark"))->isActive());
        EXPECT_EQ(working().OffsetX, 25);
        EXPECT_EQ(working().OffsetY, 15);
        EXPECT_EQ(markBox(), before);
    });
}

TEST_F(WatermarkEditorPosition, EachArrowKeyMovesTheWatermarkOnePixel)
{
    struct Case {
        Qt::Key key;
        QPoint step;
    };
    const Case cases[] = {{Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    edit([&] {
        // After the centre anchor's reset both offsets are 0, so the final offsets below show the
        // key steps directly.
        button("btnCenterCenter")->click();
        preview()->setFocus();
        // The four steps cancel out, so after the loop the block is back at the centre.
        for (const Case& c : cases) {
            const QRect before = markBox();
            QTest::keyClick(preview(), c.key);
            ASSERT_TRUE(redrawn());
            EXPECT_EQ(markBox(), before.translated(c.step)) << c.key;
        }
        // Two more left presses from offset 0 leave OffsetX at -2 and OffsetY at 0. Each press
        // moves one pixel and is stored in the offsets, not just drawn.
        QTest::keyClick(preview(), Qt::Key_Left);
        QTest::keyClick(preview(), Qt::Key_Left);
        ASSERT_TRUE(redrawn());
        EXPECT_EQ(working().OffsetX, -2);
        EXPECT_EQ(working().OffsetY, 0);
    });
}

}  // namespace
