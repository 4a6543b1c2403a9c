// The classic window's controls: their fonts, colours, geometry and texts, and their handlers.
#include "app/classic/TForm1.h"

#include "app/classic/Modes.h"
#include "app/coach/CoachWindow.h"
#include "app/coach/Placement.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "app/review/GamesWindow.h"
#include "app/study/StudyWindow.h"
#include "app/wordlists/WordListsWindow.h"
#include "duplicate/Record.h"

#include "board/Pictures.h"
#include "board/PremiumLayout.h"
#include "classic/Lifecycle.h"
#include "classic/PlaceWord.h"
#include "classic/Selection.h"
#include "game/LetterTable.h"
#include "rack/WordField.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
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

// Sizes are pixels, not points: the controls have fixed pixel geometry, so their texts must not
// grow or shrink with the screen's font resolution.
QFont makeFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal,
               bool italic = false) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

// Colours are kept as text because they are pasted into style sheets as they stand; QColor reads
// the same form where addLabel needs a palette colour.
const QString Red = QStringLiteral("#ff0000");
const QString Navy = QStringLiteral("#000080");

// The word field turns letters into capitals and takes no character beyond the fifteenth.
class WordFieldValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Qt calls this on each edit. Answering Invalid makes the line edit drop the edit and keep its
    // former text; there is no Intermediate state, so whatever stays in the field has passed
    // rack::wordFieldInput.
    State validate(QString& input, int& pos) const override {
        const auto edited = rack::wordFieldInput(input, pos);
        if (!edited)
            return Invalid;
        // Text and cursor are written back through the references, and the field takes them over
        // before it emits textEdited. A listener therefore receives the converted text, not the
        // raw keystrokes.
        input = edited->text;
        pos = edited->cursor;
        return Acceptable;
    }
};

// Both colours go straight into a style sheet, so a name such as "black" or a "#rrggbb" value will
// do. A read-only field also refuses the focus, which leaves the keyboard with the word field when
// one is clicked.
QLineEdit* addField(QWidget* parent, const QString& name, QRect geometry, const QFont& f,
                    const QString& colour, const QString& background, bool readOnly) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setFont(f);
    field->setReadOnly(readOnly);
    // The native frame is off because the style sheet below draws its own one-pixel border.
    field->setFrame(false);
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
    // The last rgba figure runs from 0 to 255: 24 is about 9% white, 40 about 16% black. The
    // pressed rule must stay after the hover rule: a pressed button is usually hovered too, and of
    // two equal selectors the later one wins.
    return QStringLiteral("QToolButton { color: %1; background: transparent; border: none; }"
                          "QToolButton:hover { background: rgba(255, 255, 255, 24); }"
                          "QToolButton:pressed { background: rgba(0, 0, 0, 40); }")
        .arg(textColour);
}

// A button's picture and its size in logical pixels, known without drawing it.
struct ButtonIcon {
    // Takes the screen's pixel ratio and returns the picture for it. The picture has to cover the
    // logical size given below at that ratio, or it would be rescaled in the button.
    DrawnIcon::Maker maker;
    QSize size;
};

// Builds a flat picture button with no caption and connects nothing: the caller adds the click
// handler. A caller that wants a coloured caption sets a whole new style sheet afterwards, which
// replaces the one set here.
QToolButton* addButton(QWidget* parent, const QString& name, QRect geometry, const QString& hint,
                       const ButtonIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // Without this, tabbing could move the keyboard out of the word field and onto a button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(DrawnIcon::make(icon.maker, icon.size));
    // Needed beside the icon itself: otherwise the button would fit the picture into the style's
    // default icon size.
    button->setIconSize(icon.size);
    button->setStyleSheet(flatButtonStyle());
    return button;
}

ButtonIcon drawn(board::Icon icon) {
    // The icon is captured by value because the maker is kept and may be called long after this
    // function has returned.
    return {[icon](qreal dpr) { return board::drawIcon(icon, dpr); }, board::iconSize(icon)};
}

} // namespace

// The geometry has two meanings. With a positive width it is a fixed box, and the font may be
// reduced to fit it; with width 0, as in QRect(160, 6, 0, 0), only the top left corner counts and
// the label takes the size of its text.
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
        // A box at least two lines high is left alone, since its text can wrap. With a line height
        // of 13, Label29's box of 30 exceeds 26 and keeps its font, while a box of 20 would be
        // shrunk. The loop ends at 8 pixels even if the text is still too wide. An empty caption
        // skips it, and text set later is not fitted again.
        while (!text.isEmpty() && f2.pixelSize() > 8 &&
               QFontMetrics(f2).horizontalAdvance(text) > geometry.width() &&
               geometry.height() < 2 * QFontMetrics(f2).height()) {
            f2.setPixelSize(f2.pixelSize() - 1);
            label->setFont(f2);
        }
    } else {
        label->move(geometry.topLeft());
        // Measures with the font set above, so the font has to be set first.
        label->adjustSize();
    }
    // Labels take their press themselves: only the bare window and panels move the window.
    label->installEventFilter(this);
    return label;
}

