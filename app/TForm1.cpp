// The main window: builds the controls, routes events to the rules and mirrors the state.
#include "app/TForm1.h"

#include "app/CoachWindow.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "app/review/GamesWindow.h"
#include "app/Placement.h"
#include "app/WordListsWindow.h"
#include "app/study/StudyWindow.h"
#include "duplicate/Record.h"

#include "board/Pictures.h"
#include "board/PremiumLayout.h"
#include "board/Selection.h"
#include "game/Lifecycle.h"
#include "game/LetterTable.h"
#include "move/PlaceWord.h"
#include "rack/WordField.h"

#include <QDir>
#include <QHelpEvent>
#include <QSettings>
#include <QShortcut>
#include <QToolTip>
#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QWindow>
#include <QtConcurrent>

namespace app {

namespace {

// Nearest Debian fonts for the looks the window was designed with.
const QString Sans = QStringLiteral("Liberation Sans");  // MS Sans Serif
const QString Wide = QStringLiteral("DejaVu Sans");      // Verdana
const QString Heavy = QStringLiteral("Liberation Sans"); // Arial Black, at a black weight
const QString Comic = QStringLiteral("Comic Neue");      // Comic Sans MS
const QString Mono = QStringLiteral("Liberation Mono");  // Terminal

// Sizes are in pixels rather than points because the window is laid out in fixed pixel rectangles,
// which do not grow with the screen's font resolution.
QFont makeFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal,
               bool italic = false) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

const QString Red = QStringLiteral("#ff0000");
const QString Navy = QStringLiteral("#000080");

// The word field turns letters into capitals and takes no character beyond the fifteenth.
class WordFieldValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // wordFieldInput returns the corrected text and cursor, or nothing when the edit is refused.
    // Text and position are written back through the references, so the field shows the corrected
    // version; there is no intermediate state.
    State validate(QString& input, int& pos) const override {
        const auto edited = rack::wordFieldInput(input, pos);
        if (!edited)
            return Invalid;
        input = edited->text;
        pos = edited->cursor;
        return Acceptable;
    }
};

QLineEdit* addField(QWidget* parent, const QString& name, QRect geometry, const QFont& f,
                    const QString& colour, const QString& background, bool readOnly) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setFont(f);
    field->setReadOnly(readOnly);
    field->setFrame(false);
    // A read-only field never takes the focus, so a click on it leaves the keyboard with the word
    // field.
    if (readOnly)
        field->setFocusPolicy(Qt::NoFocus);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid "
                                        "#808080; padding: 0px 2px; }")
                             .arg(colour, background));
    return field;
}

// A flat button keeps its look under the pointer: the style's raised panel would draw a light
// block on the dark panels, so the button draws only a faint light wash, a darker one pressed.
QString flatButtonStyle(const QString& textColour = QStringLiteral("#000000")) {
    return QStringLiteral("QToolButton { color: %1; background: transparent; border: none; }"
                          "QToolButton:hover { background: rgba(255, 255, 255, 24); }"
                          "QToolButton:pressed { background: rgba(0, 0, 0, 40); }")
        .arg(textColour);
}

// A button's picture and its size in logical pixels, known without drawing it.
struct ButtonIcon {
    DrawnIcon::Maker maker;
    QSize size;
};

// The button takes no focus, so typing goes on in the word field after a click. The icon receives
// the maker rather than a finished picture, and can thus be drawn for the pixel ratio of the
// screen.
QToolButton* addButton(QWidget* parent, const QString& name, QRect geometry, const QString& hint,
                       const ButtonIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(DrawnIcon::make(icon.maker, icon.size));
    button->setIconSize(icon.size);
    button->setStyleSheet(flatButtonStyle());
    return button;
}

// The icon is captured by value, since the maker is called long after this function has returned.
ButtonIcon drawn(board::Icon icon) {
    return {[icon](qreal dpr) { return board::drawIcon(icon, dpr); }, board::iconSize(icon)};
}

// The picture as the rules read it back from a file the build wrote: our drawing through the
// game folder's 8-bit palette.
QImage asWrittenToFile(const QImage& drawing) {
    // Format_RGB32 is also what setSlotEmpty and reloadBoard convert the file's picture to, so the
    // two can be compared pixel for pixel.
    return board::toPaletteBitmap(drawing).convertToFormat(QImage::Format_RGB32);
}

QString imageError(const QString& file) {
    return QStringLiteral("Impossible de lire l'image « %1 ».").arg(file);
}

} // namespace

// Pictures are started on worker threads, the controls are built meanwhile, and the results are
// then collected and handed to them. The rules talk to m_dialogs, the wrapper round the given
// dialogs that refreshes this window before a box opens.
TForm1::TForm1(game::Dialogs& dialogs, const QString& siteAddress, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_dialogs(*this, dialogs),
      m_siteAddress(siteAddress) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brivane"));
    setFixedSize(1176, 745);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x52, 0x68, 0x76));
    setPalette(p);
    setFont(makeFont(Sans, 11));

    // The pictures take about as long to draw as the controls to build: they are drawn off the
    // interface thread meanwhile, and are all in place before the window shows.
    struct BoardAndTiles {
        std::array<QImage, board::TilePictureCount> tiles;
        QImage strip;
        QImage board;
    };
    // The worker fills images of its own and touches no widget or member. QImage may be drawn
    // outside the interface thread, which does not hold for QPixmap.
    QFuture<BoardAndTiles> boardAndTiles = QtConcurrent::run([] {
        BoardAndTiles drawn;
        for (int i = 0; i < board::TilePictureCount; ++i)
            drawn.tiles[static_cast<std::size_t>(i)] = board::drawTile(i);
        drawn.strip = board::tileStripOf(drawn.tiles);
        drawn.board = board::drawEmptyBoard().convertToFormat(QImage::Format_RGB32);
        return drawn;
    });
    QFuture<QImage> rackBackground = QtConcurrent::run([] { return board::drawRackBackground(); });

    m_coach =
        std::make_unique<coach::Coach>(coach::RecordStore(coach::RecordStore::defaultDataFolder()));
    // Runs on each change of word list. The folder and name are stored first, then passed to the
    // windows that exist; a window created later reads them from m_wordLists itself.
    connect(&m_wordLists, &WordListChoice::changed, this, [this](const QString& folder) {
        m_state.WordFolder = folder;
        m_coach->setWordList(m_wordLists.name());
        if (m_gamesWindow)
            m_gamesWindow->setWordListInUse(m_wordLists.name());
        if (m_coachWindow)
            m_coachWindow->showWordList(m_wordLists.name());
        // A started game's coach takes its moves from the new list from now on.
        if (m_analyst) {
            // The old analyst is settled before startAnalyst replaces and destroys it.
            m_analyst->settle();
            startAnalyst();
            // The position on the board has not changed, so with the old key notePosition would
            // return early and the new analyst would never be given it.
            m_positionKey.clear();
            notePosition();
        }
        // The duplicate window's next game takes the new list; a game under way keeps its own.
        if (m_duplicateWindow)
            m_duplicateWindow->useWordList(
                m_analyst ? m_analyst->lexicon()
                          : DuplicateWindow::buildLexicon(QDir::current().filePath(folder)),
                m_wordLists.name());
        if (m_studyWindow)
            m_studyWindow->setList(
                m_analyst ? m_analyst->lexicon()
                          : DuplicateWindow::buildLexicon(QDir::current().filePath(folder)),
                m_wordLists.name());
    });

    // Must come before the pictures are handed out: it creates the strip's tiles and Image2, which
    // receive them below.
    buildControls();

    // Waits for the worker if it is still drawing, then moves the result out, so it can be taken
    // only once.
    BoardAndTiles drawn = boardAndTiles.takeResult();
    m_tiles = std::move(drawn.tiles);
    // The strip is one row of 27 cells, and refresh fetches a tile's picture from it by the tile's
    // index.
    Bank.setRows(1);
    Bank.setCols(27);
    Bank.setPicture(drawn.strip);
    m_board = drawn.board;
    // Keeps the bare board apart, because paintTile draws into m_board. sharpBoard starts from
    // this one.
    m_emptyBoard = m_board;
    clearLaidTiles();
    for (int i = 0; i < board::TilePictureCount; ++i)
        m_strip[static_cast<std::size_t>(i)]->setImage(m_tiles[static_cast<std::size_t>(i)]);
    Image2->setImage(rackBackground.takeResult());

    // Fills the controls from the state while the window is still hidden, so it never appears half
    // empty.
    refresh();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// A geometry without width gives only the position, and the label takes the size of its text. With
