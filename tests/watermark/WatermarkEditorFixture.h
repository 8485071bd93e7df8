#pragma once

#include "core/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempSettingsFile.h"
#include "support/TestEnv.h"
#include "thumbs/ImageEnView.h"
#include "watermark/Watermark.h"
#include "watermark/ufrmWatermark.h"

#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The editor on a user's watermark and a settings file of the test's own, with scripted dialogs.
// Each test opens the editor as the menu does and drives it while it is up.
class WatermarkEditor : public ::testing::Test, protected TempSettingsFile {
protected:
    static constexpr QSize kSample{351, 263};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = std::make_unique<core::IniFile>(settingsPath());
        user.Lines = QStringList{QStringLiteral("Sample Text")};
        user.Font.setPointSize(18);
        user.Transparency = 0;
        user.MeasureText();
    }

    // A control of the editor by its name.
    template <class Control>
    Control* control(const char* name) const
    {
        auto* found = editor.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control named " << name;
        return found;
    }

    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    thumbs::ImageEnView* preview() const { return control<thumbs::ImageEnView>("ImagePreview"); }
    const TWatermark& working() const { return editor.WorkingWatermark(); }

    // Opens the editor on `user`; `inside` runs while it is up. Unless `inside` closed it, Cancel
    // closes it afterwards (also when a fatal check ended `inside` early).
    void edit(const std::function<void()>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, &editor, [&] {
            ran = true;
            inside();
            if (editor.isVisible())
                button("CancelBtn")->click();
        });
        editor.EditWatermark(*ini, user);
        EXPECT_TRUE(ran);
    }

    // Waits for the redraw timer's one render.
    bool redrawn() const
    {
        const auto* timer = editor.findChild<QTimer*>(QStringLiteral("TimerRedrawWatermark"));
        return testenv::waitUntil([timer] { return !timer->isActive(); });
    }

    // Where the preview's watermark layer is not fully transparent, in picture pixels.
    QRect markBox() const
    {
        const thumbs::LayeredPicture& picture = preview()->picture();
        if (picture.layersCount() < 2)
            return {};
        thumbs::LayeredPicture copy;
        copy.Assign(picture);
        copy.setLayersCurrent(1);
        const QImage& alpha = copy.alphaChannel();
        QRect box;
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                if (alpha.constScanLine(y)[x] > 0)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // A picture file of `size` in one opaque colour.
    QString pictureFile(QSize size, QColor colour, const char* name = "mark.png") const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // The user's watermark as the picture at `path`.
    void usePicture(const QString& path)
    {
        user.WatermarkType = TWatermark::TypeImage;
        user.ImageFileName = path;
        ASSERT_TRUE(user.LoadImage(path));
    }

    platform::ScopedScriptedDialogs dialogs;
    std::unique_ptr<core::IniFile> ini;
    TWatermark user;
    TfrmWatermark editor;
};
