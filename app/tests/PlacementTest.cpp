// Where the coach's window goes: beside the game when the screen has room, never over the game's
// title controls.
#include "app/coach/Placement.h"

#include <gtest/gtest.h>

namespace {

// The game's window, 1176 × 745, and its title controls (quit, site, help) at its top right.
QRect gameAt(QPoint topLeft) {
    return {topLeft, QSize(1176, 745)};
}
QRect controlsOf(const QRect& game) {
    return {game.topLeft() + QPoint(1092, 24), QSize(82, 66)};
}
const QSize Coach(486, 790);

TEST(Placement, BesideTheGameWhereverTheScreenHasRoom) {
    struct Case {
        const char* what;
        QRect screen;
        QPoint game;
        QPoint expectedGame;
        QPoint expectedCoach;
    };
    const Case cases[] = {
        // The play-test's screen: the game centred, no room on either side. Both are centred
        // side by side instead of the coach lying 97 px over the game's title controls.
        {"1920 centred", {0, 0, 1920, 1050}, {372, 152}, {125, 152}, {1309, 152}},
        {"room on the right", {0, 0, 1920, 1050}, {10, 100}, {10, 100}, {1194, 100}},
        {"room on the left", {0, 0, 1920, 1050}, {700, 100}, {700, 100}, {206, 100}},
        // Too low a game: the coach rises to fit the screen.
        {"kept on screen", {0, 0, 2560, 1050}, {100, 500}, {100, 500}, {1284, 260}},
        {"second screen", {1920, 0, 1920, 1050}, {2292, 152}, {2045, 152}, {3229, 152}},
    };
    for (const Case& c : cases) {
        const QRect game = gameAt(c.game);
        const app::Placement p = app::placeBeside(game, Coach, c.screen, controlsOf(game));
        EXPECT_EQ(p.game, c.expectedGame) << c.what;
        EXPECT_EQ(p.coach, c.expectedCoach) << c.what;
        const QRect coach(p.coach, Coach);
        EXPECT_FALSE(coach.intersects(QRect(p.game, game.size()))) << c.what;
        EXPECT_TRUE(c.screen.contains(coach)) << c.what;
    }
}

TEST(Placement, OnASmallScreenNeverOverTheTitleControls) {
    // 1366 × 768: no room beside; below the controls the coach would not fit, so it goes to their
    // left. On a taller screen it goes below them.
    for (const QRect& screen : {QRect(0, 0, 1366, 738), QRect(0, 0, 1400, 1050)}) {
        const QRect game = gameAt({95, 0});
        const QRect controls = controlsOf(game);
        const app::Placement p = app::placeBeside(game, Coach, screen, controls);
        EXPECT_EQ(p.game, game.topLeft());
        const QRect coach(p.coach, Coach);
        EXPECT_FALSE(coach.intersects(controls)) << screen.height();
        EXPECT_GE(coach.left(), screen.left());
    }
}

} // namespace
