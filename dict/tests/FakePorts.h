// Dialogs and pictures for the dictionary tests: record what the checks ask of the window.
#pragma once

#include "game/Ports.h"

#include <QStringList>

namespace dicttest {

// Test doubles for the game's window. RecordingDialogs adds one tagged line to calls per request,
// in the order they come, and answers false where an answer is due, so no question is agreed to.
// NoPictures paints nothing and returns empty strings.
class RecordingDialogs : public game::Dialogs {
  public:
    QStringList calls;

    void message(const QString& text) override { calls << QStringLiteral("message: ") + text; }
    // Only the text is logged; the position is ignored.
    bool ask(const QString& text, std::optional<QPoint>) override {
        calls << QStringLiteral("ask: ") + text;
        return false;
    }
    void closeMainWindow() override { calls << QStringLiteral("closeMainWindow"); }
    bool openPage(const QString& target) override {
        calls << QStringLiteral("openPage: ") + target;
        return false;
    }
};

class NoPictures : public game::Pictures {
  public:
    void paintTile(int, int, int) override {}
    void setSlotTile(int, int) override {}
    QString setSlotEmpty(int) override { return {}; }
    QString reloadBoard() override { return {}; }
};

} // namespace dicttest
