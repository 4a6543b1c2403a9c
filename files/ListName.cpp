// The name of a word list, as it comes from the player or from any file of the game.
#include "files/ListName.h"

#include <QStringView>

namespace files {

// The first test that fails gives the reason, so their order matters: "../x" is refused for its
// slash, not for its dots.
QString listNameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("le nom de la liste est vide.");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("le nom « %1 » contient une barre oblique.").arg(name);
    if (name.contains(QLatin1String("..")) || name.startsWith(u'.'))
        return QStringLiteral(
                   "le nom « %1 » ne peut pas commencer par un point ni contenir « .. ».")
            .arg(name);
    // Outer blanks still count here: 40 letters and a final space make 41, refused as too long.
    if (name.size() > 40)
        return QStringLiteral("le nom « %1 » est trop long (40 caractères au plus).").arg(name);
    if (name != name.trimmed())
        return QStringLiteral("le nom « %1 » commence ou finit par un blanc.").arg(name);
    // Each QChar is one UTF-16 unit, so an accent stored as a separate combining mark is refused,
    // as is an inner tab. Both arguments go in one arg call, so a "%2" inside the name stays as
    // typed.
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && !QStringView(u" -_.'()").contains(c))
            return QStringLiteral("le nom « %1 » contient « %2 » : lettres, chiffres, blancs et "
                                  "- _ . ' ( ) seulement.")
                .arg(name, QString(c));
    return {};
}

} // namespace files
