// A second yardstick for the game's start-up: a window of the same size with the game's captions,
// in the game's fonts and at its places, and its five fields, but nothing drawn: what the text
// alone costs a window before it shows.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

namespace {

// The size is set in pixels, not points, so the screen's DPI does not change how large the text
// comes out. The family is only a request: where it is not installed, Qt substitutes another font
// and the measured cost is then that of the substitute.
QFont font(const char* family, int pixels, QFont::Weight weight, bool italic = false) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

// Edits a copy of the widget's palette and sets it back, which leaves its other roles as they
// were. A label draws its text with WindowText, an edit field with Text, so setting both lets the
// helper serve either kind.
void colour(QWidget* w, const char* name) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(QString::fromLatin1(name)));
    p.setColor(QPalette::Text, QColor(QString::fromLatin1(name)));
    w->setPalette(p);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(1176, 745);
    window.setAutoFillBackground(true);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(0x52, 0x68, 0x76));
    window.setPalette(p);

    const char* sans = "Liberation Sans";
    const char* wide = "DejaVu Sans";
    const char* comic = "Comic Neue";
    struct Caption {
        const char* text;
        QFont font;
        int x, y;
    };
    // The table is built after the QApplication because it holds QFont values, which need the
    // application object. x and y are the label's top left corner within the window.
    const Caption captions[] = {
        {"BRIVANE", font(sans, 21, QFont::Black, true), 1016, 163},
        {"V.2", font(sans, 21, QFont::Black, true), 1073, 192},
        {"ENTRAINEMENT", font(sans, 16, QFont::Black, true), 1017, 219},
        {"? A B C D  E F G H I J K L M N O P Q R S T U V W X Y Z",
         font("Liberation Mono", 10, QFont::Bold), 760, 659},
        {"INFORMATIONS", font(sans, 16, QFont::Black), 852, 280},
        {"Nombre de lettres sorties", font(sans, 11, QFont::Normal), 700, 300},
        {"Si la partie bloque où que vous ne voulez plus jouer", font(sans, 12, QFont::Normal), 780,
         315},
        {"TABLEAU DE COMMANDES", font(sans, 16, QFont::Black), 820, 20},
        {"1- Entrez votre mot au Clavier", font(sans, 13, QFont::Bold), 824, 60},
        {"Le MOT", font(wide, 11, QFont::Bold), 724, 89},
        {"2- Cliquez sur une Case du jeu où débutera votre mot", font(sans, 13, QFont::Bold), 740,
         130},
        {"3- Cliquez ci-dessous pour donner le Sens où s'installera votre mot",
         font(sans, 13, QFont::Bold), 716, 177},
        {"↔", font(wide, 19, QFont::Normal), 772, 312},
        {"HORIZONTAL", font(sans, 11, QFont::Bold), 834, 324},
        {"VERTICAL", font(sans, 11, QFont::Bold), 981, 324},
        {"↕", font(wide, 19, QFont::Normal), 1081, 312},
        {"INFOS", font(wide, 11, QFont::Bold), 724, 337},
        {"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15", font(sans, 11, QFont::Bold), 16, 10},
        {"A B C D E F G H I J K L M N O", font(sans, 11, QFont::Bold), 16, 670},
    };
    for (const Caption& c : captions) {
        // The window owns the label and deletes it. The text is decoded as UTF-8 because of the
        // accents and arrows, which Latin-1 decoding would garble.
        auto* label = new QLabel(QString::fromUtf8(c.text), &window);
        label->setFont(c.font);
        colour(label, "#00ff00");
        label->move(c.x, c.y);
        // Must follow setText and setFont: the size is worked out from the text in its final font.
        // With no layout to size it, the label would otherwise keep a default size and cut off
        // long captions.
        label->adjustSize();
    }
    struct Field {
        QFont font;
        int x, y, width, height;
    };
    const Field fields[] = {
        {font(sans, 16, QFont::Bold, true), 708, 336, 50, 25},
        {font(comic, 13, QFont::Bold), 784, 82, 206, 25},
        {font(sans, 16, QFont::Black), 798, 318, 30, 24},
        {font(sans, 16, QFont::Black), 1048, 318, 30, 24},
        {font(sans, 16, QFont::Black), 780, 348, 305, 31},
    };
    // Siblings made later lie on top, so the order of the three loops is also the stacking order.
    // The last field covers y 348 to 379 and the first button y 337 to 362, so the button is drawn
    // over the field where they meet.
    for (const Field& f : fields) {
        auto* field = new QLineEdit(QStringLiteral("7"), &window);
        field->setFont(f.font);
        field->setGeometry(f.x, f.y, f.width, f.height);
    }
    struct Button {
        const char* text;
        QFont font;
        int x, y, width, height;
    };
    const Button buttons[] = {
        {"Je désire arrêter cette partie", font(wide, 13, QFont::Bold), 770, 337, 315, 25},
        {"Effacer", font(wide, 13, QFont::Bold), 996, 82, 80, 26},
        {"Entraîneur (F2)", font(sans, 11, QFont::Bold), 1040, 600, 120, 25},
        {"Duplicate\n(F3)", font(sans, 11, QFont::Bold), 1040, 540, 120, 40},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(&window);
        button->setText(QString::fromUtf8(b.text));
        button->setFont(b.font);
        // With auto-raise the frame appears only under the mouse, so a button at rest adds little
        // beyond its text.
        button->setAutoRaise(true);
        button->setGeometry(b.x, b.y, b.width, b.height);
    }
    // Comes after the loops because showing the window also shows the children it has by then; one
    // added later would need its own show().
    window.show();
    return QApplication::exec();
}
