// Labels that size themselves to their text keep the edge their alignment names.
#include "platform/AutoSizeLabel.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Both alignments get the same check: the text grows from "0" to a longer string, then shrinks to
// one character, and after each change the label's size must equal its size hint while the edge
// named by its alignment stays put.
TEST(AutoSizeLabel, GrowsAndShrinksWithItsTextKeepingTheEdgeOfItsAlignment)
{
    struct Case {
        const char* name;
        Qt::Alignment alignment;
    };
    // The right-aligned case also carries AlignVCenter; only the AlignRight bit decides which edge
    // is compared below.
    const Case cases[] = {{"left-aligned keeps its left edge", Qt::AlignLeft},
                          {"right-aligned keeps its right edge", Qt::AlignRight | Qt::AlignVCenter}};
    for (const Case& c : cases) {
        // A fresh parent for each case, so each label starts at (100, 20) with the text "0" and no
        // earlier geometry.
        QWidget parent;
        QLabel* label = platform::newAutoSizeLabel(QStringLiteral("0"), &parent, {100, 20});
        EXPECT_EQ(label->pos(), QPoint(100, 20)) << c.name;
        label->setAlignment(c.alignment);
        // Taken after the alignment is set and before any text change: the reference for the top
        // and for the fixed edge.
        const QRect first = label->geometry();
        for (const QString& text : {QStringLiteral("16,744 bytes"), QStringLiteral("7")}) {
            platform::setLabelText(label, text);
            EXPECT_EQ(label->text(), text) << c.name;
            EXPECT_EQ(label->size(), label->sizeHint()) << c.name << ": " << text.toStdString();
            EXPECT_EQ(label->y(), first.y()) << c.name;
            if (c.alignment & Qt::AlignRight)
                EXPECT_EQ(label->geometry().right(), first.right()) << c.name << ": " << text.toStdString();
            else
                EXPECT_EQ(label->x(), first.x()) << c.name << ": " << text.toStdString();
        }
    }
}

}  // namespace