// Creates the controls in an order that matters: a later sibling lies above an earlier one, until
// the raise calls near the end change that. Nothing already built is removed, so a second call
// would leave two sets under the same object names.
void TForm1::buildControls() {
    // Set first as the default that child controls inherit unless they or their panel set a font
    // of their own.
    setFont(makeFont(Sans, 11));
    // Board area.
    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 24, board::BoardPixels, board::BoardPixels);
    // The position is fractional and counted from the picture's own corner. Rounding down keeps a
    // press at 42.6 in pixel 42, where rounding to nearest would move it to 43.
    Image1->onPress = [this](QMouseEvent* e) {
        Shape2MouseDown(qFloor(e->position().x()), qFloor(e->position().y()));
    };
    Image1->setSharpMaker([this](qreal dpr) { return sharpBoard(dpr); });

    const QFont coords = makeFont(Sans, 11, QFont::Bold);
    QStringList numbers, letters;
    // Gives "01" to "15" and "A" to "O": for i = 1 the letter is 'A' + 0, for i = 15 it is 'A' +
    // 14.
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
    // The strips start at the board's left edge, 16, or its top edge, 24, and run 645 pixels,
    // which is 15 times 43. Columns are numbered above and lettered below; rows are numbered on
    // the right and lettered on the left. Moving Image1 means moving all four.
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
    // With tracking on, moves are reported while no button is held, so Image2MouseMove also runs
    // between clicks. The slots need the same, since the pointer passes from one picture to
    // another.
    Image2->setMouseTracking(true);
    Image2->onPress = [this](QMouseEvent*) { Image2MouseDown(); };
    Image2->onMove = [this](QMouseEvent*) { Image2MouseMove(); };
    // Slots count from 1 in the rack's calls but from 0 in m_slots: slot 1 is named Img8 and
    // stored at index 0, slot 7 is Img14 at index 6. They are created after Image2 and so lie
    // above the rack's background.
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
            // k is copied into the handler; a reference would point to a loop variable that no
            // longer exists when the press comes.
            slot->onPress = [this, k](QMouseEvent*) { slotPress(k); };
        }
        slot->onMove = [this, k](QMouseEvent*) { slotMove(k); };
        // Asks the rack for the slot's image at each call, so it follows the tile now in the slot.
        // An empty slot is redrawn sharp only if setSlotEmpty found the loaded picture equal to
        // our own drawing; otherwise the null image says there is no sharper version.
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
        // Runs from right to left because the pictures overlap: they are 44 wide but 32 apart, so
        // each covers 12 pixels of its right-hand neighbour only if it is created after it.
        auto* tile = new PictureBox(this);
        // Names run from Image3 to Image29, since Image1 and Image2 are the board and the rack.
        tile->setObjectName(QStringLiteral("Image%1").arg(i + 3));
        // Tile 0 stands apart at 144. Tile 1 is at 184, tile 2 at 216 and tile 26 at 184 + 32 * 25
        // = 984, so the row ends at 1028, short of the coach's button at 1044.
        const int x = i == 0 ? 144 : 184 + 32 * (i - 1);
        // Only Image19, tile 16, sits one pixel higher than the rest.
        tile->setGeometry(x, i + 3 == 19 ? 688 : 689, 44, 44);
        m_strip[static_cast<std::size_t>(i)] = tile;
        tile->setSharpMaker([this, i](qreal dpr) { return sharpTile(i, dpr); });
        tile->installEventFilter(this);
    }
    // One string that word wrap breaks into 27 signs above 27 numbers. The columns agree only in a
    // fixed-width font: the double space before E makes room for the two digits of 15. At 6 pixels
    // a character the upper line of 54 takes 324 of the box's 329, so font, width and spacing have
    // to change together.
    auto* label18 = addLabel(this, "Label18",
                             "? A B C D  E F G H I J K L M N O P Q R S T U V W X Y Z 2 9 2 2 3 15 "
                             "2 2 2 8 1 1 5 3 6 6 2 1 6 6 6 6 2 1 1 1 1 ",
                             QRect(760, 659, 329, 25), makeFont(Mono, 10, QFont::Bold), Silver);
    label18->setWordWrap(true);
    // The background needs a style sheet, and the text colour is repeated in it because the sheet
    // now styles the label.
    label18->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: #008080; }").arg(Silver));

    // Information panel.
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(693, 8, 475, 137);
    // The #Panel4 selector limits the background to the panel itself; a bare rule would pass on to
    // the controls inside it. The other named frames do the same.
    Panel4->setStyleSheet(QStringLiteral("#Panel4 { background: %1; }").arg(PanelColour));
    Panel4->installEventFilter(this);
    const QFont heading = makeFont(Heavy, 16, QFont::Black);
    addLabel(Panel4, "Label25", "INFORMATIONS", QRect(160, 6, 0, 0), heading, White);
    addLabel(Panel4, "Label29", "  Nombre de lettres sorties ", QRect(8, 22, 69, 30),
             makeFont(Sans, 11), Lime)
        ->setWordWrap(true);
    m_edit1 = addField(Panel4, "Edit1", QRect(16, 56, 50, 25),
                       makeFont(Sans, 16, QFont::Bold, true), Lime, "black", true);
    // The limit also cuts text set by code, so a longer value would lose its end.
    m_edit1->setMaxLength(3);
    addLabel(Panel4, "Label30", "Si la partie bloque où que vous ne voulez plus jouer",
             QRect(88, 35, 0, 0), makeFont(Sans, 12), Aqua);
    // A transparent margin keeps the caption off the picture.
    const auto stopIcon = [](qreal dpr) {
        const QImage picture = board::drawIcon(board::Icon::Stop, dpr);
        // The margin is rounded up to whole device pixels: 4 at ratio 1, 5 at 1.25, 6 at 1.5.
        QImage padded(picture.width() + qCeil(4 * dpr), picture.height(),
                      QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that it works in logical coordinates as the picture
        // does.
        padded.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels; without the fill the margin could show noise.
        padded.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so the image is no longer
        // being painted on when it is returned.
        QPainter(&padded).drawImage(0, 0, picture);
        return padded;
    };
    // The 4 logical pixels added to the width match the margin drawn by stopIcon; with the bare
    // icon size the padded picture would be scaled down.
    auto* stop = addButton(Panel4, "SpeedButton1", QRect(78, 57, 315, 25), QString(),
                           {stopIcon, board::iconSize(board::Icon::Stop) + QSize(4, 0)});
    stop->setText(QStringLiteral("Je désire arrêter cette partie"));
    stop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    stop->setFont(makeFont(Wide, 13, QFont::Bold));
    stop->setStyleSheet(flatButtonStyle(Red));
    connect(stop, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Created before Label8 and Label9, which share its area and must lie above it.
    auto* shape1 = new QFrame(Panel4);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(80, 88, 313, 41);
    shape1->installEventFilter(this);
    shape1->setStyleSheet(
        QStringLiteral("#Shape1 { border: 1px solid #008080; background: transparent; }"));
    // Both message labels start empty, so addLabel leaves their font at 13 pixels and later
    // messages are shown at that size whatever their length.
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
    // The field is the validator's parent and deletes it; setValidator alone does not take
    // ownership.
    m_jeVe->setValidator(new WordFieldValidator(m_jeVe));
    // textEdited reports only the player's own edits. Code that calls setText on the field has to
    // bring m_state.JeVe into line itself.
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
    // This caption gets a real width, unlike the other steps, so that addLabel can shrink it to
    // stay inside the 475-pixel panel: 24 + 441 = 465.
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
    // Typing goes to the word field from the start. The read-only fields and the buttons made by
    // addButton refuse the focus, so using them does not take it away.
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
    coachButton->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: #2f4350; border: 1px solid #8fb3c4;"
                       " border-radius: 4px; } QToolButton:hover { background: #3b5564; }"));
    connect(coachButton, &QToolButton::clicked, this, [this] { toggleCoach(); });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The default context answers only while this window is active; the application-wide one also
    // lets the key work from the other windows.
    f2->setContext(Qt::ApplicationShortcut);
    connect(f2, &QShortcut::activated, this, [this] { toggleCoach(); });

    // Each way of playing has a window of its own, from its button or its key.
    for (const Mode& mode : modes()) {
        // A button in the commands panel is a child of Panel1, so its geometry counts from the
        // panel's corner; otherwise it counts from the window's.
        auto* button = new QToolButton(mode.button.inCommandsPanel ? Panel1 : this);
        button->setObjectName(mode.button.objectName);
        button->setGeometry(mode.button.geometry);
        button->setText(mode.button.text);
        button->setToolTip(mode.button.toolTip);
        button->setFont(makeFont(Sans, mode.button.fontSize, QFont::Bold));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(coachButton->styleSheet());
        // The handlers keep their own copy of the name, so they do not depend on the mode entry
        // outliving this loop.
        const QString name = mode.name;
        connect(button, &QToolButton::clicked, this, [this, name] { openMode(name); });
        // The modes' keys must differ from one another and from F2 and F4: when two application
        // shortcuts share a key, Qt reports it as ambiguous and emits activated for neither.
        auto* shortcut = new QShortcut(QKeySequence(mode.key), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, name] { openMode(name); });
    }
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::ApplicationShortcut);
    connect(f4, &QShortcut::activated, this, [this] { toggleGames(); });
    // The filter sees the board's events before the picture box does, so an event it swallows
    // never reaches onPress.
    Image1->installEventFilter(this);
}

QWidget* TForm1::control(const QString& name) const {
    // Searches the panels' children too and returns null when no widget bears the name. Object
    // names therefore have to stay unique in the whole window, those of the mode buttons included.
    return findChild<QWidget*>(name);
}

} // namespace app