// a width the rectangle is fixed and a caption too wide for it is set in a smaller font.
QLabel* TForm1::addLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                         const QFont& f, const QString& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(f);
    // The colour by the palette: a style sheet of its own would be parsed and matched for each
    // of the window's twenty captions before it shows.
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(lp);
    if (geometry.width() > 0) {
        label->setGeometry(geometry);
        // Debian's fonts run wider than the ones the window was laid out with: shrink a
        // one-line caption until it fits its place.
        QFont f2 = f;
        // The font goes down one pixel at a time and stops at 8. A rectangle at least two lines
        // high is left alone, since its text can wrap.
        while (!text.isEmpty() && f2.pixelSize() > 8 &&
               QFontMetrics(f2).horizontalAdvance(text) > geometry.width() &&
               geometry.height() < 2 * QFontMetrics(f2).height()) {
            f2.setPixelSize(f2.pixelSize() - 1);
            label->setFont(f2);
        }
    } else {
        label->move(geometry.topLeft());
        label->adjustSize();
    }
    // Labels take their press themselves: only the bare window and panels move the window.
    label->installEventFilter(this);
    return label;
}

// Creates each control at its fixed place. The object names matter, because control() and several
// style sheets find widgets by them, and so does the order, because a sibling created later lies
// above an earlier one.
void TForm1::buildControls() {
    // Board area.
    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 24, board::BoardPixels, board::BoardPixels);
    // The position is relative to the picture and is cut down to whole pixels before it goes to
    // the rules.
    Image1->onPress = [this](QMouseEvent* e) {
        Shape2MouseDown(qFloor(e->position().x()), qFloor(e->position().y()));
    };
    Image1->setSharpMaker([this](qreal dpr) { return sharpBoard(dpr); });

    const QFont coords = makeFont(Sans, 11, QFont::Bold);
    QStringList numbers, letters;
    // Gives "01" to "15" for the numbers and A to O for the letters.
    for (int i = 1; i <= 15; ++i) {
        numbers << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        letters << QString(QChar(u'A' + i - 1));
    }
    auto strip = [&](const QString& name, Qt::Orientation o, const QStringList& captions,
                     QRect geometry) {
        auto* w = new CoordinateStrip(this, o, captions);
        w->setObjectName(name);
        w->setGeometry(geometry);
        w->setFont(coords);
        QPalette wp = w->palette();
        wp.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(wp);
        return w;
    };
    // Kept in a member because eventFilter treats this strip differently: a press on it moves the
    // window, while the other three strips swallow theirs.
    Label2 = strip(QStringLiteral("Label2"), Qt::Horizontal, numbers, QRect(16, 10, 645, 13));
    strip(QStringLiteral("Label10"), Qt::Vertical, numbers, QRect(662, 24, 28, 645))
        ->installEventFilter(this);
    strip(QStringLiteral("Label11"), Qt::Horizontal, letters, QRect(16, 670, 645, 14))
        ->installEventFilter(this);
    strip(QStringLiteral("Label12"), Qt::Vertical, letters, QRect(2, 24, 13, 645))
        ->installEventFilter(this);
    Label2->installEventFilter(this);

    // Rack area, beneath the information panel.
    Image2 = new PictureBox(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(692, 108, 318, 149);
    Image2->setSharpMaker([](qreal dpr) { return board::drawRackBackground(dpr); });
    Image2->setMouseTracking(true);
    Image2->onPress = [this](QMouseEvent*) { Image2MouseDown(); };
    Image2->onMove = [this](QMouseEvent*) { Image2MouseMove(); };
    // Slots count from 1 to 7 but are named Img8 to Img14, and slot k is stored at index k - 1.
    for (int k = 1; k <= 7; ++k) {
        auto* slot = new PictureBox(this);
        slot->setObjectName(QStringLiteral("Img%1").arg(7 + k));
        slot->setGeometry(rack::RackDrag::homeLeft(k), rack::RackDrag::RestTop, 44, 44);
        slot->setMouseTracking(true);
        // Slot 7 acts when the button comes up, the others on the press; a press on slot 7
        // is still taken by the slot, so it never reaches the window.
        if (k == 7) {
            slot->onPress = [](QMouseEvent*) {};
            slot->onRelease = [this](QMouseEvent*) { slotPress(7); };
        } else {
            slot->onPress = [this, k](QMouseEvent*) { slotPress(k); };
        }
        slot->onMove = [this, k](QMouseEvent*) { slotMove(k); };
        // The rack is asked at each drawing, so the same maker serves whatever tile the slot holds
        // at that moment. An empty slot whose picture is not the game's own drawing gets a null
        // image, as there is nothing to redraw.
        slot->setSharpMaker([this, k](qreal dpr) {
            const int image = m_rack.image(k);
            if (image != rack::RackDrag::EmptySlotImage)
                return sharpTile(image, dpr);
            return m_emptySlotIsDrawn ? board::drawEmptySlot(dpr) : QImage();
        });
        m_slots[static_cast<std::size_t>(k - 1)] = slot;
    }
    const QFont title = makeFont(Heavy, 21, QFont::Black, true);
    addLabel(this, "Label19", "BRIVANE", QRect(1016, 163, 0, 0), title, White);
    addLabel(this, "Label17", "V.2", QRect(1073, 192, 50, 30), title, White);
    addLabel(this, "Label16", "ENTRAINEMENT", QRect(1017, 219, 151, 23),
             makeFont(Heavy, 16, QFont::Black, true), QStringLiteral("#c0dcc0"));

    // Bottom strip: the 27 tile pictures, each above its right-hand neighbour.
    for (int i = 26; i >= 0; --i) {
        auto* tile = new PictureBox(this);
        tile->setObjectName(QStringLiteral("Image%1").arg(i + 3));
        // Tile 0 stands apart at 144; the others start at 184 and follow every 32 pixels, up to
        // 984 for tile 26. The pictures are 44 wide, so neighbours overlap by 12 pixels, and their
        // order of creation decides which one is on top.
        const int x = i == 0 ? 144 : 184 + 32 * (i - 1);
        // Tile 16, named Image19, sits one pixel higher than the rest.
        tile->setGeometry(x, i + 3 == 19 ? 688 : 689, 44, 44);
        m_strip[static_cast<std::size_t>(i)] = tile;
        // The tile's index is captured by value; the picture itself comes from the cache in
        // sharpTile.
        tile->setSharpMaker([this, i](qreal dpr) { return sharpTile(i, dpr); });
        tile->installEventFilter(this);
    }
    auto* label18 = addLabel(this, "Label18",
                             "? A B C D  E F G H I J K L M N O P Q R S T U V W X Y Z 2 9 2 2 3 15 "
                             "2 2 2 8 1 1 5 3 6 6 2 1 6 6 6 6 2 1 1 1 1 ",
                             QRect(760, 659, 329, 25), makeFont(Mono, 10, QFont::Bold), Silver);
    label18->setWordWrap(true);
    label18->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: #008080; }").arg(Silver));

    // Information panel.
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(693, 8, 475, 137);
    Panel4->setStyleSheet(QStringLiteral("#Panel4 { background: %1; }").arg(PanelColour));
    Panel4->installEventFilter(this);
    const QFont heading = makeFont(Heavy, 16, QFont::Black);
    addLabel(Panel4, "Label25", "INFORMATIONS", QRect(160, 6, 0, 0), heading, White);
    addLabel(Panel4, "Label29", "  Nombre de lettres sorties ", QRect(8, 22, 69, 30),
             makeFont(Sans, 11), Lime)
        ->setWordWrap(true);
    m_edit1 = addField(Panel4, "Edit1", QRect(16, 56, 50, 25),
                       makeFont(Sans, 16, QFont::Bold, true), Lime, "black", true);
    m_edit1->setMaxLength(3);
    addLabel(Panel4, "Label30", "Si la partie bloque où que vous ne voulez plus jouer",
             QRect(88, 35, 0, 0), makeFont(Sans, 12), Aqua);
    // A transparent margin keeps the caption off the picture.
    const auto stopIcon = [](qreal dpr) {
        const QImage picture = board::drawIcon(board::Icon::Stop, dpr);
        // The margin is counted in device pixels here, so 4 logical pixels at a ratio of 1.5
        // become 6. The icon size given to the button below adds the same 4 in logical pixels.
        QImage padded(picture.width() + qCeil(4 * dpr), picture.height(),
                      QImage::Format_ARGB32_Premultiplied);
        // Set before painting, so that the picture, which is drawn for the same ratio, lands at
        // its own size.
        padded.setDevicePixelRatio(dpr);
        padded.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so nothing is painting on the
        // image when it is returned.
        QPainter(&padded).drawImage(0, 0, picture);
        return padded;
    };
    auto* stop = addButton(Panel4, "SpeedButton1", QRect(78, 57, 315, 25), QString(),
                           {stopIcon, board::iconSize(board::Icon::Stop) + QSize(4, 0)});
    stop->setText(QStringLiteral("Je désire arrêter cette partie"));
    stop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    stop->setFont(makeFont(Wide, 13, QFont::Bold));
    stop->setStyleSheet(flatButtonStyle(Red));
    connect(stop, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    auto* shape1 = new QFrame(Panel4);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(80, 88, 313, 41);
    shape1->installEventFilter(this);
    shape1->setStyleSheet(
        QStringLiteral("#Shape1 { border: 1px solid #008080; background: transparent; }"));
    // This label and the next start empty; refresh fills them from the state.
    m_label8 = addLabel(Panel4, "Label8", QString(), QRect(88, 94, 281, 19),
                        makeFont(Comic, 13, QFont::Bold), Aqua);
    m_label9 = addLabel(Panel4, "Label9", QString(), QRect(88, 108, 281, 19),
                        makeFont(Comic, 13, QFont::Bold), Lime);
    auto* panQ = new QFrame(Panel4);
    panQ->setObjectName(QStringLiteral("PanQ"));
    panQ->setGeometry(420, 16, 45, 25);
    panQ->setStyleSheet(QStringLiteral("#PanQ { background: #ff8080; }"));
    auto* quit = addButton(panQ, "BB3", QRect(0, 0, 45, 25), QStringLiteral("Quitter"),
                           drawn(board::Icon::Quit));
    connect(quit, &QToolButton::clicked, this, [this] { BB3Click(); });
    auto* site = addButton(Panel4, "BI0", QRect(399, 57, 42, 25), QStringLiteral("Site Auteur"),
                           drawn(board::Icon::Site));
    connect(site, &QToolButton::clicked, this, [this] { BI0Click(); });
    auto* help = addButton(Panel4, "BA00", QRect(440, 56, 41, 26), QStringLiteral("Mini Aide"),
                           drawn(board::Icon::Help));
    connect(help, &QToolButton::clicked, this, [this] { BA00Click(); });

    // Commands panel.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(693, 263, 475, 390);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: %1; }").arg(PanelColour));
    Panel1->setFont(makeFont(Wide, 11));
    Panel1->installEventFilter(this);
    const QFont step = makeFont(Sans, 13, QFont::Bold);
    addLabel(Panel1, "Label7", "TABLEAU DE COMMANDES", QRect(128, 14, 0, 0), heading, White);
    addLabel(Panel1, "Label1", "1- Entrez votre mot au Clavier", QRect(132, 54, 0, 0), step, Lime);
    addLabel(Panel1, "Label6", "Le MOT", QRect(32, 83, 0, 0), makeFont(Wide, 11, QFont::Bold),
             Silver);
    m_jeVe = addField(Panel1, "JeVe", QRect(92, 76, 206, 25), makeFont(Comic, 13, QFont::Bold),
                      Lime, "black", false);
    // The field is the validator's parent and deletes it.
    m_jeVe->setValidator(new WordFieldValidator(m_jeVe));
    // textEdited is sent for the player's typing but not for setText, so when refresh writes the
    // field the change does not come back here.
    connect(m_jeVe, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state.JeVe = text; });
    auto* erase = addButton(Panel1, "SpeedButton4", QRect(304, 76, 80, 26), QString(),
                            drawn(board::Icon::Erase));
    erase->setText(QStringLiteral("Effacer"));
    erase->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    erase->setLayoutDirection(Qt::RightToLeft); // the picture stands right of the caption
    erase->setFont(makeFont(Wide, 13, QFont::Bold));
    erase->setStyleSheet(flatButtonStyle(Red));
    connect(erase, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    addLabel(Panel1, "Label4", "2- Cliquez sur une Case du jeu où débutera votre mot",
             QRect(48, 124, 0, 0), step, Lime);
    addLabel(Panel1, "Label3",
             "3- Cliquez ci-dessous pour donner le Sens où s'installera votre mot",
             QRect(24, 171, 441, 20), step, Lime);
    auto* placeH =
        addButton(Panel1, "PlaceH", QRect(88, 189, 105, 97), QString(), drawn(board::Icon::PlaceH));
    connect(placeH, &QToolButton::clicked, this, [this] { PlaceHClick(); });
    auto* placeV = addButton(Panel1, "PlaceV", QRect(296, 189, 105, 97), QString(),
                             drawn(board::Icon::PlaceV));
    connect(placeV, &QToolButton::clicked, this, [this] { PlaceVClick(); });
    const QFont arrow = makeFont(QStringLiteral("DejaVu Sans"), 19);
    addLabel(Panel1, "Label15", QStringLiteral("↔"), QRect(80, 306, 0, 0), arrow,
             QStringLiteral("#ffffe1"));
    addLabel(Panel1, "Label13", "HORIZONTAL", QRect(142, 318, 0, 0),
             makeFont(Sans, 11, QFont::Bold), Silver);
    m_st = addField(Panel1, "ST", QRect(106, 312, 30, 24), makeFont(Heavy, 16, QFont::Black),
                    "black", "white", true);
    m_st->setToolTip(QStringLiteral("Coord. Horiz."));
    addLabel(Panel1, "Label5", "VERTICAL", QRect(289, 318, 0, 0), makeFont(Sans, 11, QFont::Bold),
             Silver);
    addLabel(Panel1, "Label14", QStringLiteral("↕"), QRect(389, 306, 0, 0), arrow,
             QStringLiteral("#ffffe1"));
    m_st2 = addField(Panel1, "ST2", QRect(356, 312, 30, 24), makeFont(Heavy, 16, QFont::Black),
                     Navy, "white", true);
    m_st2->setToolTip(QStringLiteral("Coord. Vert."));
    addLabel(Panel1, "Label20", "INFOS", QRect(32, 331, 0, 0), makeFont(Wide, 11, QFont::Bold),
             Silver);
    m_val = addField(Panel1, "Val", QRect(88, 342, 305, 31), makeFont(Heavy, 16, QFont::Black),
                     White, "black", true);

    // The panels lie above everything in their area; the tile strip's left tiles lie on top.
    Panel4->raise();
    Panel1->raise();
    // The player can type a word at once, without clicking the field first.
    m_jeVe->setFocus();

    // The coach's window opens and closes from a small button in the free corner under the
    // commands panel, or with F2 from either window.
    auto* coachButton = new QToolButton(this);
    coachButton->setObjectName(QStringLiteral("CoachButton"));
    coachButton->setGeometry(1044, 704, 120, 26);
    coachButton->setText(QStringLiteral("Entraîneur (F2)"));
    coachButton->setToolTip(QStringLiteral("Ouvrir ou fermer la fenêtre de l'entraîneur"));
    coachButton->setFont(makeFont(Sans, 11, QFont::Bold));
    coachButton->setCursor(Qt::PointingHandCursor);
    coachButton->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: #2f4350; border: 1px solid #8fb3c4;"
        " border-radius: 4px; } QToolButton:hover { background: #3b5564; }"));
    connect(coachButton, &QToolButton::clicked, this, [this] { toggleCoach(); });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The shortcut works while any window of the program is active; with the default context it
    // would stop at this window.
    f2->setContext(Qt::ApplicationShortcut);
    connect(f2, &QShortcut::activated, this, [this] { toggleCoach(); });

    // Duplicate training has a window of its own, from the button above the coach's or F3.
    auto* duplicateButton = new QToolButton(this);
    duplicateButton->setObjectName(QStringLiteral("DuplicateButton"));
    // Above the coach's, right of the information line: the one free corner left.
    duplicateButton->setGeometry(1094, 658, 74, 42);
    duplicateButton->setText(QStringLiteral("Duplicate\n(F3)"));
    duplicateButton->setToolTip(QStringLiteral("Ouvrir la fenêtre de la partie duplicate"));
    duplicateButton->setFont(makeFont(Sans, 11, QFont::Bold));
    duplicateButton->setCursor(Qt::PointingHandCursor);
    duplicateButton->setStyleSheet(coachButton->styleSheet());
    connect(duplicateButton, &QToolButton::clicked, this, [this] { openDuplicate(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::ApplicationShortcut);
    connect(f3, &QShortcut::activated, this, [this] { openDuplicate(); });
    // The classic game against the computer: its button under the title (the corner beside the
    // duplicate button is full), or F7.
    auto* libreButton = new QToolButton(this);
    libreButton->setObjectName(QStringLiteral("LibreButton"));
    libreButton->setGeometry(1017, 243, 151, 19);
    libreButton->setText(QStringLiteral("Partie libre (F7)"));
    libreButton->setToolTip(QStringLiteral("Ouvrir la fenêtre de la partie libre contre l'ordinateur"));
    libreButton->setFont(makeFont(Sans, 11, QFont::Bold));
    libreButton->setCursor(Qt::PointingHandCursor);
    libreButton->setStyleSheet(coachButton->styleSheet());
    connect(libreButton, &QToolButton::clicked, this, [this] { openLibre(); });
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    f7->setContext(Qt::ApplicationShortcut);
    connect(f7, &QShortcut::activated, this, [this] { openLibre(); });
    // The window « Vocabulaire »: searches and drills, from the button just above the duplicate's
    // (in the commands panel's free corner, so that the panel's raising keeps it shown) or F6.
    auto* studyButton = new QToolButton(Panel1);
    studyButton->setObjectName(QStringLiteral("StudyButton"));
    studyButton->setGeometry(401, 342, 68, 38);
    studyButton->setText(QStringLiteral("Vocabulaire\n(F6)"));
    studyButton->setToolTip(QStringLiteral("Ouvrir la fenêtre « Vocabulaire »"));
    studyButton->setFont(makeFont(Sans, 9, QFont::Bold));
    studyButton->setCursor(Qt::PointingHandCursor);
    studyButton->setStyleSheet(coachButton->styleSheet());
    connect(studyButton, &QToolButton::clicked, this, [this] { openStudy(); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::ApplicationShortcut);
    connect(f6, &QShortcut::activated, this, [this] { openStudy(); });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::ApplicationShortcut);
    connect(f4, &QShortcut::activated, this, [this] { toggleGames(); });
    // The filter on the board serves its tooltips; eventFilter lets the other events through, so
    // presses still reach onPress.
    Image1->installEventFilter(this);
}

// Searches the whole tree of children, so controls inside the panels are found too. An unknown
// name gives null, which callers must check.
QWidget* TForm1::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

// Handles the whole life of the window in one place: first picture, first deal, saving at close,
// and dragging. Presses that no control took arrive here and move the window.
bool TForm1::event(QEvent* event) {
    switch (event->type()) {
    // The stored work is exchanged for an empty function as it is handed to the timer, so it runs
    // once however often the window is painted.
    case QEvent::Paint:
        // The window is painted before its controls: the work waits until the whole picture is
        // out.
        if (m_afterFirstPicture)
            QTimer::singleShot(0, this, std::exchange(m_afterFirstPicture, {}));
        break;
    case QEvent::WindowActivate:
        FormActivate();
        break;
    // The coach's window still has its true state at this moment, so whether it is open is written
    // now.
    case QEvent::Close:
        saveCoachWindow();
        break;
    case QEvent::Show:
        // Without a window manager the window may never be activated: deal all the same.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
        break;
    case QEvent::MouseButtonPress:
        startWindowMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        // True only when no window manager took over the move. Each event shifts the window by the
        // pointer's path since the last one, in screen coordinates, as positions within the window
        // would shift along with it.
        if (m_followingPointer) {
            const QPointF now = static_cast<QMouseEvent*>(event)->globalPosition();
            move(pos() + (now - m_dragFrom).toPoint());
            m_dragFrom = now;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Gives back the mouse grabbed in startWindowMove; otherwise all later clicks would keep
        // coming to the form.
        if (m_followingPointer) {
            releaseMouse();
            m_followingPointer = false;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The board is sorted out first, as it needs only its tooltip handled. For the other watched
// objects a press is consumed here: on the two panels and Label2 it starts moving the window,
// elsewhere it does nothing.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        if (event->type() == QEvent::ToolTip)
            return boardToolTip(static_cast<QHelpEvent*>(event));
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Panel4 || watched == Panel1 || watched == Label2) {
            startWindowMove(static_cast<QMouseEvent*>(event));
            return true;
        }
        return true; // a label or picture takes the press without moving the window
    }
    // Anything but a press goes on to the widget as usual.
    return QWidget::eventFilter(watched, event);
}

// The counter goes up for each request, whichever of the two ways of moving the window is then
// used.
void TForm1::startWindowMove(QMouseEvent* event) {
    ++m_moveRequests;
    // startSystemMove returns false where the platform cannot move the window itself, and the code
    // below takes over.
    if (QWindow* w = windowHandle(); w && w->startSystemMove())
        return;
    // No window manager to move the window: follow the pointer until the button comes up.
    m_dragFrom = event->globalPosition();
    m_followingPointer = true;
    grabMouse(); // the form gets the moves and the release, wherever the press began
}

// Reached from both the activation of the window and the timer set when it is shown. The flag lets
// the first of them start the game and makes every later call do nothing.
void TForm1::FormActivate() {
    if (m_started)
        return;
    m_started = true;
    // The word graph is built off the interface thread while the first game is dealt.
    startAnalyst();
    // Comes after startAnalyst because moveCommitted and gameEnded drop their report, and
    // newGameStarted does not pass its on, while there is no analyst.
    game::StartUp(m_ctx, QDir::currentPath());
    refresh();
}

// Also called when the word list changes, and then replaces the analyst in use. The signal must be
// connected again each time, since the old connection goes with the old object.
void TForm1::startAnalyst() {
    // A relative word folder is taken from the current directory, while an absolute one is used as
    // it is.
    m_analyst =
        std::make_unique<coach::Analyst>(*m_coach, QDir::current().filePath(m_state.WordFolder));
    connect(m_analyst.get(), &coach::Analyst::changed, this, [this] {
        if (m_coachWindow && m_coachWindow->isVisible())
            showCoach();
    });
}

// The handlers from here on share one pattern: the rules or the rack change their state, then
// refresh brings the controls into line. A handler that left out the refresh would leave the old
// picture on screen.
void TForm1::Shape2MouseDown(int x, int y) {
    board::Shape2MouseDown(m_state, x, y);
    refresh();
}

void TForm1::PlaceHClick() {
    move::PlaceHClick(m_ctx);
    refresh();
}

void TForm1::PlaceVClick() {
    move::PlaceVClick(m_ctx);
    refresh();
}

void TForm1::SpeedButton1Click() {
    game::SpeedButton1Click(m_ctx);
    refresh();
}

void TForm1::SpeedButton4Click() {
    // Clearing the state is enough: refresh sees that the field's text differs and empties it too.
    m_state.JeVe.clear();
    refresh();
}

void TForm1::BB3Click() {
    // The window closes only on a yes; any other answer leaves the game as it was.
    if (m_dialogs.ask(QStringLiteral("Etes-vous sur de vouloir quitter?"), QPoint(804, 460)))
        m_dialogs.closeMainWindow();
}

void TForm1::BA00Click() {
    // The page is shown by the game itself, so the one way to fail is a page that is not there.
    const QString page = m_state.StartDir + QStringLiteral("/Brivane.html");
    // The file is checked first, so openPage is not called for a page that is missing. Both
    // failures end in the same message.
    if (!QFileInfo::exists(page) || !m_dialogs.openPage(page))
        m_dialogs.message(QStringLiteral("Impossible de lancer InternetExplorer."));
}

void TForm1::BI0Click() {
    m_dialogs.openPage(m_siteAddress);
}

void TForm1::slotPress(int slot) {
    m_rack.slotPress(slot);
    refresh();
}

// Called on each pointer movement over a slot, so the refresh here runs often; notePosition keeps
// it cheap by leaving early while the position is the same.
void TForm1::slotMove(int slot) {
    m_rack.slotMove(slot);
    refresh();
}

void TForm1::Image2MouseDown() {
    m_rack.backgroundPress();
    refresh();
}

void TForm1::Image2MouseMove() {
    m_rack.backgroundMove();
    refresh();
}

// Slots are numbered from 1. A number outside 1 to 7 makes at() throw.
QImage TForm1::slotPicture(int slot) const {
    return m_slots.at(static_cast<std::size_t>(slot - 1))->image();
}

// Squares count from 1 to 15 and tiles from 0 to 26; anything outside is ignored silently. The
// tile goes into the picture of ratio 1 and is also recorded in m_laid, from which sharpBoard
// redraws it at other ratios. The screen changes at the next refresh.
void TForm1::paintTile(int col, int row, int tileIndex) {
    if (col < 1 || col > 15 || row < 1 || row > 15 || tileIndex < 0 || tileIndex > 26)
        return;
    QPainter painter(&m_board);
    // The tile's pixels replace those beneath instead of being blended with them, so nothing shows
    // through its edges.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The first square starts at 0: column 3, row 1 is drawn at twice the square size across and 0
    // down.
    painter.drawImage((col - 1) * board::SquareSize, (row - 1) * board::SquareSize,
                      m_tiles[static_cast<std::size_t>(tileIndex)]);
    m_laid[col][row] = tileIndex;
}

// Changes the rack alone; the picture follows at the next refresh.
void TForm1::setSlotTile(int slot, int tileIndex) {
    m_rack.setImage(slot, tileIndex);
}

// Returns an empty string on success and a message for the player otherwise. When the file cannot
// be read, the slot and the previous empty picture stay as they were.
QString TForm1::setSlotEmpty(int slot) {
    const QImage picture = board::readPictureFile(QStringLiteral("00.bmp"));
    if (picture.isNull())
        return imageError(QStringLiteral("00.bmp"));
    m_emptySlot = picture.convertToFormat(QImage::Format_RGB32);
    // Worked out at the first call and kept, as our own drawing does not change. A file equal to
    // it can be redrawn sharply at any ratio; any other is the player's picture and is used as it
    // is.
    static const QImage written = asWrittenToFile(board::drawEmptySlot());
    m_emptySlotIsDrawn = m_emptySlot == written;
    m_rack.setImage(slot, rack::RackDrag::EmptySlotImage);
    return {};
}

// Puts a bare board back from the file. It returns an empty string, or a message when the file is
// unreadable or of the wrong size, in which case the old board stays.
QString TForm1::reloadBoard() {
    const QImage picture = board::readPictureFile(QStringLiteral("BrivanGrille.bmp"));
    // The size must match exactly, because squares are found and painted at fixed pixel steps.
    if (picture.isNull() || picture.size() != QSize(board::BoardPixels, board::BoardPixels))
        return imageError(QStringLiteral("BrivanGrille.bmp"));
    m_board = picture.convertToFormat(QImage::Format_RGB32);
    m_emptyBoard = m_board;
    static const QImage written = asWrittenToFile(board::drawEmptyBoard());
    m_boardIsDrawn = m_emptyBoard == written;
    // The enlarged board in the cache was made from the former picture; a null image makes
    // sharpBoard build it again.
    m_sharpEmptyBoard = QImage();
    // The new picture holds no tiles, so the record must be emptied with it, or sharpBoard would
    // draw the old ones again.
    clearLaidTiles();
    return {};
}

// The mark is -1 because 0 is a real tile index.
void TForm1::clearLaidTiles() {
    for (auto& column : m_laid)
        column.fill(-1);
}

// Keeps tiles for one pixel ratio at a time and draws each when it is first asked for. The
// returned reference points into the cache, so it holds good only until a call with another ratio
// empties it.
const QImage& TForm1::sharpTile(int index, qreal dpr) {
    if (m_sharpRatio != dpr) {
        m_sharpRatio = dpr;
        m_sharpTiles = {};
        // The enlarged board belongs to the same ratio and has to go together with the tiles.
        m_sharpEmptyBoard = QImage();
    }
    QImage& tile = m_sharpTiles.at(static_cast<std::size_t>(index));
    if (tile.isNull())
        tile = board::drawTile(index, dpr);
    return tile;
}

// The board picture drawn afresh at the ratio: the empty board, then the tiles laid on it in
// their squares, as the rules painted them into the picture of ratio 1. An empty board that is
// not our drawing (the player's own file) can only be stretched.
QImage TForm1::sharpBoard(qreal dpr) {
    sharpTile(0, dpr); // starts the cache afresh at a new ratio
    if (m_sharpEmptyBoard.isNull()) {
        m_sharpEmptyBoard =
            m_boardIsDrawn ? board::drawEmptyBoard(dpr)
                           : m_emptyBoard.scaled(m_emptyBoard.size() * dpr, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
        // With the ratio set, painting uses logical coordinates, so the loop below can place tiles
        // by the same square size as paintTile.
        m_sharpEmptyBoard.setDevicePixelRatio(dpr);
    }
    // Tiles are painted on a copy, which leaves the cached board bare for the next call.
    QImage picture = m_sharpEmptyBoard.copy();
    picture.setDevicePixelRatio(dpr);
    QPainter painter(&picture);
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (const int tile = m_laid[col][row]; tile >= 0)
                painter.drawImage((col - 1) * board::SquareSize, (row - 1) * board::SquareSize,
                                  sharpTile(tile, dpr));
    return picture;
}

void TForm1::settleRack() {
    m_rack.settle();
}

// The rules may open a box halfway through a move, before the handler's own refresh. Refreshing
// first shows the state the message speaks of while the box is open.
void TForm1::UpToDateDialogs::message(const QString& text) {
    m_form.refresh();
    m_boxes.message(text);
}

bool TForm1::UpToDateDialogs::ask(const QString& text, std::optional<QPoint> topLeft) {
    m_form.refresh();
    return m_boxes.ask(text, topLeft);
}

// Passed on without a refresh, unlike the three others.
void TForm1::UpToDateDialogs::closeMainWindow() {
    m_boxes.closeMainWindow();
}

bool TForm1::UpToDateDialogs::openPage(const QString& target) {
    m_form.refresh();
    return m_boxes.openPage(target);
}

// The one way from the state to the controls: texts, board and rack are all written again from
// m_state, m_board and m_rack. It also reports the position to the coach, so each handler that
// ends here keeps the coach up to date.
void TForm1::refresh() {
    m_edit1->setText(m_state.Edit1);
    m_label8->setText(m_state.Label8);
    m_label9->setText(m_state.Label9);
    m_st->setText(m_state.ST);
    m_st2->setText(m_state.ST2);
    m_val->setText(m_state.Val);
    // Written only when different, because setText puts the cursor at the end and would disturb
    // someone typing in the middle of the word.
    if (m_jeVe->text() != m_state.JeVe)
        m_jeVe->setText(m_state.JeVe);
    Image1->setImage(m_board);
    for (int k = 1; k <= 7; ++k) {
        PictureBox* slot = m_slots[static_cast<std::size_t>(k - 1)];
        const int image = m_rack.image(k);
        // The empty slot's number is not a tile in the strip, so it is tested before a cell is
        // fetched.
        slot->setImage(image == rack::RackDrag::EmptySlotImage ? m_emptySlot : Bank.GetCell(image));
        slot->move(m_rack.left(k), m_rack.top(k));
        if (m_rack.raised() == k)
            slot->raise();
    }
    // Keep the panels above the raised tile's picture.
    Panel4->raise();
    Panel1->raise();
    // Most refreshes change nothing for the coach, and the key in notePosition filters those out.
    notePosition();
}

void TForm1::saveCoachWindow() {
    // The order of the tests matters: the flag is set only once the first two have passed, so a
    // call made without a coach's window does not use up the single save. After that save, later
    // calls return here.
    if (!m_rememberCoach || !m_coachWindow || std::exchange(m_coachSaved, true))
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("coach/open"), m_coachWindow->isVisible());
    settings.setValue(QStringLiteral("coach/geometry"), m_coachWindow->saveGeometry());
}

TForm1::~TForm1() {
    // Written when the game's window closed, before quitting closed every other window (the
    // coach's too): here the coach would always read as closed.
    saveCoachWindow();
    // The coach's runs report to this window: stop them before the window goes.
    m_analyst.reset();
}

// Builds a key from the game's number, the count of moves, the rack and the 225 squares, and stops
// if it equals the last one. Otherwise the analyst receives the position, the letters shown on the
// rack and the tiles not yet seen.
void TForm1::notePosition() {
    if (!m_analyst)
        return;
    const game::GameState& s = m_state;
    // The first game with no move played and the rack "TAS" gives a key that starts with
    // "1|0|AST|" if the serial stands at 1.
    QString key = QString::number(m_gameSerial) + u'|' + QString::number(s.MoveCount) + u'|';
    QString rack = s.Jai;
    // Sorted, so that the same letters in another order do not count as a new position.
    std::sort(rack.begin(), rack.end());
    key += rack + u'|';
    // A blank is written in lower case, so a board with a blank A differs from one with a real A
    // on the same square.
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            key += game::isBlankMark(s.SG2[col][row]) ? s.SG[col][row].toLower() : s.SG[col][row];
    if (key == m_positionKey)
        return;
    // Stored before the analyst is called, so a refresh with the same position ends at the test
    // above.
    m_positionKey = key;
    std::array<int, 7> images{};
    for (int k = 1; k <= 7; ++k)
        images[static_cast<std::size_t>(k - 1)] = m_rack.image(k);
    // These are the letters the slots show, which is why the pictures are read from the rack and
    // not from the sorted string.
    const QString shown = coach::shownRackLetters(images);
    m_analyst->positionNow(move::Position::of(s), coach::unseenTiles(s.SG, s.SG2, shown), shown);
}

// Turns the rules' record of a move into the finder's form; the count of tiles is that of the
// tiles laid, not the length of the word.
void TForm1::moveCommitted(const game::CommittedMove& m) {
    if (!m_analyst)
        return;
    m_analyst->moveCommitted(
        finder::Move{m.word, m.col, m.row, m.horizontal, m.points, int(m.tiles.size()), m.tiles},
        m.tiles);
}

// The flag tells the two endings apart: true when the player stopped the game, false when the bag
// ended it. The final score goes along.
void TForm1::gameEnded(bool byStop) {
    if (m_analyst)
        m_analyst->gameEnded(byStop ? coach::GameEnd::Stop : coach::GameEnd::Bag, m_state.Score);
}

void TForm1::newGameStarted() {
    // A new serial changes the key in notePosition, so a new game counts as a new position even if
    // its rack and board equal the last ones.
    ++m_gameSerial;
    if (m_analyst)
        m_analyst->newGame();
}

// The current position is reported first and the analyst settled next, so the block is read after
// both.
QString TForm1::coachBlock() {
    notePosition();
    if (m_analyst)
        m_analyst->settle();
    return m_coach->stateBlock();
}

// Takes the same two steps as coachBlock before the hint is asked for. The coach's window is
// redrawn only if it is visible, but the text is returned in either case.
QString TForm1::pressHint() {
    notePosition();
    if (m_analyst)
        m_analyst->settle();
    const QString text = m_coach->pressHint();
    if (m_coachWindow && m_coachWindow->isVisible())
        showCoach();
    return text;
}

// Needs an existing m_coachWindow, so callers create or test it first. With the history known it
// fills the whole window; otherwise it shows the view with an empty chart and is called again when
// the reading is done.
void TForm1::showCoach() {
    // Thousands of records take seconds to read: the window shows at once and its chart and
    // their errors follow, read off the interface thread.
    if (!m_coach->historyKnown()) {
        // While a reading is under way, further calls do not start a second one; they just show
        // the current view.
        if (!m_pastGames.isRunning()) {
            connect(
                &m_pastGames, &QFutureWatcherBase::finished, this,
                [this] {
                    // Once the games are handed over, the call below finds the history known and
                    // takes the other path.
                    m_coach->setPastGames(m_pastGames.result());
                    if (m_coachWindow && m_coachWindow->isVisible())
                        showCoach();
                },
                Qt::SingleShotConnection);
            // Started after the connection is made, so a quick finish is not missed. The worker
            // gets its own copy of the store and does not touch m_coach.
            m_pastGames.setFuture(QtConcurrent::run(
                [store = m_coach->store()] { return coach::Coach::readPastGames(store); }));
        }
        m_coachWindow->showView(m_coach->view());
        m_coachWindow->showHistory({});
        return;
    }
    const QList<coach::PastGame> history = m_coach->history();
    m_coachWindow->showView(m_coach->view());
    m_coachWindow->showHistory(history);
    // The shares have three states: known, so they are shown; being read, so nothing is done as
    // the watcher will show them; and not yet asked for, which starts the reading.
    if (m_duplicateShares.known()) {
        m_coachWindow->showDuplicateHistory(m_duplicateShares.shares());
    } else if (!m_duplicateShares.reading()) {
        // The duplicate records are read once, off the interface thread.
        m_duplicateShares.startReading();
        auto* watcher = new QFutureWatcher<duplicate::FinishedShares::Entries>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            // The result is stored even if the coach's window is hidden, so it is there the next
            // time the window opens.
            m_duplicateShares.readDone(watcher->result());
            if (m_coachWindow)
                m_coachWindow->showDuplicateHistory(m_duplicateShares.shares());
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run([folder = coach::RecordStore::defaultDataFolder()] {
            return duplicate::FinishedShares::read(folder);
        }));
    }
}

// Turns on the keeping of the coach's window between runs. Without this call, saveCoachWindow and
// toggleCoach neither read nor write its settings.
void TForm1::rememberCoachWindow() {
    m_rememberCoach = true;
    QSettings settings;
    if (settings.value(QStringLiteral("coach/open"), false).toBool())
        QTimer::singleShot(0, this, [this] {
            // Tested again because the player may have opened the window before the timer fired,
            // and a toggle would then close it.
            if (!m_coachWindow || !m_coachWindow->isVisible())
                toggleCoach();
        });
}

void TForm1::rememberWordList() {
    rememberWordList(WordListChoice::checkKept());
}

// A list that cannot be restored is reported from a timer, so the message waits until the event
// loop runs instead of holding up the caller.
void TForm1::rememberWordList(const WordListChoice::Kept& kept) {
    QString why;
    if (!m_wordLists.restore(kept, &why))
        QTimer::singleShot(0, this, [this, why] {
            m_dialogs.message(why + QStringLiteral("\nLa liste du jeu sert à sa place."));
        });
}

// The window is created at the first call and reused after that; its content is refreshed at each
// opening.
void TForm1::showWordListsWindow() {
    if (!m_wordListsWindow) {
        m_wordListsWindow = std::make_unique<WordListsWindow>(m_wordLists);
        m_wordListsWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_wordListsWindow->refresh();
    m_wordListsWindow->show();
    m_wordListsWindow->raise();
}

// Creates and places the window at the first call, then shows or hides it. The placing is done
// once, so afterwards the window reappears where the player left it.
void TForm1::toggleCoach() {
    if (!m_coachWindow) {
        m_coachWindow = std::make_unique<CoachWindow>();
        // Closing the game ends the program, even with the coach's window still open.
        m_coachWindow->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_coachWindow.get(), &CoachWindow::hintRequested, this, [this] { pressHint(); });
        // The button only ever opens: toggleGames would hide a window already visible, so that one
        // is brought to the front instead.
        connect(m_coachWindow.get(), &CoachWindow::gamesRequested, this, [this] {
            if (!m_gamesWindow || !m_gamesWindow->isVisible())
                toggleGames();
            else
                m_gamesWindow->raise();
        });
        connect(m_coachWindow.get(), &CoachWindow::wordListsRequested, this,
                &TForm1::showWordListsWindow);
        m_coachWindow->showWordList(m_wordLists.name());
        bool placed = false;
        if (m_rememberCoach) {
            const QByteArray geometry =
                QSettings().value(QStringLiteral("coach/geometry")).toByteArray();
            // Stays false when nothing was kept or the kept data cannot be used, and the window is
            // then placed beside the game.
            placed = !geometry.isEmpty() && m_coachWindow->restoreGeometry(geometry);
        }
        // Never over the game's title controls, not even where it was left last time.
        QRect controls;
        // Gathers the three buttons into one rectangle in screen coordinates, the system that the
        // window's frame is given in.
        for (const char* name : {"BB3", "BI0", "BA00"})
            if (const QWidget* w = control(QString::fromLatin1(name)))
                controls |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!placed || m_coachWindow->frameGeometry().intersects(controls)) {
            // The window takes its natural size first, since placeBeside works from that size.
            m_coachWindow->adjustSize();
            if (const QScreen* screen = this->screen()) {
                const Placement at =
                    placeBeside(frameGeometry(), m_coachWindow->frameGeometry().size(),
                                screen->availableGeometry(), controls);
                // The answer may ask for the game to move as well, to make room for both windows.
                if (at.game != frameGeometry().topLeft())
                    move(at.game);
                m_coachWindow->move(at.coach);
            }
        }
    }
    // Read before anything changes, as the same value decides the action here and is stored below.
    const bool open = !m_coachWindow->isVisible();
    if (open) {
        notePosition();
        // Filled before it is shown, so it does not appear with old content.
        showCoach();
        m_coachWindow->show();
        m_coachWindow->raise();
    } else {
        m_coachWindow->hide();
    }
    // Written at each toggle, in addition to the save made when the game closes.
    if (m_rememberCoach) {
        QSettings settings;
        settings.setValue(QStringLiteral("coach/open"), open);
        settings.setValue(QStringLiteral("coach/geometry"), m_coachWindow->saveGeometry());
    }
}

