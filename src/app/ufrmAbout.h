#pragma once

#include "app/VersionInfo.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
namespace thumbs {
class ImageEnView;
}

// The about box: product name, version, logo and the two links. Created once at start; "About"
// shows it modally. OK, Escape and Enter close it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `versionResource` is read once, here; the links open through `openUrl`.
    explicit TAboutBox(QWidget* parent = nullptr, const app::VersionResource& versionResource = app::programVersionResource(),
                       std::function<void(const QUrl&)> openUrl = {});

    void CommentsClick();
    void Label1Click();

    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;
    thumbs::ImageEnView* SkorrelLogoImage = nullptr;
    QLabel* lblSkorrelTitle = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QLabel* NewLink(const QString& text, QPoint topLeft);
    void FormCreate(const app::VersionResource& versionResource);

    std::function<void(const QUrl&)> openUrl_;
};
