#pragma once

#include "core/uLibPivex.h"

#include <QStringList>

// Collects what the session reports through the message route while it lives.
class ReportedMessages : public core::MessageTarget {
public:
    ReportedMessages() { core::setMessageRoute(this); }
    ~ReportedMessages() override { RestoreMessageRoute(); }
    void showMessageText(const QString& text) override { lines << text; }
    QStringList lines;
};