// Creates the window at the first call, then brings it to the front at each one; unlike the
// coach's window it is not closed by a second press.
void TForm1::openDuplicate() {
    if (!m_duplicateWindow) {
        // The coach's word graph, built once for both.
        const DuplicateWindow::LexiconFuture words =
            m_analyst
                ? m_analyst->lexicon()
                : DuplicateWindow::buildLexicon(QDir::current().filePath(m_wordLists.folder()));
        m_duplicateWindow = std::make_unique<DuplicateWindow>(words);
        if (!m_wordLists.name().isEmpty())
            m_duplicateWindow->useWordList(words, m_wordLists.name());
        // Closing the game ends the program, even with the duplicate window still open.
        m_duplicateWindow->setAttribute(Qt::WA_QuitOnClose, false);
        const QByteArray geometry =
            QSettings().value(QStringLiteral("duplicate/geometry")).toByteArray();
        if (geometry.isEmpty() || !m_duplicateWindow->restoreGeometry(geometry)) {
            // Over the game, a little down and right, and whole on the screen.
            QRect placed(frameGeometry().topLeft() + QPoint(40, 40), m_duplicateWindow->size());
            if (const QScreen* screen = this->screen()) {
                const QRect free = screen->availableGeometry();
                // Cut to the screen first: the clamps below need a lower bound no greater than the
                // upper one, which fails for a window larger than the screen.
                placed.setSize(placed.size().boundedTo(free.size()));
                // QRect's right edge is the last pixel inside, hence the + 1. On a free area from
                // 0 to 1919, a window 1000 wide can start at 920 at most.
                placed.moveLeft(
                    std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
                placed.moveTop(
                    std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
            }
            m_duplicateWindow->setGeometry(placed);
        }
        connect(m_duplicateWindow.get(), &DuplicateWindow::gameFinished, this,
                [this](const QString& fileName, int share) {
                    // The share is recorded even while the old records are still being read; the
                    // chart is updated only once they are known.
                    m_duplicateShares.finished(fileName, share);
                    if (m_duplicateShares.known() && m_coachWindow)
                        m_coachWindow->showDuplicateHistory(m_duplicateShares.shares());
                });
    }
    // Brought back to the front, also from the task bar where it was minimised.
    if (m_duplicateWindow->isMinimized())
        m_duplicateWindow->setWindowState(m_duplicateWindow->windowState() & ~Qt::WindowMinimized);
    m_duplicateWindow->show();
    m_duplicateWindow->raise();
    m_duplicateWindow->activateWindow();
    // The offer waits for the event loop and tests again, because a game may have begun meanwhile:
    // replaying a numbered game from the games window calls this method and starts its game
    // straight after. The window is the timer's context, so nothing runs if it is gone.
    if (!m_duplicateWindow->game())
        QTimer::singleShot(0, m_duplicateWindow.get(), [w = m_duplicateWindow.get()] {
            if (!w->game())
                w->offerResumeOrNew();
        });
}

// Works like openDuplicate, with the coach's word graph when there is an analyst and one built
// from the chosen folder otherwise.
void TForm1::openLibre() {
    if (!m_libreWindow) {
        m_libreWindow = std::make_unique<LibreWindow>(
            m_analyst ? m_analyst->lexicon()
                      : DuplicateWindow::buildLexicon(QDir::current().filePath(m_wordLists.folder())),
            QDir::current().filePath(QString::fromLatin1(libre::LeavesFileName)));
        m_libreWindow->setWordList(m_wordLists.name());
        m_libreWindow->setAttribute(Qt::WA_QuitOnClose, false);
        const QByteArray geometry = QSettings().value(QStringLiteral("libre/geometry")).toByteArray();
        // Geometry that is absent or unusable leaves the window at its own size, 60 pixels down
        // and right of the game.
        if (geometry.isEmpty() || !m_libreWindow->restoreGeometry(geometry))
            m_libreWindow->move(frameGeometry().topLeft() + QPoint(60, 60));
    }
    m_libreWindow->show();
    m_libreWindow->raise();
    m_libreWindow->activateWindow();
    // As for the duplicate window, the offer is made later and only if no game has started by
    // then.
    if (!m_libreWindow->game())
        QTimer::singleShot(0, m_libreWindow.get(), [w = m_libreWindow.get()] {
            if (!w->game())
                w->offerResumeOrNew();
        });
}

// This window keeps no geometry: at its first opening in each run it is placed 60 pixels down and
// right of the game.
void TForm1::openStudy() {
    if (!m_studyWindow) {
        // The coach's word graph when it has one, as for the duplicate window.
        m_studyWindow = std::make_unique<StudyWindow>(
            m_analyst ? m_analyst->lexicon()
                      : DuplicateWindow::buildLexicon(QDir::current().filePath(m_wordLists.folder())),
            m_wordLists.name());
        m_studyWindow->setAttribute(Qt::WA_QuitOnClose, false);
        m_studyWindow->move(frameGeometry().topLeft() + QPoint(60, 60));
    }
    m_studyWindow->show();
    m_studyWindow->raise();
    m_studyWindow->activateWindow();
}

void TForm1::toggleGames() {
    if (!m_gamesWindow) {
        // The finder's word lists are the coach's, built once; the window waits for them off
        // the interface thread.
        GamesWindow::LexiconSource words;
        // result() blocks until the graph is built, so the source must be called off the interface
        // thread. The future is captured by value and outlives a change of analyst; without an
        // analyst the source stays empty.
        if (m_analyst)
            words = [lexicon = m_analyst->lexicon()] { return lexicon.result(); };
        m_gamesWindow = std::make_unique<GamesWindow>(
            coach::RecordStore(coach::RecordStore::defaultDataFolder()), std::move(words));
        m_gamesWindow->setWordListInUse(m_wordLists.name());
        m_gamesWindow->setAttribute(Qt::WA_QuitOnClose, false);
        // A finished numbered game played again: its draws, in the duplicate window.
        connect(m_gamesWindow.get(), &GamesWindow::replayRequested, this,
                [this](std::uint32_t number, int drawRule) {
                    // Opened first because it creates the duplicate window that the next line
                    // uses. Its offer of a game is still waiting on the timer and finds the
                    // replayed one.
                    openDuplicate();
                    m_duplicateWindow->replayNumbered(number,
                                                      duplicate::Game::DrawRule(drawRule));
                });
    }
    // A second call hides the window, which is what makes F4 a toggle.
    if (m_gamesWindow->isVisible()) {
        m_gamesWindow->hide();
        return;
    }
    m_gamesWindow->show();
    m_gamesWindow->raise();
    m_gamesWindow->activateWindow();
}

// Serves the tooltip of the board picture. Returning true in both cases ends the event here, so
// the picture does not handle it as well.
bool TForm1::boardToolTip(QHelpEvent* event) {
    // A blank looks the same whatever it stands for: the tooltip names its letter.
    const int col = board::squareAt(event->pos().x());
    const int row = board::squareAt(event->pos().y());
    // The square is tested before the state is read, because a pointer off the squares can give a
    // column or row below 1.
    if (col >= 1 && row >= 1 && game::isBlankMark(m_state.SG2[col][row])) {
        QToolTip::showText(event->globalPos(),
                           QStringLiteral("Joker : %1").arg(m_state.SG[col][row]), Image1);
    } else {
        // Takes away a tooltip still showing from a blank the pointer has just left.
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

} // namespace app
